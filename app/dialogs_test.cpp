// The screens, bells and questions of loading, the check, the save and the
// offer to play, alone and in whole headless runs.
#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/recorded_screen.h"
#include "tests/story_dir.h"

namespace {

const std::string WaitingLine = "Odotas. M\x84 testailen ja latailen alku systeemei...";
// A record is a name, a text line and a choice count, then three lines for each choice: its text,
// its target and a line left empty here. The one choice leads back to Luola, so this single place
// passes the check.
const std::string SmallStory = "Luola\r\nPime\x84\r\n 1 \r\nmene\r\nLuola\r\n\r\n";

TEST(LoadDialogTest, TheLoadingLineStandsOnRowOneAndIsShownBeforeTheFileIsRead) {
  StoryDir dir;
  dir.Write(SmallStory);
  Screen screen;
  ScriptedKeys keys({}, &screen);
  auto story = std::make_unique<Story>();
  ASSERT_TRUE(LoadOnScreen(*story, screen, keys, dir.path));
  EXPECT_EQ(RowText(screen, 1).substr(0, WaitingLine.size()), WaitingLine);
  EXPECT_EQ(screen.row, 2);
  EXPECT_EQ(screen.column, 1);
  EXPECT_EQ(keys.bells, 0);
  ASSERT_EQ(keys.screensShown.size(), 1u);
  // The screen as shown equals the screen at the end, so the load wrote nothing after the loading
  // line.
  EXPECT_EQ(keys.screensShown[0], ScreenText(screen));
  EXPECT_EQ(PlaceAt(*story, 1).name, "Luola");
}

TEST(LoadDialogTest, TooManyPlacesEndsWithTheMessageAndOneBell) {
  StoryDir dir;
  // The 500 empty records reach the limit exactly; the extra line end begins record 501, which is
  // enough to be refused although nothing follows it.
  dir.Write(Repeat(EmptyRecord, 500) + "\r\n");
  HeadlessRun run(dir.path, {});
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(run.Row(1), WaitingLine);
  EXPECT_EQ(run.Row(2), "No voi SAASTA! Sul on liikaa niit mestoi. T\x84s systeemoinniss maksimi on 500.");
  EXPECT_EQ(run.Row(3), "Sull niit oli siis jopas 501.");
  EXPECT_EQ(run.Row(4), "");
  EXPECT_EQ(run.keys.bells, 1);
  // No wait means that the refusal ends the run without asking for a key, which is why the key
  // list is empty.
  EXPECT_EQ(run.keys.waits, 0);
  ASSERT_EQ(run.keys.screensAtBell.size(), 1u);
  EXPECT_EQ(run.keys.screensAtBell[0], ScreenText(run.screen));  // nothing after the bell
}

TEST(LoadDialogTest, TooManyChoicesNamesThePlaceMapped) {
  StoryDir dir;
  // The file holds ä as \xe4 and the screen shows it as \x84, so the expected name proves the
  // mapping. The file stops right after the count 6: the refusal has to come from the count,
  // before a choice is read.
  dir.Write("Good\r\n\r\n 0 \r\nP\xe4\xe4\r\nd\r\n 6 \r\n");
  HeadlessRun run(dir.path, {});
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(run.Row(1), WaitingLine);
  EXPECT_EQ(run.Row(2), "Liikaa valintoja mestassa 'P\x84\x84'. Maksimi on 5. Sul on 6.");
  EXPECT_EQ(run.Row(3), "");
  EXPECT_EQ(run.keys.bells, 1);
}

TEST(LoadDialogTest, ALongNameWrapsThePiecesOfTheMessage) {
  StoryDir dir;
  dir.Write(std::string(60, 'x') + "\r\n\r\n 32767 \r\n");
  HeadlessRun run(dir.path, {});
  // A piece that does not fit in the rest of the row starts the next row.
  EXPECT_EQ(run.Row(2), "Liikaa valintoja mestassa '");
  // The opening piece takes 27 columns, and 27 + 60 is more than 80, so the name starts row 3.
  // There 60 + 15 columns leave 5, too few for the piece that begins ". Sul on ", which moves to
  // row 4.
  EXPECT_EQ(run.Row(3), std::string(60, 'x') + "'. Maksimi on 5");
  EXPECT_EQ(run.Row(4), ". Sul on 32767.");
  EXPECT_EQ(run.keys.bells, 1);
}

// Every refusal of the check rings the bell once; a story that passes, never.
TEST(CheckDialogTest, EachRefusalRingsOnce) {
  struct Case {
    std::string bytes;
    int bells;
  } cases[] = {
      {"A\r\n\r\n 0 \r\nA\r\n\r\n 0 \r\n", 1},
      {"A\r\n\r\n 1 \r\nmene\r\nB\r\n\r\n", 1},
      {SmallStory, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    StoryDir dir;
    dir.Write(c.bytes);
    // For the sound story Esc leaves the form, the first e declines the save and the second
    // declines the play. The refused stories end before a key is needed, and since both kinds end
    // with the same status, the bell count tells them apart.
    HeadlessRun run(dir.path, {KeyEsc, "e", "e"});
    EXPECT_EQ(run.status, OrderlyEndStatus);
    EXPECT_EQ(run.keys.bells, c.bells);
  }
}

// The last case sends keys that must be ignored, a byte above ASCII among them, before the k that
// answers.
TEST(YesNoTest, OnlyKAndEAnswerAndNothingIsWrittenMeanwhile) {
  struct Case {
    std::deque<std::string> keys;
    bool yes;
  } cases[] = {
      {{"k"}, true}, {{"K"}, true}, {{"e"}, false}, {{"E"}, false},
      {{KeyEsc, KeyEnter, KeyUp, KeyF1, "j", "n", " ", "\x84", Checkpoint("waiting"), "k"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    Screen screen;
    ScriptedKeys keys(c.keys, &screen);
    EXPECT_EQ(AskYesNo(screen, keys, "Kysymys? (k/e)"), c.yes);
    // An empty list shows that each ignored key was really taken and that the loop stopped at the
    // answer.
    EXPECT_TRUE(keys.keys.empty());
    EXPECT_EQ(RowText(screen, 1).substr(0, 15), "Kysymys? (k/e) ");
    EXPECT_EQ(screen.row, 2);
    EXPECT_EQ(screen.column, 1);
    // Comparing the screen at the first wait with the final one proves that the ignored keys wrote
    // nothing.
    EXPECT_EQ(ScreenText(screen), keys.screensAtWait.front());
    EXPECT_EQ(keys.bells, 0);
  }
}

TEST(CheckDialogTest, HeadlessRunShowsTheDuplicateMessage) {
  StoryDir dir;
  // The repeated name is in places 1 and 3 with another between them, so comparing neighbours
  // alone would miss it.
  dir.Write("Luola\r\n\r\n 0 \r\nHalli\r\n\r\n 0 \r\nLuola\r\n\r\n 0 \r\n");
  HeadlessRun run(dir.path, {});
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(run.Row(1), "Odotas. M\x84 testailen ja latailen alku systeemei...");
  EXPECT_EQ(run.Row(2), "Virrhe!");
  EXPECT_EQ(run.Row(3), "Kahta saman nimist\x84 mestaa ei saa olla! Vaihda nimi\x84!");
  EXPECT_EQ(run.Row(4), "Sulla on ainakin kaksi sen nimist\x84 mestaa kuins");
  EXPECT_EQ(run.Row(5), "Luola");
  EXPECT_EQ(run.Row(6), "");
  // One loading line and four message lines, each with a line end, leave the cursor on row 6.
  EXPECT_EQ(run.screen.row, 6);
  EXPECT_EQ(run.keys.bells, 1);
  EXPECT_EQ(run.keys.waits, 0);
}

TEST(CheckDialogTest, HeadlessRunRingsBetweenTheTwoLinesOfTheTargetMessage) {
  StoryDir dir;
  dir.Write("Luola\r\n\r\n 2 \r\nmene\r\nLuola\r\n\r\nhypp\xe4\xe4\r\nKaivo\r\n\r\n");
  HeadlessRun run(dir.path, {});
  const std::string first =
      "Tsekkaas systeemis et mist\x84 minne menn\x84\x84n. Jotain mestaa ei ookkaan olemas.";
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(run.Row(2), first);
  EXPECT_EQ(run.Row(3), "Se mesta taitaapi olla: 'Kaivo'. Checkaas tiedosto.");
  EXPECT_EQ(run.Row(4), "");
  // An ASSERT, because the next line reads the first recorded bell and must not run without one.
  ASSERT_EQ(run.keys.bells, 1);
  const std::string atBell = run.keys.screensAtBell[0];
  EXPECT_EQ(RowOf(atBell, 2), Padded(first));
  // Row 3 is still blank at the bell, so the line naming the target was written after it.
  EXPECT_EQ(RowOf(atBell, 3), Padded(""));
}

TEST(CheckDialogTest, AnEmptyTargetShowsTwoApostrophesSideBySide) {
  StoryDir dir;
  dir.Write("Luola\r\n\r\n 1 \r\nmene\r\n\r\n\r\n");
  HeadlessRun run(dir.path, {});
  EXPECT_EQ(run.Row(3), "Se mesta taitaapi olla: ''. Checkaas tiedosto.");
  EXPECT_EQ(run.keys.bells, 1);
}

TEST(SaveDialogTest, TheDialogueStaysInsideTheWindow) {
  for (std::string answer : {"e", "k"}) {
    SCOPED_TRACE(answer);
    StoryDir dir;
    Screen screen;
    // With every cell marked, a write or a clear outside the window shows up as a missing #.
    for (int r = 0; r < ScreenRows; ++r) screen.cells[r].fill('#');
    SetWindow(screen, 7, 20);
    // Down and Enter are ignored, so together with the answer they make the three waits counted
    // below.
    ScriptedKeys keys({Checkpoint("question"), KeyDown, KeyEnter, Checkpoint("keys ignored"), answer},
                      &screen);
    auto story = std::make_unique<Story>();
    EXPECT_TRUE(SaveDialogue(*story, screen, keys, dir.path));
    ASSERT_EQ(keys.waits, 3);
    const std::string& question = keys.At("question").text;
    // The question is 20 characters long; the 21st cell has to be blank, which shows that the
    // marks in the window were cleared.
    EXPECT_EQ(TextAt(question, 7, 1, 21), "Tallennetaaks? (k/e) ");
    EXPECT_EQ(keys.At("keys ignored").text, question);
    // After k the saving line takes the place of the question on row 7, while after e the question
    // stays.
    const std::string top = answer == "k" ? "Odota. Tallennan seikkailua..." : "Tallennetaaks? (k/e)";
    EXPECT_EQ(RowText(screen, 7), top + std::string(80 - top.size(), ' '));
    EXPECT_EQ(RowText(screen, 8), std::string(80, ' '));
    EXPECT_EQ(RowText(screen, 6), std::string(80, '#'));
    EXPECT_EQ(RowText(screen, 21), std::string(80, '#'));
    // Row 25 lies below the window and was marked too, but it is expected blank, unlike rows 6 and
    // 21.
    EXPECT_EQ(RowText(screen, 25), std::string(80, ' '));
    EXPECT_EQ(screen.row, 8);
    EXPECT_EQ(screen.column, 1);
    // The directory starts without a story file, so the file can exist only if k saved it.
    EXPECT_EQ(std::filesystem::exists(dir.File()), answer == "k");
  }
}

TEST(SaveDialogTest, TheLoadingAndTheSavingLineAreShownBeforeTheWork) {
  StoryDir dir;
  dir.Write(SmallStory);
  HeadlessRun run(dir.path, {KeyEsc, "k", "e"});
  // One screen for the load and one for the save: the waits for keys in between are not counted as
  // shown screens.
  ASSERT_EQ(run.keys.screensShown.size(), 2u);
  EXPECT_EQ(run.keys.screensShown[0].substr(0, 80).substr(0, 7), "Odotas.");
  // A row of the screen text is 80 columns and a line end, 81 characters, so row 7 starts at 6 *
  // 81 = 486.
  EXPECT_EQ(run.keys.screensShown[1].substr(6 * 81, 80).substr(0, 30), "Odota. Tallennan seikkailua...");
}

}  // namespace
