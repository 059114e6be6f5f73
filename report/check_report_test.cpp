/*
 * Compares the check report of many small story files, line by line, with what it must say, then
 * holds the report against the other judges of a story. Story bytes go into a StoryDir,
 * ReadStoryInput reads them back with their line numbers, and CheckStoryInput turns that into
 * lines and counts. The random tests take the verdict of CheckStory, which the start uses, and of
 * ProblemsAfterSave, which the editor uses, and require the same refusals at the same places. The
 * command tests check what reaches stdout and stderr and the exit status.
 */
#include "report/check_report.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "report/exit_status.h"
#include "story/check_story.h"
#include "story/load_story.h"
#include "story/save_story.h"
#include "story/story_problems.h"
#include "report/report_commands.h"
#include "report/story_map.h"
#include "tests/story_dir.h"

namespace {

// One story file and its full report. The bytes are written to disk as they are, so line ends and
// code page 437 letters must be spelled out. The status stands apart from the lines because
// warnings alone still give CleanStatus.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;  // the report, the summary last
  int status;
};

// Records for the cases: a name, an empty description and no choices; or a
// place with one choice.
std::string End(const std::string& name) { return name + "\r\n\r\n 0 \r\n"; }
std::string Go(const std::string& name, const std::string& target) {
  return name + "\r\n\r\n 1 \r\ngo\r\n" + target + "\r\n\r\n";
}

// The name s.ini occurs twice, as the note repeats it inside the command; it must equal the name
// handed to CheckStoryInput. The doubled backslash stands for the one that the report prints.
const std::string LfNote =
    "s.ini:1: note: the file has LF line ends, and story.ini needs CR LF; "
    "convert it with sed -i 's/$/\\r/' s.ini";
// Starts after the position, since the line differs by case: each use puts "s.ini:N: " in front.
const std::string Utf8Warning =
    "warning: the file looks like UTF-8 (letters such as \u00e4 and \u00f6 are two bytes each), but story.ini "
    "is code page 437 text; convert it with iconv -f UTF-8 -t CP437";

// Lines are compared in order: findings on the whole file, then those of each place followed by
// its choices, then the summary. A place's own findings keep a fixed order too: duplicate,
// negative count, lengths, saving, mapped letters, reach, and for place 1 the lack of an ending. A
// new check in CheckStoryInput must be given its position in these lists.
TEST(CheckReportTest, ReportsEachFindingOnItsLine) {
  const std::vector<Case> cases = {
      {"clean story", Go("A", "B") + End("B"), {"2 places, 1 choice, 1 ending: 0 errors, 0 warnings"}, CleanStatus},
      {"empty file", "", {"0 places, 0 choices, 0 endings: 0 errors, 0 warnings"}, CleanStatus},
      {"a later copy of a name, naming the first",
       Go("A", "B") + End("B") + End("A"),
       {"s.ini:10: error: place 3 \"A\" has the same name as place 1 (line 1)",
        "s.ini:10: warning: place 3 \"A\" cannot be reached from place 1",
        "3 places, 1 choice, 2 endings: 1 error, 1 warning"},
       FindingsStatus},
      {"a copy after an empty name is still compared with the names before it",
       End("A") + End("") + End("A"),
       {"s.ini:7: error: place 3 \"A\" has the same name as place 1 (line 1)",
        "s.ini:7: warning: place 3 \"A\" cannot be reached from place 1",
        "2 places, 0 choices, 2 endings: 1 error, 1 warning"},
       FindingsStatus},
      {"two copies after the first empty name pass the start-up check",
       End("A") + End("") + End("B") + End("B") + End(""),
       {"s.ini:7: warning: place 3 \"B\" cannot be reached from place 1",
        "s.ini:10: warning: place 4 \"B\" has the same name as place 3 (line 7); the start-up check misses it, "
        "as both come after the first empty name, and choices reach only place 3",
        "s.ini:10: warning: place 4 \"B\" cannot be reached from place 1",
        "3 places, 0 choices, 3 endings: 0 errors, 3 warnings"},
       CleanStatus},
      {"targets that differ from a name in case, Finnish letters or blanks",
       "Piha\r\n\r\n 3 \r\nt\r\nsauna\r\n\r\nt\r\nPiha \r\n\r\nt\r\nM\x99kki\r\n\r\n" + End("Sauna") +
           End("m\x94kki") + Go("X", "Nowhere"),
       {"s.ini:1: warning: no ending (a place without choices) can be reached from place 1",
        "s.ini:5: error: choice 1 of place 1 \"Piha\" leads to \"sauna\", which no place has; "
        "did you mean \"Sauna\" (place 2, line 13)?",
        "s.ini:8: error: choice 2 of place 1 \"Piha\" leads to \"Piha \", which no place has; "
        "did you mean \"Piha\" (place 1, line 1)?",
        "s.ini:11: error: choice 3 of place 1 \"Piha\" leads to \"M\u00d6kki\", which no place has; "
        "did you mean \"m\u00f6kki\" (place 3, line 16)?",
        "s.ini:13: warning: place 2 \"Sauna\" cannot be reached from place 1",
        "s.ini:16: warning: place 3 \"m\u00f6kki\" cannot be reached from place 1",
        "s.ini:19: warning: place 4 \"X\" cannot be reached from place 1",
        "s.ini:23: error: choice 1 of place 4 \"X\" leads to \"Nowhere\", which no place has",
        "4 places, 4 choices, 2 endings: 4 errors, 4 warnings"},
       FindingsStatus},
      {"an ending only outside the loop that place 1 is in",
       Go("A", "B") + Go("B", "A") + End("C"),
       {"s.ini:1: warning: no ending (a place without choices) can be reached from place 1",
        "s.ini:13: warning: place 3 \"C\" cannot be reached from place 1",
        "3 places, 2 choices, 1 ending: 0 errors, 2 warnings"},
       CleanStatus},
      {"a negative count, and a name with a line feed that a save loses",
       End("A") + "\"a\nb\"\r\n\r\n-1\r\n",
       {"s.ini:4: warning: place 2 \"a\\nb\" has a choice count of -1, which the editor treats as 0",
        "s.ini:4: warning: the name of place 2 \"a\\nb\" will not read back as itself after a save: "
        "it holds a line feed",
        "s.ini:4: warning: place 2 \"a\\nb\" cannot be reached from place 1",
        "2 places, 0 choices, 2 endings: 0 errors, 3 warnings"},
       CleanStatus},
      {"control bytes, quotes and backslashes in a name are escaped",
       End("A") + End("\x1b[31m\"\\\x7f"),
       {"s.ini:4: warning: place 2 \"\\x1b[31m\\\"\\\\\\x7f\" cannot be reached from place 1",
        "2 places, 0 choices, 2 endings: 0 errors, 1 warning"},
       CleanStatus},
      {"texts longer than the line editor holds",
       "Nimi joka on liian pitk\x84\r\n" + std::string(71, 'd') + "\r\n 1 \r\n" + std::string(67, 't') +
           "\r\nThe target is too long\r\n" + std::string(69, 'n') + "\r\n" + End("The target is too long"),
       {"s.ini:1: warning: the name of place 1 \"Nimi joka on liian pitk\u00e4\" is 24 characters long; "
        "the editor's line editor holds 20",
        "s.ini:1: warning: the description of place 1 \"Nimi joka on liian pitk\u00e4\" is 71 characters long; "
        "the editor's line editor holds 70",
        "s.ini:5: warning: the text of choice 1 of place 1 \"Nimi joka on liian pitk\u00e4\" is 67 characters "
        "long; the editor's line editor holds 66",
        "s.ini:5: warning: the target of choice 1 of place 1 \"Nimi joka on liian pitk\u00e4\" is 22 characters "
        "long; the editor's line editor holds 20",
        "s.ini:5: warning: the notice of choice 1 of place 1 \"Nimi joka on liian pitk\u00e4\" is 69 characters "
        "long; the editor's line editor holds 68",
        "s.ini:7: warning: the name of place 2 \"The target is too long\" is 22 characters long; "
        "the editor's line editor holds 20",
        "2 places, 1 choice, 1 ending: 0 errors, 6 warnings"},
       CleanStatus},
      {"bytes that loading turns into letters, and a last line that ends in a line feed",
       "A\r\nLumi \xe4 \xc4\r\n 1 \r\ngo\r\nA\r\nlast\n",
       {"s.ini:1: warning: the record of place 1 \"A\" holds bytes 228, 196, 246 or 214, which loading reads "
        "as \u00e4, \u00c4, \u00f6, \u00d6 (in code page 437 they are \u03a3, \u2500, \u00f7, \u2553); "
        "a save writes the letters",
        "s.ini:1: warning: no ending (a place without choices) can be reached from place 1",
        "s.ini:5: warning: the notice of choice 1 of place 1 \"A\" will not read back as itself after a save: "
        "it holds a line feed",
        "1 place, 1 choice, 0 endings: 0 errors, 3 warnings"},
       CleanStatus},
      {"an empty target that only an unused slot matches",
       Go("A", "") + End(""),
       {"s.ini:1: warning: no ending (a place without choices) can be reached from place 1",
        "s.ini:5: warning: choice 1 of place 1 \"A\" has an empty target; it leads to place 2, which has no name",
        "1 place, 1 choice, 0 endings: 0 errors, 2 warnings"},
       CleanStatus},
      {"too many choices: the loader's message on the count line, nothing else checked",
       End("B") + End("B") + "A\r\n\r\n 6 \r\n",
       {"s.ini:9: error: Liikaa valintoja mestassa 'A'. Maksimi on 5. Sul on 6.",
        "story not loaded: 1 error, 0 warnings"},
       FindingsStatus},
      {"a file cut short inside a record", Go("A", "A").substr(0, 12),
       {"s.ini:4: error: Input past end of file", "story not loaded: 1 error, 0 warnings"}, FindingsStatus},
      {"line feeds alone end the lines an editor shows, not the reader's; a note names the conversion",
       "A\n\n 0 \n",
       {LfNote, "s.ini:3: error: Input past end of file", "story not loaded: 1 error, 0 warnings"},
       FindingsStatus},
      {"a UTF-8 file: the warning at the line of its first two-byte letter",
       End("A") + End("J\xc3\xa4rvi") + "M\xc3\xb6kki\r\n\r\n 0 \r\n",
       {"s.ini:4: " + Utf8Warning,
        "s.ini:4: warning: place 2 \"J\u251c\u00f1rvi\" cannot be reached from place 1",
        "s.ini:7: warning: place 3 \"M\u251c\u2562kki\" cannot be reached from place 1",
        "3 places, 0 choices, 3 endings: 0 errors, 3 warnings"},
       CleanStatus},
      {"a UTF-8 file with LF line ends: both, before the load's failure",
       "P\xc3\xa4\xc3\xa5\n\n 0 \n",
       {LfNote, "s.ini:1: " + Utf8Warning, "s.ini:3: error: Input past end of file",
        "story not loaded: 1 error, 1 warning"},
       FindingsStatus},
      {"not UTF-8: one two-byte letter only", End("P\xc3\xa4"),
       {"1 place, 0 choices, 1 ending: 0 errors, 0 warnings"}, CleanStatus},
      {"not UTF-8: code page 437 letters beside two-byte ones", End("P\xc3\xa4\xc3\xa4 \x84\x94"),
       {"1 place, 0 choices, 1 ending: 0 errors, 0 warnings"}, CleanStatus},
      {"not UTF-8: a code page 437 file with \u00e4", End("P\x84\x84") + End("\x8e\x99"),
       {"s.ini:4: warning: place 2 \"\u00c4\u00d6\" cannot be reached from place 1",
        "2 places, 0 choices, 2 endings: 0 errors, 1 warning"},
       CleanStatus},
      {"a count out of range", "A\r\n\r\n 99999 \r\n",
       {"s.ini:3: error: Overflow", "story not loaded: 1 error, 0 warnings"}, FindingsStatus},
  };
  for (const Case& c : cases) {
    // All cases share the same two expectations, so a failure needs this label to tell which one
    // it was.
    SCOPED_TRACE(c.what);
    StoryDir dir;
    dir.Write(c.bytes);
    // The report gets the fixed name s.ini instead of the real path, which keeps the expected
    // lines independent of the test's directory.
    const CheckReport report = CheckStoryInput(ReadStoryInput(dir.File()), "s.ini");
    // The whole list is compared, so an extra, lost or reordered line fails as well as a changed
    // one.
    EXPECT_EQ(report.lines, c.lines);
    EXPECT_EQ(CheckStatus(report), c.status);
  }
}

TEST(CheckReportTest, TooManyPlacesStopsAtThe501stRecord) {
  std::string bytes;
  for (int p = 1; p <= 501; ++p) bytes += End(p == 1 ? "A" : "");
  StoryDir dir;
  dir.Write(bytes);
  const CheckReport report = CheckStoryInput(ReadStoryInput(dir.File()), "s.ini");
  EXPECT_EQ(report.lines.front(),
            "s.ini:1501: error: No voi SAASTA! Sul on liikaa niit mestoi. T\u00e4s systeemoinniss maksimi on "
            "500. Sull niit oli siis jopas 501.");
}

// The counts are those of the example file in the source tree: adding a place or a choice there
// means changing this line too. The empty stderr and the status show that a report without errors
// goes wholly to stdout.
TEST(CheckReportTest, TheExampleStoryIsClean) {
  const CommandOutput output = CheckCommand(SEIKKAILU_SOURCE_DIR "/examples/story.ini");
  EXPECT_EQ(output.out, "5 places, 8 choices, 1 ending: 0 errors, 0 warnings\n");
  EXPECT_EQ(output.err, "");
  EXPECT_EQ(output.status, CleanStatus);
}

TEST(CheckReportTest, AFileThatCannotBeReadIsOneLineOnStderr) {
  StoryDir dir;
  // The name holds a raw escape byte; the hex escape ends before the dot, which is no hex digit.
  // The message must show that byte as the four characters \x1b, so that a file name cannot send
  // control codes to the terminal.
  const CommandOutput missing = CheckCommand(dir.File("nope\x1b.ini"));
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "seikkailu: " + dir.path + "/nope\\x1b.ini: File not found\n");
  EXPECT_EQ(missing.status, CannotRunStatus);
  // A directory exists but cannot be read as a file, hence another message than for a name that is
  // not there. Going through MapCommand shows that both commands report such failures in the same
  // form.
  const CommandOutput folder = MapCommand(dir.path);
  EXPECT_EQ(folder.err, "seikkailu: " + dir.path + ": Path/File access error\n");
  EXPECT_EQ(folder.status, CannotRunStatus);
}

// On random stories the start-up check and the report agree: the report has
// errors exactly when the start refuses the story, and it names what the
// start reports first. A duplicate: the report's error at the later slot
// names the earlier one. An unknown target: the report has no duplicate
// errors, and its first error is that choice.
TEST(CheckReportTest, AgreesWithTheStartUpCheckOnRandomStories) {
  // So few names make duplicates frequent. The empty name brings in the scan's blind spot after
  // the first empty slot, and "a" beside "A" shows that letter case makes two names different,
  // even though the report's "did you mean" ignores it.
  const std::vector<std::string> names = {"", "A", "B", "C", "a"};
  std::vector<std::string> targets = names;
  // No place is ever named Z, so a choice that leads there is unknown whatever names were drawn.
  targets.push_back("Z");
  // The fixed seed repeats the same stories in each run, so a failing round can be run again. The
  // engine's numbers are set by the standard, while those of the library's distributions are not;
  // pick therefore takes a plain remainder.
  std::mt19937 random(2718);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  StoryDir dir;
  int refusedForNames = 0, refusedForTargets = 0;
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE(round);
    std::string bytes;
    const int places = static_cast<int>(random() % 9);
    for (int p = 0; p < places; ++p) {
      // From -1 to 3. The cast comes before the subtraction, since the engine's numbers are
      // unsigned and 0 - 1 would wrap. A count of -1 writes no choice lines, which matches how the
      // loader reads it: the next record follows at once.
      const int count = static_cast<int>(random() % 5) - 1;
      bytes += pick(names) + "\r\n\r\n " + std::to_string(count) + " \r\n";
      for (int c = 0; c < count; ++c) bytes += "go\r\n" + pick(targets) + "\r\n\r\n";
    }
    dir.Write(bytes);
    const CheckReport report = CheckStoryInput(ReadStoryInput(dir.File()), "s.ini");
    auto story = std::make_unique<Story>();
    // The same bytes are loaded a second time, apart from the report's input, so CheckStory judges
    // its own copy. The load must succeed before the two verdicts can be compared.
    ASSERT_EQ(LoadStoryBytes(*story, bytes).end, LoadEnd::Loaded);
    const CheckOutcome startUp = CheckStory(*story);

    ASSERT_EQ(report.errors > 0, startUp.finding != CheckFinding::Passed) << testing::PrintToString(bytes);
    std::vector<std::string> errors, duplicates;
    for (const std::string& line : report.lines) {
      // Warnings are passed over here: a duplicate that the start-up scan misses is worded with
      // the same "has the same name as place", and must not count as a refusal.
      if (line.find(": error: ") == std::string::npos) continue;
      errors.push_back(line);
      if (line.find("has the same name as place") != std::string::npos) duplicates.push_back(line);
    }
    if (startUp.finding == CheckFinding::Duplicate) {
      ++refusedForNames;
      // The bracket at the end closes the number, so a longer slot number cannot match by its
      // first digits. The name can be put in as it is because the names drawn are plain letters
      // that need no escaping.
      const std::string expected = "place " + std::to_string(startUp.slot) + " \"" +
                                   PlaceAt(*story, startUp.slot).name.str() + "\" has the same name as place " +
                                   std::to_string(startUp.earlier) + " (";
      bool named = false;
      // A story can hold several duplicates, so the pair the start names may stand on any of these
      // lines, not just the first.
      for (const std::string& line : duplicates) named = named || line.find(expected) != std::string::npos;
      EXPECT_TRUE(named) << expected << "\n" << testing::PrintToString(report.lines);
    } else if (startUp.finding == CheckFinding::UnknownTarget) {
      ++refusedForTargets;
      // A duplicate would have been refused before any target, so none may be listed here. The
      // first error in the report must then be the very choice that stopped the start.
      EXPECT_TRUE(duplicates.empty()) << testing::PrintToString(report.lines);
      ASSERT_FALSE(errors.empty());
      const std::string expected = ": error: choice " + std::to_string(startUp.choice) + " of place " +
                                   std::to_string(startUp.slot) + " ";
      EXPECT_NE(errors.front().find(expected), std::string::npos) << expected << "\n" << errors.front();
    }
  }
  // Both kinds of refusal, and stories that pass, were met often.
  EXPECT_GT(refusedForNames, 100);
  EXPECT_GT(refusedForTargets, 100);
  // Fewer than 1900 refusals in 2000 rounds leave at least 101 stories that pass.
  EXPECT_LT(refusedForNames + refusedForTargets, 1900);
}

// F8 and the check of the saved file agree: on random tables, the problems
// the editor finds are the report's errors, one for one and at their lines,
// and none exactly when the next start lets the story in. The texts hold
// bytes that loading maps, blanks a name keeps only inside quotes, commas
// and empty names.
TEST(CheckReportTest, AgreesWithTheEditorsProblemsOnRandomStories) {
  // "P\xe4" and "P\x84" differ in the tables but become the same name once saved and loaded, as
  // loading turns byte 228 into 132. Comparing the tables as they stand would miss that duplicate.
  const std::vector<std::string> names = {"", "A", "a", "A ", " A", "P\xe4", "P\x84", "C, D", "\x94"};
  std::vector<std::string> targets = names;
  // "\xf6" reaches the name "\x94" only after loading has turned byte 246 into 148. "Z" and "A  "
  // with two blanks match no name at all.
  targets.insert(targets.end(), {"Z", "\xf6", "A  "});
  std::mt19937 random(31415);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  int withProblems = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    auto tables = std::make_unique<Story>();
    const int places = static_cast<int>(random() % 10);
    for (int p = 1; p <= places; ++p) {
      // Up to nine writes land anywhere in slots 1 to 12, so empty slots remain between places,
      // and a slot drawn twice keeps the last name.
      Place& place = PlaceAt(*tables, 1 + static_cast<int>(random() % 12));
      place.name = pick(names);
      // From -1 to 5, the highest count the loader takes.
      place.choiceCount = static_cast<int16_t>(static_cast<int>(random() % 7) - 1);
      // All choice slots get a target, also those past the count. Such leftovers are not saved,
      // and must not turn up as problems either.
      for (int c = 1; c <= MaxChoices; ++c) ChoiceAt(place, c).target = pick(targets);
    }
    // The problems are asked of the tables before the save, while the report below sees just the
    // saved bytes; the two meet only through slot and choice numbers.
    const std::vector<StoryProblem> problems = ProblemsAfterSave(*tables);
    const std::string bytes = StoryFileBytes(*tables);
    StoryDir dir;
    dir.Write(bytes);
    const StoryInput input = ReadStoryInput(dir.File());
    // None of these names spills over its line when saved, so the file must load. The line tables
    // and the story used below depend on it.
    ASSERT_EQ(input.outcome, InputOutcome::Loaded);
    const CheckReport report = CheckStoryInput(input, "s.ini");
    std::vector<std::string> errorsAt, problemsAt;
    for (const std::string& line : report.lines) {
      const size_t error = line.find(": error: ");
      // Keeps the position alone, such as "s.ini:7", since the editor's problems carry no report
      // text to compare with.
      if (error != std::string::npos) errorsAt.push_back(line.substr(0, error));
    }
    for (const StoryProblem& problem : problems) {
      // A duplicate stands at the line of its name, any other kind at the line of a target. That
      // holds while the names above all read back from a save; an UnreadableName problem is not
      // about a choice.
      const int line = problem.kind == ProblemKind::DuplicateName
                           ? input.nameLine[problem.slot - 1]
                           : input.targetLine[problem.slot - 1][problem.choice - 1];
      problemsAt.push_back("s.ini:" + std::to_string(line));
    }
    // Order and number count too: two problems at different lines must come in the order of the
    // report's errors.
    EXPECT_EQ(problemsAt, errorsAt) << testing::PrintToString(report.lines);
    EXPECT_EQ(problems.empty(), CheckStory(*input.story).finding == CheckFinding::Passed);
    if (!problems.empty()) ++withProblems;
  }
  EXPECT_GT(withProblems, 100);
  // Of the 400 rounds, at least 21 must be free of problems, so that the agreement is tested both
  // ways.
  EXPECT_LT(withProblems, 380);
}

// A name a save cannot write so that it reads back shifts every later line
// of the saved file: F8 names it, and the check of the saved file stops on
// the file.
TEST(CheckReportTest, ANameThatSpillsIsAProblemAndTheSavedFileDoesNotLoad) {
  auto tables = std::make_unique<Story>();
  // The name starts with a double quote but goes on after the second one, so it can neither be
  // written plain nor be put in quotes. The second place gives the save a record after the spill.
  PlaceAt(*tables, 1).name = "\"Iso\" kallio";
  PlaceAt(*tables, 2).name = "Ranta";
  const std::vector<StoryProblem> problems = ProblemsAfterSave(*tables);
  // Stops the test here if the list is empty, before its first element is read.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].kind, ProblemKind::UnreadableName);
  StoryDir dir;
  dir.Write(StoryFileBytes(*tables));
  const CheckReport report = CheckStoryInput(ReadStoryInput(dir.File()), "s.ini");
  // Exactly one, since after a failed load nothing but the stop itself is reported as an error.
  EXPECT_EQ(report.errors, 1);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and leaves the number of warnings open.
  EXPECT_EQ(report.lines.back().rfind("story not loaded: 1 error", 0), 0u) << report.lines.back();
}

// check and map read the file through a mapping: their output is that of a
// plain read of the file, one that the load maps letters in included, and
// the file keeps its bytes.
TEST(CheckReportTest, CheckAndMapOfAMappedFileAreThoseOfARead) {
  // After loading, the third name equals the first, as bytes 228 become 132, so there is a
  // duplicate, and "nowhere" is an unknown target. The byte \xd6 stands at offset 5005 (5 + 5000),
  // past the first 4096 bytes, so letters are mapped far into the file as well. The line feed
  // inside "go\nhome" shifts the line numbers that follow and gives a text that a save loses.
  const std::string bytes = "P\xe4\xe4\r\n" + std::string(5000, 'x') + "\xd6\r\n 1 \r\ngo\nhome\r\nP\xe4\xe4\r\n\r\n" +
                            End("Q\xe4") + Go("P\x84\x84", "nowhere");
  StoryDir dir;
  dir.Write(bytes);
  const CommandOutput check = CheckCommand(dir.File());
  std::string expected;
  // The name here is the full path, because CheckCommand shows the path it was given.
  const CheckReport report = CheckStoryInput(ReadStoryInput(dir.File()), dir.File());
  for (const std::string& line : report.lines) expected += line + "\n";
  EXPECT_EQ(check.out, expected);
  EXPECT_EQ(check.status, CheckStatus(report));
  const StoryInput read = ReadStoryInput(dir.File());
  EXPECT_EQ(MapCommand(dir.File()).out, StoryMap(*read.story));
  // Loading maps letters, and with a mapped file such a change must stay in memory: written
  // through, the bytes 228 and 214 would be gone from the file.
  EXPECT_EQ(dir.Read(), bytes);
}

}  // namespace
