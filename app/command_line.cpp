/*
 * Turns the words of argv into a CommandLine and holds the usage, error and version texts.
 * ParseCommandLine works in two stages: one pass over the words sorts them into flags, a title and
 * operands and only notes what it finds, then a fixed chain of tests picks the result. That order
 * settles which finding wins: help, version, a bad option, then the command and its operands. Each
 * mistake is returned as a UsageError value through Mistake, so the caller has to look at kind
 * before it uses the other fields.
 */
#include "app/command_line.h"

#include "console/quoted_text.h"

namespace {

// The other fields keep their defaults, so file still reads "story.ini" even for Help or Version.
CommandLine Kind(CommandKind kind) {
  CommandLine line;
  line.kind = kind;
  return line;
}

CommandLine Mistake(std::string error) {
  CommandLine line;
  line.kind = CommandKind::UsageError;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  bool help = false, version = false, titleGiven = false, titleMissing = false;
  std::string title;
  std::vector<std::string> words;
  std::string badOption;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The words after "--" are copied unread, a second "--" among them. With check -- -odd.ini the
    // words become check and -odd.ini; in -- --help the word --help ends up as the command.
    if (arg == "--") {
      words.insert(words.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    if (arg == "-h" || arg == "--help") {
      // Only noted, since a return here would let the first flag win: --version -h has to give
      // Help.
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--title" || arg.starts_with("--title=")) {
      if (arg == "--title") {
        // With no word left to take, titleGiven stays false. An unknown option met earlier keeps
        // its place in badOption, so -x --title is reported as the unknown -x.
        if (i + 1 >= args.size()) {
          if (badOption.empty()) badOption = arg;
          titleMissing = true;
          continue;
        }
        // The next word is taken whatever it looks like, so --title --help makes the title
        // "--help" and shows no help. A later --title replaces an earlier one.
        title = args[++i];
      } else {
        // 8 is the length of "--title=", so --title=Toinen leaves "Toinen". Nothing after the
        // equals sign gives an empty title, which still counts as given.
        title = arg.substr(8);
      }
      titleGiven = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Keeps the first unknown option only; the pass goes on because a later --help still wins.
      if (badOption.empty()) badOption = arg;
    } else {
      // A lone "-" lands here because of the size test above, and so does an empty word. That is
      // how import - gets its operand.
      words.push_back(arg);
    }
  }
  if (help) return Kind(CommandKind::Help);
  if (version) return Kind(CommandKind::Version);
  if (titleMissing && badOption == "--title") return Mistake("option '--title' needs a TEXT");
  if (!badOption.empty()) return Mistake("unknown option " + QuotedArgument(badOption));
  if (words.empty()) {
    // Only "--" was given: still the editor, which takes no operand.
    return Kind(CommandKind::Editor);
  }

  const std::string& command = words[0];
  CommandLine line;
  if (command == "check") {
    line.kind = CommandKind::Check;
  } else if (command == "map") {
    line.kind = CommandKind::Map;
  } else if (command == "html") {
    line.kind = CommandKind::Html;
  } else if (command == "play") {
    line.kind = CommandKind::Play;
  } else if (command == "twee") {
    line.kind = CommandKind::Twee;
  } else if (command == "import") {
    line.kind = CommandKind::Import;
  } else if (command == "proof") {
    line.kind = CommandKind::Proof;
  } else if (command == "stats") {
    line.kind = CommandKind::Stats;
  } else if (command == "fix") {
    // Like the editor, always on story.ini in the current directory.
    if (words.size() > 1) return Mistake("too many arguments for fix: " + QuotedArgument(words[1]));
    return Kind(CommandKind::Fix);
  } else if (command == "recover") {
    if (words.size() > 1) return Mistake("too many arguments for recover: " + QuotedArgument(words[1]));
    return Kind(CommandKind::Recover);
  } else if (command.ends_with(".ini")) {
    return Mistake("unknown command " + QuotedArgument(command) +
                   " (the editor always works on story.ini in the current directory)");
  } else {
    return Mistake("unknown command " + QuotedArgument(command));
  }
  // words[0] is the command, so three words mean one operand too many, and words[2] is the first
  // surplus one: check a.ini b.ini names b.ini. By now command is one of the known names, so it
  // needs no quoting.
  if (words.size() > 2) return Mistake("too many arguments for " + command + ": " + QuotedArgument(words[2]));
  if (titleGiven) {
    // Tested before import's missing operand, so import --title T is told about the option.
    if (line.kind != CommandKind::Twee && line.kind != CommandKind::Html) {
      return Mistake("option '--title' is for twee and html only");
    }
    line.title = title;
  }
  // The commands that reach this line can do without an operand, except import; the rest keep
  // story.ini or an empty place.
  if (line.kind == CommandKind::Import && words.size() < 2) return Mistake("import needs a TWEE file (- for stdin)");
  if (words.size() == 2) {
    // An empty operand is refused because an empty place would look the same as play without a
    // PLACE.
    if (words[1].empty()) return Mistake(std::string(command == "play" ? "empty place" : "empty file name"));
    (line.kind == CommandKind::Play ? line.place : line.file) = words[1];
  }
  return line;
}

// Adjacent literals join into one string, so each line needs its own \n. The test searches this
// text for fixed phrases, and a change to one of them has to be made there too.
std::string UsageText() {
  return "Usage: seikkailu [COMMAND]\n"
         "\n"
         "With no command, edits the story in story.ini in the current directory:\n"
         "a full-screen editor with Finnish texts, for a terminal of at least 80 x 24.\n"
         "To start a new story, create an empty story.ini (touch story.ini) and run seikkailu.\n"
         "\n"
         "Commands:\n"
         "  fix            edit story.ini even when the start refuses it (F8: problems)\n"
         "  check [FILE]   list every problem of a story file (default story.ini)\n"
         "  map [FILE]     write the story as a Graphviz graph:  seikkailu map | dot -Tsvg -o map.svg\n"
         "  play [PLACE]   play the story in story.ini, from place 1 or from PLACE\n"
         "  html [FILE]    write the story as a web page that plays it\n"
         "  twee [FILE]    write the story as Twee 3, for Twine (--title TEXT: the story's title)\n"
         "  import TWEE    write the Twee 3 file TWEE (- for stdin) as story.ini bytes:\n"
         "                 seikkailu import story.twee > story.ini\n"
         "  proof [FILE]   write the story as plain text, for proofreading\n"
         "  stats [FILE]   write the story's statistics\n"
         "  recover        list the journals and rescue files that hold unsaved work\n"
         "                 on story.ini, with their times and sizes\n"
         "  -h, --help     show this text\n"
         "  --version      show the version\n"
         "\n"
         "Editor keys: Up/Down move between the lines of the form; Left/Right change the\n"
         "place, the choice count or the choice; Enter edits a line (Enter keeps, Esc undoes),\n"
         "goes to a place number or deletes the place; Space follows a choice;\n"
         "F5 plays the story from the place shown; F8 goes to the next problem that would\n"
         "stop the next start; Esc leaves, then k saves, e does not and Esc goes back,\n"
         "and k at \"Ajetaanks seikkailu???\" plays the saved story.\n"
         "Player keys: the digits take a choice, any key goes on, Esc ends the play.\n"
         "\n"
         "Exit status: 0 done (check: no errors; twee, import: no findings); 1 check found\n"
         "errors, or twee or import a finding; 2 wrong command line\n"
         "or unreadable file, or (play) no such place; 255 the editor or player stopped on a\n"
         "failure.\n"
         "When the start refuses a story, seikkailu check lists its problems and\n"
         "seikkailu fix opens it in the editor all the same.\n"
         "See seikkailu(1).\n";
}

std::string UsageErrorText(const std::string& error) {
  return "seikkailu: " + error + "\nTry 'seikkailu --help'.\n";
}

// The std::string comes first so that + joins text; two plain literals cannot be added.
std::string VersionLine() { return std::string("seikkailu ") + SEIKKAILU_VERSION + "\n"; }
