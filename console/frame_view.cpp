/*
 * Chooses which rows of the 25-row model a terminal shows and, through that same view, where a
 * shell prompt can start afterwards. Both steps count a row of spaces or zero bytes as blank.
 */
#include "console/frame_view.h"

#include <algorithm>

#include "console/escape_sequences.h"

namespace {

bool RowBlank(const Screen& model, int row) {
  for (uint8_t cell : model.cells[row - 1])
    if (cell != ' ' && cell != 0) return false;
  return true;
}

}  // namespace

FrameView ChooseView(const Screen& model, int terminalRows) {
  if (terminalRows != ScreenRows - 1) return {};
  bool bottomQuiet = RowBlank(model, ScreenRows) || model.cells[ScreenRows - 1] == model.cells[0];
  bool cursorOnBottom = model.cursorVisible && model.row == ScreenRows;
  if (bottomQuiet && !cursorOnBottom) return {1, ScreenRows - 1};
  return {2, ScreenRows - 1};
}

void AppendFreshLine(std::string& out, const Screen& model, FrameView view, int terminalRows) {
  if (terminalRows <= 0) terminalRows = view.rows;
  int lowest = 0;  // terminal row
  for (int r = 1; r <= view.rows; ++r)
    if (!RowBlank(model, r + view.firstRow - 1)) lowest = r;
  int cursorRow = std::clamp(model.row - view.firstRow + 1, 1, view.rows);
  // Past column 1 the cursor's own row counts as used, so the early return below is taken only
  // with the cursor in column 1.
  if (model.column > 1) lowest = std::max(lowest, cursorRow);
  if (cursorRow > lowest) return;  // column 1 of a fresh row already
  if (cursorRow == lowest) {
    out += CrLf;
  } else if (lowest < terminalRows) {
    AppendCursorPosition(out, lowest + 1, 1);
  } else {
    AppendCursorPosition(out, lowest, 1);
    out += CrLf;
  }
}
