// `seikkailu html [FILE]`: the story in FILE (story.ini by default) as one
// web page on standard output. Never opens the terminal.
#ifndef SEIKKAILU_APP_HTML_COMMAND_H_
#define SEIKKAILU_APP_HTML_COMMAND_H_

#include <ostream>
#include <string>

constexpr int HtmlWrittenStatus = 0;
constexpr int HtmlFailedStatus = 2;

// Loads file by the loader's rules and writes WebPage of it to out; returns
// HtmlWrittenStatus. When the file cannot be read or loaded (missing, cut
// short, a limit broken), writes nothing to out, writes one line
// "seikkailu: FILE: MESSAGE" (UTF-8) to err and returns HtmlFailedStatus;
// when out fails, "seikkailu: standard output: write failed" and the same. A story the check would refuse is still written: the
// page shows an unknown target as the player does.
int RunHtmlCommand(const std::string& file, std::ostream& out, std::ostream& err);

#endif  // SEIKKAILU_APP_HTML_COMMAND_H_
