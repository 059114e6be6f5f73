#include "text/line_edit.h"

#include <algorithm>
#include <string_view>

namespace {

// What one call works on: the text it was given, the text as edited so far,
// the cursor (a byte index, 0..working.size()) and the most bytes that can
// be typed.
struct LineState {
  std::string old;
  std::string working;
  size_t cursor;
  size_t width;
};

// Inserts a typed character at the cursor, while the field has room; false
// for a byte that is no character to type.
bool TypeByte(LineState& line, unsigned char code) {
  if (code < 32 || code > 254) return false;
  if (line.working.size() < line.width) {
    line.working.insert(line.cursor, 1, static_cast<char>(code));
    ++line.cursor;
  }
  return true;
}

// Moves the cursor or removes a byte for an extended key (byte 0 and a scan
// code) or one of the control bytes 1, 5 and 8; other keys do nothing here.
void MoveOrDelete(LineState& line, const std::string& key) {
  if (key == KeyLeft) {
    if (line.cursor > 0) --line.cursor;
  } else if (key == KeyRight) {
    if (line.cursor < line.working.size()) ++line.cursor;
  } else if (key == KeyHome || key[0] == KeyCtrlA[0]) {
    line.cursor = 0;
  } else if (key == KeyEnd || key[0] == KeyCtrlE[0]) {
    line.cursor = line.working.size();
  } else if (key[0] == KeyBackspace[0]) {
    if (line.cursor > 0) line.working.erase(--line.cursor, 1);
  } else if (key == KeyDelete) {
    if (line.cursor < line.working.size()) line.working.erase(line.cursor, 1);
  }
}

// Where the field is drawn and how much of the text it shows.
struct FieldArea {
  int row;
  int column;
  size_t cells;  // cells written on every drawing
  size_t shown;  // most bytes of the text shown at once
};

// A field normally covers its width. A text longer than the width (only a
// hand-written story file holds one) gets the rest of the row instead: it
// fills the cells up to column 79, and the cursor may stand behind them in
// column 80, so nothing goes past the row's end.
FieldArea AreaFor(int row, int column, const LineState& line) {
  if (line.old.size() <= line.width) return {row, column, line.width, line.width};
  size_t cells = static_cast<size_t>(PastEndColumn - column);
  return {row, column, cells, cells - 1};
}

// The first byte shown: the view moves only as far as it must to keep the
// cursor inside it, and never leaves cells blank that the text could fill.
size_t ScrollTo(size_t first, const LineState& line, const FieldArea& area) {
  if (line.cursor < first) first = line.cursor;
  if (line.cursor > first + area.shown) first = line.cursor - area.shown;
  size_t fullView = line.working.size() > area.shown ? line.working.size() - area.shown : 0;
  return std::min(first, fullView);
}

void DrawField(Screen& screen, const FieldArea& area, const LineState& line, size_t first) {
  std::string cells(std::string_view(line.working).substr(first, area.shown));
  // Tab, line feed and carriage return would move the cursor off the field
  // when written; one blank cell stands in for each of them.
  for (char& c : cells)
    if (c == 9 || c == 10 || c == 13) c = ' ';
  cells.resize(area.cells, ' ');
  MoveCursor(screen, area.row, area.column);
  ShowCursor(screen, true);
  WriteText(screen, cells, false);
  MoveCursor(screen, area.row, area.column + static_cast<int>(line.cursor - first));
}

}  // namespace

LineEditEnd LineEdit(Screen& screen, KeySource& keys, int row, int column, int width, std::string& text) {
  LineState line{text, text, text.size(), static_cast<size_t>(width)};
  const FieldArea area = AreaFor(row, column, line);
  size_t first = ScrollTo(0, line, area);
  LineEditEnd end;
  for (;;) {
    DrawField(screen, area, line, first);
    std::string key = keys.WaitKeyOrPaste();
    if (IsPaste(key)) {
      // Pasted text is typed, but only its characters: nothing in it can
      // end the edit or remove what is there.
      for (char ch : PastedText(key)) TypeByte(line, static_cast<unsigned char>(ch));
    } else if (!key.empty()) {
      // An ordinary key counts by its first byte; an extended key is byte 0
      // and its scan code.
      const unsigned char code = static_cast<unsigned char>(key[0]);
      if (code == 27) {
        end = LineEditEnd::Esc;
        break;
      }
      if (code == 10 || code == 13) {
        end = line.working.empty() ? LineEditEnd::EnterOnEmpty : LineEditEnd::Enter;
        break;
      }
      if (!TypeByte(line, code)) MoveOrDelete(line, key);
    }
    first = ScrollTo(first, line, area);
  }
  ShowCursor(screen, false);
  if (end != LineEditEnd::Esc && !line.working.empty()) text = line.working;
  return end;
}
