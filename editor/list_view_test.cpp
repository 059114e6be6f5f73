/*
 * Draws a list straight to a screen, without an editor session, and checks the cutting of long
 * rows and the display of control characters.
 */
#include "editor/list_view.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/editor_session.h"

namespace {

TEST(ListViewTest, EntryRowsAreCutAtColumn79AndShowEveryByteOnTheRow) {
  Story story;
  FillPlace(story, 7, "Pitk\x84 nimi", "", 0);
  FillPlace(story, 123, "N", "", 0);
  const std::string longText(100, 'x');
  const std::string controls = "a\tb\nc\rd\x01";
  ListView list;
  list.heading = std::string(100, 'h');
  list.entries = {{{7, DescriptionField, 1}, "", longText}, {{123, TargetField, 2}, "2) ", controls}};
  MarkEntry(list, 1);
  Screen screen;
  SetUpConsole(screen);
  SetWindow(screen, 7, 20);
  DrawListView(screen, story, list);
  EXPECT_EQ(RowText(screen, 7), " " + std::string(78, 'h') + " ");
  // Marker, number and blank take 5 columns, the name 10 and ": " 2, which leaves 79 - 17 = 62 for
  // the text.
  EXPECT_EQ(RowText(screen, 8), "   7 Pitk\x84 nimi: " + std::string(62, 'x') + " ");
  EXPECT_EQ(RowText(screen, 9), Padded("*123 N: 2) a b c d\x01"));
  EXPECT_FALSE(screen.cursorVisible);
}

}  // namespace
