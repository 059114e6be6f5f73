// A run ended by a lost terminal or a terminating signal: the key source's
// TerminalLost reaches the program run, which hands its signal up.
#include <gtest/gtest.h>
#include <signal.h>

#include "app/run_program.h"

namespace {

// Every wait finds the terminal gone with the given signal.
class LostKeys : public KeySource {
 public:
  explicit LostKeys(int signal) : signal_(signal) {}
  std::string WaitKey() override { throw TerminalLost{signal_}; }
  std::string PollKey() override { return ""; }
  void FlushKeys() override {}
  void Bell() override {}

 private:
  int signal_;
};

TEST(EndSignalTest, TheSignalOfTheLostTerminalIsHandedUp) {
  // No story.ini there: the fatal stop waits for a key, and the wait ends the run.
  for (int signal : {0, SIGTERM, SIGHUP, SIGUSR1}) {
    SCOPED_TRACE(signal);
    Screen screen;
    LostKeys keys(signal);
    int endSignal = -1;
    EXPECT_EQ(RunProgram(screen, keys, "/nonexistent-seikkailu-dir", endSignal), TerminalLostStatus);
    EXPECT_EQ(endSignal, signal);
    EXPECT_TRUE(screen.cursorVisible);
  }
}

}  // namespace
