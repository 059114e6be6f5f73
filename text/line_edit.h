// The one-line editor: edits a text at the end only, on one row.
#ifndef SEIKKAILU_TEXT_LINE_EDIT_H_
#define SEIKKAILU_TEXT_LINE_EDIT_H_

#include <string>

#include "console/key_source.h"
#include "console/screen.h"

// Shows text at (row, column) padded to width cells, with the visible cursor
// right behind it; appends bytes 32..254 below full width, Backspace (8)
// removes the last byte, Enter (13) or line feed (10) ends, Esc ends with the
// old text. An emptied text also gives back the old text. A paste
// (console/key_source.h) appends its bytes 32..254 as if typed, one by one
// up to full width; it never ends the edit.
// REQUIRES: row inside the window, column + width <= 80.
void LineEdit(Screen& screen, KeySource& keys, int row, int column, int width, std::string& text);

#endif  // SEIKKAILU_TEXT_LINE_EDIT_H_
