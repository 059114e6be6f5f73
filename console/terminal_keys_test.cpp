/*
 * Checks how a decoder deadline becomes a poll() timeout, using a table of fixed time points, so
 * no terminal or sleep is needed.
 */
#include "console/terminal_keys.h"

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

TEST(TerminalKeysTest, WaitTimeoutFollowsTheDecoderDeadline) {
  // A fixed instant rather than KeyClock::now(), so the result cannot depend on how long the test
  // takes. Each deadline below is given relative to it.
  const KeyClock::time_point now = KeyClock::time_point{} + 1h;
  struct Case {
    const char* name;
    std::optional<KeyClock::time_point> due;
    int timeoutMs;
  };
  const Case cases[] = {
      {"no deadline: sleep until input", std::nullopt, -1},
      {"a lone Esc just read", now + EscDelay, 50},
      {"a sequence just begun", now + SequenceDelay, 1000},
      {"whole milliseconds left", now + 7ms, 7},
      {"a part of a millisecond is a whole one", now + 300us, 1},
      {"so is a millisecond and a nanosecond", now + 1ms + 1ns, 2},
      {"due now", now, 0},
      {"passed a moment ago", now - 300us, 0},
      {"passed long ago", now - 5s, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WaitTimeoutMs(c.due, now), c.timeoutMs) << c.name;
}

}  // namespace
