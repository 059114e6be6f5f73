// The program: the run of phases on the real terminal and the current
// directory. The exit status is the run's; the terminal is restored here.
#include <unistd.h>

#include <iostream>
#include <string>

#include "app/html_command.h"
#include "app/run_program.h"
#include "console/terminal.h"
#include "console/terminal_keys.h"

int main(int argc, char** argv) {
  if (argc >= 2 && argv[1] == std::string("html")) {
    if (argc > 3) {
      std::cerr << "usage: seikkailu html [FILE]\n";
      return HtmlFailedStatus;
    }
    return RunHtmlCommand(argc == 3 ? argv[2] : "story.ini", std::cout, std::cerr);
  }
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
