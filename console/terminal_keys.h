// The key source of a real run: keys from the terminal through the key
// decoder, the screen model shown before every wait and before the bell.
//
// WaitKey sleeps in poll() on the tty and the signal pipe until a whole key
// is decoded, so a wait uses no CPU. PollKey never sleeps; when no whole key
// is waiting, a lone ESC still waiting out EscDelay counts as the waiting Esc
// (console/key_decoder.h, TakePendingEsc), so keys typed ahead in one burst
// are all taken by a caller that throws them away.
//
// Keys the phases never see:
//  - Ctrl+Z (byte 26) suspends the program (SuspendTerminal);
//  - a paste, except through WaitKeyOrPaste;
//  - every key read while the window is smaller than 80 x 24 and the notice
//    shows: such keys are read and thrown away (Ctrl+Z still suspends).
// Ctrl+L (byte 12) repaints the whole terminal from the model and is then
// handed on as a key. A lost terminal, or a terminating signal, throws
// TerminalLost (console/key_source.h).
#ifndef SEIKKAILU_CONSOLE_TERMINAL_KEYS_H_
#define SEIKKAILU_CONSOLE_TERMINAL_KEYS_H_

#include <deque>
#include <optional>
#include <string>

#include "console/key_decoder.h"
#include "console/key_source.h"
#include "console/screen.h"
#include "console/terminal.h"

// How long a wait for input may sleep at `now`, in milliseconds for poll():
// -1 (no limit) when the decoder has no deadline `due`, 0 once it has passed,
// else the time left rounded up to whole milliseconds, so the wait never
// wakes just before the deadline and spins on a zero timeout.
int WaitTimeoutMs(std::optional<KeyClock::time_point> due, KeyClock::time_point now);

class TerminalKeys : public KeySource {
 public:
  // REQUIRES: terminal opened by OpenTerminal; both outlive this object.
  TerminalKeys(Terminal& terminal, const Screen& screen);

  std::string WaitKey() override;
  std::string WaitKeyOrPaste() override;
  std::string PollKey() override;
  void FlushKeys() override;
  void Bell() override;
  void ShowScreen() override;

 private:
  // Reads what the tty holds and decodes it; settles timed-out bytes.
  void ReadAndDecode();
  void Settle();
  // Takes the next key for a phase off the queue, acting on Ctrl+Z and Ctrl+L
  // and passing over pastes unless wantPaste.
  bool TakeKey(std::string& key, bool wantPaste);
  // Throws the queue away while the notice shows; only Ctrl+Z acts.
  void DropKeys();
  std::string NextKey(bool wantPaste);

  Terminal& terminal_;
  const Screen& screen_;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
};

#endif  // SEIKKAILU_CONSOLE_TERMINAL_KEYS_H_
