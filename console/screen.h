// The 80 x 25 text console as a plain model: cells of code page 437 bytes, a
// cursor, the visible-cursor flag and the text window. Pure: no terminal calls.
//
// Rows and columns count from 1. Column 81 is the "past the end of the row"
// state the cursor enters after a byte is written in column 80. Row 25 lies
// outside every window and never scrolls with it.
#ifndef SEIKKAILU_CONSOLE_SCREEN_H_
#define SEIKKAILU_CONSOLE_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
constexpr int PastEndColumn = ScreenColumns + 1;

struct Screen {
  std::array<std::array<uint8_t, ScreenColumns>, ScreenRows> cells;
  int row = 1;
  int column = 1;  // 1..80, or PastEndColumn
  bool cursorVisible = false;
  int windowTop = 1;
  int windowBottom = 24;

  Screen() { for (auto& r : cells) r.fill(' '); }
  uint8_t At(int r, int c) const { return cells[r - 1][c - 1]; }
};

// Window rows 1 to 24, visible cursor off. Cells and cursor are not touched.
void SetUpConsole(Screen& screen);

// Blanks the window's rows and row 25; cursor to the window's top row, column 1.
void ClearWindow(Screen& screen);

// REQUIRES: 1 <= top <= bottom <= 24. Cursor to (top, 1); no cell changes.
void SetWindow(Screen& screen, int top, int bottom);

// Cursor to (row, column). Callers keep to the window's rows or row 25 and to
// columns 1..80; values outside the screen are held within it (rows 1..25,
// columns 1..80), so no call can put the cursor outside the cells.
void MoveCursor(Screen& screen, int row, int column);

void ShowCursor(Screen& screen, bool visible);

// Writes text at the cursor. First the fit check: a text longer than the
// cells left on the cursor's row (none when past the end), with the cursor
// not in column 1, starts with a line end, so a piece that fits on a row is
// not split. Then byte by byte, wrapping at any byte, tab stops every 8
// columns and bytes 10 and 13 as line ends; a line end scrolls the window
// when it falls on the window's bottom row or on row 25. With lineEnd, one
// line end follows the text. An empty text alone never moves the cursor.
void WriteText(Screen& screen, std::string_view text, bool lineEnd);

// The same writing rules, but the window is ignored: a line end on row 25
// scrolls the whole screen, rows 1 to 25. Used by the fatal stop.
void WriteRaw(Screen& screen, std::string_view text, bool lineEnd);

// Writes text like WriteText without a line end, except that every byte, tab,
// line feed and carriage return included, goes into a cell as its glyph and
// moves the cursor one column: nothing in the text acts as a control.
void WriteGlyphs(Screen& screen, std::string_view text);

// Row r (1..25) as its 80 bytes, or the whole screen as 25 such rows each
// followed by '\n'; trailing blanks are kept, so columns line up in tests.
std::string RowText(const Screen& screen, int row);
std::string ScreenText(const Screen& screen);

#endif  // SEIKKAILU_CONSOLE_SCREEN_H_
