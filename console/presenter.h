// Frames: what the terminal is known to show, and the bytes that turn it into
// the screen model. Pure: no terminal calls; the edge (console/terminal.h)
// sends the bytes, and console/escape_sequences.h lists every sequence they
// may hold.
#ifndef SEIKKAILU_CONSOLE_PRESENTER_H_
#define SEIKKAILU_CONSOLE_PRESENTER_H_

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"

// What the terminal is known to show.
struct ShownFrame {
  bool known = false;  // false: the content is unknown; the next frame clears first
  std::array<std::array<uint8_t, ScreenColumns>, ScreenRows> cells{};
  int row = 0;  // terminal cursor, 1-based; 0 when not known
  int column = 0;
  // The cursor stands in column 80 because a glyph was written there. With
  // autowrap off it stays there, but a terminal may still hold a pending
  // wrap, so moves to the left are made from a fresh column (CR or a cursor
  // position), never by BS or ESC [ n D.
  bool pinned = false;
  bool cursorVisible = false;
};

// Which model rows the terminal shows: model rows firstRow..firstRow+rows-1
// on terminal rows 1..rows (all 25 on a terminal of at least 25 rows; 24 of
// them on one of exactly 24, console/frame_view.h); the cursor maps the same
// way, and a cursor outside the view stands on the nearest row of the view.
struct FrameView { int firstRow = 1; int rows = ScreenRows; };

// Appends to out the bytes that turn the terminal from `shown` into `model`,
// and records the result in shown; nothing at all when nothing changed. Of
// the ways to send the changed cells it takes the one with the fewest bytes
// among: writing the glyphs (bridging short unchanged gaps), erasing to the
// end of a row where the rest of it turns blank, erasing the screen from a
// cell on or whole where most of it turns blank, and moving the cursor by
// BS, CR, LF, reverse index, ESC [ n A/B/C/D or a full position, rows taken
// top down, bottom up, or outward from the cursor's row. A glyph costs its
// UTF-8 length. The visible cursor ends at the model's cursor (past the end
// of a row shows as column 80) when the model shows it.
// REQUIRES: shown was last drawn through the same view, or is not known.
void AppendFrame(std::string& out, ShownFrame& shown, const Screen& model, FrameView view = {});

// Appends the Finnish notice shown while the window is smaller than 80 x 24;
// the frame becomes unknown so that the grid is repainted afterwards.
void AppendSmallWindowNotice(std::string& out, ShownFrame& shown);

// Appends the whole model cut to a window of rows x columns (smaller than
// 80 x 24), for the last screen of a run that ends in a small window; the
// cursor is shown at the model's cursor, kept inside the window.
void AppendCroppedFrame(std::string& out, const Screen& model, int rows, int columns);

// The content becomes unknown: the next frame clears the screen first.
void ForgetFrame(ShownFrame& shown);

// Records a screen just cleared: every cell blank, the cursor at the home
// cell. The cursor's visibility is left as it is.
void SetFrameCleared(ShownFrame& shown);

// Appends the show-cursor sequence unless shown already has it visible.
void AppendCursorShown(std::string& out, ShownFrame& shown);

#endif  // SEIKKAILU_CONSOLE_PRESENTER_H_
