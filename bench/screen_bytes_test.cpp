// The lower bound of the screen-change benchmark (bench/screen_bytes.h): it
// never exceeds the bytes of a string that makes the change (the presenter's,
// checked on the strict emulator), and it equals the shortest string where
// that one is clear by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/screen_bytes.h"
#include "console/presenter.h"
#include "console/screen.h"
#include "tests/terminal_emulator.h"

namespace {

struct Text {
  int row, column;
  const char* text;
};

Screen Make(const std::vector<Text>& texts) {
  Screen s;
  for (const Text& t : texts)
    for (int c = t.column; t.text[c - t.column]; ++c) s.cells[t.row - 1][c - 1] = static_cast<uint8_t>(t.text[c - t.column]);
  return s;
}

// The presenter's bytes for the change, checked on the emulator, and the bound.
void Check(const Screen& before, int row, int column, const Screen& after, int shortest, const std::string& name) {
  TerminalEmulator terminal;
  terminal.Apply("\x1b[?25l\x1b[?7l\x1b[m\x1b[H\x1b[2J");
  ShownFrame shown;
  SetFrameCleared(shown);
  std::string first;
  AppendFrame(first, shown, before);
  ASSERT_EQ(terminal.Apply(first), "") << name;
  // Bring the cursor to the place the change starts from.
  std::string place = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  ASSERT_EQ(terminal.Apply(place), "") << name;
  shown.row = row;
  shown.column = column;
  shown.pinned = false;
  bound::Cells old = shown.cells;
  std::string out;
  AppendFrame(out, shown, after);
  ASSERT_EQ(terminal.Apply(out), "") << name;
  ASSERT_EQ(terminal.Mismatch(after, {}), "") << name;
  size_t visibility = after.cursorVisible ? 6 : 0;  // the show-cursor sequence, left out of the bound
  double lower = bound::LowerBound(old, after.cells, row, column, after.cursorVisible, after.row, after.column);
  lower = std::ceil(lower - 1e-9);
  EXPECT_LE(lower, static_cast<double>(out.size() - visibility)) << name << ": " << testing::PrintToString(out);
  if (shortest >= 0) {
    EXPECT_EQ(lower, shortest) << name;
  }
}

TEST(ScreenBytesTest, BoundsTheChangesAndMeetsTheClearOnes) {
  struct Case {
    const char* name;
    std::vector<Text> before, after;
    int row, column;
    int shortest;  // the shortest string's bytes, or -1 when not worked out
  };
  const Case cases[] = {
      {"one glyph under the cursor", {{5, 1, "abc"}}, {{5, 1, "xbc"}}, 5, 1, 1},
      {"one glyph a row down", {{5, 1, "abc"}}, {{6, 1, "x"}, {5, 1, "abc"}}, 5, 1, 2},  // LF x
      {"a row erased from the cursor", {{5, 1, "abcdef"}}, {}, 5, 1, 3},                 // ESC [ K
      {"the end of a row erased from the cursor", {{5, 1, "abcdef"}}, {{5, 1, "abc"}}, 5, 4, 3},
      {"a label kept, the rest erased", {{5, 1, "Nimi: abc"}}, {{5, 1, "Nimi:"}}, 5, 1, -1},
      {"a number and a name changed under labels",
       {{7, 1, "*MestaNro: 1"}, {8, 1, " (Mestan Nimi): Makin piha"}},
       {{7, 1, "*MestaNro: 2"}, {8, 1, " (Mestan Nimi): Sauna"}},
       7,
       2,
       -1},
      {"rows shortened and lengthened",
       {{3, 1, "one two three"}, {4, 1, "four"}, {9, 10, "nine ten"}},
       {{3, 1, "one"}, {4, 1, "four five six"}, {9, 10, "nine"}},
       1,
       1,
       -1},
  };
  for (const Case& c : cases) Check(Make(c.before), c.row, c.column, Make(c.after), c.shortest, c.name);
}

}  // namespace
