// A key source for headless runs: serves a fixed list of key strings and
// records what the user would have seen and heard.
//
// Keys are "typed" only when the program waits for one, so PollKey finds
// nothing waiting unless pollSeesKeys is set (keys typed ahead). When the
// script runs out, the next wait throws TerminalLost, as a closed terminal
// would. A paste string in the script (PasteMark + text) reaches only
// WaitKeyOrPaste; WaitKey and PollKey pass over it, as the terminal does.
#ifndef SEIKKAILU_CONSOLE_SCRIPTED_KEYS_H_
#define SEIKKAILU_CONSOLE_SCRIPTED_KEYS_H_

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "console/key_source.h"
#include "console/screen.h"

// A script entry that records the screen under name instead of typing a key.
std::string Checkpoint(const std::string& name);

// What a checkpoint saw: the screen text (ScreenText) and the cursor.
struct SeenScreen {
  std::string text;
  int row = 0, column = 0;
  bool cursorVisible = false;
};

class ScriptedKeys : public KeySource {
 public:
  // screen may be null; when given, its text is recorded at every wait and bell.
  explicit ScriptedKeys(std::deque<std::string> script, const Screen* screen = nullptr)
      : keys(std::move(script)), screen_(screen) {}

  std::string WaitKey() override;
  std::string WaitKeyOrPaste() override;
  std::string PollKey() override;
  void FlushKeys() override { ++flushes; }
  void Bell() override;
  void ShowScreen() override;

  std::deque<std::string> keys;
  bool pollSeesKeys = false;
  int bells = 0;
  int waits = 0;
  int flushes = 0;
  std::vector<std::string> screensAtWait;  // ScreenText at each WaitKey
  std::vector<std::string> screensAtBell;  // ScreenText at each Bell
  std::vector<std::string> screensShown;   // ScreenText at each ShowScreen
  std::map<std::string, SeenScreen> seen;  // by checkpoint name

  // The screen recorded at the checkpoint; fails the test run (throws
  // std::out_of_range) when the script never reached it.
  const SeenScreen& At(const std::string& name) const { return seen.at(name); }

 private:
  const Screen* screen_;
};

#endif  // SEIKKAILU_CONSOLE_SCRIPTED_KEYS_H_
