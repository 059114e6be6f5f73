#include "editor/editor_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_session.h"

namespace {

// The row of the field marker on a recorded screen, 0 when there is none.
int MarkerRow(const std::string& screenText) {
  for (int r = 7; r <= 20; ++r)
    if (RowOf(screenText, r)[0] == '*') return r;
  return 0;
}

std::vector<int> MarkerRows(const EditorSession& s) {
  std::vector<int> rows;
  for (const std::string& text : s.keys->screensAtWait) rows.push_back(MarkerRow(text));
  return rows;
}

// The place number the form shows on row 7.
std::string PlaceShown(const std::string& screenText) { return TextAt(screenText, 7, 12, 4); }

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
  s.Run({KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyUp, KeyUp});
  EXPECT_EQ(MarkerRows(s), (std::vector<int>{8, 9, 11, 12, 13, 14, 16, 7, 8, 7, 16}));
}

TEST(EditorKeysTest, WithoutChoicesUpAndDownStepOverTheChoiceLines) {
  EditorSession s;
  s.FillCave();
  s.Run({KeyUp, KeyRight, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyUp, KeyUp, KeyUp,
         KeyUp});
  // Field 0 on place 2, then 1 2 3 6 7 0, then 7 6 3 2.
  EXPECT_EQ(MarkerRows(s), (std::vector<int>{8, 7, 7, 8, 9, 11, 12, 14, 7, 14, 12, 11, 9}));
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
  // To the count: Right x4 (3 4 5 5), Left x6 (4 3 2 1 0 0), Right x2 (1 2).
  s.Run({KeyDown, KeyDown, KeyRight, KeyRight, KeyRight, KeyRight, KeyLeft, KeyLeft, KeyLeft,
         KeyLeft, KeyLeft, Checkpoint("count 0"), KeyLeft, KeyRight, KeyRight, KeyRight});
  std::vector<std::string> counts;
  for (const std::string& text : s.keys->screensAtWait) counts.push_back(TextAt(text, 11, 17, 2));
  EXPECT_EQ(counts, (std::vector<std::string>{"2 ", "2 ", "2 ", "3 ", "4 ", "5 ", "5 ", "4 ", "3 ", "2 ",
                                               "1 ", "0 ", "0 ", "1 ", "2 ", "3 "}));
  EXPECT_EQ(RowOf(s.At("count 0"), 12), Padded(" Ilmoitus: Ulkona paistaa."));
  EXPECT_EQ(s.Slot(1).choiceCount, 3);
  EXPECT_EQ(ChoiceAt(s.Slot(1), 3).text, "kolmas");
  EXPECT_EQ(ChoiceAt(s.Slot(1), 2).target, "Luola");
}

TEST(EditorKeysTest, LoweringTheCountKeepsTheChoiceAndRightOnTheChoiceFollowsTheCount) {
  EditorSession s;
  s.Fill(1, "Luola", "", 3, {{"a", "Luola", ""}, {"b", "Luola", ""}, {"c", "Luola", ""}});
  // To the choice text, Right x3 (2 3 3), Up, Left (count 2, choice 3 stays),
  // Down, Right (choice 2), Left Left (1 1).
  s.Run({KeyDown, KeyDown, KeyDown, KeyRight, KeyRight, KeyRight, KeyUp, KeyLeft, Checkpoint("count 2"),
         KeyDown, KeyRight, KeyLeft, KeyLeft});
  std::vector<std::string> choices;
  for (const std::string& text : s.keys->screensAtWait) choices.push_back(TextAt(text, 12, 2, 12));
  EXPECT_EQ(choices, (std::vector<std::string>{
                         "Valinta 1: a", "Valinta 1: a", "Valinta 1: a", "Valinta 1: a", "Valinta 2: b",
                         "Valinta 3: c", "Valinta 3: c", "Valinta 3: c", "Valinta 3: c", "Valinta 3: c",
                         "Valinta 2: b", "Valinta 1: a", "Valinta 1: a"}));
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
  // On the name: Space, the letters H P K M, F1, Tab, Backspace, Ctrl+C.
  const std::pair<std::string, std::string> others[] = {
      {"Space", KeySpace}, {"H", "H"},   {"P", "P"},     {"K", "K"},                {"M", "M"},
      {"F1", KeyF1},       {"Tab", "\t"}, {"Backspace", KeyBackspace}, {"Ctrl+C", "\x03"},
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
