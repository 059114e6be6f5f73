/*
 * Drives the whole editor with scripts of keys and checks the screens it shows. A script mixes key
 * presses with Checkpoints, which store the screen under a name; after Run the test looks the
 * screens up with At. Most tests use the four places of FillYard, and their expected hit lists and
 * marker rows follow from those texts. The scripts begin with the marker on place 1's name, so one
 * Up reaches the place number, where Left and Right change place. The bell count at the end of
 * many tests shows that no other key of the script was refused.
 */
#include "editor/navigation.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "editor/title_screen.h"
#include "tests/editor_session.h"

namespace {

// Piha leads to Sauna and Kaivo; Sauna back to Piha; Kaivo twice to Sauna
// and once to Piha; nothing leads to Vintti.
void FillYard(EditorSession& s) {
  s.Fill(1, "Piha", "Pihalla on sauna ja kaivo.", 2,
         {{"Saunaan", "Sauna", ""}, {"Kaivolle", "Kaivo", "Vesi on kylm\x84\x84."}});
  s.Fill(2, "Sauna", "Kuuma SAUNA.", 1, {{"Ulos", "Piha", ""}});
  s.Fill(3, "Kaivo", "Syv\x84 kaivo.", 3,
         {{"Saunaan", "Sauna", "L\x94yly\x84!"}, {"Pihalle", "Piha", ""}, {"Lauteille", "Sauna", ""}});
  s.Fill(4, "Vintti", "Kukaan ei tuu t\x84nne.", 0);
}

int MarkerRow(const std::string& screenText) {
  // Looks only at the window's rows. 0 is no row of the window, so a screen without a marker fails
  // any comparison with an expected row.
  for (int r = 7; r <= 20; ++r)
    if (RowOf(screenText, r)[0] == '*') return r;
  return 0;
}
// The value follows the 11 characters of " MestaNro: ", hence column 12. Four columns are read, so
// the expected texts are filled with blanks, such as "1   ", and place 1 is not mistaken for 102.
std::string PlaceShown(const std::string& screenText) { return TextAt(screenText, 7, 12, 4); }

// Keys that type a text.
std::deque<std::string> Typed(const std::string& text) {
  std::deque<std::string> keys;
  for (char c : text) keys.push_back(std::string(1, c));
  return keys;
}

// The script's pieces, joined.
std::deque<std::string> Keys(std::initializer_list<std::deque<std::string>> pieces) {
  std::deque<std::string> keys;
  for (const auto& piece : pieces) keys.insert(keys.end(), piece.begin(), piece.end());
  return keys;
}

// Enter on the place number, its digits removed, number typed, Enter.
std::deque<std::string> GoToNumber(int number) {
  // The marker has to be on the place number already. Three Backspaces empty any number up to 500;
  // with shorter numbers the spare ones change nothing. The marker is on the number line again
  // afterwards, so calls can follow each other.
  return Keys({{KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace}, Typed(std::to_string(number)), {KeyEnter}});
}

// The hits run through each place as the form does: name, description, then the text and target of
// each choice. Upper and lower case match alike, as "Kuuma SAUNA." shows. The heading, 8 hits and
// 5 blank rows make up the 14 rows of the window.
const std::vector<std::string> SaunaHits = {
    " L\x94yty 8: 'sauna'",
    "   1 Piha: Pihalla on sauna ja kaivo.",
    "   1 Piha: Saunaan",
    "   1 Piha: Sauna",
    "   2 Sauna: Sauna",
    "   2 Sauna: Kuuma SAUNA.",
    "   3 Kaivo: Saunaan",
    "   3 Kaivo: Sauna",
    "   3 Kaivo: Sauna",
    "", "", "", "", "",
};

// The hit rows with the marker on entry i (0 based).
std::vector<std::string> Marked(std::vector<std::string> rows, size_t i) {
  // Row 0 is the heading, so entry i is at 1 + i.
  rows[1 + i][0] = '*';
  return rows;
}

TEST(NavigationTest, CtrlFPromptsOnRow20AndListsTheHitsInTheFormsOrder) {
  EditorSession s;
  FillYard(s);
  // The search starts from place 1's name, which has no hit, so the marker begins on the
  // description. Two Downs lead to the third hit, the target of choice 1.
  s.Run(Keys({{KeyCtrlF, Checkpoint("prompt")}, Typed("sAUna"),
              {KeyEnter, Checkpoint("list"), KeyDown, KeyDown, Checkpoint("third"), KeyEnter, Checkpoint("form"),
               KeyCtrlF, Checkpoint("prompt again"), KeyEsc}}));
  const SeenScreen& prompt = s.At("prompt");
  ExpectRows(prompt, 7, {" MestaNro: 1", "*(Mestan Nimi): Piha"});
  EXPECT_EQ(RowOf(prompt, 20), Padded(" Etsi:"));
  EXPECT_EQ(prompt.row, 20);
  // "Etsi: " takes columns 2 to 7, so typing begins in column 8.
  EXPECT_EQ(prompt.column, 8);
  EXPECT_TRUE(prompt.cursorVisible);

  const SeenScreen& list = s.At("list");
  // The heading quotes the text as typed.
  EXPECT_EQ(RowOf(list, 7), Padded(" L\x94yty 8: 'sAUna'"));
  std::vector<std::string> rows = Marked(SaunaHits, 0);
  // The heading is left out of this comparison, because SaunaHits quotes the text in lower case
  // and here it was typed as "sAUna".
  ExpectRows(list, 8, std::vector<std::string>(rows.begin() + 1, rows.end()));
  EXPECT_EQ(RowOf(list, 25), Padded(TitleLine));
  EXPECT_FALSE(list.cursorVisible);
  rows = Marked(SaunaHits, 2);
  ExpectRows(s.At("third"), 8, std::vector<std::string>(rows.begin() + 1, rows.end()));
  // Enter: place 1, the target line of choice 1.
  const std::string& form = s.At("form").text;
  EXPECT_EQ(PlaceShown(form), "1   ");
  EXPECT_EQ(MarkerRow(form), 13);
  EXPECT_EQ(RowOf(form, 20), Padded(""));
  // The prompt opens on the last search text, the cursor behind it.
  EXPECT_EQ(RowOf(s.At("prompt again"), 20), Padded(" Etsi: sAUna"));
  // Five characters from column 8 put the cursor in column 13.
  EXPECT_EQ(s.At("prompt again").column, 13);
  EXPECT_EQ(s.keys->bells, 0);
}

TEST(NavigationTest, TheMarkerStartsOnTheFirstHitAtOrAfterThePositionAndWraps) {
  struct Case {
    std::deque<std::string> moves;
    size_t marked;
  };
  // Each case moves from place 1's name and gives the entry that should carry the marker. The
  // third, on the count line, has passed the description's hit and gets entry 1, the text of
  // choice 1. The sixth goes up from the number line to the delete line, past place 3's last hit,
  // and so comes round to entry 0.
  const std::vector<Case> cases = {
      {{}, 0},                                         // place 1, name: the description is next
      {{KeyDown}, 0},                                  // on the description's own hit
      {{KeyDown, KeyDown}, 1},                         // place 1, count
      {{KeyUp, KeyRight, KeyDown}, 3},                 // place 2, name
      {{KeyUp, KeyRight, KeyRight, KeyDown, KeyDown, KeyDown}, 5},  // place 3, count
      {{KeyUp, KeyRight, KeyRight, KeyUp}, 0},         // place 3, delete line: after all its hits
      {{KeyUp, KeyRight, KeyRight, KeyRight}, 0},      // place 4: wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.moves));
    EditorSession s;
    FillYard(s);
    s.Run(Keys({c.moves, {KeyCtrlF}, Typed("sauna"), {KeyEnter, Checkpoint("list"), KeyEsc}}));
    ExpectRows(s.At("list"), 7, Marked(SaunaHits, c.marked));
  }
}

TEST(NavigationTest, EscAndEmptyEnterLeaveTheFormAsItWas) {
  EditorSession s;
  FillYard(s);
  // Enter on an empty prompt must not count as a search, which the following F3 proves by opening
  // the prompt again. Later the prompt opens on "kaivo", and five Backspaces empty it before the
  // last Enter.
  s.Run(Keys({{KeyDown, Checkpoint("form"), KeyCtrlF, "x", KeyEsc, Checkpoint("after Esc at the prompt"), KeyCtrlF,
               KeyEnter, Checkpoint("after Enter on nothing"), KeyF3, Checkpoint("F3 before a search"), KeyEsc,
               KeyCtrlF},
              Typed("kaivo"),
              {KeyEnter, KeyDown, Checkpoint("list"), KeyEsc, Checkpoint("after Esc in the list"), KeyCtrlF,
               KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyEnter,
               Checkpoint("after emptying the text")}}));
  const std::string& form = s.At("form").text;
  for (const char* name : {"after Esc at the prompt", "after Enter on nothing", "after Esc in the list",
                           "after emptying the text"})
    EXPECT_EQ(s.At(name).text, form) << name;
  EXPECT_EQ(RowOf(s.At("F3 before a search"), 20), Padded(" Etsi:"));
  EXPECT_EQ(s.At("F3 before a search").column, 8);
  // Three of the hits are in place 1 (description, choice 2's text and its target) and two in
  // place 3 (name and description).
  EXPECT_EQ(RowOf(s.At("list"), 7), Padded(" L\x94yty 5: 'kaivo'"));
  EXPECT_EQ(s.keys->bells, 0);
}

TEST(NavigationTest, ALongListScrollsToKeepTheMarkerInViewWithoutWrapping) {
  EditorSession s;
  // One hit per place gives 20 entries for 13 rows, and entry i belongs to place i + 1.
  for (int p = 1; p <= 20; ++p) s.Fill(p, "Mesta" + std::to_string(p), "Sana " + std::to_string(p), 0);
  // The text before the match is cut to 20 characters.
  PlaceAt(*s.story, 20).description = std::string(25, '.') + "sana";
  // Builds the window expected with entry top on row 8. Place 20's match stands at byte 25, so its
  // text is shown from byte 5 with 20 dots before "sana".
  auto rows = [](size_t top, size_t marked) {
    std::vector<std::string> shown = {" L\x94yty 20: 'sana'"};
    for (size_t i = top; i < top + 13; ++i) {
      std::string number = std::to_string(i + 1);
      std::string text = i == 19 ? std::string(20, '.') + "sana" : "Sana " + number;
      shown.push_back((i == marked ? "*" : " ") + std::string(3 - number.size(), ' ') + number + " Mesta" +
                      number + ": " + text);
    }
    return shown;
  };
  // The marker starts on entry 0, and the Up before the first checkpoint must leave it there.
  std::deque<std::string> script = Keys({{KeyCtrlF}, Typed("sana"), {KeyEnter, KeyUp, Checkpoint("top")}});
  script.insert(script.end(), 12, KeyDown);
  script.push_back(Checkpoint("bottom row"));
  script.push_back(KeyDown);
  script.push_back(Checkpoint("scrolled one"));
  // Six Downs lead from entry 13 to the last, 19; the seventh must not wrap to the top. The list
  // then stands at 19 - 12 = 7.
  script.insert(script.end(), 7, KeyDown);
  script.push_back(Checkpoint("last"));
  // Twelve Ups take the marker from 19 to 7, the top row, without scrolling; the next one scrolls.
  script.insert(script.end(), 12, KeyUp);
  script.push_back(Checkpoint("top row"));
  script.push_back(KeyUp);
  script.push_back(Checkpoint("scrolled back one"));
  // Six Ups reach entry 0 from 6 and the seventh must stay there.
  script.insert(script.end(), {KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, Checkpoint("first"), KeyEnter,
                               Checkpoint("form")});
  s.Run(script);
  ExpectRows(s.At("top"), 7, rows(0, 0));
  ExpectRows(s.At("bottom row"), 7, rows(0, 12));
  ExpectRows(s.At("scrolled one"), 7, rows(1, 13));
  ExpectRows(s.At("last"), 7, rows(7, 19));
  ExpectRows(s.At("top row"), 7, rows(7, 7));
  ExpectRows(s.At("scrolled back one"), 7, rows(6, 6));
  ExpectRows(s.At("first"), 7, rows(0, 0));
  EXPECT_EQ(PlaceShown(s.At("form").text), "1   ");
  EXPECT_EQ(MarkerRow(s.At("form").text), 9);

  // Started past the middle, the list shows as many hits as it holds.
  EditorSession from15;
  for (int p = 1; p <= 20; ++p) from15.Fill(p, "Mesta" + std::to_string(p), "Sana " + std::to_string(p), 0);
  PlaceAt(*from15.story, 20).description = std::string(25, '.') + "sana";
  from15.Run(Keys({{KeyUp}, GoToNumber(15), {KeyCtrlF}, Typed("sana"), {KeyEnter, Checkpoint("list"), KeyEsc}}));
  // Place 15's hit is entry 14. The list could stand no lower than 20 - 13 = 7, so the marker is
  // on the eighth row of entries and not on the first.
  ExpectRows(from15.At("list"), 7, rows(7, 14));
}

TEST(NavigationTest, F3GoesToTheNextHitWithItsNoteAndWraps) {
  EditorSession s;
  FillYard(s);
  // Esc leaves the list without a jump but keeps the search text, so F3 starts from place 1's
  // name.
  std::deque<std::string> script = Keys({{KeyCtrlF}, Typed("sauna"), {KeyEnter, KeyEsc}});
  // Place, marker row and note after each F3, from place 1's name.
  const std::vector<std::tuple<std::string, int, std::string>> expected = {
      {"1   ", 9, "Osuma 1/8"},  {"1   ", 12, "Osuma 2/8"}, {"1   ", 13, "Osuma 3/8"},
      {"2   ", 8, "Osuma 4/8"},  {"2   ", 9, "Osuma 5/8"},  {"3   ", 12, "Osuma 6/8"},
      {"3   ", 13, "Osuma 7/8"}, {"3   ", 13, "Osuma 8/8"}, {"1   ", 9, "Osuma 1/8"},
  };
  // Marker row 8 is the name, 9 the description, 12 a choice's text and 13 its target. Hits 7 and
  // 8 have the same place and row and differ only in the choice, and the ninth F3 comes round to
  // the first hit.
  for (size_t i = 0; i < expected.size(); ++i) {
    script.push_back(KeyF3);
    script.push_back(Checkpoint("F3 " + std::to_string(i + 1)));
  }
  // One more key shows that the note lasts for a single pass of the form.
  script.insert(script.end(), {KeyDown, Checkpoint("next pass")});
  s.Run(script);
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& [place, marker, note] = expected[i];
    const std::string& shown = s.At("F3 " + std::to_string(i + 1)).text;
    SCOPED_TRACE(note);
    EXPECT_EQ(PlaceShown(shown), place);
    EXPECT_EQ(MarkerRow(shown), marker);
    EXPECT_EQ(RowOf(shown, 20), Padded(" " + note));
  }
  // Choice 3 of place 3 is shown for the eighth hit.
  EXPECT_EQ(RowOf(s.At("F3 8"), 13), Padded("*Mesta jonne menn\x84\x84n valinta 3:st\x84: Sauna"));
  EXPECT_EQ(RowOf(s.At("next pass"), 20), Padded(""));
  EXPECT_EQ(s.keys->bells, 0);
}

TEST(NavigationTest, AHitOnANameOrDescriptionKeepsTheChoiceShown) {
  EditorSession s;
  FillYard(s);
  // Choice 2 of place 1, then F3 to Sauna's name and description.
  s.Run(Keys({{KeyDown, KeyDown, KeyDown, KeyRight, KeyCtrlF}, Typed("kuuma"), {KeyEnter, KeyEnter, Checkpoint("hit")}}));
  // "Kuuma" occurs only in Sauna's description, so the single entry is already marked and the
  // second Enter goes there.
  EXPECT_EQ(PlaceShown(s.At("hit").text), "2   ");
  EXPECT_EQ(MarkerRow(s.At("hit").text), 9);
  // Sauna was filled with one choice, so the empty choice 2 can only come from the number kept
  // from place 1.
  EXPECT_EQ(RowOf(s.At("hit"), 12), Padded(" Valinta 2: "));
}

TEST(NavigationTest, NoHitRingsOnceAndSaysSo) {
  EditorSession s;
  FillYard(s);
  // A search without hits still becomes the last search: F3 repeats it rather than opening the
  // prompt, which gives the second bell.
  s.Run(Keys({{KeyDown, Checkpoint("form"), KeyCtrlF}, Typed("\x99ljy"),
              {KeyEnter, Checkpoint("no hit"), KeyF3, Checkpoint("F3")}}));
  std::string form = s.At("form").text;
  for (const char* name : {"no hit", "F3"}) {
    std::string shown = s.At(name).text;
    EXPECT_EQ(RowOf(shown, 20), Padded(" Ei l\x94ytyny: '\x99ljy'")) << name;
    // Apart from the note on row 20 the form has to be as before, with the marker in its place and
    // no list shown.
    for (int r = 1; r <= 25; ++r) {
      if (r == 20) continue;
      EXPECT_EQ(RowOf(shown, r), RowOf(form, r)) << name << " row " << r;
    }
  }
  EXPECT_EQ(s.keys->bells, 2);
}

TEST(NavigationTest, BackAndForwardOverAMixOfJumps) {
  EditorSession s;
  FillYard(s);
  // Before the first Backspace three positions are remembered: the target line of place 1, then
  // the number lines of 2 and 4. Three steps back use them up and the fourth rings; three Tabs
  // return to the hit and the fourth rings. The two Backspaces after that stop at place 2 with two
  // positions ahead, which the jump to 3 drops.
  s.Run(Keys({
      {KeyDown, KeyDown, KeyDown, KeyDown, KeySpace},  // Space from 1's target to 2
      {KeyUp}, GoToNumber(4),                          // a number entry from 2 to 4
      {KeyLeft, KeyRight},                             // steps are no jumps
      {KeyF4, Checkpoint("F4 on Vintti")},             // nothing leads to 4: no jump
      {KeyCtrlF}, Typed("kaivo"), {KeyEnter, KeyDown, KeyDown, KeyEnter},  // a hit: 4 to 1's target 2
      {Checkpoint("at the hit"), KeyBackspace, Checkpoint("back 1"), KeyBackspace, Checkpoint("back 2"), "\x7f",
       Checkpoint("back 3"), KeyBackspace, Checkpoint("nothing behind"), KeyTab, Checkpoint("forward 1"), KeyTab,
       Checkpoint("forward 2"), KeyTab, Checkpoint("forward 3"), KeyTab, Checkpoint("nothing ahead"),
       KeyBackspace, KeyBackspace},                    // back at 2's place number
      GoToNumber(3),                                   // a new jump drops the way forward
      {Checkpoint("new jump"), KeyTab, Checkpoint("forward dropped"), KeyBackspace, Checkpoint("back to 2"),
       KeyBackspace, Checkpoint("back to 1")},
  }));
  struct Seen {
    const char* name;
    std::string place;
    int marker;
  };
  const std::vector<Seen> seen = {
      {"F4 on Vintti", "4   ", 7}, {"at the hit", "1   ", 13}, {"back 1", "4   ", 7},
      {"back 2", "2   ", 7},      {"back 3", "1   ", 13},     {"nothing behind", "1   ", 13},
      {"forward 1", "2   ", 7},   {"forward 2", "4   ", 7},   {"forward 3", "1   ", 13},
      {"nothing ahead", "1   ", 13}, {"new jump", "3   ", 7}, {"forward dropped", "3   ", 7},
      {"back to 2", "2   ", 7},   {"back to 1", "1   ", 13},
  };
  // Place and marker row together identify each stop. Place 1 appears with two different target
  // lines, so the choice itself is checked further down.
  for (const Seen& v : seen) {
    EXPECT_EQ(PlaceShown(s.At(v.name).text), v.place) << v.name;
    EXPECT_EQ(MarkerRow(s.At(v.name).text), v.marker) << v.name;
  }
  // The hit and the first Space both stand on a target: choice 2's and 1's.
  EXPECT_EQ(RowOf(s.At("at the hit"), 13), Padded("*Mesta jonne menn\x84\x84n valinta 2:st\x84: Kaivo"));
  EXPECT_EQ(RowOf(s.At("back to 1"), 13), Padded("*Mesta jonne menn\x84\x84n valinta 1:st\x84: Sauna"));
  // F4 on Vintti, nothing behind, nothing ahead, forward dropped.
  EXPECT_EQ(s.keys->bells, 4);
}

TEST(NavigationTest, TypingAnotherPlacesNameIsAJumpAndAnUnchangedNumberIsNot) {
  EditorSession s;
  FillYard(s);
  // The name "Piha" is emptied and "Kaivo" typed over it, which goes to place 3. There the number
  // is opened and taken unchanged; had that been remembered, Backspace would stop at place 3
  // instead of returning to place 1's name.
  s.Run(Keys({{KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace}, Typed("Kaivo"),
              {KeyEnter, Checkpoint("at Kaivo"), KeyUp, KeyEnter, KeyEnter, KeyBackspace, Checkpoint("back")}}));
  EXPECT_EQ(PlaceShown(s.At("at Kaivo").text), "3   ");
  EXPECT_EQ(RowOf(s.At("back"), 8), Padded("*(Mestan Nimi): Piha"));
  // The typed name only chose where to go and did not rename place 1.
  EXPECT_EQ(s.Slot(1).name, "Piha");
  EXPECT_EQ(s.keys->bells, 0);
}

TEST(NavigationTest, F8IsAJump) {
  EditorSession s;
  FillYard(s);
  ChoiceAt(s.Slot(2), 1).target = "Ulkona";  // no place has that name
  s.Run({KeyF8, Checkpoint("problem"), KeyBackspace, Checkpoint("back"), KeyTab, Checkpoint("forward")});
  EXPECT_EQ(PlaceShown(s.At("problem").text), "2   ");
  // F8 lands on row 13, the target line that holds the unknown name.
  EXPECT_EQ(MarkerRow(s.At("problem").text), 13);
  EXPECT_EQ(RowOf(s.At("back"), 8), Padded("*(Mestan Nimi): Piha"));
  EXPECT_EQ(PlaceShown(s.At("forward").text), "2   ");
  EXPECT_EQ(MarkerRow(s.At("forward").text), 13);
}

TEST(NavigationTest, AHundredPositionsAreKept) {
  EditorSession s;
  std::deque<std::string> script = {KeyUp};
  // 101 jumps leave places 1 to 101. Place 1 is the oldest and is dropped, so 2 to 101 remain.
  for (int p = 2; p <= 102; ++p) {
    std::deque<std::string> go = GoToNumber(p);
    script.insert(script.end(), go.begin(), go.end());
  }
  // The hundredth step back reaches place 2 and one more rings the bell. A hundred Tabs then lead
  // forward to 102, the place where the steps back began.
  script.insert(script.end(), 100, KeyBackspace);
  script.insert(script.end(), {Checkpoint("oldest"), KeyBackspace, Checkpoint("no more")});
  script.insert(script.end(), 100, KeyTab);
  script.push_back(Checkpoint("newest"));
  s.Run(script);
  EXPECT_EQ(PlaceShown(s.At("oldest").text), "2   ");
  EXPECT_EQ(PlaceShown(s.At("no more").text), "2   ");
  EXPECT_EQ(PlaceShown(s.At("newest").text), "102 ");
  EXPECT_EQ(s.keys->bells, 1);
}

TEST(NavigationTest, ADeletionShiftsTheRememberedPlacesAndAChoiceLineWithoutChoicesLandsOnTheCount) {
  EditorSession s;
  FillYard(s);
  // The second jump is remembered from place 3. After place 2 is deleted that entry has to read 2,
  // the number Kaivo now has. Up from the number line reaches the delete line.
  s.Run(Keys({{KeyUp}, GoToNumber(3), GoToNumber(4),  // jumps from 1 and 3
              {KeyLeft, KeyLeft, KeyUp, KeyEnter},    // delete place 2: 3 and 4 move down
              {KeyBackspace, Checkpoint("back to old 3"), KeyBackspace, Checkpoint("back to 1")}}));
  EXPECT_EQ(PlaceShown(s.At("back to old 3").text), "2   ");
  EXPECT_EQ(RowOf(s.At("back to old 3"), 8), Padded(" (Mestan Nimi): Kaivo"));
  // Place 1 comes before the deleted place and keeps its number.
  EXPECT_EQ(PlaceShown(s.At("back to 1").text), "1   ");

  EditorSession t;
  FillYard(t);
  t.Run(Keys({{KeyDown, KeyDown, KeyDown, KeyDown, KeySpace},  // from 1's target to 2
              {KeyBackspace, KeyUp, KeyUp, KeyLeft, KeyLeft},   // place 1 now has no choices
              {KeyTab, KeyBackspace, Checkpoint("landed")}}));
  EXPECT_EQ(PlaceShown(t.At("landed").text), "1   ");
  EXPECT_EQ(MarkerRow(t.At("landed").text), 11);
}

TEST(NavigationTest, AnUndoThatShowsAnotherPlaceIsAJumpAndAnUndoneDeletionShiftsBack) {
  EditorSession s;
  FillYard(s);
  // The undo shows the changed description of place 1 while the form is on place 3, so the move
  // counts as a jump from 3 and Backspace returns there. In the second half the remembered 3
  // becomes 2 with the deletion and 3 again with its undo.
  s.Run(Keys({{KeyDown, KeyEnter, KeyEnd, "!", KeyEnter},  // place 1's description changed
              {KeyUp, KeyUp}, GoToNumber(3),               // a jump from 1 to 3
              {KeyCtrlU, Checkpoint("undone"), KeyBackspace, Checkpoint("back to 3")},
              // Delete place 2, then undo: the remembered place 3 comes back with it.
              GoToNumber(2), {KeyUp, KeyEnter, Checkpoint("deleted"), KeyCtrlU, Checkpoint("deletion undone"),
                              KeyBackspace, Checkpoint("back to Kaivo"), KeyBackspace, Checkpoint("back to 1")}}));
  EXPECT_EQ(PlaceShown(s.At("undone").text), "1   ");
  EXPECT_EQ(PlaceShown(s.At("back to 3").text), "3   ");
  // With Sauna gone, number 2 belongs to Kaivo until the undo puts Sauna back.
  EXPECT_EQ(RowOf(s.At("deleted"), 8), Padded(" (Mestan Nimi): Kaivo"));
  EXPECT_EQ(RowOf(s.At("deletion undone"), 8), Padded(" (Mestan Nimi): Sauna"));
  EXPECT_EQ(PlaceShown(s.At("back to Kaivo").text), "3   ");
  EXPECT_EQ(RowOf(s.At("back to Kaivo"), 8), Padded(" (Mestan Nimi): Kaivo"));
  EXPECT_EQ(PlaceShown(s.At("back to 1").text), "1   ");
}

TEST(NavigationTest, F4ListsTheChoicesThatLeadHere) {
  EditorSession s;
  FillYard(s);
  // Two Downs reach the last of the three entries, and the third must leave the marker there.
  s.Run({KeyUp, KeyRight, KeyDown, Checkpoint("Sauna"), KeyF4, Checkpoint("list"), KeyDown, KeyDown, KeyDown,
         Checkpoint("last"), KeyEnter, Checkpoint("went"), KeyBackspace, Checkpoint("back"), KeyF4, KeyEsc,
         Checkpoint("Esc")});
  const std::vector<std::string> rows = {
      " T\x84nne tullaan 3 valinnalla: 'Sauna'", "*  1 Piha: 1) Saunaan", "   3 Kaivo: 1) Saunaan",
      "   3 Kaivo: 3) Lauteille", "", "", "", "", "", "", "", "", "", ""};
  ExpectRows(s.At("list"), 7, rows);
  EXPECT_EQ(RowOf(s.At("list"), 25), Padded(TitleLine));
  // The list is marked on Kaivo's third choice; its second leads to Piha and is not listed.
  ExpectRows(s.At("last"), 8, {"   1 Piha: 1) Saunaan", "   3 Kaivo: 1) Saunaan", "*  3 Kaivo: 3) Lauteille"});
  EXPECT_EQ(PlaceShown(s.At("went").text), "3   ");
  EXPECT_EQ(RowOf(s.At("went"), 13), Padded("*Mesta jonne menn\x84\x84n valinta 3:st\x84: Sauna"));
  // Whole screens are compared, so going back has to restore the choice shown as well as the place
  // and the marker.
  EXPECT_EQ(s.At("back").text, s.At("Sauna").text);
  EXPECT_EQ(s.At("Esc").text, s.At("Sauna").text);
  EXPECT_EQ(s.keys->bells, 0);
}

TEST(NavigationTest, F4WhereNothingLeadsRingsOnceWithANote) {
  struct Case {
    std::deque<std::string> moves;
    std::string note;
  };
  const std::vector<Case> cases = {
      {{KeyUp, KeyRight, KeyRight, KeyRight, KeyDown}, " T\x84nne ei tuu mist\x84\x84n."},  // Vintti
      {{}, " T\x84nne ei tuu mist\x84\x84n. T\x84\x84 on alku."},                           // place 1
  };
  for (const Case& c : cases) {
    EditorSession s;
    FillYard(s);
    // Piha is the target of Sauna's only choice and of Kaivo's second, so these counts cut off
    // both. The targets stay in the story, and F4 must look no further than the count.
    PlaceAt(*s.story, 2).choiceCount = 0;
    PlaceAt(*s.story, 3).choiceCount = 1;  // now nothing leads back to Piha
    s.Run(Keys({c.moves, {Checkpoint("form"), KeyF4, Checkpoint("note")}}));
    EXPECT_EQ(RowOf(s.At("note"), 20), Padded(c.note));
    // Rows 1 to 19 stay as they were: no list is opened, and only the note on row 20 is new.
    for (int r = 1; r <= 19; ++r) EXPECT_EQ(RowOf(s.At("note"), r), RowOf(s.At("form"), r)) << r;
    EXPECT_EQ(s.keys->bells, 1);
  }
}

}  // namespace
