#include "console/presenter.h"

#include <algorithm>

#include "console/cp437.h"

namespace {

constexpr char HideCursor[] = "\x1b[?25l";
constexpr char ShowCursorBytes[] = "\x1b[?25h";
constexpr char HomeAndClear[] = "\x1b[H\x1b[2J";

void AppendNumber(std::string& out, int n) {
  char digits[12];
  int length = 0;
  do digits[length++] = static_cast<char>('0' + n % 10);
  while ((n /= 10) > 0);
  while (length > 0) out += digits[--length];
}

void AppendCursorMove(std::string& out, int row, int column) {
  out += "\x1b[";
  if (row != 1 || column != 1) AppendNumber(out, row);
  if (column != 1) {
    out += ';';
    AppendNumber(out, column);
  }
  out += 'H';
}

size_t CursorMoveLength(int row, int column) {
  std::string move;
  AppendCursorMove(move, row, column);
  return move.size();
}

// Moves the terminal cursor from (fromRow, fromColumn) to (row, column) the
// cheapest way: a few backspaces on the same row, carriage return and line
// feeds to column 1 of a row below (never from row 25, where a line feed
// would scroll), a forward move on the same row, or else a full cursor
// position. A from-position of 0 means unknown and always takes the latter.
void AppendMoveTo(std::string& out, int fromRow, int fromColumn, int row, int column) {
  std::string best;
  AppendCursorMove(best, row, column);
  if (fromRow > 0 && fromColumn > 0) {
    std::string relative;
    if (row == fromRow && column < fromColumn) {
      relative.assign(static_cast<size_t>(fromColumn - column), '\b');
    } else if (column == 1 && row >= fromRow) {
      relative = "\r";
      relative.append(static_cast<size_t>(row - fromRow), '\n');
    } else if (row == fromRow && column > fromColumn) {
      relative = "\x1b[";
      AppendNumber(relative, column - fromColumn);
      relative += 'C';
    }
    if (!relative.empty() && relative.size() < best.size()) best = relative;
  }
  out += best;
}

// Sends the changed cells of row r in runs. A gap of unchanged cells inside
// a run is written through when that costs no more than a cursor move.
// Terminal row r shows model row modelR.
void AppendRowChanges(std::string& out, ShownFrame& shown, const Screen& model, int r, int modelR) {
  auto& shownRow = shown.cells[r - 1];
  const auto& modelRow = model.cells[modelR - 1];
  auto changed = [&](int c) { return shownRow[c - 1] != modelRow[c - 1]; };
  auto glyph = [&](int c) { return Cp437Glyph(modelRow[c - 1]); };
  int c = 1;
  while (c <= ScreenColumns) {
    if (!changed(c)) {
      ++c;
      continue;
    }
    if (shown.row != r || shown.column != c) AppendMoveTo(out, shown.row, shown.column, r, c);
    for (;;) {
      out += glyph(c);
      shownRow[c - 1] = modelRow[c - 1];
      if (++c > ScreenColumns) break;
      if (changed(c)) continue;
      int next = c;
      size_t gapCost = 0;
      while (next <= ScreenColumns && !changed(next)) gapCost += glyph(next++).size();
      if (next > ScreenColumns || gapCost > CursorMoveLength(r, next)) break;
      for (; c < next; ++c) out += glyph(c);
    }
    // With autowrap off the cursor sticks at column 80 after writing there.
    shown.row = r;
    shown.column = c <= ScreenColumns ? c : 0;
  }
}

}  // namespace

void ForgetFrame(ShownFrame& shown) {
  shown.known = false;
  shown.row = shown.column = 0;
}

void SetFrameCleared(ShownFrame& shown) {
  for (auto& row : shown.cells) row.fill(' ');
  shown.known = true;
  shown.row = shown.column = 1;
}

void AppendCursorShown(std::string& out, ShownFrame& shown) {
  if (!shown.cursorVisible) out += ShowCursorBytes;
  shown.cursorVisible = true;
}

void AppendFrame(std::string& out, ShownFrame& shown, const Screen& model, FrameView view) {
  if (!model.cursorVisible && shown.cursorVisible) {
    out += HideCursor;  // before drawing, so it does not wander visibly
    shown.cursorVisible = false;
  }
  if (!shown.known) {
    out += HomeAndClear;
    SetFrameCleared(shown);
  }
  for (int r = 1; r <= view.rows; ++r) AppendRowChanges(out, shown, model, r, r + view.firstRow - 1);
  if (model.cursorVisible) {
    int row = std::clamp(model.row - view.firstRow + 1, 1, view.rows);
    int column = std::min(model.column, ScreenColumns);
    if (shown.row != row || shown.column != column)
      AppendMoveTo(out, shown.row, shown.column, row, column);
    shown.row = row;
    shown.column = column;
    AppendCursorShown(out, shown);
  }
}

void AppendSmallWindowNotice(std::string& out, ShownFrame& shown) {
  static const char* const Lines[] = {"Ikkuna on liian pieni:", "tarvitaan 80 x 25 merkki\xc3\xa4.",
                                      "Suurenna ikkunaa."};
  out += HideCursor;
  out += HomeAndClear;
  int row = 1;
  for (const char* line : Lines) {
    AppendCursorMove(out, row++, 1);
    out += line;
  }
  ForgetFrame(shown);
  shown.cursorVisible = false;
}

void AppendCroppedFrame(std::string& out, const Screen& model, int rows, int columns) {
  rows = std::min(rows, ScreenRows);
  columns = std::min(columns, ScreenColumns);
  out += HideCursor;
  out += HomeAndClear;
  for (int r = 1; r <= rows; ++r) {
    int last = columns;
    while (last > 0 && (model.At(r, last) == ' ' || model.At(r, last) == 0)) --last;
    if (last == 0) continue;
    AppendCursorMove(out, r, 1);
    for (int c = 1; c <= last; ++c) out += Cp437Glyph(model.At(r, c));
  }
  AppendCursorMove(out, std::min(model.row, rows), std::min(model.column, columns));
  out += ShowCursorBytes;
}
