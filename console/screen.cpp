/*
 * Carries out text writes and cursor moves on the cells of a Screen in memory. The three public
 * writers pass through Write, which makes the fit check once, then copies runs of glyph bytes and
 * takes control bytes singly. Row changes and scrolling belong to LineEnd, whose raw flag decides
 * whether the window counts. A full row leaves the column at PastEndColumn, and the wrap waits
 * until another byte needs a cell.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstring>

namespace {

void BlankRow(Screen& s, int row) { s.cells[row - 1].fill(' '); }

// Rows top..bottom move up by one; the bottom row becomes blank.
void ScrollUp(Screen& s, int top, int bottom) {
  // Goes downwards so that each row is copied before it is overwritten; with top equal to bottom
  // only the blanking remains.
  for (int r = top; r < bottom; ++r) s.cells[r - 1] = s.cells[r];
  BlankRow(s, bottom);
}

// How Write treats the window and the control bytes.
enum class WriteMode { Window, Raw, Glyphs };

void LineEnd(Screen& s, bool raw) {
  s.column = 1;
  if (raw) {
    if (s.row == ScreenRows) ScrollUp(s, 1, ScreenRows);
    else ++s.row;
    return;
  }
  if (s.row == s.windowBottom) {
    ScrollUp(s, s.windowTop, s.windowBottom);
  } else if (s.row == ScreenRows) {
    // Row 25 keeps its cells: the cursor re-enters the window on its bottom row, which the scroll
    // then blanks.
    s.row = s.windowBottom;
    ScrollUp(s, s.windowTop, s.windowBottom);
  } else {
    ++s.row;
  }
}

void PutByte(Screen& s, uint8_t byte, bool raw) {
  if (s.column == PastEndColumn) LineEnd(s, raw);
  s.cells[s.row - 1][s.column - 1] = byte;
  ++s.column;
}

bool IsControl(uint8_t byte) { return byte == 9 || byte == 10 || byte == 13; }

void Write(Screen& s, std::string_view text, bool lineEnd, WriteMode mode) {
  const bool raw = mode == WriteMode::Raw;
  const bool controls = mode != WriteMode::Glyphs;
  int room = PastEndColumn - s.column;
  // Column 60 leaves 81 - 60 = 21 cells, so 21 bytes stay and 22 move down. Control bytes count
  // towards the size too.
  if (static_cast<int>(text.size()) > room && s.column != 1) LineEnd(s, raw);
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const uint8_t byte = static_cast<uint8_t>(text[i]);
    if (controls && IsControl(byte)) {
      if (byte == 9) {
        // Writes before testing, so a tab already on a stop still advances: column 1 goes to 9.
        do PutByte(s, ' ', raw);
        while ((s.column - 1) % 8 != 0);
      } else {
        LineEnd(s, raw);
      }
      ++i;
      continue;
    }
    // The glyph bytes from here to the end of the row, or to a control byte,
    // go into the cells at once.
    if (s.column == PastEndColumn) LineEnd(s, raw);
    // At least 1, as the column is now at most 80 and i is below size.
    const size_t limit = std::min(static_cast<size_t>(PastEndColumn - s.column), size - i);
    size_t run = 1;
    if (controls)
      while (run < limit && !IsControl(static_cast<uint8_t>(text[i + run]))) ++run;
    else
      run = limit;
    std::memcpy(&s.cells[s.row - 1][s.column - 1], text.data() + i, run);
    s.column += static_cast<int>(run);
    i += run;
  }
  if (lineEnd) LineEnd(s, raw);
}

}  // namespace

void SetUpConsole(Screen& screen) {
  screen.windowTop = 1;
  screen.windowBottom = 24;
  screen.cursorVisible = false;
}

void ClearWindow(Screen& screen) {
  for (int r = screen.windowTop; r <= screen.windowBottom; ++r) BlankRow(screen, r);
  BlankRow(screen, ScreenRows);
  screen.row = screen.windowTop;
  screen.column = 1;
}

void SetWindow(Screen& screen, int top, int bottom) {
  screen.windowTop = top;
  screen.windowBottom = bottom;
  screen.row = top;
  screen.column = 1;
}

void MoveCursor(Screen& screen, int row, int column) {
  screen.row = std::clamp(row, 1, ScreenRows);
  screen.column = std::clamp(column, 1, ScreenColumns);
}

void ShowCursor(Screen& screen, bool visible) { screen.cursorVisible = visible; }

void WriteText(Screen& screen, std::string_view text, bool lineEnd) {
  Write(screen, text, lineEnd, WriteMode::Window);
}

void WriteRaw(Screen& screen, std::string_view text, bool lineEnd) {
  Write(screen, text, lineEnd, WriteMode::Raw);
}

void WriteGlyphs(Screen& screen, std::string_view text) {
  Write(screen, text, false, WriteMode::Glyphs);
}

std::string RowText(const Screen& screen, int row) {
  const auto& cells = screen.cells[row - 1];
  return std::string(cells.begin(), cells.end());
}

std::string ScreenText(const Screen& screen) {
  std::string text;
  for (int r = 1; r <= ScreenRows; ++r) text += RowText(screen, r) + '\n';
  return text;
}
