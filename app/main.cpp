// The program: the command line read once, then the editor on the real
// terminal and the current directory, or a command that never opens the
// terminal. The exit status is the run's; the terminal is restored here.
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/run_program.h"
#include "console/terminal.h"
#include "console/terminal_keys.h"
#include "report/exit_status.h"
#include "report/report_commands.h"

namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written <= 0) return;  // nowhere left to write to; the status still tells
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

int Finish(const CommandOutput& output) {
  WriteAll(STDOUT_FILENO, output.out);
  WriteAll(STDERR_FILENO, output.err);
  return output.status;
}

int RunEditor() {
  Terminal terminal;
  std::string failure;
  if (!OpenTerminal(terminal, failure)) {
    WriteAll(STDERR_FILENO, "seikkailu: " + failure + "\n");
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

// PLACEHOLDER until the player and the web page are merged in: their
// commands are read and listed, but not run yet.
int NotBuiltYet(const char* command) {
  WriteAll(STDERR_FILENO, std::string("seikkailu: ") + command + ": not built yet\n");
  return CannotRunStatus;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (line.kind) {
    case CommandKind::Editor: return RunEditor();
    case CommandKind::Help: return Finish({UsageText(), "", CleanStatus});
    case CommandKind::Version: return Finish({VersionLine(), "", CleanStatus});
    case CommandKind::UsageError:
      return Finish({"", "seikkailu: " + line.error + "\n" + UsageText(), CannotRunStatus});
    case CommandKind::Check: return Finish(CheckCommand(line.file));
    case CommandKind::Map: return Finish(MapCommand(line.file));
    case CommandKind::Play: return NotBuiltYet("play");
    case CommandKind::Html: return NotBuiltYet("html");
  }
  return CannotRunStatus;
}
