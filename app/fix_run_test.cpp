// seikkailu fix, and the way back from the save question: whole headless
// runs on a story the start refuses and on a sound one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/title_screen.h"
#include "story/file_identity.h"
#include "story/story_lock.h"
#include "tests/recorded_screen.h"
#include "tests/story_dir.h"

namespace {

// Place 1 leads to "Sauna", which no place is called; place 3 repeats the
// name of place 2.
const std::string RefusedStory =
    "Piha\r\n\r\n 1 \r\nMene\r\nSauna\r\n\r\nRanta\r\n\r\n 0 \r\nRanta\r\n\r\n 0 \r\n";
const std::string SoundStory = "Piha\r\n\r\n 1 \r\nMene\r\nRanta\r\n\r\nRanta\r\n\r\n 0 \r\n";

const std::string NoProblems = " Ei ongelmia: tarina aukee ens kerralla.";
const std::string Warning =
    "Huom! Ongelmia 2: tarina ei aukee ens kerralla. Esc, sitten F8 n\x84ytt\x84\x84 ne.";

TEST(FixRunTest, FixOpensARefusedStoryOnItsFirstProblem) {
  StoryDir dir;
  dir.Write(RefusedStory);
  HeadlessRun refused(dir.path, {});
  EXPECT_EQ(refused.Row(2), "Virrhe!");

  HeadlessRun run(dir.path, {Checkpoint("first"), KeyF8, Checkpoint("second"), KeyEsc, "e", "e"},
                  StartCheck::Skip);
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(run.keys.bells, 0);
  const SeenScreen& first = run.keys.At("first");
  EXPECT_EQ(RowOf(first, 25).substr(0, TitleLine.size()), TitleLine);  // the title screen
  EXPECT_EQ(TextAt(first.text, 7, 12, 4), "1   ");
  EXPECT_EQ(TextAt(first.text, 13, 1, 21), "*Mesta jonne menn\x84\x84n ");
  EXPECT_EQ(RowOf(first, 20), Padded(" Tota mestaa ei oo: 'Sauna' (1/2)"));
  const SeenScreen& second = run.keys.At("second");
  EXPECT_EQ(TextAt(second.text, 7, 12, 4), "3   ");
  EXPECT_EQ(RowOf(second, 20), Padded(" Sama nimi on jo mestalla 2: 'Ranta' (2/2)"));
  EXPECT_EQ(dir.Read(), RefusedStory);
}

// The load is the start's: its limits and fatal stops end fix as they end the editor.
TEST(FixRunTest, FixKeepsTheLoadsLimitsAndFatalStops) {
  struct Case {
    const char* what;
    std::string bytes;  // "" for no story.ini
    std::string row2;
    int status;
  };
  const std::vector<Case> cases = {
      {"too many choices", "Kallio\r\n\r\n 6 \r\n",
       "Liikaa valintoja mestassa 'Kallio'. Maksimi on 5. Sul on 6.", OrderlyEndStatus},
      {"a record cut short", "Kallio\r\n", "Input past end of file", FatalStopStatus},
      {"no story.ini", "", "File not found", FatalStopStatus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoryDir dir;
    if (!c.bytes.empty()) dir.Write(c.bytes);
    HeadlessRun run(dir.path, {"x"}, StartCheck::Skip);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.Row(1), "Odotas. M\x84 testailen ja latailen alku systeemei...");
    EXPECT_EQ(run.Row(2), c.row2);
  }
}

// fix holds the story as the editor does: a story open in another session
// is asked about first.
TEST(FixRunTest, FixTakesTheLockOfTheStory) {
  StoryDir dir;
  dir.Write(RefusedStory);
  StoryFile held;
  ASSERT_EQ(OpenStory(dir.path, held), 0);
  OpenFile lock;
  ASSERT_EQ(LockStory(held, lock), 0);
  HeadlessRun run(dir.path, {Checkpoint("asked"), "e"}, StartCheck::Skip);
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(RowOf(run.keys.At("asked"), 1),
            Padded("Toi tarina on jo auki toisessa ikkunassa. Avataanks silti? (k/e)"));
  EXPECT_EQ(dir.Read(), RefusedStory);
}

TEST(FixRunTest, FixOnASoundStoryShowsPlaceOneAndSaysSo) {
  StoryDir dir;
  dir.Write(SoundStory);
  HeadlessRun run(dir.path, {Checkpoint("first"), KeyEsc, "e", "e"}, StartCheck::Skip);
  const SeenScreen& first = run.keys.At("first");
  EXPECT_EQ(TextAt(first.text, 7, 12, 4), "1   ");
  EXPECT_EQ(TextAt(first.text, 8, 1, 1), "*");
  EXPECT_EQ(RowOf(first, 20), Padded(NoProblems));
}

// Mend the target in fix, F8 finds nothing more, save: the next start opens it.
TEST(FixRunTest, AStoryMendedInFixOpensAtTheNextStart) {
  StoryDir dir;
  dir.Write("Piha\r\n\r\n 1 \r\nMene\r\nSauna\r\n\r\nRanta\r\n\r\n 0 \r\n");
  HeadlessRun fix(dir.path,
                  {KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, "R", "a",
                   "n", "t", "a", KeyEnter, KeyF8, Checkpoint("mended"), KeyEsc, Checkpoint("question"), "k",
                   "e"},
                  StartCheck::Skip);
  EXPECT_EQ(RowOf(fix.keys.At("mended"), 20), Padded(NoProblems));
  EXPECT_EQ(RowOf(fix.keys.At("question"), 9), Padded(""));
  HeadlessRun next(dir.path, {Checkpoint("form"), KeyEsc, "e", "e"});
  EXPECT_EQ(TextAt(next.keys.At("form").text, 8, 1, 20), "*(Mestan Nimi): Piha");
}

TEST(SaveQuestionTest, EscGoesBackToTheFormAsItWas) {
  for (const std::string& story : {SoundStory, RefusedStory}) {
    SCOPED_TRACE(story);
    StoryDir dir;
    dir.Write(story);
    // fix, so that both stories open; Down twice, then away and back.
    HeadlessRun run(dir.path,
                    {KeyDown, KeyDown, Checkpoint("before"), KeyEsc, Checkpoint("question"), KeyEnter, KeyUp,
                     KeyEsc, Checkpoint("back"), KeyDown, Checkpoint("editing"), KeyEsc, "e", "e"},
                    StartCheck::Skip);
    EXPECT_EQ(run.status, OrderlyEndStatus);
    const SeenScreen& question = run.keys.At("question");
    EXPECT_EQ(RowOf(question, 7), Padded("Tallennetaaks? (k/e)"));
    EXPECT_EQ(question.row, 8);
    EXPECT_EQ(question.column, 1);
    EXPECT_EQ(RowOf(question, 9), Padded(story == SoundStory ? "" : Warning));
    for (int r = 10; r <= 20; ++r) EXPECT_EQ(RowOf(question, r), Padded("")) << r;
    EXPECT_EQ(run.keys.At("back").text, run.keys.At("before").text);
    EXPECT_NE(run.keys.At("editing").text, run.keys.At("back").text);
    EXPECT_EQ(dir.Read(), story);
  }
}

// Back from the question, the history of the edits is still there.
TEST(SaveQuestionTest, AnEditUndoneAfterGoingBackIsNotSaved) {
  StoryDir dir;
  dir.Write(SoundStory);
  HeadlessRun run(dir.path, {KeyEnter, "x", KeyEnter, KeyEsc, KeyEsc, KeyCtrlU, Checkpoint("undone"), KeyEsc,
                             Checkpoint("question"), "k", "e"});
  EXPECT_EQ(TextAt(run.keys.At("undone").text, 8, 1, 21), "*(Mestan Nimi): Piha ");
  EXPECT_EQ(RowOf(run.keys.At("question"), 7), Padded("Tallennetaaks? (k/e)"));
  EXPECT_EQ(dir.Read().substr(0, SoundStory.size()), SoundStory);
}

TEST(SaveQuestionTest, TheWarningCountsTheProblemsAndKStillSaves) {
  StoryDir dir;
  dir.Write(RefusedStory);
  HeadlessRun run(dir.path, {KeyEsc, Checkpoint("question"), "k", "e"}, StartCheck::Skip);
  EXPECT_EQ(RowOf(run.keys.At("question"), 9), Padded(Warning));
  const std::string saved = dir.Read();
  EXPECT_EQ(saved.substr(0, RefusedStory.size()), RefusedStory);
  EXPECT_EQ(saved.size(), RefusedStory.size() + 497 * EmptyRecord.size());
}

}  // namespace
