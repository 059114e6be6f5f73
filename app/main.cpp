// The program: the run of phases on the real terminal and the current
// directory. The exit status is the run's; the terminal is restored here, once,
// on every way out, and a run ended by a terminating signal then ends the
// process by that signal.
// "seikkailu play [PLACE]" plays the story instead of editing it.
#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>

#include "app/play_command.h"
#include "app/html_command.h"
#include "app/run_program.h"
#include "console/terminal.h"
#include "console/terminal_keys.h"

namespace {
void WriteErrorLine(const std::string& text) {
  std::string line = text + "\n";
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}
}  // namespace

int main(int argc, char** argv) {
  const bool play = argc >= 2 && std::string_view(argv[1]) == "play";
  const std::string place = play && argc >= 3 ? argv[2] : "";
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
    WriteErrorLine("seikkailu: " + failure);
    return FatalStopStatus;
  }
  Screen screen;
  int status;
  int endSignal = 0;
  std::string errorLine;
  {
    TerminalKeys keys(terminal, screen);
    status = play ? RunPlayCommand(screen, keys, ".", argc >= 3 ? &place : nullptr, errorLine, endSignal)
                  : RunProgram(screen, keys, ".", endSignal);
  }
  // A signal that came after the last key wait ends the process, too.
  int lateSignal = CloseTerminal(terminal, screen);
  if (endSignal == 0) endSignal = lateSignal;
  if (endSignal != 0) EndBySignal(endSignal);
  // After the terminal is restored, so the line lands on a normal terminal.
  if (!errorLine.empty()) WriteErrorLine(errorLine);
  return status;
}
