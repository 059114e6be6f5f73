// Random sequences of screens through the presenter: the bytes of every
// frame, fed to the strict test emulator, must give the model's cells and
// cursor, and must be the very bytes of the plain search of dry runs
// (tests/presenter_reference.h), so no frame grows. The first byte picks the view (25 rows, or 24 from row 1 or 2);
// then each step is an operation byte and its arguments, and every step that
// is not an edit presents the frame, up to 8 frames an input (a frame costs
// far more than an edit, and 8 already reach every state the presenter
// keeps between frames).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/presenter.h"
#include "console/screen.h"
#include "tests/presenter_reference.h"
#include "tests/terminal_emulator.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool Empty() const { return at >= size; }
  uint8_t Next() { return at < size ? data[at++] : 0; }
  int Row() { return 1 + Next() % ScreenRows; }
  int Column() { return 1 + Next() % ScreenColumns; }
};

void Check(bool ok) {
  if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const FrameView views[] = {{1, 25}, {1, 24}, {2, 24}};
  FrameView view = views[in.Next() % 3];
  TerminalEmulator terminal(view.rows);
  Check(terminal.Apply("\x1b[?25l\x1b[?7l\x1b[m\x1b[H\x1b[2J").empty());
  ShownFrame shown, expected;
  SetFrameCleared(shown);
  SetFrameCleared(expected);
  Screen model;
  int frames = 0;
  while (!in.Empty() && frames < 8) {
    uint8_t op = in.Next();
    switch (op % 8) {
      case 0: {  // one cell
        int r = in.Row(), c = in.Column();
        model.cells[r - 1][c - 1] = in.Next();
        continue;
      }
      case 1: {  // a run of bytes
        int r = in.Row(), c = in.Column(), length = in.Next() % 40;
        for (int i = 0; i < length && c + i <= ScreenColumns; ++i) model.cells[r - 1][c + i - 1] = in.Next();
        continue;
      }
      case 2: {  // the rest of a row blank (space or zero)
        int r = in.Row(), c = in.Column();
        uint8_t blank = in.Next() % 2 ? ' ' : 0;
        for (; c <= ScreenColumns; ++c) model.cells[r - 1][c - 1] = blank;
        continue;
      }
      case 3: {  // rows blank from one on
        for (int r = in.Row(); r <= ScreenRows; ++r) model.cells[r - 1].fill(' ');
        continue;
      }
      case 4: {  // a row filled with one byte
        model.cells[in.Row() - 1].fill(in.Next());
        continue;
      }
      case 5:  // the cursor
        model.row = in.Row();
        model.column = 1 + in.Next() % PastEndColumn;
        model.cursorVisible = in.Next() % 2;
        break;
      case 6:  // the content is forgotten, as after a resize
        ForgetFrame(shown);
        ForgetFrame(expected);
        break;
      default:
        break;
    }
    ++frames;
    std::string out;
    AppendFrame(out, shown, model, view);
    std::string reference;
    presenter_reference::AppendFrame(reference, expected, model, view);
    Check(out == reference);
    Check(terminal.Apply(out).empty());
    Check(terminal.Mismatch(model, view).empty());
    std::string again;
    AppendFrame(again, shown, model, view);
    Check(again.empty());  // nothing changed, nothing sent
  }
  return 0;
}
