// The one-line editor: edits a text on one row, with a cursor that moves
// inside it.
#ifndef SEIKKAILU_TEXT_LINE_EDIT_H_
#define SEIKKAILU_TEXT_LINE_EDIT_H_

#include <string>

#include "console/key_source.h"
#include "console/screen.h"

// How an edit ended: Enter (or line feed) on a text that was not empty,
// Enter on an emptied or empty text, or Esc.
enum class LineEditEnd { Enter, EnterOnEmpty, Esc };

// Shows text at (row, column) padded to width cells, with the visible cursor
// on the cursor's cell; the cursor starts behind the text. Left and Right
// move it one byte within 0..length, Home / Ctrl+A and End / Ctrl+E to the
// start and the end. Bytes 32..254 are inserted at the cursor below full
// width (at full width they are ignored); Backspace (8) removes the byte
// before the cursor, Delete the one under it. Enter (13) or line feed (10)
// ends, Esc ends with the old text. An emptied text also gives back the old
// text. A paste (console/key_source.h) inserts its bytes 32..254 as if
// typed, one by one up to full width; it never ends the edit. Every other
// key is ignored. Typing without a move appends, as an editor without a
// cursor would.
//
// A text longer than width (only a hand-written story file holds one) takes
// the cells from column to 79 and the cursor may stand in column 80, behind
// them; the view scrolls sideways so the cursor stays inside it, and it
// opens on the text's tail with the cursor behind it.
// REQUIRES: row inside the window, column + width <= 80.
LineEditEnd LineEdit(Screen& screen, KeySource& keys, int row, int column, int width, std::string& text);

#endif  // SEIKKAILU_TEXT_LINE_EDIT_H_
