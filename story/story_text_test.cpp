#include "story/story_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace {

// A copy of an own text has its own bytes; a copy of a referring text
// refers to the same bytes; a move keeps the bytes where they are and
// leaves the text moved from empty, for either kind.
TEST(StoryTextTest, CopiesAndMovesKeepTheKindOfText) {
  const std::string held = "held bytes";
  for (bool referring : {false, true}) {
    SCOPED_TRACE(referring);
    StoryText text = referring ? StoryText::Referring(held) : StoryText(held);
    EXPECT_EQ(text, "held bytes");
    EXPECT_EQ(text.OwnsBytes(), !referring);
    EXPECT_EQ(text.data() == held.data(), referring);

    StoryText copy = text;
    EXPECT_EQ(copy, text);
    EXPECT_EQ(copy.data() == text.data(), referring);
    StoryText assigned;
    assigned = text;
    EXPECT_EQ(assigned, "held bytes");
    EXPECT_EQ(assigned.data() == text.data(), referring);

    const char* bytes = text.data();
    StoryText moved = std::move(text);
    EXPECT_EQ(moved.data(), bytes);
    EXPECT_EQ(moved, "held bytes");
    EXPECT_TRUE(text.empty());  // NOLINT: the state after a move is part of the promise
    copy = std::move(moved);
    EXPECT_EQ(copy.data(), bytes);
    EXPECT_TRUE(moved.empty());  // NOLINT
    copy = copy;
    EXPECT_EQ(copy, "held bytes");
  }
}

TEST(StoryTextTest, TakesAndComparesWithAnyString) {
  StoryText text = "abc";
  EXPECT_EQ(text, std::string("abc"));
  EXPECT_EQ(std::string_view("abc"), text);
  EXPECT_NE(text, "abd");
  EXPECT_NE(text, StoryText("ab"));
  text = std::string("x\0y", 3);
  EXPECT_EQ(text.size(), 3u);
  EXPECT_EQ(text, std::string_view("x\0y", 3));
  text = "";
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(text.OwnsBytes());
  EXPECT_EQ(text, StoryText());
}

}  // namespace
