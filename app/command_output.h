// What a command that never opens the terminal hands to the process: its
// standard output, its standard error and its exit status.
#ifndef SEIKKAILU_APP_COMMAND_OUTPUT_H_
#define SEIKKAILU_APP_COMMAND_OUTPUT_H_

#include <functional>

#include "report/report_commands.h"

// Writes output.out to outFd and output.err to errFd and returns the status.
// When outFd cannot take the whole output (a full disk, a closed pipe), the
// command has failed whatever it found: "seikkailu: standard output: write
// failed" goes to errFd and the status is CannotRunStatus.
// A refused piece of a streamed output (outFailed) counts as such a failure.
int FinishCommand(const CommandOutput& output, int outFd, int errFd);

// Runs a command that streams its output, each piece written to outFd as it
// comes (a closed pipe failing the write, as above), then finishes it as
// FinishCommand does.
int FinishStreamedCommand(const std::function<CommandOutput(const PageSink&)>& command, int outFd, int errFd);

#endif  // SEIKKAILU_APP_COMMAND_OUTPUT_H_
