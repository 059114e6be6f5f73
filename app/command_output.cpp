#include "app/command_output.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <string_view>

#include "report/exit_status.h"

namespace {

// False when fd took less than all of bytes. A closed pipe gives EPIPE here
// rather than ending the process, so the failure can be told. The terminal
// and the story file have loops of their own: a failed write there marks the
// terminal lost, or fails a save with the message of its error.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

int FinishCommand(const CommandOutput& output, int outFd, int errFd) {
  // A reader that went away (seikkailu map | head) is no reason to die unseen.
  struct sigaction ignore {}, former {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &former);
  bool written = WriteAll(outFd, output.out);
  sigaction(SIGPIPE, &former, nullptr);
  WriteAll(errFd, output.err);
  if (!written) {
    WriteAll(errFd, "seikkailu: standard output: write failed\n");
    return CannotRunStatus;
  }
  return output.status;
}
