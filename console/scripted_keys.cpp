/*
 * Serves a prepared queue of entries as keys and records screens on the way. WaitKey draws on
 * WaitKeyOrPaste and drops pastes, so each paste it skips counts as a wait. Only a wait takes a
 * checkpoint off the queue; a poll stops in front of it.
 */
#include "console/scripted_keys.h"

namespace {
// Byte 1 then '@': no terminal key decodes to this, so a checkpoint can never
// be mistaken for a typed key.
const std::string CheckpointMark = "\x01@";

bool IsCheckpoint(const std::string& entry) { return entry.rfind(CheckpointMark, 0) == 0; }
}  // namespace

std::string Checkpoint(const std::string& name) { return CheckpointMark + name; }

std::string ScriptedKeys::WaitKey() {
  for (;;) {
    std::string key = WaitKeyOrPaste();
    if (!IsPaste(key)) return key;
  }
}

std::string ScriptedKeys::WaitKeyOrPaste() {
  while (!keys.empty() && IsCheckpoint(keys.front())) {
    // Makes the entry even without a screen; a repeated name reuses it.
    SeenScreen& s = seen[keys.front().substr(CheckpointMark.size())];
    if (screen_) s = {ScreenText(*screen_), screen_->row, screen_->column, screen_->cursorVisible};
    keys.pop_front();
  }
  ++waits;
  // Recorded before the empty check, so the wait that throws is included.
  if (screen_) screensAtWait.push_back(ScreenText(*screen_));
  if (keys.empty()) throw TerminalLost{};
  std::string key = std::move(keys.front());
  keys.pop_front();
  return key;
}

std::string ScriptedKeys::PollKey() {
  if (!pollSeesKeys) return "";
  while (!keys.empty() && IsPaste(keys.front())) keys.pop_front();
  if (keys.empty() || IsCheckpoint(keys.front())) return "";
  std::string key = std::move(keys.front());
  keys.pop_front();
  return key;
}

void ScriptedKeys::Bell() {
  ++bells;
  if (screen_) screensAtBell.push_back(ScreenText(*screen_));
}

void ScriptedKeys::ShowScreen() {
  if (screen_) screensShown.push_back(ScreenText(*screen_));
}
