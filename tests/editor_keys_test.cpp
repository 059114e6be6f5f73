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
std::string PlaceShown(const std::string& screenText) { return RowOf(screenText, 7).substr(11, 4); }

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
  s.Run({KeyUp, KeyLeft, KeyRight, KeyRight, KeyEnter, KeyBackspace, "5", "0", "0", KeyEnter,
         KeyRight, KeyLeft});
  const auto& at = s.keys->screensAtWait;
  EXPECT_EQ(PlaceShown(at[1]), "1   ");
  EXPECT_EQ(PlaceShown(at[2]), "1   ");
  EXPECT_EQ(PlaceShown(at[3]), "2   ");
  EXPECT_EQ(PlaceShown(at[4]), "3   ");  // an empty slot beyond the loaded places
  EXPECT_EQ(RowOf(at[4], 8), Padded(" (Mestan Nimi): "));
  EXPECT_EQ(PlaceShown(at[10]), "500 ");
  EXPECT_EQ(PlaceShown(at[11]), "500 ");
  EXPECT_EQ(PlaceShown(at[12]), "499 ");
}

TEST(EditorKeysTest, CountChangesStopAtZeroAndFiveAndKeepHiddenChoices) {
  EditorSession s;
  s.FillCave();
  ChoiceAt(s.Slot(1), 3) = {"kolmas", "Luola", ""};
  // To the count: Right x4 (3 4 5 5), Left x6 (4 3 2 1 0 0), Right x2 (1 2).
  s.Run({KeyDown, KeyDown, KeyRight, KeyRight, KeyRight, KeyRight, KeyLeft, KeyLeft, KeyLeft,
         KeyLeft, KeyLeft, KeyLeft, KeyRight, KeyRight, KeyRight});
  std::vector<std::string> counts;
  for (const std::string& text : s.keys->screensAtWait) counts.push_back(RowOf(text, 11).substr(16, 2));
  EXPECT_EQ(counts, (std::vector<std::string>{"2 ", "2 ", "2 ", "3 ", "4 ", "5 ", "5 ", "4 ", "3 ", "2 ",
                                               "1 ", "0 ", "0 ", "1 ", "2 ", "3 "}));
  EXPECT_EQ(RowOf(s.AtWait(11), 12), Padded(" Ilmoitus: Ulkona paistaa."));  // count 0
  EXPECT_EQ(s.Slot(1).choiceCount, 3);
  EXPECT_EQ(ChoiceAt(s.Slot(1), 3).text, "kolmas");
  EXPECT_EQ(ChoiceAt(s.Slot(1), 2).target, "Luola");
}

TEST(EditorKeysTest, LoweringTheCountKeepsTheChoiceAndRightOnTheChoiceFollowsTheCount) {
  EditorSession s;
  s.Fill(1, "Luola", "", 3, {{"a", "Luola", ""}, {"b", "Luola", ""}, {"c", "Luola", ""}});
  // To the choice text, Right x3 (2 3 3), Up, Left (count 2, choice 3 stays),
  // Down, Right (choice 2), Left Left (1 1).
  s.Run({KeyDown, KeyDown, KeyDown, KeyRight, KeyRight, KeyRight, KeyUp, KeyLeft, KeyDown, KeyRight,
         KeyLeft, KeyLeft});
  std::vector<std::string> choices;
  for (const std::string& text : s.keys->screensAtWait) choices.push_back(RowOf(text, 12).substr(1, 12));
  EXPECT_EQ(choices, (std::vector<std::string>{
                         "Valinta 1: a", "Valinta 1: a", "Valinta 1: a", "Valinta 1: a", "Valinta 2: b",
                         "Valinta 3: c", "Valinta 3: c", "Valinta 3: c", "Valinta 3: c", "Valinta 3: c",
                         "Valinta 2: b", "Valinta 1: a", "Valinta 1: a"}));
  EXPECT_EQ(RowOf(s.AtWait(8), 11), Padded("*valintoja yht: 2"));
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
         KeyUp, KeyRight, KeyDown, KeyDown, KeyDown, KeyDown, KeyLeft});
  EXPECT_EQ(RowOf(s.AtWait(16), 12), Padded("*Valinta 5: "));
  EXPECT_EQ(RowOf(s.Last(), 12), Padded("*Valinta 4: "));
}

TEST(EditorKeysTest, LeftAndRightDoNothingOnOtherFields) {
  EditorSession s;
  s.FillCave();
  // On fields 1, 2, 5, 6 and 7 of place 1.
  s.Run({KeyLeft, KeyRight, KeyDown, KeyLeft, KeyRight, KeyDown, KeyDown, KeyDown, KeyLeft, KeyRight,
         KeyDown, KeyLeft, KeyRight, KeyDown, KeyLeft, KeyRight});
  const auto& at = s.keys->screensAtWait;
  for (size_t i : {1u, 2u, 4u, 5u, 9u, 10u, 12u, 13u, 15u, 16u})
    EXPECT_EQ(at[i], at[i - 1]) << "wait " << i;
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
  // Field 1: Space, the letters H P K M, F1, Tab, Backspace, Ctrl+C; then
  // Space on fields 0, 2, 3, 4, 6 and 7.
  s.Run({KeySpace, "H", "P", "K", "M", KeyF1, "\t", KeyBackspace, "\x03", KeyUp, KeySpace, KeyDown,
         KeyDown, KeySpace, KeyDown, KeySpace, KeyDown, KeySpace, KeyDown, KeyDown, KeySpace,
         KeyDown, KeySpace});
  const auto& at = s.keys->screensAtWait;
  for (size_t i = 1; i <= 9; ++i) EXPECT_EQ(at[i], at[0]) << "wait " << i;
  for (size_t i : {11u, 14u, 16u, 18u, 21u, 23u}) EXPECT_EQ(at[i], at[i - 1]) << "wait " << i;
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
  {
    EditorSession s;
    s.Fill(1, "Outo", "", -2);
    s.Run({KeyDown, KeyDown, KeyDown, KeyUp});  // 3 -> 6 -> 3: choice lines stepped over
    EXPECT_EQ((std::vector<int>{MarkerRow(s.AtWait(2)), MarkerRow(s.AtWait(3)), MarkerRow(s.AtWait(4))}),
              (std::vector<int>{11, 12, 11}));
    EXPECT_EQ(s.Slot(1).choiceCount, -2);  // kept for the file
  }
  {
    EditorSession s;
    s.Fill(1, "Outo", "", -2);
    s.Run({KeyDown, KeyDown, KeyRight});
    EXPECT_EQ(s.Slot(1).choiceCount, 1);
    EXPECT_EQ(RowOf(s.Last(), 12), Padded(" Valinta 1: "));
  }
  {
    EditorSession s;
    s.Fill(1, "Outo", "", -2);
    s.Run({KeyDown, KeyDown, KeyLeft});
    EXPECT_EQ(s.Slot(1).choiceCount, 0);
  }
}

}  // namespace
