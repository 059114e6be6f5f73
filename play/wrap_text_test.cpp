#include "play/wrap_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WrapCase {
  std::string text;
  int room;
  std::vector<std::string> rows;
};

TEST(WrapTextTest, BreaksAtTheLastBlankThatFits) {
  const std::string w79(79, 'w'), w80(80, 'w');
  const WrapCase cases[] = {
      {"", 79, {""}},
      {"abc", 79, {"abc"}},
      // A word of exactly the room fills its row; the blank after it breaks.
      {w79, 79, {w79}},
      {w79 + " x", 79, {w79, "x"}},
      {"abcd ef", 4, {"abcd", "ef"}},
      // One byte more and there is no blank: the row ends after room bytes.
      {w80, 79, {w79, "w"}},
      {std::string(200, 'x'), 79, {std::string(79, 'x'), std::string(79, 'x'), std::string(42, 'x')}},
      {"a " + w79, 79, {"a", w79}},
      {"aaaa bbbb cccc", 9, {"aaaa bbbb", "cccc"}},
      {"ab cd ef", 5, {"ab cd", "ef"}},
      // Only the breaking blank goes; other blanks stay where they are.
      {"a  b", 2, {"a ", "b"}},
      {" abc", 3, {"", "abc"}},
      {"abcd  ", 4, {"abcd", " "}},
      // Tabs and line ends are plain bytes here.
      {"ab\tcd\nef", 4, {"ab\tc", "d\nef"}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.room), c.rows) << "'" << c.text << "' in " << c.room;
  }
}

}  // namespace
