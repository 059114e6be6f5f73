#include "console/terminal_keys.h"

#include <termios.h>

#include <algorithm>
#include <vector>

int WaitTimeoutMs(std::optional<KeyClock::time_point> due, KeyClock::time_point now) {
  if (!due) return -1;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
  return static_cast<int>(std::max<long long>(0, left.count()));
}

TerminalKeys::TerminalKeys(Terminal& terminal, const Screen& screen)
    : terminal_(terminal), screen_(screen) {
  decoder_.eraseByte = terminal.saved.c_cc[VERASE];
}

void TerminalKeys::Settle() {
  std::vector<std::string> keys;
  ExpireKeys(decoder_, KeyClock::now(), keys);
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void TerminalKeys::ReadAndDecode() {
  char buffer[256];
  size_t n = ReadTerminal(terminal_, buffer, sizeof buffer);
  std::vector<std::string> keys;
  DecodeKeys(decoder_, std::string_view(buffer, n), KeyClock::now(), keys);
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

bool TerminalKeys::TakeKey(std::string& key) {
  if (keys_.empty() || WindowTooSmall(terminal_)) return false;
  key = std::move(keys_.front());
  keys_.pop_front();
  return true;
}

std::string TerminalKeys::WaitKey() {
  std::string key;
  for (;;) {
    HandleSignals(terminal_);
    PresentScreen(terminal_, screen_);
    if (TakeKey(key)) return key;
    bool reading = !WindowTooSmall(terminal_);
    int timeoutMs = WaitTimeoutMs(reading ? ExpiryTime(decoder_) : std::nullopt, KeyClock::now());
    WaitResult result = WaitForTerminal(terminal_, timeoutMs, reading);
    if (result == WaitResult::Input) ReadAndDecode();
    if (reading) Settle();
  }
}

std::string TerminalKeys::PollKey() {
  HandleSignals(terminal_);
  PresentScreen(terminal_, screen_);
  std::string key;
  if (WindowTooSmall(terminal_)) return key;
  while (keys_.empty() && WaitForTerminal(terminal_, 0, true) == WaitResult::Input) ReadAndDecode();
  Settle();
  TakeKey(key);
  return key;
}

void TerminalKeys::FlushKeys() {
  FlushInput(terminal_);
  ResetKeys(decoder_);
  keys_.clear();
}

void TerminalKeys::Bell() {
  HandleSignals(terminal_);
  PresentScreen(terminal_, screen_);
  RingBell(terminal_);
}
