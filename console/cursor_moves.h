// Cursor moves and blank cells as the presenter counts them: the cheapest
// way from one cursor position to another, as its byte count and, when
// asked, its bytes. The presenter and the tests' plain search of frames use
// the same moves, so that they differ only in how they plan. Inline: the
// planner prices a move for every candidate.
#ifndef SEIKKAILU_CONSOLE_CURSOR_MOVES_H_
#define SEIKKAILU_CONSOLE_CURSOR_MOVES_H_

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/escape_sequences.h"
#include "console/screen.h"

// The terminal erases to blanks in its current colours. No colour is ever
// set, so an erased cell is a blank cell of the model: light grey on black,
// the one attribute the model has. A cell that gains an attribute of its own
// breaks this assertion, and erasing must then be limited to blanks whose
// attribute is the terminal's current one.
static_assert(sizeof(Screen{}.cells[0][0]) == 1, "model cells carry no attribute");
constexpr uint8_t ErasedCell = ' ';

// Bytes 0 and 32 both show as a blank.
inline bool IsBlank(uint8_t byte) { return byte == ErasedCell || byte == 0; }
inline bool SameGlyph(uint8_t a, uint8_t b) { return a == b || (IsBlank(a) && IsBlank(b)); }

struct Cursor {
  int row = 0;  // 0: not known
  int column = 0;
  bool pinned = false;
};

// The cheapest way from `from` to (row, column), as its cost; with out, its
// bytes are appended. Vertical moves keep the column; LF is never sent on the
// last row nor reverse index on the first, since both would scroll, because
// they only ever move towards a row of the frame.
inline int Move(std::string* out, const Cursor& from, int row, int column) {
  int best = CursorPositionLength(row, column);
  if (from.row == 0) {
    if (out) AppendCursorPosition(*out, row, column);
    return best;
  }
  int dv = row - from.row;
  int down = dv > 0 ? dv : 0, up = dv < 0 ? -dv : 0;
  int lineFeeds = down, reverseIndexes = static_cast<int>(ReverseIndex.size()) * up;
  int vertical = down ? std::min(lineFeeds, RelativeMoveLength(down))
                      : up ? std::min(reverseIndexes, RelativeMoveLength(up)) : 0;
  int dc = column - from.column;
  enum { None, Right, Back, Left, Return, ReturnRight } how = None;
  int horizontal = 0;
  if (dc > 0) {
    how = Right;
    horizontal = RelativeMoveLength(dc);
  } else if (dc < 0) {
    how = ReturnRight;
    horizontal = static_cast<int>(ToColumnOne.size()) + RelativeMoveLength(column - 1);
    if (column == 1) how = Return, horizontal = static_cast<int>(ToColumnOne.size());
    if (!from.pinned && -dc < horizontal) how = Back, horizontal = -dc;
    if (!from.pinned && RelativeMoveLength(-dc) < horizontal)
      how = Left, horizontal = RelativeMoveLength(-dc);
  }
  if (vertical + horizontal >= best) {
    if (out) AppendCursorPosition(*out, row, column);
    return best;
  }
  if (out) {
    if (down && lineFeeds <= RelativeMoveLength(down)) AppendLineFeeds(*out, down);
    else if (down) AppendCursorDown(*out, down);
    else if (up && reverseIndexes <= RelativeMoveLength(up)) AppendReverseIndexes(*out, up);
    else if (up) AppendCursorUp(*out, up);
    switch (how) {
      case None: break;
      case Right: AppendCursorRight(*out, dc); break;
      case Back: AppendBackspaces(*out, -dc); break;
      case Left: AppendCursorLeft(*out, -dc); break;
      case Return: *out += ToColumnOne; break;
      case ReturnRight: *out += ToColumnOne; AppendCursorRight(*out, column - 1); break;
    }
  }
  return vertical + horizontal;
}

#endif  // SEIKKAILU_CONSOLE_CURSOR_MOVES_H_
