// Which model rows a terminal of a given height shows, and where the
// terminal's cursor goes when the program hands the terminal back. Pure.
//
// The model is always 80 x 25. A terminal of exactly 24 rows shows 24 of
// them: rows 1 to 24 while row 25 holds nothing the user must read (blanks,
// or the title line the editing frame repeats from row 1), else rows 2 to 25.
#ifndef SEIKKAILU_CONSOLE_FRAME_VIEW_H_
#define SEIKKAILU_CONSOLE_FRAME_VIEW_H_

#include <string>

#include "console/presenter.h"
#include "console/screen.h"

// The view for a terminal of terminalRows rows (0 when unknown). Rows 1 to 24
// when terminalRows is 24 and row 25 is blank or equal to row 1, and the
// visible cursor is not on row 25; rows 2 to 25 otherwise on 24 rows; all 25
// rows on any other height (taller terminals, and smaller ones, which show the
// small-window notice instead).
FrameView ChooseView(const Screen& model, int terminalRows);

// Appends the bytes that put the terminal's cursor at column 1 of the row
// below the lowest row written on the terminal (the lowest row of the view
// holding a non-blank cell, or the cursor's row when the cursor is not in
// column 1), so that a shell prompt starts on a fresh line: a CR LF from that
// row (which scrolls the terminal when it is its bottom row), or a cursor
// position where the row below exists. Nothing when the cursor already stands
// in column 1 of a row below everything written. terminalRows is the
// terminal's height (0 when unknown: taken as view.rows).
void AppendFreshLine(std::string& out, const Screen& model, FrameView view, int terminalRows);

#endif  // SEIKKAILU_CONSOLE_FRAME_VIEW_H_
