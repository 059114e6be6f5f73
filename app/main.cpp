// The program: the run of phases on the real terminal and the current
// directory. The exit status is the run's; the terminal is restored here, once,
// on every way out, and a run ended by a terminating signal then ends the
// process by that signal.
#include <unistd.h>

#include <string>

#include "app/run_program.h"
#include "console/terminal.h"
#include "console/terminal_keys.h"

int main() {
  Terminal terminal;
  std::string failure;
  if (!OpenTerminal(terminal, failure)) {
    std::string line = "seikkailu: " + failure + "\n";
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
    return FatalStopStatus;
  }
  Screen screen;
  int status;
  int endSignal = 0;
  {
    TerminalKeys keys(terminal, screen);
    status = RunProgram(screen, keys, ".", endSignal);
  }
  // A signal that came after the last key wait ends the process, too.
  int lateSignal = CloseTerminal(terminal, screen);
  if (endSignal == 0) endSignal = lateSignal;
  if (endSignal != 0) EndBySignal(endSignal);
  return status;
}
