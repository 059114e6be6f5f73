#include "console/scripted_keys.h"

std::string ScriptedKeys::WaitKey() {
  ++waits;
  if (screen_) screensAtWait.push_back(ScreenText(*screen_));
  if (keys.empty()) throw TerminalLost{};
  std::string key = std::move(keys.front());
  keys.pop_front();
  return key;
}

std::string ScriptedKeys::PollKey() {
  if (!pollSeesKeys || keys.empty()) return "";
  std::string key = std::move(keys.front());
  keys.pop_front();
  return key;
}

void ScriptedKeys::Bell() {
  ++bells;
  if (screen_) screensAtBell.push_back(ScreenText(*screen_));
}
