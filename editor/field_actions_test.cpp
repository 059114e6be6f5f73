#include "editor/field_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/title_screen.h"
#include "tests/editor_session.h"

namespace {

std::deque<std::string> Keys(std::deque<std::string> first, const std::string& typed,
                             std::deque<std::string> last = {KeyEnter}) {
  for (char c : typed) first.push_back(std::string(1, c));
  first.insert(first.end(), last.begin(), last.end());
  return first;
}

TEST(FieldActionsTest, PlaceNumberEntryReadsRoundsAndLimits) {
  struct Case {
    std::string typed;
    std::string shown;
  };
  const Case cases[] = {
      {"0", "1"},     {"-3", "1"},    {"abc", "1"},   {"999", "500"}, {"1 2", "12"},  {"2.5", "2"},
      {"3.5", "4"},   {"1E2", "100"}, {"&HF", "15"},  {"&17", "15"},  {"1234", "123"}, {"7", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    EditorSession s;
    s.FillCave();
    s.Run(Keys({KeyUp, KeyEnter, KeyBackspace}, c.typed));
    EXPECT_EQ(RowOf(s.Last(), 7), Padded("*MestaNro: " + c.shown));
  }
}

TEST(FieldActionsTest, PlaceNumberEntryStartsFromTheCurrentNumber) {
  EditorSession s;
  // 12, then Enter again: "12" is in the field, width 3 takes one more digit.
  s.Run(Keys({KeyUp, KeyEnter, KeyBackspace}, "12",
             {KeyEnter, KeyEnter, Checkpoint("editing 12"), "3", "4", KeyEnter}));
  const SeenScreen& field = s.At("editing 12");
  EXPECT_EQ(RowOf(field, 7), Padded("*MestaNro: 12 "));
  EXPECT_EQ(field.column, 14);
  EXPECT_EQ(RowOf(s.Last(), 7), Padded("*MestaNro: 123"));
}

TEST(FieldActionsTest, PlaceNumberEntryEscOrEmptiedLeavesThePlace) {
  for (const auto& last : {std::deque<std::string>{KeyEsc}, std::deque<std::string>{KeyBackspace, KeyEnter}}) {
    EditorSession s;
    s.Run(Keys({KeyUp, KeyRight, KeyRight, KeyEnter, KeyBackspace}, "9", last));
    EXPECT_EQ(RowOf(s.Last(), 7), Padded("*MestaNro: 3"));
  }
}

TEST(FieldActionsTest, NameEditRenamesAndKeepsTargetsOnTheOldName) {
  EditorSession s;
  s.FillCave();
  s.Run(Keys({KeyEnter, Checkpoint("editing")}, "sto"));
  EXPECT_EQ(s.Slot(1).name, "Luolasto");
  EXPECT_EQ(ChoiceAt(s.Slot(1), 2).target, "Luola");
  EXPECT_EQ(RowOf(s.At("editing"), 8), Padded("*(Mestan Nimi): Luola" + std::string(15, ' ')));
  EXPECT_EQ(s.At("editing").column, 22);
  EXPECT_EQ(RowOf(s.Last(), 8), Padded("*(Mestan Nimi): Luolasto"));
}

TEST(FieldActionsTest, NameEditTakesAtMostTwentyBytes) {
  EditorSession s;
  s.Run(Keys({KeyEnter}, std::string(25, 'n')));
  EXPECT_EQ(s.Slot(1).name, std::string(20, 'n'));
}

TEST(FieldActionsTest, NameOfAnotherPlaceGoesThereAndKeepsTheOldName) {
  EditorSession s;
  s.FillCave();
  s.Run(Keys({KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace},
             "Mets\x84"));
  EXPECT_EQ(s.Slot(1).name, "Luola");
  EXPECT_EQ(s.Slot(2).name, "Mets\x84");
  ExpectRows(s.Last(), 7, {" MestaNro: 2", "*(Mestan Nimi): Mets\x84"});
}

TEST(FieldActionsTest, NameUnchangedOrOnAnEmptySlot) {
  {
    EditorSession s;
    s.FillCave();
    s.Run({KeyEnter, KeyEnter});
    EXPECT_EQ(RowOf(s.Last(), 7), Padded(" MestaNro: 1"));
    EXPECT_EQ(s.Slot(1).name, "Luola");
  }
  {
    // Slot 3 is empty, so is slot 4: Enter then Esc on the name goes to 4.
    EditorSession s;
    s.FillCave();
    s.Run({KeyUp, KeyRight, KeyRight, KeyDown, KeyEnter, KeyEsc});
    EXPECT_EQ(RowOf(s.Last(), 7), Padded(" MestaNro: 4"));
  }
}

// To the target of choice 1 of place 1, Enter, Backspace x5 (removes "Metsä").
std::deque<std::string> ToTarget() {
  return {KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace,
          KeyBackspace, KeyBackspace};
}

TEST(FieldActionsTest, TargetNamingNoPlaceIsRefused) {
  for (const std::string& typed : {std::string("Suo"), std::string("mets\x84"), std::string("Luola ")}) {
    SCOPED_TRACE(typed);
    EditorSession s;
    s.FillCave();
    std::deque<std::string> keys = Keys(ToTarget(), typed);
    keys.insert(keys.end(), {Checkpoint("message"), "x"});  // any key after the message
    s.Run(keys);
    ASSERT_EQ(s.keys->bells, 1);
    const std::string& message = s.keys->screensAtBell[0];
    EXPECT_EQ(s.At("message").text, message);  // the wait follows the bell
    // A slot is empty, so the message offers to make the place.
    ExpectRows(message, 7, {"No voi Saasta. Tota mestaa ei oo.",
                            "Paina k, niin tehd\x84\x84n uus mesta '" + typed + "'. Muu nappi peruu.", "", "",
                            "", "", "", "", "", "", "", "", "", ""});
    EXPECT_EQ(RowOf(message, 25), Padded(""));
    EXPECT_EQ(RowOf(message, 1), TitleLine + " ");
    EXPECT_EQ(ChoiceAt(s.Slot(1), 1).target, "Mets\x84");
    EXPECT_EQ(RowOf(s.Last(), 13), Padded("*Mesta jonne menn\x84\x84n valinta 1:st\x84: Mets\x84"));
  }
}

TEST(FieldActionsTest, TargetNamingAPlaceIsKept) {
  for (const std::string& typed : {std::string("Luola"), std::string("Mets\x84")}) {
    EditorSession s;
    s.FillCave();
    s.Run(Keys(ToTarget(), typed));
    EXPECT_EQ(s.keys->bells, 0);
    EXPECT_EQ(ChoiceAt(s.Slot(1), 1).target, typed);
    EXPECT_EQ(RowOf(s.Last(), 7), Padded(" MestaNro: 1"));  // the choice is not followed
  }
}

TEST(FieldActionsTest, EmptyTargetIsKeptWhileSomeSlotIsEmpty) {
  EditorSession s;
  s.FillCave();
  ChoiceAt(s.Slot(1), 1).target = "";
  s.Run({KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter, KeyEnter});
  EXPECT_EQ(s.keys->bells, 0);
  EXPECT_EQ(ChoiceAt(s.Slot(1), 1).target, "");
}

TEST(FieldActionsTest, PlainEditsAtTheirRowsColumnsAndWidths) {
  struct Case {
    const char* name;
    int place;
    std::deque<std::string> toField;
    int row, column, width;
    StoryText Place::*placeText;
    StoryText Choice::*choiceText;
  };
  const Case cases[] = {
      {"description", 1, {KeyDown}, 9, 10, 70, &Place::description, nullptr},
      {"choice text", 1, {KeyDown, KeyDown, KeyDown}, 12, 13, 66, nullptr, &Choice::text},
      {"notice", 1, {KeyDown, KeyDown, KeyDown, KeyDown, KeyDown}, 14, 12, 68, nullptr, &Choice::notice},
      {"notice without choices", 2, {KeyUp, KeyRight, KeyDown, KeyDown, KeyDown, KeyDown}, 12, 12, 68,
       nullptr, &Choice::notice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession s;
    s.FillCave();
    Place& place = s.Slot(c.place);
    StoryText& text = c.placeText ? place.*c.placeText : ChoiceAt(place, 1).*c.choiceText;
    text = "vanha";
    std::deque<std::string> keys = c.toField;
    keys.insert(keys.end(), {KeyEnter, Checkpoint("editing")});
    s.Run(Keys(keys, std::string(80, 'y')));
    const SeenScreen& editing = s.At("editing");
    EXPECT_EQ(editing.row, c.row);
    EXPECT_EQ(editing.column, c.column + 5);
    EXPECT_EQ(TextAt(editing.text, c.row, c.column, c.width), Padded("vanha").substr(0, c.width));
    EXPECT_EQ(text, "vanha" + std::string(c.width - 5, 'y'));
  }
}

TEST(FieldActionsTest, EditsOfAChoiceAboveTheCountChangeThatChoice) {
  EditorSession s;
  s.FillCave();
  // Count down to 1 with choice 2 current, then edit the text of choice 2.
  s.Run(Keys({KeyDown, KeyDown, KeyDown, KeyRight, KeyUp, KeyLeft, KeyDown, KeyEnter}, "!"));
  EXPECT_EQ(s.Slot(1).choiceCount, 1);
  EXPECT_EQ(ChoiceAt(s.Slot(1), 2).text, "J\x84\x84!");
  EXPECT_EQ(RowOf(s.Last(), 12), Padded("*Valinta 2: J\x84\x84!"));
}

TEST(FieldActionsTest, EnterOnTheCountChangesNothing) {
  EditorSession s;
  s.FillCave();
  s.Run({KeyDown, KeyDown, Checkpoint("count"), KeyEnter, Checkpoint("after Enter")});
  EXPECT_EQ(s.At("after Enter").text, s.At("count").text);
  EXPECT_EQ(s.keys->waits, 4);
}

TEST(FieldActionsTest, DeletionMovesLaterSlotsDownAndEmptiesTheLast) {
  EditorSession s;
  s.FillCave();
  s.Fill(3, "Suo", "M\x84rk\x84\x84", 1, {{"Takaisin", "Luola", "Plts"}});
  s.Fill(500, "Viimeinen", "", 0);
  s.Run({KeyUp, KeyUp, KeyEnter});  // Up twice from the name: the delete line
  EXPECT_EQ(s.Slot(1).name, "Mets\x84");
  EXPECT_EQ(s.Slot(2).name, "Suo");
  EXPECT_EQ(s.Slot(2).choiceCount, 1);
  EXPECT_EQ(ChoiceAt(s.Slot(2), 1).notice, "Plts");
  EXPECT_EQ(s.Slot(3).name, "");
  EXPECT_EQ(s.Slot(499).name, "Viimeinen");
  EXPECT_EQ(s.Slot(500).name, "");
  EXPECT_EQ(s.Slot(500).choiceCount, 0);
  // The same place number shows the next place; the marker stays on the delete line.
  ExpectRows(s.Last(), 7, {" MestaNro: 1", " (Mestan Nimi): Mets\x84", " Selite: Puita.", "",
                           " valintoja yht: 0", " Ilmoitus: ", "", "*Tuhoa mesta"});
}

TEST(FieldActionsTest, DeletingTheLastSlotMovesNothing) {
  EditorSession s;
  s.Fill(499, "Toiseksi", "", 0);
  Place& last = s.Fill(500, "Viimeinen", "kuvaus", 2, {{"a", "b", "c"}, {"d", "e", "f"}});
  s.Run(Keys({KeyUp, KeyEnter, KeyBackspace}, "500", {KeyEnter, KeyUp, KeyEnter, KeyDown}),
        true, /*pollSeesKeys=*/true);
  EXPECT_EQ(s.Slot(499).name, "Toiseksi");
  EXPECT_EQ(last.name, "");
  EXPECT_EQ(last.description, "");
  EXPECT_EQ(last.choiceCount, 0);
  EXPECT_EQ(ChoiceAt(last, 2).notice, "");
  // No slot moved, so no key was thrown away: Down acted.
  EXPECT_EQ(RowOf(s.Last(), 7), Padded("*MestaNro: 500"));
}

TEST(FieldActionsTest, DeletionThrowsAwayOneTypedAheadKeyPerSlotMoved) {
  EditorSession s;
  s.Fill(499, "Toiseksi", "", 0);
  s.Fill(500, "Viimeinen", "", 0);
  // Delete place 498: slots 499 and 500 move, two keys are lost, Down acts.
  s.Run(Keys({KeyUp, KeyEnter, KeyBackspace}, "498", {KeyEnter, KeyUp, KeyEnter, KeyUp, KeyUp, KeyDown}),
        true, true);
  EXPECT_EQ(s.Slot(498).name, "Toiseksi");
  EXPECT_EQ(s.Slot(499).name, "Viimeinen");
  EXPECT_EQ(s.Slot(500).name, "");
  EXPECT_EQ(RowOf(s.Last(), 7), Padded("*MestaNro: 498"));
}

}  // namespace
