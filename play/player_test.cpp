/*
 * Plays small stories from scripted keys and compares the screens on the way with expected rows. A
 * test fills a PlayRun, calls Play with a script and then reads the screens that its Checkpoint
 * entries recorded under their names. Each script has to bring the play to its end, by Esc on a
 * place or a key on an ending. Most expected screens are built from the place screen with its
 * prompt row replaced, the way the player itself puts a message there.
 */
#include "play/player.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/scripted_keys.h"
#include "story/load_story.h"
#include "tests/editor_session.h"

namespace {

const std::string Dashes79(79, '-');

// The heading row for a name.
std::string Heading(const std::string& name) {
  // Fits names of up to 74 bytes: 3 + 74 + 1 = 78 leaves one hyphen. A longer name is not cut to
  // 74 here as the player cuts it, so the test with 80 letters spells its heading out.
  std::string h = "-- " + name + " ";
  h.resize(79, '-');
  return h;
}

// All 25 rows of a recorded screen: the given ones from row 1, then blanks.
void ExpectScreen(const std::string& screenText, std::vector<std::string> rows) {
  // The added rows are empty strings, so leftovers below the given rows fail too, row 25 included.
  rows.resize(ScreenRows);
  ExpectRows(screenText, 1, rows);
}

// One story, the screen it is played on and the keys. keys is null until Play has run, so At and
// the bell and wait counts can be read only afterwards; it is given the address of screen, so a
// PlayRun should stay where it is.
struct PlayRun {
  std::unique_ptr<Story> story = std::make_unique<Story>();
  Screen screen;
  std::unique_ptr<ScriptedKeys> keys;

  Place& Fill(int p, std::string name, std::string description, int count,
              std::vector<Choice> choices = {}) {
    return FillPlace(*story, p, std::move(name), std::move(description), count, std::move(choices));
  }

  // A yard with four choices: a target nobody has; a notice and a name two
  // slots share (2 and 4); an empty target (slot 3 is empty); a notice and a
  // target nobody has.
  void FillYard() {
    Fill(1, "Piha", "Pihalla.", 4,
         {{"Minne", "Ei oo", ""},
          {"Saunaan", "Sauna", "Kuuma!"},
          {"Tyhj\x84\x84n", "", ""},
          {"Kuoppaan", "Kuoppa", "Hups."}});
    Fill(2, "Sauna", "Eka sauna.", 0);
    // Differs from slot 2 in its description, so the screen tells which of the two a target led
    // to.
    Fill(4, "Sauna", "Toka sauna.", -1);
  }

  // Plays from start; the script must be used up exactly when the play ends.
  void Play(std::deque<std::string> script, int start = 1) {
    // New for each play, so bells, waits and recorded screens start from nothing.
    keys = std::make_unique<ScriptedKeys>(std::move(script), &screen);
    SetUpConsole(screen);
    ClearWindow(screen);
    PlayStory(*story, start, screen, *keys);
    EXPECT_TRUE(keys->keys.empty()) << "the play ended early";
  }
  const std::string& At(const std::string& name) const { return keys->At(name).text; }
};

// Spells out what FillYard fills in; the two have to change together. The prompt is on row 10.
const std::vector<std::string> YardRows = {
    Heading("Piha"), "", "Pihalla.", "",
    " 1) Minne", " 2) Saunaan", " 3) Tyhj\x84\x84n", " 4) Kuoppaan", "",
    "Mit\x84s tehd\x84\x84n? Paina 1-4 (Esc lopettaa)."};

// The yard screen with the prompt row and the rows below it replaced.
std::vector<std::string> YardWith(std::vector<std::string> tail) {
  // Leaves out the prompt, so the tail starts on row 10. A message of one line needs three rows
  // and fits below there, so the player does not move it higher.
  std::vector<std::string> rows(YardRows.begin(), YardRows.end() - 1);
  rows.insert(rows.end(), tail.begin(), tail.end());
  return rows;
}

TEST(PlayerTest, ExampleStoryToItsEnding) {
  PlayRun run;
  // Stops the test on failure: without the example story the play would not pass the checkpoints
  // read below.
  ASSERT_EQ(LoadStory(*run.story, SEIKKAILU_SOURCE_DIR "/examples").end, LoadEnd::Loaded);
  run.Play({Checkpoint("yard"), "1", Checkpoint("notice"), "x", Checkpoint("sauna"), "2", "2", "x",
            "1", "x", Checkpoint("island"), "x"});
  const std::vector<std::string> yard = {
      Heading("M\x94kin piha"), "",
      "Seisot m\x94kin pihalla. J\x84rvi kimmelt\x84\x84 ja mets\x84st\x84 kuuluu risahdus.", "",
      " 1) Mene saunaan", " 2) K\x84vele rantaan", " 3) L\x84hde mets\x84\x84n", "",
      "Mit\x84s tehd\x84\x84n? Paina 1-3 (Esc lopettaa)."};
  ExpectScreen(run.At("yard"), yard);
  // The notice takes the place of the prompt on row 9, and the choices stay visible above it.
  std::vector<std::string> notice(yard.begin(), yard.end() - 1);
  notice.insert(notice.end(), {"L\x94ylyt odottaa.", "", "Paina jotain nappia..."});
  ExpectScreen(run.At("notice"), notice);
  ExpectScreen(run.At("sauna"),
               {Heading("Sauna"), "", "Kiuas hehkuu. Lauteilla istuu naapurin Pena ja vihta tuoksuu.",
                "", " 1) Heit\x84 l\x94yly\x84", " 2) Palaa pihalle", "",
                "Mit\x84s tehd\x84\x84n? Paina 1-2 (Esc lopettaa)."});
  ExpectScreen(run.At("island"),
               {Heading("Saari"), "",
                "Pieni saari, jonka keskell\x84 on aarrearkku. Seikkailu p\x84\x84ttyy t\x84h\x84n.", "",
                "LOPPU. Paina jotain nappia..."});
  EXPECT_EQ(run.keys->seen.at("island").cursorVisible, false);
  // The play leaves its own window set when it returns; a caller with another layout has to set
  // the window again.
  EXPECT_EQ(run.screen.windowTop, 1);
  EXPECT_EQ(run.screen.windowBottom, 24);
  EXPECT_EQ(run.keys->bells, 0);
}

TEST(PlayerTest, UnknownTargetRingsAndShowsTheSamePlaceAgain) {
  PlayRun run;
  run.FillYard();
  // The first Esc only answers the message and brings the yard back; the second, on the place
  // itself, ends the play.
  run.Play({Checkpoint("yard"), "1", Checkpoint("message"), KeyEsc, Checkpoint("again"), KeyEsc});
  ExpectScreen(run.At("yard"), YardRows);
  // An assertion, because the next check reads the first recorded bell screen.
  ASSERT_EQ(run.keys->bells, 1);
  // The bell comes with the message shown and before the last line.
  ExpectScreen(run.keys->screensAtBell[0], YardWith({"No voi Saasta. Tota mestaa ei oo: 'Ei oo'"}));
  ExpectScreen(run.At("message"),
               YardWith({"No voi Saasta. Tota mestaa ei oo: 'Ei oo'", "", "Paina jotain nappia..."}));
  EXPECT_EQ(run.At("again"), run.At("yard"));
}

TEST(PlayerTest, NoticeThenTheFirstSlotOfThatName) {
  PlayRun run;
  run.FillYard();
  // Esc on a notice only goes on.
  run.Play({"2", Checkpoint("notice"), KeyEsc, Checkpoint("sauna"), "q"});
  ExpectScreen(run.At("notice"), YardWith({"Kuuma!", "", "Paina jotain nappia..."}));
  // Slots 2 and 4 are both named "Sauna"; the lower number wins.
  ExpectScreen(run.At("sauna"), {Heading("Sauna"), "", "Eka sauna.", "", "LOPPU. Paina jotain nappia..."});
}

TEST(PlayerTest, NoticeThenUnknownTarget) {
  PlayRun run;
  run.FillYard();
  // Choice 4 waits twice before the yard returns: one key for its notice, one for the message
  // about its target.
  run.Play({"4", Checkpoint("notice"), "x", Checkpoint("message"), "x", Checkpoint("again"), KeyEsc});
  ExpectScreen(run.At("notice"), YardWith({"Hups.", "", "Paina jotain nappia..."}));
  ExpectScreen(run.At("message"),
               YardWith({"No voi Saasta. Tota mestaa ei oo: 'Kuoppa'", "", "Paina jotain nappia..."}));
  ExpectScreen(run.At("again"), YardRows);
  // The notice is silent; only the unknown target rings.
  EXPECT_EQ(run.keys->bells, 1);
}

TEST(PlayerTest, EmptyTargetLeadsToTheFirstEmptySlot) {
  PlayRun run;
  run.FillYard();
  // An empty target is looked up like any other name. Slot 3 is the first without a name, and its
  // count makes it an ending, so one more key ends the play.
  run.Play({"3", Checkpoint("empty"), "x"});
  // The empty name leaves its two spaces side by side: 4 + 75 = 79. The empty description still
  // takes row 3, which puts the prompt on row 5.
  ExpectScreen(run.At("empty"), {"--  " + std::string(75, '-'), "", "", "", "LOPPU. Paina jotain nappia..."});
}

TEST(PlayerTest, EndingsTakeAnyKey) {
  // Counts 0 and -1 are endings; an extended key ends them as well.
  for (int start : {2, 4}) {
    PlayRun run;
    run.FillYard();
    run.Play({Checkpoint("end"), KeyF5}, start);
    EXPECT_EQ(RowOf(run.At("end"), 5), Padded("LOPPU. Paina jotain nappia...")) << start;
    // One key is enough: the play returns without asking for another.
    EXPECT_EQ(run.keys->waits, 1);
  }
}

TEST(PlayerTest, OtherKeysDoNothing) {
  PlayRun run;
  run.FillYard();
  // "5" is just above the count and "0" just below the first choice. The last key is two bytes
  // long and ends in '1': it must not pass for choice 1, so the player looks at the length before
  // the digit.
  run.Play({Checkpoint("yard"), "5", "9", "0", "a", "\x84", KeySpace, KeyEnter, KeyUp, KeyF5,
            std::string{'\0', '1'}, Checkpoint("after"), KeyEsc});
  EXPECT_EQ(run.At("after"), run.At("yard"));
  // No bell means that none of these keys was taken as choice 1 or 4, whose targets are unknown.
  EXPECT_EQ(run.keys->bells, 0);
  // One choice only: the prompt names no range.
  PlayRun one;
  one.Fill(1, "Yksi", "", 1, {{"Eteenp\x84in", "Yksi", ""}});
  one.Play({Checkpoint("one"), "2", KeyEsc});
  // Row 7: heading, blank, the empty description's row, blank, the choice, blank, prompt.
  EXPECT_EQ(RowOf(one.At("one"), 7), Padded("Mit\x84s tehd\x84\x84n? Paina 1 (Esc lopettaa)."));
}

TEST(PlayerTest, HeadingGlyphsAndWrapping) {
  PlayRun run;
  // 79 letters just fill a row; 80 are one too many, so the last 'e' starts the next row and the
  // words after it follow there.
  const std::string w79(79, 'd'), w80(80, 'e');
  const std::string choice80 = std::string(75, 'c') + " tail";
  // The name is cut to 74 letters. The control bytes in the description must come out as glyphs,
  // neither breaking the row nor moving the cursor. 160 letters without a space break at the
  // choice width into 75 + 75 + 10.
  run.Fill(1, std::string(80, 'N'), w79 + " " + w80 + " a\tb\nc\rd\x1b", 2,
           {{choice80, "x", ""}, {std::string(160, 'k'), "x", ""}});
  run.Play({Checkpoint("place"), KeyEsc});
  ExpectScreen(run.At("place"),
               {"-- " + std::string(74, 'N') + " -", "", w79, std::string(79, 'e'), "e a\tb\nc\rd\x1b", "",
                " 1) " + std::string(75, 'c'), "    tail", " 2) " + std::string(75, 'k'),
                "    " + std::string(75, 'k'), "    kkkkkkkkkk", "",
                "Mit\x84s tehd\x84\x84n? Paina 1-2 (Esc lopettaa)."});
}

// Rows of words: n rows' worth of text that wraps at 79 into exactly n rows.
std::string LongText(int rows, char letter) {
  std::string text;
  // Two words never share a row, as 78 + 1 + 78 is more than 79, so the number of words is the
  // number of rows.
  for (int r = 0; r < rows; ++r) text += (r ? " " : "") + std::string(78, letter);
  return text;
}

TEST(PlayerTest, LongScreenKeepsThePromptAndEveryChoiceNumber) {
  PlayRun run;
  std::vector<Choice> choices;
  for (char letter : {'a', 'b', 'c', 'd', 'e'}) choices.push_back({LongText(10, letter), "x", ""});
  // All six texts want more than they get: the description 50 rows, each choice 20, since each of
  // its ten words breaks into 75 + 3. The 19 rows are 24 less the heading, the prompt and three
  // blanks. Three rounds give out 18 and the last one goes to the description, which comes first.
  run.Fill(1, "Pitk\x84", LongText(50, 'D'), 5, choices);
  run.Play({Checkpoint("place"), KeyEsc});
  const std::string& seen = run.At("place");
  // 19 rows shared by six texts in turn: the description 4, each choice 3.
  std::vector<std::string> rows = {Heading("Pitk\x84"), "", std::string(78, 'D'), std::string(78, 'D'),
                                   std::string(78, 'D'), std::string(76, 'D') + "...", ""};
  for (char letter : {'a', 'b', 'c', 'd', 'e'}) {
    std::string lead = " " + std::to_string(letter - 'a' + 1) + ") ";
    // Choice rows wrap at 75: a 78-letter word is cut at 75.
    rows.push_back(lead + std::string(75, letter));
    rows.push_back("    " + std::string(3, letter));
    // The start of the second word: its 75 letters give up three for the dots, so the row keeps
    // its width.
    rows.push_back("    " + std::string(72, letter) + "...");
  }
  // 2 + 4 + 1 + 15 rows come before this blank, so the prompt lands on row 24, the last of the
  // window.
  rows.push_back("");
  rows.push_back("Mit\x84s tehd\x84\x84n? Paina 1-5 (Esc lopettaa).");
  ExpectScreen(seen, rows);
}

TEST(PlayerTest, LongNoticeStartsHigherAndIsCut) {
  PlayRun run;
  // The prompt is on row 7, but 20 rows of notice, a blank and the key line need 22, so the notice
  // starts on row 24 - 22 + 1 = 3 and covers the description and the choice.
  run.Fill(1, "Piha", "Pihalla.", 1, {{"Mene", "Piha", LongText(30, 'n')}});
  // The choice leads back to its own place, so "x" shows the yard again and Esc can end the play
  // there.
  run.Play({"1", Checkpoint("notice"), "x", KeyEsc});
  std::vector<std::string> rows = {Heading("Piha"), ""};
  // 19 whole rows and the cut one make the 20 a message may have; ten of the 30 are dropped.
  for (int r = 0; r < 19; ++r) rows.push_back(std::string(78, 'n'));
  rows.push_back(std::string(76, 'n') + "...");
  rows.push_back("");
  rows.push_back("Paina jotain nappia...");
  ExpectScreen(run.At("notice"), rows);
}

}  // namespace
