/*
 * Checks the screen model by writing to screens with known contents and comparing rows and the
 * cursor afterwards. WindowedScreen gives every row its own letter, so a row that moved, stayed or
 * was blanked can be told by its text. The earlier tests pin down single rules at fixed positions;
 * the last one sends random texts through the real writers and through ByteWriter, which places
 * one byte at a time, and expects the same cells and cursor from both.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

Screen WindowedScreen(int top, int bottom) {
  Screen s;
  SetUpConsole(s);
  // Row 1 is all 'a' and row 25 all 'y', the letters that Filled rebuilds for the comparisons.
  for (int r = 1; r <= ScreenRows; ++r) s.cells[r - 1].fill(static_cast<uint8_t>('a' + r - 1));
  SetWindow(s, top, bottom);
  return s;
}

std::string Row(const Screen& s, int r) { return RowText(s, r); }
std::string Filled(int r) { return std::string(80, static_cast<char>('a' + r - 1)); }

TEST(ScreenTest, ClearWindowBlanksWindowAndRow25Only) {
  Screen s = WindowedScreen(7, 20);
  MoveCursor(s, 12, 30);
  ClearWindow(s);
  for (int r = 1; r <= 25; ++r) {
    bool blank = (r >= 7 && r <= 20) || r == 25;
    EXPECT_EQ(Row(s, r), blank ? std::string(80, ' ') : Filled(r)) << "row " << r;
  }
  EXPECT_EQ(s.row, 7);
  EXPECT_EQ(s.column, 1);
}

TEST(ScreenTest, SetWindowMovesCursorToTopAndKeepsCells) {
  Screen s = WindowedScreen(1, 24);
  MoveCursor(s, 20, 5);
  SetWindow(s, 7, 20);
  EXPECT_EQ(s.row, 7);
  EXPECT_EQ(s.column, 1);
  EXPECT_EQ(Row(s, 7), Filled(7));
}

TEST(ScreenTest, WritingFitsWrapsAndEndsTheLine) {
  const std::string x80(80, 'x');
  struct Case {
    const char* name;
    int row, column;     // where the text starts
    std::string before;  // written first, without a line end
    std::string text;
    bool lineEnd;
    int endRow, endColumn;
    std::vector<std::pair<int, std::string>> rows;  // afterwards
  };
  const Case cases[] = {
      {"80 bytes and a line end leave no blank row", 10, 1, "", x80, true, 11, 1,
       {{10, x80}, {11, Filled(11)}}},
      {"81 bytes wrap the last byte", 10, 1, "", x80 + "y", false, 11, 2,
       {{10, x80}, {11, "y" + Filled(11).substr(1)}}},
      {"21 bytes from column 60 fit and end past the row", 10, 60, "", std::string(21, 'x'), false, 10,
       PastEndColumn, {{10, Filled(10).substr(0, 59) + std::string(21, 'x')}, {11, Filled(11)}}},
      {"22 bytes from column 60 start on the next row", 10, 60, "", std::string(22, 'x'), false, 11, 23,
       {{10, Filled(10)}, {11, std::string(22, 'x') + Filled(11).substr(22)}}},
      {"an empty text never moves the cursor", 5, 80, "x", "", false, 5, PastEndColumn,
       {{5, Filled(5).substr(0, 79) + "x"}, {6, Filled(6)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s = WindowedScreen(1, 24);
    MoveCursor(s, c.row, c.column);
    // MoveCursor holds the column to 80, so the past-the-end state is reached by writing a byte in
    // column 80 first.
    if (!c.before.empty()) WriteText(s, c.before, false);
    WriteText(s, c.text, c.lineEnd);
    EXPECT_EQ(s.row, c.endRow);
    EXPECT_EQ(s.column, c.endColumn);
    for (const auto& [r, text] : c.rows) EXPECT_EQ(Row(s, r), text) << "row " << r;
  }
}

TEST(ScreenTest, LineEndOnWindowBottomScrollsOnlyTheWindow) {
  Screen s = WindowedScreen(7, 20);
  MoveCursor(s, 20, 1);
  // With no bytes to write, the line end alone causes the scroll.
  WriteText(s, "", true);
  EXPECT_EQ(Row(s, 6), Filled(6));
  for (int r = 7; r < 20; ++r) EXPECT_EQ(Row(s, r), Filled(r + 1)) << r;
  EXPECT_EQ(Row(s, 20), std::string(80, ' '));
  EXPECT_EQ(Row(s, 21), Filled(21));
  EXPECT_EQ(s.row, 20);
  EXPECT_EQ(s.column, 1);
}

TEST(ScreenTest, LineEndOnRow25ScrollsTheWindowAndLeavesRow25) {
  Screen s = WindowedScreen(7, 20);
  MoveCursor(s, 25, 1);
  // The text lands on row 25 first; only the line end after it scrolls rows 7 to 20 and brings the
  // cursor back to row 20.
  WriteText(s, "zz", true);
  EXPECT_EQ(Row(s, 25), "zz" + Filled(25).substr(2));
  EXPECT_EQ(Row(s, 19), Filled(20));
  EXPECT_EQ(Row(s, 20), std::string(80, ' '));
  EXPECT_EQ(s.row, 20);
  EXPECT_EQ(s.column, 1);
}

TEST(ScreenTest, TabsAndLineBytes) {
  Screen s = WindowedScreen(1, 24);
  MoveCursor(s, 3, 1);
  // The first tab runs from column 3 to 9, where 'c' goes; the next two reach 17 and 25, where 'd'
  // goes. Bytes 10 and 13 each take a new row, so 'e' and 'f' are on rows 4 and 5.
  WriteText(s, "ab\tc\t\td\ne\rf", false);
  EXPECT_EQ(Row(s, 3).substr(0, 25), "ab      c               d");
  EXPECT_EQ(Row(s, 4)[0], 'e');
  EXPECT_EQ(Row(s, 5)[0], 'f');
  MoveCursor(s, 7, 8);
  WriteText(s, "\t", false);  // at least one blank
  EXPECT_EQ(s.column, 9);
}

TEST(ScreenTest, GlyphWritingPutsControlBytesIntoCells) {
  Screen s;
  SetUpConsole(s);
  MoveCursor(s, 3, 1);
  // Eight bytes fill columns 1 to 8, so the ninth cell is still blank and the cursor stands in
  // column 9.
  WriteGlyphs(s, "a\tb\nc\rd\x1b");
  EXPECT_EQ(Row(s, 3).substr(0, 9), "a\tb\nc\rd\x1b ");
  EXPECT_EQ(Row(s, 4), std::string(80, ' '));
  EXPECT_EQ(s.row, 3);
  EXPECT_EQ(s.column, 9);
  // The fit check and the wrap at column 80 stay as in WriteText.
  MoveCursor(s, 5, 79);
  // Column 79 leaves two cells for three bytes, so the whole text starts on row 6.
  WriteGlyphs(s, "xyz");
  EXPECT_EQ(Row(s, 6).substr(0, 4), "xyz ");
  MoveCursor(s, 8, 1);
  // From column 1 the fit check does not apply: 80 bytes fill row 8 and the last one wraps to row
  // 9.
  WriteGlyphs(s, std::string(81, '\n'));
  EXPECT_EQ(Row(s, 8), std::string(80, '\n'));
  EXPECT_EQ(Row(s, 9).substr(0, 2), "\n ");
}

TEST(ScreenTest, RawWritingScrollsTheWholeScreen) {
  Screen s = WindowedScreen(7, 20);
  MoveCursor(s, 25, 1);
  // The window 7 to 20 plays no part: the whole screen moves up, which takes the message from row
  // 25 to 24 and the old row 2 to row 1.
  WriteRaw(s, "msg", true);
  EXPECT_EQ(Row(s, 1), Filled(2));
  EXPECT_EQ(Row(s, 24), "msg" + Filled(25).substr(3));
  EXPECT_EQ(Row(s, 25), std::string(80, ' '));
  EXPECT_EQ(s.row, 25);
  EXPECT_EQ(s.column, 1);
}

}  // namespace

namespace {

// Writing byte by byte, the plain form of the rules that WriteText, WriteRaw
// and WriteGlyphs follow: what their runs of bytes must come to.
struct ByteWriter {
  // A reference, so the writer changes the caller's screen in place.
  Screen& s;
  bool raw, controls;
  void LineEnd() {
    s.column = 1;
    if (raw) {
      if (s.row == ScreenRows) {
        for (int r = 1; r < ScreenRows; ++r) s.cells[r - 1] = s.cells[r];
        s.cells[ScreenRows - 1].fill(' ');
      } else {
        ++s.row;
      }
      return;
    }
    auto scroll = [&] {
      for (int r = s.windowTop; r < s.windowBottom; ++r) s.cells[r - 1] = s.cells[r];
      s.cells[s.windowBottom - 1].fill(' ');
    };
    if (s.row == s.windowBottom) scroll();
    else if (s.row == ScreenRows) s.row = s.windowBottom, scroll();
    else ++s.row;
  }
  void Put(uint8_t byte) {
    if (s.column == PastEndColumn) LineEnd();
    s.cells[s.row - 1][s.column - 1] = byte;
    ++s.column;
  }
  void Write(std::string_view text, bool lineEnd) {
    if (static_cast<int>(text.size()) > PastEndColumn - s.column && s.column != 1) LineEnd();
    for (char ch : text) {
      uint8_t byte = static_cast<uint8_t>(ch);
      if (controls && (byte == 10 || byte == 13)) {
        LineEnd();
      } else if (controls && byte == 9) {
        do Put(' ');
        while ((s.column - 1) % 8 != 0);
      } else {
        Put(byte);
      }
    }
    if (lineEnd) LineEnd();
  }
};

}  // namespace

// Each round builds a random window, cursor and text, writes the text both ways from equal
// screens, and compares the results. The first difference ends the test, with the round, the mode
// and the text in the message.
TEST(ScreenTest, WritingInRunsEqualsWritingByteByByte) {
  std::mt19937 random(437);
  // Tab stands here twice, as '\t' and '\x09', so it is drawn twice as often as any other entry.
  const char pieces[] = {'a', 'b', ' ', '\t', '\n', '\r', '\x84', '\0', '\x0c', '\x0e', '\x09'};
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE(i);
    // The top is 1 to 12 and the bottom 12 to 24, which keeps top <= bottom and allows a window of
    // one row, 12 to 12.
    Screen s = WindowedScreen(1 + random() % 12, 12 + random() % 13);
    s.row = random() % 4 ? s.windowTop + random() % (s.windowBottom - s.windowTop + 1) : ScreenRows;
    // Set directly to reach 81 as well, which MoveCursor would hold to 80.
    s.column = 1 + random() % PastEndColumn;
    std::string text;
    // Lengths run up to 19 or up to 249; the long ones can cross several rows in one call.
    for (int n = random() % (random() % 3 ? 20 : 250); n > 0; --n)
      text += random() % 4 ? static_cast<char>('c' + random() % 20) : pieces[random() % sizeof pieces];
    const int mode = random() % 3;
    // WriteGlyphs takes no line end, so mode 2 must not ask ByteWriter for one.
    const bool lineEnd = random() % 2 && mode != 2;
    // Copied before either write, so that both start from the same cells, window and cursor.
    Screen expected = s;
    ByteWriter{expected, mode == 1, mode != 2}.Write(text, lineEnd);
    if (mode == 0) WriteText(s, text, lineEnd);
    if (mode == 1) WriteRaw(s, text, lineEnd);
    if (mode == 2) WriteGlyphs(s, text);
    ASSERT_EQ(ScreenText(s), ScreenText(expected)) << mode << testing::PrintToString(text);
    ASSERT_EQ(s.row, expected.row);
    ASSERT_EQ(s.column, expected.column);
  }
}
