// The commands "check", "map" and "html" as routines: a file path in, what goes to
// stdout and stderr and the exit status out. They read the file and nothing
// else; the terminal is never opened.
#ifndef SEIKKAILU_REPORT_REPORT_COMMANDS_H_
#define SEIKKAILU_REPORT_REPORT_COMMANDS_H_

#include <string>

struct CommandOutput {
  std::string out;  // for stdout
  std::string err;  // for stderr
  int status = 0;
};

// The check report on out, one finding a line, then the summary; status
// CleanStatus, FindingsStatus with any error, CannotRunStatus (and
// UnreadableFileLine on err) when the file cannot be read.
CommandOutput CheckCommand(const std::string& path);

// The DOT graph on out, status CleanStatus. A file that does not load gives
// "FILE:LINE: error: MESSAGE" on err and FindingsStatus; one that cannot be
// read gives UnreadableFileLine and CannotRunStatus.
CommandOutput MapCommand(const std::string& path);

// The web page of the story (WebPage) on out, status CleanStatus. A file that
// cannot be read or loaded (missing, cut short, a limit broken) gives
// UnreadableFileLine with the loader's message and CannotRunStatus, and
// nothing on out. A story the check would refuse is still written: the page
// shows an unknown target as the player does.
CommandOutput HtmlCommand(const std::string& path);

#endif  // SEIKKAILU_REPORT_REPORT_COMMANDS_H_
