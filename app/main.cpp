// The program: the run of phases on the real terminal and the current
// directory. The exit status is the run's; the terminal is restored here.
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
  {
    TerminalKeys keys(terminal, screen);
    status = RunProgram(screen, keys, ".");
  }
  CloseTerminal(terminal, screen);
  return status;
}
