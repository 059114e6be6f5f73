// The command line: argv read into one small value. Nothing here touches
// the terminal or a file.
//
//   seikkailu                 the editor on story.ini in the current directory
//   seikkailu fix             the same without the start-up check
//   seikkailu check [FILE]    every problem of a story file (FILE: story.ini)
//   seikkailu map [FILE]      the story as a Graphviz DOT graph
//   seikkailu play [PLACE]    play the story in story.ini, from place 1 or PLACE
//   seikkailu html [FILE]     the story as a web page
//   seikkailu twee [FILE]     the story as Twee 3 (--title TEXT: its title)
//   seikkailu import TWEE     a Twee 3 file (- for stdin) as story file bytes
//   seikkailu proof [FILE]    the story as plain text for proofreading
//   seikkailu stats [FILE]    the story's statistics
//   seikkailu recover         the journals and rescue files of story.ini
//   seikkailu -h | --help     the usage;   seikkailu --version
//
// -h, --help and --version count anywhere on the line (help first); "--"
// makes the next word an operand even when it starts with "-".
#ifndef SEIKKAILU_APP_COMMAND_LINE_H_
#define SEIKKAILU_APP_COMMAND_LINE_H_

#include <string>
#include <vector>

enum class CommandKind {
  Editor, Fix, Help, Version, Check, Map, Play, Html, Twee, Import, Proof, Stats, Recover, UsageError };

struct CommandLine {
  CommandKind kind = CommandKind::Editor;
  std::string file = "story.ini";  // Check, Map, Html, Twee, Proof, Stats; Import: the Twee file
  std::string title;               // Twee, Html: --title TEXT, or empty for the folder's name
  std::string place;               // Play: the PLACE given, or empty
  std::string error;               // UsageError: one line naming the mistake, without a line end
};

// args are argv[1] onwards.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, in English, ending in a line end.
std::string UsageText();

// What a wrong command line writes on stderr: "seikkailu: ERROR", then
// "Try 'seikkailu --help'.", each with a line end; not the whole usage.
std::string UsageErrorText(const std::string& error);

// "seikkailu VERSION" and a line end.
std::string VersionLine();

#endif  // SEIKKAILU_APP_COMMAND_LINE_H_
