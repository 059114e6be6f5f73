#include "text/line_edit.h"

#include <string_view>

namespace {

// What one call works on: the text it was given, the text as edited so far,
// and the most bytes that can be typed.
struct LineState {
  std::string old;
  std::string working;
  size_t width;
};

// Adds a typed character at the end, while the field has room; false for a
// byte that is no character to type.
bool TypeByte(LineState& line, unsigned char code) {
  if (code < 32 || code > 254) return false;
  if (line.working.size() < line.width) line.working += static_cast<char>(code);
  return true;
}

// Applies one key; true when the edit is over.
bool ApplyKey(LineState& line, unsigned char code) {
  if (TypeByte(line, code)) {
  } else if (code == 8) {
    if (!line.working.empty()) line.working.pop_back();
  } else if (code == 10 || code == 13) {
    return true;
  } else if (code == 27) {
    line.working.clear();
    return true;
  }
  return false;
}

// Where the field is drawn and how much of the text it shows.
struct FieldArea {
  int row;
  int column;
  size_t cells;  // cells written on every drawing
  size_t shown;  // most bytes of the text shown; the tail is shown when it is longer
};

// A field normally covers its width. A text longer than the width (only a
// hand-written story file holds one) gets the rest of the row instead: its
// tail fills the cells up to column 79, and the cursor stands behind it in
// column 80, so nothing goes past the row's end.
FieldArea AreaFor(int row, int column, const LineState& line) {
  if (line.old.size() <= line.width) return {row, column, line.width, line.width};
  size_t cells = static_cast<size_t>(PastEndColumn - column);
  return {row, column, cells, cells - 1};
}

void DrawField(Screen& screen, const FieldArea& area, const LineState& line) {
  std::string_view text = line.working;
  if (text.size() > area.shown) text.remove_prefix(text.size() - area.shown);
  std::string cells(text);
  // Tab, line feed and carriage return would move the cursor off the field
  // when written; one blank cell stands in for each of them.
  for (char& c : cells)
    if (c == 9 || c == 10 || c == 13) c = ' ';
  cells.resize(area.cells, ' ');
  MoveCursor(screen, area.row, area.column);
  ShowCursor(screen, true);
  WriteText(screen, cells, false);
  MoveCursor(screen, area.row, area.column + static_cast<int>(text.size()));
}

}  // namespace

void LineEdit(Screen& screen, KeySource& keys, int row, int column, int width, std::string& text) {
  LineState line{text, text, static_cast<size_t>(width)};
  const FieldArea area = AreaFor(row, column, line);
  bool done = false;
  while (!done) {
    DrawField(screen, area, line);
    std::string key = keys.WaitKeyOrPaste();
    if (IsPaste(key)) {
      // Pasted text is typed, but only its characters: nothing in it can
      // end the edit or remove what is there.
      for (char ch : PastedText(key)) TypeByte(line, static_cast<unsigned char>(ch));
      continue;
    }
    // Only the first byte counts: 0 for every extended key.
    done = ApplyKey(line, static_cast<unsigned char>(key.empty() ? 0 : key[0]));
  }
  ShowCursor(screen, false);
  text = line.working.empty() ? line.old : line.working;
}
