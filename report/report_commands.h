// The commands "check", "map", "html", "twee", "import", "proof" and
// "stats" as routines: a file path in, what goes to
// stdout and stderr and the exit status out. They read the file and nothing
// else; the terminal is never opened.
#ifndef SEIKKAILU_REPORT_REPORT_COMMANDS_H_
#define SEIKKAILU_REPORT_REPORT_COMMANDS_H_

#include <string>

#include "report/web_page.h"

struct CommandOutput {
  std::string out;  // for stdout
  std::string err;  // for stderr
  int status = 0;
  bool outFailed = false;  // a command that streamed out: a piece was refused
};

// check and map read the file through a private mapping of it
// (MapStoryInput), and from a plain read again should it shrink meanwhile.
//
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
// Its title and IFID are those of TweeCommand, and it embeds the same
// passages as Twine 2 HTML, which its player reads.
CommandOutput HtmlCommand(const std::string& path, const std::string& title = "");

// The same, with the page handed to out in pieces as it is made (never held
// whole) instead of on the result's out; outFailed when out refused one.
CommandOutput HtmlCommand(const std::string& path, const std::string& title, const PageSink& out);

// The story as Twee 3 (TweeText) on out. title empty: the name of the
// folder that holds the file. Findings on err as "FILE:LINE: warning: ...";
// status CleanStatus without one, FindingsStatus with any. A story whose
// place 1 has no name cannot be exported: an error line, FindingsStatus,
// nothing on out. A file that cannot be read or loaded: UnreadableFileLine,
// CannotRunStatus.
CommandOutput TweeCommand(const std::string& path, const std::string& title);

// The Twee 3 file at path ("-": standard input) as the bytes of a saved
// story file on out, findings on err; status CleanStatus without a finding,
// FindingsStatus with any (the story is still written), CannotRunStatus for
// a file that cannot be read or holds no line starting with "::".
CommandOutput ImportCommand(const std::string& path);

// ProofText and StoryStats of the story file, status CleanStatus; a file
// that cannot be read or loaded as for HtmlCommand.
CommandOutput ProofCommand(const std::string& path);
CommandOutput StatsCommand(const std::string& path);

#endif  // SEIKKAILU_REPORT_REPORT_COMMANDS_H_
