#include "app/command_output.h"

#include <signal.h>

#include "console/write_all.h"
#include "report/exit_status.h"

namespace {

// A reader that went away (seikkailu map | head) is no reason to die unseen:
// while one lives, a closed pipe gives EPIPE rather than ending the process,
// so the failure can be told.
class PipeSignalIgnored {
 public:
  PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &former_);
  }
  ~PipeSignalIgnored() { sigaction(SIGPIPE, &former_, nullptr); }
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

 private:
  struct sigaction former_ {};
};

}  // namespace

int FinishCommand(const CommandOutput& output, int outFd, int errFd) {
  // Any failure to take the output fails the command.
  bool written;
  {
    const PipeSignalIgnored ignored;
    written = WriteAll(outFd, output.out) == 0 && !output.outFailed;
  }
  // Standard error has nowhere left to tell its own failure.
  WriteAll(errFd, output.err);
  if (!written) {
    WriteAll(errFd, "seikkailu: standard output: write failed\n");
    return CannotRunStatus;
  }
  return output.status;
}

int FinishStreamedCommand(const std::function<CommandOutput(const PageSink&)>& command, int outFd, int errFd) {
  CommandOutput output;
  {
    const PipeSignalIgnored ignored;
    output = command([outFd](std::string_view piece) { return WriteAll(outFd, piece) == 0; });
  }
  return FinishCommand(output, outFd, errFd);
}
