/*
 * Feeds whole argument lists to ParseCommandLine and compares the fields that come back, then
 * looks for required parts in the usage and version texts. One table holds lines that parse and
 * the other lines that are refused, each with its exact message. Titles have a test of their own,
 * because the first table has no column for them.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The file column reads story.ini even for rows such as --help or play 12, because the parser
// leaves the default in place when no file is given.
TEST(CommandLineTest, ReadsEachCommand) {
  struct Case {
    std::vector<std::string> args;
    CommandKind kind;
    std::string file;
    std::string place;
  };
  // Some rows pin the order of the decisions: bogus --help is Help because flags win before the
  // command is looked at, and --version -h is Help although version comes first.
  const std::vector<Case> cases = {
      {{}, CommandKind::Editor, "story.ini", ""},
      {{"check"}, CommandKind::Check, "story.ini", ""},
      {{"check", "oma.ini"}, CommandKind::Check, "oma.ini", ""},
      {{"map", "../a b.ini"}, CommandKind::Map, "../a b.ini", ""},
      {{"html"}, CommandKind::Html, "story.ini", ""},
      {{"html", "x.ini"}, CommandKind::Html, "x.ini", ""},
      {{"play"}, CommandKind::Play, "story.ini", ""},
      {{"play", "12"}, CommandKind::Play, "story.ini", "12"},
      {{"fix"}, CommandKind::Fix, "story.ini", ""},
      {{"recover"}, CommandKind::Recover, "story.ini", ""},
      {{"check", "--", "-odd.ini"}, CommandKind::Check, "-odd.ini", ""},
      {{"-h"}, CommandKind::Help, "story.ini", ""},
      {{"check", "--help"}, CommandKind::Help, "story.ini", ""},
      {{"bogus", "--help"}, CommandKind::Help, "story.ini", ""},
      {{"--version"}, CommandKind::Version, "story.ini", ""},
      {{"--version", "-h"}, CommandKind::Help, "story.ini", ""},
      {{"twee"}, CommandKind::Twee, "story.ini", ""},
      {{"twee", "--title", "Oma tarina", "x.ini"}, CommandKind::Twee, "x.ini", ""},
      {{"import", "-"}, CommandKind::Import, "-", ""},
      {{"proof", "x.ini"}, CommandKind::Proof, "x.ini", ""},
      {{"stats"}, CommandKind::Stats, "story.ini", ""},
  };
  for (const Case& c : cases) {
    // The rows share the same EXPECT lines, so the trace is what tells which arguments failed.
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.file, c.file);
    EXPECT_EQ(line.place, c.place);
    EXPECT_EQ(line.error, "");
  }
}

TEST(CommandLineTest, NamesTheMistake) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The messages are compared whole, so a reworded one has to change here as well. The map row
  // with an empty word shows that an empty operand is not treated as an absent one, which would
  // have given story.ini.
  const std::vector<Case> cases = {
      {{"oma.ini"}, "unknown command 'oma.ini' (the editor always works on story.ini in the current directory)"},
      {{"edit"}, "unknown command 'edit'"},
      {{"fix", "oma.ini"}, "too many arguments for fix: 'oma.ini'"},
      {{"-x"}, "unknown option '-x'"},
      {{"check", "--verbose"}, "unknown option '--verbose'"},
      {{"check", "a.ini", "b.ini"}, "too many arguments for check: 'b.ini'"},
      {{"play", "1", "2"}, "too many arguments for play: '2'"},
      {{"recover", "x.ini"}, "too many arguments for recover: 'x.ini'"},
      {{"map", ""}, "empty file name"},
      {{"import"}, "import needs a TWEE file (- for stdin)"},
      {{"twee", "--title"}, "option '--title' needs a TEXT"},
      {{"check", "--title", "T"}, "option '--title' is for twee and html only"},
      {{"\x1b]0;owned\x07"}, "unknown command '\\x1b]0;owned\\x07'"},
      // A tab reads as check shows one; a quote or backslash of the word is
      // escaped, so a typed "\x1b" cannot pass for an escape byte.
      {{"-\tx"}, "unknown option '-\\tx'"},
      {{"it's\\x1b"}, "unknown command 'it\\'s\\\\x1b'"},
      {{"--", "--help"}, "unknown command '--help'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.kind, CommandKind::UsageError);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLineTest, UsageNamesCommandsKeysAndStatuses) {
  const std::string usage = UsageText();
  for (const char* part : {"check [FILE]", "map [FILE]", "play [PLACE]", "html [FILE]", "--help", "--version",
                           "story.ini in the current directory", "empty story.ini", "Esc", "Exit status",
                           "fix", "F8"}) {
    // Only these parts are required, so the text around them can change freely; the streamed part
    // names the missing one.
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // rfind with position 0 can match only at the start, so the result 0 means the line begins with
  // this text. The version itself is left open.
  EXPECT_EQ(VersionLine().rfind("seikkailu ", 0), 0u);
  EXPECT_EQ(VersionLine().back(), '\n');
}

// Covers both spellings. The first form takes its text from the next word, while --title=Toinen
// carries it along and leaves a.ini as the operand.
TEST(CommandLineTest, TitleForTweeAndHtml) {
  EXPECT_EQ(ParseCommandLine({"twee", "--title", "Oma tarina"}).title, "Oma tarina");
  EXPECT_EQ(ParseCommandLine({"html", "--title=Toinen", "a.ini"}).title, "Toinen");
  EXPECT_EQ(ParseCommandLine({"twee"}).title, "");
}

}  // namespace
