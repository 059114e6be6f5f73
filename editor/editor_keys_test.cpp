#include "editor/editor_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/editor_session.h"

namespace {

// The row of the field marker on a recorded screen, 0 when there is none.
int MarkerRow(const std::string& screenText) {
  for (int r = 7; r <= 20; ++r)
    if (RowOf(screenText, r)[0] == '*') return r;
  return 0;
}

// The place number the form shows on row 7.
std::string PlaceShown(const std::string& screenText) { return TextAt(screenText, 7, 12, 4); }

// The choice count shown on row 11, and the choice on row 12 without its marker.
std::string CountShown(const std::string& screenText) { return TextAt(screenText, 11, 17, 2); }
std::string ChoiceShown(const std::string& screenText) { return TextAt(screenText, 12, 2, 12); }

// A key and what the form shows after it; name, when given, names the screen
// after the key for further checks.
template <typename T>
struct Step {
  std::string key;
  T shows;
  std::string name = "";
};

// Runs the keys of steps and checks, before the first and after each, what
// view reads from the screen.
template <typename T>
void RunSteps(EditorSession& s, T (*view)(const std::string&), const std::type_identity_t<T>& before,
              const std::vector<Step<std::type_identity_t<T>>>& steps) {
  auto after = [&](size_t i) {
    return steps[i].name.empty() ? "after key " + std::to_string(i + 1) : steps[i].name;
  };
  std::deque<std::string> script = {Checkpoint("before the keys")};
  for (size_t i = 0; i < steps.size(); ++i) script.insert(script.end(), {steps[i].key, Checkpoint(after(i))});
  s.Run(script);
  EXPECT_EQ(view(s.At("before the keys").text), before) << "before the keys";
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(view(s.At(after(i)).text), steps[i].shows)
        << "key " << i + 1 << ", " << testing::PrintToString(steps[i].key);
  }
}

// Adds key to the script between the checkpoints "NAME before" and "NAME after".
void AddMarked(std::deque<std::string>& script, const std::string& name, const std::string& key) {
  script.push_back(Checkpoint(name + " before"));
  script.push_back(key);
  script.push_back(Checkpoint(name + " after"));
}

// The key added by AddMarked left the screen as it was.
void ExpectUnchanged(const EditorSession& s, const std::string& name) {
  EXPECT_EQ(s.At(name + " after").text, s.At(name + " before").text) << name;
}

TEST(EditorKeysTest, UpAndDownWalkEveryFieldAndWrap) {
  EditorSession s;
  s.FillCave();
  RunSteps(s, MarkerRow, 8,
           {{KeyDown, 9}, {KeyDown, 11}, {KeyDown, 12}, {KeyDown, 13}, {KeyDown, 14}, {KeyDown, 16},
            {KeyDown, 7}, {KeyDown, 8}, {KeyUp, 7}, {KeyUp, 16}});
}

TEST(EditorKeysTest, WithoutChoicesUpAndDownStepOverTheChoiceLines) {
  EditorSession s;
  s.FillCave();
  // Field 0 on place 2, then 1 2 3 6 7 0, then 7 6 3 2.
  RunSteps(s, MarkerRow, 8,
           {{KeyUp, 7}, {KeyRight, 7}, {KeyDown, 8}, {KeyDown, 9}, {KeyDown, 11}, {KeyDown, 12},
            {KeyDown, 14}, {KeyDown, 7}, {KeyUp, 14}, {KeyUp, 12}, {KeyUp, 11}, {KeyUp, 9}});
}

TEST(EditorKeysTest, LeftAndRightOnThePlaceNumberStopAtOneAndFiveHundred) {
  EditorSession s;
  s.FillCave();
  s.Run({KeyUp, Checkpoint("on 1"), KeyLeft, Checkpoint("Left on 1"), KeyRight, Checkpoint("Right to 2"),
         KeyRight, Checkpoint("Right to 3"), KeyEnter, KeyBackspace, "5", "0", "0", KeyEnter,
         Checkpoint("on 500"), KeyRight, Checkpoint("Right on 500"), KeyLeft, Checkpoint("Left to 499")});
  const std::pair<std::string, std::string> shown[] = {
      {"on 1", "1   "},   {"Left on 1", "1   "},    {"Right to 2", "2   "},  {"Right to 3", "3   "},
      {"on 500", "500 "}, {"Right on 500", "500 "}, {"Left to 499", "499 "},
  };
  for (const auto& [name, place] : shown) EXPECT_EQ(PlaceShown(s.At(name).text), place) << name;
  // Slot 3 is an empty slot beyond the loaded places.
  EXPECT_EQ(RowOf(s.At("Right to 3"), 8), Padded(" (Mestan Nimi): "));
}

TEST(EditorKeysTest, CountChangesStopAtZeroAndFiveAndKeepHiddenChoices) {
  EditorSession s;
  s.FillCave();
  ChoiceAt(s.Slot(1), 3) = {"kolmas", "Luola", ""};
  RunSteps(s, CountShown, "2 ",
           {{KeyDown, "2 "}, {KeyDown, "2 "},  // to the count
            {KeyRight, "3 "}, {KeyRight, "4 "}, {KeyRight, "5 "}, {KeyRight, "5 "},
            {KeyLeft, "4 "}, {KeyLeft, "3 "}, {KeyLeft, "2 "}, {KeyLeft, "1 "}, {KeyLeft, "0 ", "count 0"},
            {KeyLeft, "0 "},
            {KeyRight, "1 "}, {KeyRight, "2 "}, {KeyRight, "3 "}});
  EXPECT_EQ(RowOf(s.At("count 0"), 12), Padded(" Ilmoitus: Ulkona paistaa."));
  EXPECT_EQ(s.Slot(1).choiceCount, 3);
  EXPECT_EQ(ChoiceAt(s.Slot(1), 3).text, "kolmas");
  EXPECT_EQ(ChoiceAt(s.Slot(1), 2).target, "Luola");
}

TEST(EditorKeysTest, LoweringTheCountKeepsTheChoiceAndRightOnTheChoiceFollowsTheCount) {
  EditorSession s;
  s.Fill(1, "Luola", "", 3, {{"a", "Luola", ""}, {"b", "Luola", ""}, {"c", "Luola", ""}});
  RunSteps(s, ChoiceShown, "Valinta 1: a",
           {{KeyDown, "Valinta 1: a"}, {KeyDown, "Valinta 1: a"}, {KeyDown, "Valinta 1: a"},  // to the text
            {KeyRight, "Valinta 2: b"}, {KeyRight, "Valinta 3: c"}, {KeyRight, "Valinta 3: c"},
            // the count lowered to 2: choice 3 stays
            {KeyUp, "Valinta 3: c"}, {KeyLeft, "Valinta 3: c", "count 2"},
            // Right on the choice follows the count
            {KeyDown, "Valinta 3: c"}, {KeyRight, "Valinta 2: b"},
            {KeyLeft, "Valinta 1: a"}, {KeyLeft, "Valinta 1: a"}});
  EXPECT_EQ(RowOf(s.At("count 2"), 11), Padded("*valintoja yht: 2"));
}

TEST(EditorKeysTest, RightOnTheCountPullsTheChoiceDownToTheCount) {
  EditorSession s;
  s.Fill(1, "Luola", "", 5);
  s.Fill(2, "Suo", "", 0);
  // Choice 5 on place 1, then to place 2 (choice 5 kept, no choice lines),
  // then Right on the count: count 1, so choice 1.
  s.Run({KeyDown, KeyDown, KeyDown, KeyRight, KeyRight, KeyRight, KeyRight, KeyUp, KeyUp, KeyUp,
         KeyUp, KeyRight, KeyDown, KeyDown, KeyDown, KeyRight});
  EXPECT_EQ(RowOf(s.Last(), 11), Padded("*valintoja yht: 1"));
  EXPECT_EQ(RowOf(s.Last(), 12), Padded(" Valinta 1: "));
}

TEST(EditorKeysTest, LeftOnTheChoiceStepsDownByOneFromAboveTheCount) {
  EditorSession s;
  s.Fill(1, "Luola", "", 5);
  s.Fill(2, "Suo", "", 2);
  // Choice 5 on place 1, then place 2 (count 2) and Left on its choice text.
  s.Run({KeyDown, KeyDown, KeyDown, KeyRight, KeyRight, KeyRight, KeyRight, KeyUp, KeyUp, KeyUp,
         KeyUp, KeyRight, KeyDown, KeyDown, KeyDown, KeyDown, Checkpoint("choice 5 of 2"), KeyLeft});
  EXPECT_EQ(RowOf(s.At("choice 5 of 2"), 12), Padded("*Valinta 5: "));
  EXPECT_EQ(RowOf(s.Last(), 12), Padded("*Valinta 4: "));
}

TEST(EditorKeysTest, LeftAndRightDoNothingOnOtherFields) {
  EditorSession s;
  s.FillCave();
  struct Field {
    int downs;  // from the field before
    std::string name;
    int markerRow;
  };
  const Field fields[] = {
      {0, "name", 8}, {1, "description", 9}, {3, "target", 13}, {1, "notice", 14}, {1, "delete line", 16},
  };
  std::deque<std::string> script;
  for (const Field& f : fields) {
    script.insert(script.end(), f.downs, KeyDown);
    AddMarked(script, f.name + " Left", KeyLeft);
    AddMarked(script, f.name + " Right", KeyRight);
  }
  s.Run(script);
  for (const Field& f : fields) {
    EXPECT_EQ(MarkerRow(s.At(f.name + " Left before").text), f.markerRow) << f.name;
    ExpectUnchanged(s, f.name + " Left");
    ExpectUnchanged(s, f.name + " Right");
  }
  EXPECT_EQ(s.Slot(1).choiceCount, 2);
}

TEST(EditorKeysTest, SpaceOnTheTargetFollowsTheChoiceByExactName) {
  struct Case {
    std::string target;
    std::string placeShown;
    int markerRow;
  };
  const Case cases[] = {
      {"Mets\x84", "2   ", 8},  // found: that place, marker on its name
      {"Luola", "1   ", 8},      // the place itself
      {"", "3   ", 8},          // the first slot with an empty name
      {"luola", "1   ", 13},     // letter case counts: nothing happens
      {"Luola ", "1   ", 13},    // so does a trailing blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("target \"" + c.target + "\"");
    EditorSession s;
    s.FillCave();
    ChoiceAt(s.Slot(1), 2).target = c.target;
    s.Run({KeyDown, KeyDown, KeyDown, KeyRight, KeyDown, KeySpace});
    EXPECT_EQ(PlaceShown(s.Last()), c.placeShown);
    EXPECT_EQ(MarkerRow(s.Last()), c.markerRow);
    if (c.placeShown == "2   ") {
      EXPECT_EQ(RowOf(s.Last(), 12), Padded(" Ilmoitus: "));  // choice 2 kept, its notice empty
    }
  }
}

TEST(EditorKeysTest, SpaceOnOtherFieldsAndUnknownKeysOnlyRedraw) {
  EditorSession s;
  s.FillCave();
  // On the name: Space, the letters H P K M, F6, Tab, Backspace, Ctrl+C.
  const std::pair<std::string, std::string> others[] = {
      {"Space", KeySpace}, {"H", "H"},   {"P", "P"},     {"K", "K"},                {"M", "M"},
      {"F6", std::string{'\0', '@'}}, {"Tab", "\t"}, {"Backspace", KeyBackspace}, {"Ctrl+C", "\x03"},
  };
  // Then Space on the other fields that take no Space.
  struct Field {
    std::deque<std::string> moves;
    std::string name;
    int markerRow;
  };
  const Field fields[] = {
      {{KeyUp}, "place number", 7},   {{KeyDown, KeyDown}, "description", 9},
      {{KeyDown}, "count", 11},       {{KeyDown}, "choice text", 12},
      {{KeyDown, KeyDown}, "notice", 14}, {{KeyDown}, "delete line", 16},
  };
  std::deque<std::string> script = {Checkpoint("form")};
  for (const auto& [name, key] : others) {
    script.push_back(key);
    script.push_back(Checkpoint("after " + name));
  }
  for (const Field& f : fields) {
    script.insert(script.end(), f.moves.begin(), f.moves.end());
    AddMarked(script, f.name, KeySpace);
  }
  s.Run(script);
  for (const auto& [name, key] : others) EXPECT_EQ(s.At("after " + name).text, s.At("form").text) << name;
  for (const Field& f : fields) {
    EXPECT_EQ(MarkerRow(s.At(f.name + " before").text), f.markerRow) << f.name;
    ExpectUnchanged(s, f.name);
  }
  EXPECT_EQ(s.keys->waits, 24);
}

TEST(EditorKeysTest, EscEndsAtOnceWithoutARedraw) {
  EditorSession s;
  s.FillCave();
  s.Run({KeyDown, KeyDown, KeyEsc, KeyDown}, false);
  EXPECT_EQ(s.keys->waits, 3);
  EXPECT_EQ(s.keys->keys.size(), 1u);
  EXPECT_EQ(ScreenText(s.screen), s.Last());
}

TEST(EditorKeysTest, NegativeCountActsAsNoChoicesUntilLeftOrRightSetsIt) {
  struct Case {
    const char* name;
    std::deque<std::string> keys;
    int count;                  // in the story afterwards
    std::string row11, row12;   // afterwards
  };
  const Case cases[] = {
      {"Down to the count", {KeyDown, KeyDown}, -2, "*valintoja yht: -2", " Ilmoitus: "},
      {"Down steps over the choice lines", {KeyDown, KeyDown, KeyDown}, -2, " valintoja yht: -2",
       "*Ilmoitus: "},
      {"Up steps back over them", {KeyDown, KeyDown, KeyDown, KeyUp}, -2, "*valintoja yht: -2",
       " Ilmoitus: "},
      {"Right sets one choice", {KeyDown, KeyDown, KeyRight}, 1, "*valintoja yht: 1", " Valinta 1: "},
      {"Left sets none", {KeyDown, KeyDown, KeyLeft}, 0, "*valintoja yht: 0", " Ilmoitus: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession s;
    s.Fill(1, "Outo", "", -2);
    s.Run(c.keys);
    EXPECT_EQ(s.Slot(1).choiceCount, c.count);  // an untouched count is kept for the file
    ExpectRows(s.Last(), 11, {c.row11, c.row12});
  }
}

}  // namespace
