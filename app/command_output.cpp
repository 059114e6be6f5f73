#include "app/command_output.h"

#include <signal.h>

#include "console/write_all.h"
#include "report/exit_status.h"

int FinishCommand(const CommandOutput& output, int outFd, int errFd) {
  // A reader that went away (seikkailu map | head) is no reason to die unseen.
  struct sigaction ignore {}, former {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &former);
  // A closed pipe then gives EPIPE rather than ending the process, so the
  // failure can be told; any failure to take the output fails the command.
  const bool written = WriteAll(outFd, output.out) == 0;
  sigaction(SIGPIPE, &former, nullptr);
  // Standard error has nowhere left to tell its own failure.
  WriteAll(errFd, output.err);
  if (!written) {
    WriteAll(errFd, "seikkailu: standard output: write failed\n");
    return CannotRunStatus;
  }
  return output.status;
}
