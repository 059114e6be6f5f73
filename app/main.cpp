// The program: the command line read once, then the editor or the player on
// the real terminal and the current directory, or a command that never opens
// the terminal. The terminal is restored here, once, on every way out, and a
// run ended by a terminating signal then ends the process by that signal.
#include <unistd.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_output.h"
#include "app/play_command.h"
#include "app/recover_command.h"
#include "app/run_program.h"
#include "console/terminal.h"
#include "console/terminal_keys.h"
#include "report/exit_status.h"
#include "report/report_commands.h"

namespace {

int Finish(const CommandOutput& output) { return FinishCommand(output, STDOUT_FILENO, STDERR_FILENO); }

// A line for stderr; a failed write has nowhere left to be told.
void WriteErrorLine(const std::string& line) {
  FinishCommand({"", line + "\n", 0}, STDOUT_FILENO, STDERR_FILENO);
}

// The editor (without the start-up check for fix), or with play the player
// from place (empty: from place 1).
int RunOnTerminal(bool play, const std::string& place, StartCheck start = StartCheck::Refuse) {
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
    status = play ? RunPlayCommand(screen, keys, ".", place.empty() ? nullptr : &place, errorLine,
                                   endSignal)
                  : RunProgram(screen, keys, ".", endSignal, start);
  }
  // A signal that came after the last key wait ends the process, too.
  int lateSignal = CloseTerminal(terminal, screen);
  if (endSignal == 0) endSignal = lateSignal;
  if (endSignal != 0) EndBySignal(endSignal);
  // After the terminal is restored, so the line lands on a normal terminal.
  if (!errorLine.empty()) WriteErrorLine(errorLine);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line =
      ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (line.kind) {
    case CommandKind::Editor: return RunOnTerminal(false, "");
    case CommandKind::Fix: return RunOnTerminal(false, "", StartCheck::Skip);
    case CommandKind::Play: return RunOnTerminal(true, line.place);
    case CommandKind::Help: return Finish({UsageText(), "", CleanStatus});
    case CommandKind::Version: return Finish({VersionLine(), "", CleanStatus});
    case CommandKind::UsageError:
      return Finish({"", UsageErrorText(line.error), CannotRunStatus});
    case CommandKind::Check: return Finish(CheckCommand(line.file));
    case CommandKind::Recover: return Finish(RecoverCommand("."));
    case CommandKind::Map: return Finish(MapCommand(line.file));
    case CommandKind::Html:
      return FinishStreamedCommand(
          [&line](const PageSink& out) { return HtmlCommand(line.file, line.title, out); }, STDOUT_FILENO,
          STDERR_FILENO);
    case CommandKind::Twee: return Finish(TweeCommand(line.file, line.title));
    case CommandKind::Import: return Finish(ImportCommand(line.file));
    case CommandKind::Proof: return Finish(ProofCommand(line.file));
    case CommandKind::Stats: return Finish(StatsCommand(line.file));
  }
  return CannotRunStatus;
}
