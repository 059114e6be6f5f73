/*
 * Pins the exact DOT output of the map: a story read from a file and drawn whole, string quoting
 * alone, and a story with no slot loaded.
 */
#include "report/story_map.h"

#include <gtest/gtest.h>

#include <memory>

#include "report/story_input.h"
#include "tests/story_dir.h"

namespace {

TEST(StoryMapTest, MarksStartEndingsUnreachedAndMissingPlaces) {
  StoryDir dir;
  // Both choices of Piha lead to Nowhere, so one box m1 must get two edges. The long choice text
  // keeps 29 characters and an ellipsis, 30 in all, counted after \x84 and \x94 became one letter
  // each.
  dir.Write(
      "Piha\r\n\r\n 3 \r\nMene saunaan, siell\x84 on l\x94yly\x84 ja rauhaa\r\nSauna\r\n\r\n"
      "x\r\nNowhere\r\n\r\ny\r\nNowhere\r\n\r\n"
      "Sauna\r\n\r\n 0 \r\n"
      "Lost\r\n\r\n 1 \r\nback\r\nPiha\r\n\r\n");
  const StoryInput input = ReadStoryInput(dir.File());
  ASSERT_EQ(input.outcome, InputOutcome::Loaded);
  EXPECT_EQ(StoryMap(*input.story),
            "digraph story {\n"
            "  node [shape=box];\n"
            "  start [shape=point];\n"
            "  start -> p1;\n"
            "  p1 [label=\"1: Piha\"];\n"
            "  p2 [label=\"2: Sauna\", peripheries=2];\n"
            "  p3 [label=\"3: Lost\", style=dashed, color=grey, fontcolor=grey];\n"
            "  m1 [label=\"Nowhere\\n(no such place)\", style=dashed, color=red, fontcolor=red];\n"
            "  p1 -> p2 [label=\"Mene saunaan, siell\u00e4 on l\u00f6yly\u2026\"];\n"
            "  p1 -> m1 [label=\"x\"];\n"
            "  p1 -> m1 [label=\"y\"];\n"
            "  p3 -> p1 [label=\"back\"];\n"
            "}\n");
}

TEST(StoryMapTest, NoTextCanLeaveItsString) {
  EXPECT_EQ(DotString("a\"];b\\"), "\"a\\\"];b\\\\\"");
  EXPECT_EQ(DotString(""), "\"\"");
}

TEST(StoryMapTest, AnEmptyStoryIsAnEmptyGraph) {
  Story story;
  // With no place 1 there is nothing for the start arrow to point at, so it is missing too.
  EXPECT_EQ(StoryMap(story), "digraph story {\n  node [shape=box];\n}\n");
}

}  // namespace
