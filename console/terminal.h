// The terminal edge: the only code that touches termios, signals, ioctl and
// /dev/tty. It shows the screen model on the terminal through the frames of
// console/presenter.h and hands raw key bytes to the key source
// (console/terminal_keys.h).
//
// Every sequence it sends, and why, is listed in console/escape_sequences.h.
// The moves are taken only where shorter than a cursor position; a cursor
// held in column 80 after a glyph there is never moved left by BS or D.
// Every cell goes out as its code page 437 glyph in UTF-8, so no byte of the
// model can reach the terminal as a control. The last screen stays at the
// end.
//
// One hand-back serves every way the terminal is given back (the end, a
// stop, and an opening that fails after raw mode was asked for): the last
// screen shown, if any, with the cursor visible on a fresh line, the modes
// of the run off, the saved mode restored.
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
// emergency restore, hides the cursor, turns autowrap off and bracketed paste
// on, and clears the screen. On failure returns false with a one-line reason
// in failure and leaves nothing changed.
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
// Ctrl+L and the resume after a stop both repaint through it.
void RepaintTerminal(Terminal& terminal);

// Suspends the program as a shell's job: the terminal is handed back as at
// the end (the model shown, cursor shown on a fresh line, modes restored),
// the process stops by SIGTSTP, and once continued it is in raw mode again
// and the next PresentScreen repaints in full (RepaintTerminal). Does nothing
// when the program was started with SIGTSTP ignored.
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
