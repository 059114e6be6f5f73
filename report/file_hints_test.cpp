#include "report/file_hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FileHintsTest, Utf8LettersCountOnlyInAFileThatIsAllUtf8) {
  constexpr size_t None = std::string_view::npos;
  struct Case {
    std::string bytes;
    size_t at;
  };
  const std::vector<Case> cases = {
      {"J\xc3\xa4rvi \xc3\x85", 1},                  // ä and Å
      {"x\r\n\xc3\xb6\xc3\x96", 3},                  // ö and Ö on line 2
      {"\xf0\x9f\x98\x80 \xc3\xa5\xc3\x84", 5},      // other characters may come too
      {"\xc3\xa9\xc3\xa9", None},                    // é is no Finnish letter
      {"\xc3\xa4", None},                            // one letter is not enough
      {"\xc3\xa4\xc3\xa4\x84", None},                // a code page 437 ä beside them
      {"\xc3\xa4\xc3\xa4\xe2\x82", None},            // the last character cut short
      {"\xc3\xa4\xc3\xa4\xed\xa0\x80", None},        // a surrogate
      {"", None},
      // Long runs of plain bytes, passed over eight at a time: the letters
      // after them, a stray byte after them, a letter split over a block's edge.
      {std::string(21, 'x') + "\xc3\xa4" + std::string(9, 'y') + "\xc3\x96", 21},
      {"\xc3\xa4\xc3\xa4" + std::string(40, 'x') + "\x84", None},
      {std::string(7, 'x') + "\xc3\xa4\xc3\xa4" + std::string(17, 'x'), 7},
      {"\xc3\xa4\xc3" + std::string(16, 'x'), None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Utf8LetterAt(c.bytes), c.at);
  }
  EXPECT_EQ(LineOfOffset("x\r\n\xc3\xb6\xc3\x96", 3), 2);
}

TEST(FileHintsTest, LineFeedsAloneOnlyWithoutAnyCarriageReturn) {
  EXPECT_TRUE(HasOnlyLineFeeds("a\nb\n"));
  EXPECT_FALSE(HasOnlyLineFeeds("a\r\nb\n"));
  EXPECT_FALSE(HasOnlyLineFeeds("a\rb"));
  EXPECT_FALSE(HasOnlyLineFeeds("ab"));
}

}  // namespace
