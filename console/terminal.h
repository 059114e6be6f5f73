// The terminal edge: the only code that touches termios, signals, ioctl and
// /dev/tty. It shows the screen model on the terminal through the frames of
// console/presenter.h and hands raw key bytes to the key source
// (console/terminal_keys.h).
//
// Every sequence sent, and why:
//   ESC [ ? 25 l / ESC [ ? 25 h   hide / show the cursor (never its shape)
//   ESC [ ? 7 l  / ESC [ ? 7 h    autowrap off while running, so writing the
//                                 bottom-right cell cannot scroll; on at the end
//   ESC [ ? 2004 h / ESC [ ? 2004 l
//                                 bracketed paste on while running (pastes come
//                                 marked, console/key_decoder.h); off at the
//                                 end, on a stop and in the emergency restore
//   ESC [ m                       default colours, at the start and after a
//                                 stop: erased cells are then the model's blanks
//   ESC [ H ESC [ 2 J             home and clear: once at the start, and before
//                                 a repaint after a resize or a stop
//   ESC [ 2 J                     clear, where most of the screen turns blank
//   ESC [ J                       erase from the cursor to the end of the
//                                 screen, where the rest of it turns blank
//   ESC [ K                       erase from the cursor to the end of the row,
//                                 where the rest of the row turns blank
//   ESC [ row ; col H             cursor position (ESC [ row H for column 1,
//                                 ESC [ ; col H for row 1, ESC [ H for home)
//   BS (8), repeated              cursor left on the same row
//   CR (13)                       cursor to column 1
//   LF (10), repeated             cursor down (never on the last row)
//   ESC M, repeated               reverse index: cursor up (never on row 1)
//   ESC [ n A / B / C / D         cursor up / down / right / left n (n left
//                                 out when 1)
//   CR LF                         at the end and on a stop: the cursor to a
//                                 fresh line below the last row written, so a
//                                 shell prompt does not stand after our text
//   BEL                           the bell
// The moves are taken only where shorter than a cursor position; a cursor
// held in column 80 after a glyph there is never moved left by BS or D.
// Every cell goes out as its code page 437 glyph in UTF-8, so no byte of the
// model can reach the terminal as a control. No alternate screen, no RIS and
// no clear at the end: the last screen stays.
#ifndef SEIKKAILU_CONSOLE_TERMINAL_H_
#define SEIKKAILU_CONSOLE_TERMINAL_H_

#include <termios.h>

#include <cstddef>
#include <string>

#include "console/frame_view.h"
#include "console/presenter.h"
#include "console/screen.h"

struct Terminal {
  int fd = -1;
  termios saved{};  // the mode found at the start, restored on every way out
  int rows = 0;     // window size; 0 when it cannot be read
  int columns = 0;
  ShownFrame shown;
  FrameView view;  // the model rows that `shown` holds
  bool showingNotice = false;
  bool lost = false;  // hung up: nothing more is written to it
};

// Opens /dev/tty, puts it in raw mode, installs the signal handlers and the
// emergency restore, hides the cursor, turns autowrap off and clears the
// screen. On failure returns false with a one-line reason in failure and
// leaves nothing changed.
bool OpenTerminal(Terminal& terminal, std::string& failure);

// Shows the final model (unless the terminal is lost), shows the cursor,
// turns autowrap on and bracketed paste off, puts the cursor on a fresh line
// below the last row written (console/frame_view.h), restores the saved mode
// with TCSAFLUSH and puts back the former signal actions. Returns the
// terminating signal that came during the run (the first one), or 0.
int CloseTerminal(Terminal& terminal, const Screen& model);

// Ends the process by signal with its default action, for a run that a
// terminating signal ended. Call after CloseTerminal.
void EndBySignal(int signal);

// Shows the model, or the small-window notice. On a terminal of 24 rows the
// model is shown through the view of ChooseView (console/frame_view.h).
// Throws TerminalLost when the terminal has gone away.
void PresentScreen(Terminal& terminal, const Screen& model);

// Forgets what the terminal shows (someone else may have written to it) and
// sets its modes again, so the next PresentScreen sends the whole frame.
void RepaintTerminal(Terminal& terminal);

// Suspends the program as a shell's job: the terminal is handed back as at
// the end (the model shown, cursor shown on a fresh line, modes restored),
// the process stops by SIGTSTP, and once continued it is in raw mode again
// and the next PresentScreen repaints in full. Does nothing when the program
// was started with SIGTSTP ignored.
void SuspendTerminal(Terminal& terminal, const Screen& model);

void RingBell(Terminal& terminal);

// True when the window is known to be smaller than 80 x 24; an unknown size
// counts as large enough.
bool WindowTooSmall(const Terminal& terminal);

// Acts on the signals that came since the last call: a resize or continue
// marks the screen for a repaint; a stop request suspends as SuspendTerminal
// does; a hang-up throws TerminalLost with signal 0, and a terminating signal
// (SIGTERM, SIGINT, SIGQUIT, SIGUSR1, ...) throws TerminalLost with its
// number. Either leaves the mode raw for CloseTerminal to restore.
void HandleSignals(Terminal& terminal, const Screen& model);

enum class WaitResult { Input, Signal, Timeout };

// Sleeps until key bytes are readable (only when wantInput), a signal came,
// or timeoutMs passed (-1: no limit). Throws TerminalLost on a hang-up.
WaitResult WaitForTerminal(Terminal& terminal, int timeoutMs, bool wantInput);

// Reads the key bytes that are waiting (at most size); 0 when interrupted.
// Throws TerminalLost on end of file or a read error.
size_t ReadTerminal(Terminal& terminal, char* buffer, size_t size);

// Throws away key bytes the terminal holds unread.
void FlushInput(Terminal& terminal);

#endif  // SEIKKAILU_CONSOLE_TERMINAL_H_
