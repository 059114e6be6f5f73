/*
 * Turns raw terminal input into a queue of whole keys and hands them out one at a time. A blocking
 * wait and a poll share the same path: handle signals, present the screen, read bytes through the
 * decoder into keys_, then take from the front of keys_. The decoder keeps unfinished bytes
 * between calls, and its deadline limits how long a wait may sleep. While the window is too small,
 * the queue is emptied instead of served.
 */
#include "console/terminal_keys.h"

#include <termios.h>

#include <algorithm>
#include <vector>

namespace {
const std::string KeyCtrlZ = "\x1a";
}  // namespace

int WaitTimeoutMs(std::optional<KeyClock::time_point> due, KeyClock::time_point now) {
  if (!due) return -1;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
  // A deadline 5 s past counts as -5000, and poll() takes a negative timeout as no limit, so it is
  // raised to 0.
  return static_cast<int>(std::max<long long>(0, left.count()));
}

TerminalKeys::TerminalKeys(Terminal& terminal, const Screen& screen)
    : terminal_(terminal), screen_(screen) {
  // Read once, so terminal.saved must be filled in before this object is made.
  decoder_.eraseByte = terminal.saved.c_cc[VERASE];
}

void TerminalKeys::Settle() {
  std::vector<std::string> keys;
  ExpireKeys(decoder_, KeyClock::now(), keys);
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void TerminalKeys::ReadAndDecode() {
  // Input beyond 256 bytes is left for the next call; a key split between two reads is carried
  // over in decoder_.
  char buffer[256];
  size_t n = ReadTerminal(terminal_, buffer, sizeof buffer);
  std::vector<std::string> keys;
  DecodeKeys(decoder_, std::string_view(buffer, n), KeyClock::now(), keys);
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

bool TerminalKeys::TakeKey(std::string& key, bool wantPaste) {
  while (!keys_.empty()) {
    std::string next = std::move(keys_.front());
    keys_.pop_front();
    if (next == KeyCtrlZ) {
      // The key is already off the queue, so it cannot suspend twice, and keys typed behind it are
      // looked at after the program resumes.
      SuspendTerminal(terminal_, screen_);
      continue;
    }
    if (IsPaste(next) && !wantPaste) continue;
    if (next == KeyCtrlL) {
      RepaintTerminal(terminal_);
      PresentScreen(terminal_, screen_);
    }
    key = std::move(next);
    return true;
  }
  return false;
}

void TerminalKeys::DropKeys() {
  // The decoder keeps its state, so the rest of a paste or a sequence that
  // began before the window shrank is not typed later.
  bool suspend = std::find(keys_.begin(), keys_.end(), KeyCtrlZ) != keys_.end();
  // Emptied before suspending, so several Ctrl+Z in the queue suspend once.
  keys_.clear();
  if (suspend) SuspendTerminal(terminal_, screen_);
}

std::string TerminalKeys::NextKey(bool wantPaste) {
  std::string key;
  for (;;) {
    HandleSignals(terminal_, screen_);
    PresentScreen(terminal_, screen_);
    // Checked before the queue on each pass, so keys that arrived while the window was too small
    // never reach TakeKey.
    if (WindowTooSmall(terminal_)) {
      DropKeys();
    } else if (TakeKey(key, wantPaste)) {
      return key;
    }
    int timeoutMs = WaitTimeoutMs(ExpiryTime(decoder_), KeyClock::now());
    if (WaitForTerminal(terminal_, timeoutMs, true) == WaitResult::Input) ReadAndDecode();
    // Runs after input and after a timeout alike: a wait that ended on the deadline has read
    // nothing, and only this step turns the held bytes into keys.
    Settle();
  }
}

std::string TerminalKeys::WaitKey() { return NextKey(false); }

std::string TerminalKeys::WaitKeyOrPaste() { return NextKey(true); }

std::string TerminalKeys::PollKey() {
  HandleSignals(terminal_, screen_);
  PresentScreen(terminal_, screen_);
  while (keys_.empty() && WaitForTerminal(terminal_, 0, true) == WaitResult::Input) ReadAndDecode();
  Settle();
  // Stays empty when no key is waiting, and the caller gets that empty string.
  std::string key;
  if (WindowTooSmall(terminal_)) {
    DropKeys();
  } else if (!TakeKey(key, false) && TakePendingEsc(decoder_)) {
    key = KeyEsc;
  }
  return key;
}

// Old input can sit in three places: the tty, the decoder's unfinished bytes and the queue.
// Leaving out one of them would let a key typed before the flush turn up after it.
void TerminalKeys::FlushKeys() {
  FlushInput(terminal_);
  ResetKeys(decoder_);
  keys_.clear();
}

void TerminalKeys::Bell() {
  HandleSignals(terminal_, screen_);
  PresentScreen(terminal_, screen_);
  RingBell(terminal_);
}

void TerminalKeys::ShowScreen() {
  try {
    PresentScreen(terminal_, screen_);
  } catch (const TerminalLost&) {
  }  // the terminal stays marked lost; the next wait ends the run
}
