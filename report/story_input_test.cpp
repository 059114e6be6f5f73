#include "report/story_input.h"

#include <gtest/gtest.h>

#include <string>

#include "story/file_reading.h"

namespace {

// Long descriptions move the line ends across the blocks the line count
// reads at once: a record's line end on either side of a block's edge, a
// carriage return and its line feed in two blocks, and more than 255 blocks
// between two lines asked for.
TEST(StoryInputTest, LinesCountedOverLongTextsAsAnEditorCountsThem) {
  for (size_t length : {0, 13, 14, 15, 16, 17, 31, 4079, 4080, 4081, 4096, 9000}) {
    for (size_t feedEvery : {0, 1, 7, 16}) {
      // Place 1's description: length bytes, every feedEvery-th a line feed
      // (a line end for an editor, not for the reader), none at its end.
      std::string description;
      size_t feeds = 0;
      for (size_t i = 1; i <= length; ++i) {
        const bool feed = feedEvery != 0 && i % feedEvery == 0 && i != length;
        description += feed ? '\n' : 'x';
        feeds += feed;
      }
      const std::string bytes = "A\r\n" + description + "\r\n 1 \r\ngo\r\nB\r\n" + description +
                                "\r\nB\r\n\r\n 1 \r\nback\rA\r\n\r\n";
      const StoryInput input = StoryInputFromBytes(FileBytesOf(bytes));
      ASSERT_EQ(input.outcome, InputOutcome::Loaded) << length << " " << feedEvery;
      const int f = static_cast<int>(feeds);
      EXPECT_EQ(input.nameLine[0], 1);
      EXPECT_EQ(input.targetLine[0][0], 5 + f) << length << " " << feedEvery;
      EXPECT_EQ(input.nameLine[1], 7 + 2 * f) << length << " " << feedEvery;
      // "back" ends with a carriage return alone: one line end, as a line feed.
      EXPECT_EQ(input.targetLine[1][0], 11 + 2 * f) << length << " " << feedEvery;
    }
  }
}

}  // namespace
