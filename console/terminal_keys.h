// The key source of a real run: keys from the terminal through the key
// decoder, the screen model shown before every wait and before the bell.
//
// WaitKey sleeps in poll() on the tty and the signal pipe until a whole key
// is decoded, so a wait uses no CPU. PollKey never sleeps; a lone ESC younger
// than EscDelay is not yet a key. While the window is smaller than 80 x 25
// the notice shows and keys stay unread. A lost terminal throws TerminalLost.
#ifndef SEIKKAILU_CONSOLE_TERMINAL_KEYS_H_
#define SEIKKAILU_CONSOLE_TERMINAL_KEYS_H_

#include <deque>
#include <string>

#include "console/key_decoder.h"
#include "console/key_source.h"
#include "console/screen.h"
#include "console/terminal.h"

class TerminalKeys : public KeySource {
 public:
  // REQUIRES: terminal opened by OpenTerminal; both outlive this object.
  TerminalKeys(Terminal& terminal, const Screen& screen);

  std::string WaitKey() override;
  std::string PollKey() override;
  void FlushKeys() override;
  void Bell() override;
  void ShowScreen() override;

 private:
  // Reads what the tty holds and decodes it; settles timed-out bytes.
  void ReadAndDecode();
  void Settle();
  bool TakeKey(std::string& key);

  Terminal& terminal_;
  const Screen& screen_;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
};

#endif  // SEIKKAILU_CONSOLE_TERMINAL_KEYS_H_
