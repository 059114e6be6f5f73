/*
 * Plays scripted keys into an editor session to check what Enter and F2 do on the place form, then
 * compares screen rows, story tables, bells and the history of changes. The tables are filled
 * first, Run plays the script, and checkpoints in it keep the screen of that moment. Scripts count
 * their steps from the starting state, place 1 with the marker on the name: one Up reaches the
 * place number, a second wraps to the delete line. Filling bypasses the history, so the changes
 * counted are those the keys made.
 */
#include "editor/field_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/title_screen.h"
#include "tests/editor_session.h"
#include "tests/story_tables.h"

namespace {

// Builds a script with one key for each byte of typed, between first and last. Named keys and
// checkpoints belong in first or last, since a key of several bytes would be split up in typed.
// The default last confirms the edit with Enter.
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
  // Each text replaces the 1 that Backspace erased. 2.5 and 3.5 round half to even, to 2 and 4;
  // 999 is held to 500, and -3 and abc to 1; &HF is hexadecimal and &17 octal (1*8+7), both 15;
  // 1234 loses its last digit because the field has 3 cells.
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
  // The label fills 11 cells and the value starts in column 12, so the cursor behind the two
  // digits is in column 14.
  EXPECT_EQ(field.column, 14);
  EXPECT_EQ(RowOf(s.Last(), 7), Padded("*MestaNro: 123"));
}

TEST(FieldActionsTest, PlaceNumberEntryEscOrEmptiedLeavesThePlace) {
  // Both runs replace the 3 of place 3 with a 9. Esc drops the edit, while the other run erases
  // the 9 and confirms an empty field. EnterPlaceNumber has no case for an empty text, so the line
  // editor has to hand back the old 3.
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
  // Enter changes the name alone: choice 2, which led back to its own place, still says Luola
  // although no slot has that name now.
  EXPECT_EQ(ChoiceAt(s.Slot(1), 2).target, "Luola");
  EXPECT_EQ(RowOf(s.At("editing"), 8), Padded("*(Mestan Nimi): Luola" + std::string(15, ' ')));
  // The value starts in column 17 and the cursor stands behind the five bytes of Luola, so typing
  // appends to the old name.
  EXPECT_EQ(s.At("editing").column, 22);
  EXPECT_EQ(RowOf(s.Last(), 8), Padded("*(Mestan Nimi): Luolasto"));
}

TEST(FieldActionsTest, NameEditTakesAtMostTwentyBytes) {
  EditorSession s;
  // The name starts out empty, so the 20 cells take 20 of the 25 letters and the last five are
  // dropped.
  s.Run(Keys({KeyEnter}, std::string(25, 'n')));
  EXPECT_EQ(s.Slot(1).name, std::string(20, 'n'));
}

TEST(FieldActionsTest, NameOfAnotherPlaceGoesThereAndKeepsTheOldName) {
  EditorSession s;
  s.FillCave();
  s.Run(Keys({KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace},
             "Mets\x84"));
  // FindPlace skips the current slot and finds the typed name in slot 2, so EditName only moves
  // CurPlace and returns before it makes any change.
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
    // EditName looks for another slot with the typed text before it checks whether the text
    // changed. The empty name that Esc leaves is also that of slot 4, the first other unnamed
    // slot, so even a cancelled edit moves there.
    s.Run({KeyUp, KeyRight, KeyRight, KeyDown, KeyEnter, KeyEsc});
    EXPECT_EQ(RowOf(s.Last(), 7), Padded(" MestaNro: 4"));
  }
}

// To the target of choice 1 of place 1, Enter, Backspace x5 (removes "Metsä").
std::deque<std::string> ToTarget() {
  // Down passes the description, the count and the choice text on its way to the target. The last
  // letter of the old target is the single byte \x84, so five Backspaces empty the field.
  return {KeyDown, KeyDown, KeyDown, KeyDown, KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace,
          KeyBackspace, KeyBackspace};
}

TEST(FieldActionsTest, TargetNamingNoPlaceIsRefused) {
  // Names have to match byte for byte: the second text differs from a place's name only in the
  // case of its first letter, the third only by a trailing space, and both are refused like the
  // unknown Suo.
  for (const std::string& typed : {std::string("Suo"), std::string("mets\x84"), std::string("Luola ")}) {
    SCOPED_TRACE(typed);
    EditorSession s;
    s.FillCave();
    std::deque<std::string> keys = Keys(ToTarget(), typed);
    keys.insert(keys.end(), {Checkpoint("message"), "x"});  // any key after the message
    s.Run(keys);
    // This check is fatal because the next line reads the first recorded bell screen.
    ASSERT_EQ(s.keys->bells, 1);
    const std::string& message = s.keys->screensAtBell[0];
    EXPECT_EQ(s.At("message").text, message);  // the wait follows the bell
    // A slot is empty, so the message offers to make the place.
    ExpectRows(message, 7, {"No voi Saasta. Tota mestaa ei oo.",
                            "Paina k, niin tehd\x84\x84n uus mesta '" + typed + "'. Muu nappi peruu.", "", "",
                            "", "", "", "", "", "", "", "", "", ""});
    EXPECT_EQ(RowOf(message, 25), Padded(""));
    // The message clears and fills the window, rows 7 to 20, so the title above it stays.
    EXPECT_EQ(RowOf(message, 1), TitleLine + " ");
    EXPECT_EQ(ChoiceAt(s.Slot(1), 1).target, "Mets\x84");
    EXPECT_EQ(RowOf(s.Last(), 13), Padded("*Mesta jonne menn\x84\x84n valinta 1:st\x84: Mets\x84"));
  }
}

TEST(FieldActionsTest, TargetNamingAPlaceIsKept) {
  // Luola is place 1 itself: the target lookup skips no slot, so a choice may lead back to its own
  // place. The other text is the old target typed again, which is accepted without making a
  // change.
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
  // An empty text matches the first unnamed slot, 3 here, so FindPlace finds it and the target is
  // accepted. With every slot named, the same keys would end in the refusal.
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
    // In each case one of these two pointers is set and the other is null, which tells whether the
    // text belongs to the place or to its choice 1.
    StoryText Place::*placeText;
    StoryText Choice::*choiceText;
  };
  // Without choices the two choice lines are missing, so the notice moves up from row 14 to row 12
  // and Down goes from the count straight to it. EditField has to pick its row by the same rule,
  // or the text would be edited on the wrong line.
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
    // Both arms are lvalues, so text refers to the field in the slot itself: the write below sets
    // its starting value and the last check reads what the edit left there.
    StoryText& text = c.placeText ? place.*c.placeText : ChoiceAt(place, 1).*c.choiceText;
    text = "vanha";
    std::deque<std::string> keys = c.toField;
    keys.insert(keys.end(), {KeyEnter, Checkpoint("editing")});
    s.Run(Keys(keys, std::string(80, 'y')));
    const SeenScreen& editing = s.At("editing");
    EXPECT_EQ(editing.row, c.row);
    EXPECT_EQ(editing.column, c.column + 5);
    EXPECT_EQ(TextAt(editing.text, c.row, c.column, c.width), Padded("vanha").substr(0, c.width));
    // The 80 typed letters are more than any of these fields holds. The five of the old text count
    // towards the width, so the 70 cells of the description take 65 more.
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
  // The waits are counted as well, since a line editor opened on the count would wait for keys of
  // its own.
  EXPECT_EQ(s.keys->waits, 4);
}

TEST(FieldActionsTest, DeletionMovesLaterSlotsDownAndEmptiesTheLast) {
  EditorSession s;
  s.FillCave();
  s.Fill(3, "Suo", "M\x84rk\x84\x84", 1, {{"Takaisin", "Luola", "Plts"}});
  s.Fill(500, "Viimeinen", "", 0);
  s.Run({KeyUp, KeyUp, KeyEnter});  // Up twice from the name: the delete line
  // Each slot takes the contents of the next one: 2 goes to 1, 3 to 2, the empty 4 to 3, and 500
  // to 499. Choices move with their place.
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
  // Up wraps from the place number to the delete line, and the final Down wraps back. Polls have
  // to see the scripted keys here, or a Down thrown away by the deletion would go unnoticed.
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
  // Only exactly two lost keys put the marker here. One lost would leave an Up and a Down, which
  // cancel out on the delete line, and three lost would leave the marker there too.
  EXPECT_EQ(RowOf(s.Last(), 7), Padded("*MestaNro: 498"));
}


// Place 1 "Luola" is named by three choices in two places, one of them
// hidden (choice 3 of place 2, whose count is 1); slot 3 is empty.
void FillLinked(EditorSession& s) {
  s.FillCave();
  s.Fill(2, "Mets\x84", "Puita.", 1, {{"Takaisin", "Luola", ""}});
  // The count keeps this choice off the form, but its text stays in the tables and can show again
  // when the count is raised, so a rename has to reach it too.
  ChoiceAt(s.Slot(2), 3) = {"piilo", "Luola", ""};
}

TEST(FieldActionsTest, F2RenamesAndTakesEveryChoiceAlongAsOneChange) {
  EditorSession s;
  FillLinked(s);
  s.Run(Keys({KeyF2, Checkpoint("editing")}, "sto",
             {KeyEnter, Checkpoint("renamed"), KeyCtrlU, Checkpoint("undone"), KeyCtrlR, Checkpoint("redone")}));
  // The line editor as for Enter: row 8, column 17, width 20.
  EXPECT_EQ(RowOf(s.At("editing"), 8), Padded("*(Mestan Nimi): Luola" + std::string(15, ' ')));
  EXPECT_EQ(s.At("editing").column, 22);
  const SeenScreen& renamed = s.At("renamed");
  ExpectRows(renamed, 7, {" MestaNro: 1", "*(Mestan Nimi): Luolasto"});
  // The three are choice 2 of place 1 and choices 1 and 3 of place 2, the hidden one included.
  EXPECT_EQ(RowOf(renamed, 20), Padded(" Nimi vaihettu. Valintoja p\x84ivitetty: 3."));
  EXPECT_EQ(RowOf(s.At("undone"), 8), Padded("*(Mestan Nimi): Luola"));
  EXPECT_EQ(RowOf(s.At("redone"), 8), Padded("*(Mestan Nimi): Luolasto"));
  // The script ended with a redo, so the tables hold the new name again and the history still has
  // the change for the undo below.
  EXPECT_EQ(ChoiceAt(s.Slot(1), 2).target, "Luolasto");
  EXPECT_EQ(ChoiceAt(s.Slot(2), 1).target, "Luolasto");
  EXPECT_EQ(ChoiceAt(s.Slot(2), 3).target, "Luolasto");
  EXPECT_EQ(ChoiceAt(s.Slot(1), 1).target, "Mets\x84");
  // The undo of the one change takes all three back.
  UndoChange(s.history, *s.story);
  EXPECT_EQ(s.Slot(1).name, "Luola");
  EXPECT_EQ(ChoiceAt(s.Slot(2), 3).target, "Luola");
  EXPECT_EQ(s.history.done.size(), 0u);
}

TEST(FieldActionsTest, F2RefusesANameAnotherSlotHas) {
  EditorSession s;
  FillLinked(s);
  s.Run(Keys({KeyF2, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace}, "Mets\x84",
             {KeyEnter, Checkpoint("refused")}));
  const SeenScreen& refused = s.At("refused");
  ExpectRows(refused, 7, {" MestaNro: 1", "*(Mestan Nimi): Luola"});
  // Luola belongs to slot 1 alone, so the rename is one with links and EditName refuses the taken
  // name, where Enter would have gone to place 2.
  EXPECT_EQ(RowOf(refused, 20), Padded(" Toi nimi on jo mestalla 2."));
  EXPECT_EQ(s.keys->bells, 1);
  EXPECT_EQ(ChoiceAt(s.Slot(2), 1).target, "Luola");
  EXPECT_EQ(s.changesReported, 0);
}

TEST(FieldActionsTest, F2ActsAsEnterWhereNoLinksMayFollow) {
  struct Case {
    const char* name;
    std::deque<std::string> keys;
    std::string row7, row8;  // afterwards
  };
  // Slots 3 and 5 are named "B" with an empty slot 4 between them, which the
  // start-up check lets through; slot 3's choice leads to "B", and slot 6
  // onwards are empty with empty targets.
  const Case cases[] = {
      {"an empty slot's new name", {KeyUp, KeyRight, KeyRight, KeyRight, KeyDown, KeyF2, "U", KeyEnter},
       " MestaNro: 4", "*(Mestan Nimi): U"},
      {"the same name given back", {KeyF2, KeyEnter}, " MestaNro: 1", "*(Mestan Nimi): Luola"},
      {"a later duplicate renamed",
       {KeyUp, KeyRight, KeyRight, KeyRight, KeyRight, KeyDown, KeyF2, "2", KeyEnter},
       " MestaNro: 5", "*(Mestan Nimi): B2"},
      {"an empty slot given a taken name: goes there",
       {KeyUp, KeyRight, KeyRight, KeyRight, KeyDown, KeyF2, "B", KeyEnter}, " MestaNro: 3", "*(Mestan Nimi): B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession s;
    s.FillCave();
    s.Fill(3, "B", "", 1, {{"x", "B", ""}});
    s.Fill(5, "B", "", 0);
    s.Run(c.keys);
    ExpectRows(s.Last(), 7, {c.row7, c.row8});
    // This choice leads to slot 3, the first B, so renaming slot 5 to B2 must not take it along.
    EXPECT_EQ(ChoiceAt(s.Slot(3), 1).target, "B");
    EXPECT_EQ(ChoiceAt(s.Slot(1), 2).target, "Luola");
    // If links followed an empty old name, naming slot 4 would write U into every unused choice,
    // this one among them.
    EXPECT_EQ(ChoiceAt(s.Slot(7), 1).target, "");
    EXPECT_EQ(s.keys->bells, 0);
  }
}

TEST(FieldActionsTest, F2ElsewhereDoesNothing) {
  EditorSession s;
  s.FillCave();
  // F2 is pressed on the description and then, two Ups later, on the place number. RenameWithLinks
  // checks FormField first, so neither press opens a line editor.
  s.Run({KeyDown, Checkpoint("before"), KeyF2, Checkpoint("after"), KeyUp, KeyUp, Checkpoint("delete line"), KeyF2,
         Checkpoint("after on delete line")});
  EXPECT_EQ(s.At("after").text, s.At("before").text);
  EXPECT_EQ(s.At("after on delete line").text, s.At("delete line").text);
  EXPECT_EQ(s.Slot(1).name, "Luola");
}

TEST(FieldActionsTest, EnterRenameAndDeletionSayHowManyChoicesLostTheirPlace) {
  struct Case {
    const char* name;
    std::deque<std::string> keys;
    std::string note;
  };
  // The rename leaves all three choices behind, while deleting place 1 removes its own choice 2
  // and leaves the two of place 2. In the third case the editor opens on the old name, so slot 3
  // becomes SuoSuo.
  const Case cases[] = {
      {"Enter on the name", Keys({KeyEnter}, "sto"),
       " Vanhaan nimeen vie viel\x84 valintoja: 3. Ctrl+U ja F2 vaihtaa ne mukaan."},
      {"deletion", {KeyUp, KeyUp, KeyEnter},
       " Poistettuun mestaan vie viel\x84 valintoja: 2. Ctrl+U peruu."},  // its own choice went with it
      // No note where no choice named the place.
      {"Enter on a name nothing leads to", {KeyUp, KeyRight, KeyRight, KeyDown, KeyEnter, "S", "u", "o", KeyEnter},
       ""},
      {"deletion of a place nothing leads to", {KeyUp, KeyRight, KeyRight, KeyUp, KeyEnter}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession s;
    FillLinked(s);
    s.Fill(3, "Suo", "", 0);
    std::deque<std::string> keys = c.keys;
    keys.push_back(Checkpoint("after"));
    s.Run(keys);
    EXPECT_EQ(RowOf(s.At("after"), 20), Padded(c.note));
    EXPECT_EQ(s.keys->bells, 0);
  }
}

TEST(FieldActionsTest, LinksToANameAnotherSlotStillHasGetNoNote) {
  // Slots 3 and 5 share "B" (after the empty slot 4); a choice leads to "B".
  for (const auto& keys : {Keys({KeyUp, KeyRight, KeyRight, KeyDown, KeyEnter}, "x"),
                           std::deque<std::string>{KeyUp, KeyRight, KeyRight, KeyUp, KeyEnter}}) {
    // After the rename slot 3 is Bx and slot 5 still B; after the deletion the B of slot 5 has
    // moved to slot 4. FindPlace finds the name both times, so LinksLeftWithout returns 0.
    EditorSession s;
    s.FillCave();
    s.Fill(3, "B", "", 0);
    s.Fill(5, "B", "", 0);
    ChoiceAt(s.Slot(1), 1).target = "B";
    std::deque<std::string> script = keys;
    script.push_back(Checkpoint("after"));
    s.Run(script);
    EXPECT_EQ(RowOf(s.At("after"), 20), Padded(""));
    // One change was reported, so the blank note row does not come from an edit that did nothing.
    EXPECT_EQ(s.changesReported, 1);
  }
}

TEST(FieldActionsTest, KMakesTheRefusedTargetAPlaceAsOneChange) {
  // Ctrl+L is a single byte, so the last answer is split below into two keys: EditTarget waits on
  // past Ctrl+L and then acts on the k.
  for (const std::string& answer : {std::string("k"), std::string("K"), KeyCtrlL + "k"}) {
    SCOPED_TRACE(testing::PrintToString(answer));
    EditorSession s;
    s.FillCave();
    // Slot 3 has an empty name but a hidden notice, so it is not empty: the
    // place is made in slot 4.
    ChoiceAt(s.Slot(3), 2).notice = "vanha";
    // Taken after the hidden notice is set, so that the comparison at the end shows one undo
    // restoring both the target and the name of slot 4.
    const std::string loaded = TablesBytes(*s.story);
    std::deque<std::string> keys = Keys(ToTarget(), "Suo", {KeyEnter, Checkpoint("message")});
    for (char ch : answer) keys.push_back(std::string(1, ch));
    keys.insert(keys.end(), {Checkpoint("made"), KeySpace, Checkpoint("followed"), KeyCtrlU, Checkpoint("undone"),
                             KeyCtrlR, Checkpoint("redone")});
    s.Run(keys);
    EXPECT_EQ(RowOf(s.At("message"), 8), Padded("Paina k, niin tehd\x84\x84n uus mesta 'Suo'. Muu nappi peruu."));
    const SeenScreen& made = s.At("made");
    ExpectRows(made, 7, {" MestaNro: 1"});
    EXPECT_EQ(RowOf(made, 13), Padded("*Mesta jonne menn\x84\x84n valinta 1:st\x84: Suo"));
    EXPECT_EQ(RowOf(made, 20), Padded(" Uus mesta 4: 'Suo'."));
    // Space follows the choice by its target name to the new place. Ctrl+U is then pressed in
    // place 4, and the undo brings the form back to place 1 and the changed target.
    ExpectRows(s.At("followed"), 7, {" MestaNro: 4", "*(Mestan Nimi): Suo"});
    EXPECT_EQ(RowOf(s.At("undone"), 13), Padded("*Mesta jonne menn\x84\x84n valinta 1:st\x84: Mets\x84"));
    EXPECT_EQ(RowOf(s.At("undone"), 7), Padded(" MestaNro: 1"));
    EXPECT_EQ(RowOf(s.At("redone"), 13), Padded("*Mesta jonne menn\x84\x84n valinta 1:st\x84: Suo"));
    EXPECT_EQ(s.Slot(4).name, "Suo");
    // The one bell is that of the refusal, rung before the wait; neither the repaint nor the k
    // adds another.
    EXPECT_EQ(s.keys->bells, 1);
    UndoChange(s.history, *s.story);
    EXPECT_EQ(TablesBytes(*s.story), loaded);
  }
}

TEST(FieldActionsTest, ATargetThatCannotBeMadeIsRefusedAsBefore) {
  // Every slot named, so no slot is empty; any key answers, Ctrl+L and k too.
  for (const std::string& answer : {std::string("k"), KeyCtrlL}) {
    SCOPED_TRACE(testing::PrintToString(answer));
    EditorSession s;
    s.FillCave();
    // With no empty slot FirstEmptySlot returns 0. The offer line is then left out, the loop that
    // waits past Ctrl+L is not entered, and k makes nothing.
    for (int p = 3; p <= MaxPlaces; ++p) s.Fill(p, "P" + std::to_string(p), "", 0);
    s.Run(Keys(ToTarget(), "Suo", {KeyEnter, Checkpoint("message"), answer, Checkpoint("after")}));
    ExpectRows(s.At("message"), 7, {"No voi Saasta. Tota mestaa ei oo.", ""});
    EXPECT_EQ(RowOf(s.At("after"), 13), Padded("*Mesta jonne menn\x84\x84n valinta 1:st\x84: Mets\x84"));
    EXPECT_EQ(RowOf(s.At("after"), 20), Padded(""));
    EXPECT_EQ(s.changesReported, 0);
  }
}

TEST(FieldActionsTest, AnyOtherKeyAfterTheOfferPutsTheOldTargetBack) {
  EditorSession s;
  s.FillCave();
  s.Run(Keys(ToTarget(), "Suo", {KeyEnter, "x", Checkpoint("after")}));
  EXPECT_EQ(RowOf(s.At("after"), 13), Padded("*Mesta jonne menn\x84\x84n valinta 1:st\x84: Mets\x84"));
  // Slot 3 is the first empty slot, so a place made in spite of the x would show up here.
  EXPECT_EQ(s.Slot(3).name, "");
  EXPECT_EQ(s.changesReported, 0);
  EXPECT_TRUE(s.history.done.empty());
}

TEST(FieldActionsTest, EditsThatChangeNothingAreNoChange) {
  EditorSession s;
  s.FillCave();
  // The name and the description confirmed as they are, a target typed as
  // it was, Left on the count at 0, and the deletion of empty slots only.
  s.Run({KeyEnter, KeyEnter, KeyDown, KeyEnter, KeyEsc, KeyDown, KeyDown, KeyDown, KeyEnter, KeyEnter,
         KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyRight, KeyDown, KeyDown, KeyDown, KeyLeft,  // place 2, count 0
         KeyUp, KeyUp, KeyUp, KeyRight, KeyRight, KeyUp, KeyEnter, Checkpoint("end")});   // deletes slot 4
  EXPECT_EQ(RowOf(s.At("end"), 7), Padded(" MestaNro: 4"));
  EXPECT_EQ(RowOf(s.At("end"), 14), Padded("*Tuhoa mesta"));
  EXPECT_EQ(s.changesReported, 0);
  EXPECT_TRUE(s.history.done.empty());
}

}  // namespace

// A name whose line the file cannot hold (a double quote with a comma, or as
// its first byte) would push every later record out of place at the next
// load: Enter and F2 refuse it, and no place is made with it as a target.
TEST(FieldActionsTest, ANameTheFileCannotHoldIsRefused) {
  struct Case { std::string typed; bool refused; };
  // A quote after leading spaces counts as one at the start. A quote further in without a comma,
  // or a comma without a quote, can be stored.
  for (const Case& c : {Case{"\"Iso\" kallio", true}, Case{"a,\"b", true}, Case{" \"x", true},
                        Case{"Iso \"kallio\"", false}, Case{"a,b", false}}) {
    for (const std::string& key : {KeyEnter, KeyF2}) {
      SCOPED_TRACE(c.typed + (key == KeyF2 ? " with F2" : " with Enter"));
      EditorSession s;
      s.FillCave();
      std::deque<std::string> keys = {key};
      for (int i = 0; i < 5; ++i) keys.push_back(KeyBackspace);
      s.Run(Keys(keys, c.typed));
      if (c.refused) {
        EXPECT_EQ(s.Slot(1).name, "Luola");
        EXPECT_EQ(s.keys->bells, 1);
        // A note lasts for one pass, so it is read from the last screen, with no scripted key
        // after the Enter that caused it.
        EXPECT_EQ(RowOf(s.Last(), 20), Padded(" Tota nime\x84 ei saa tallennettua: '" + c.typed + "'."));
      } else {
        EXPECT_EQ(s.Slot(1).name, c.typed);
        EXPECT_EQ(s.keys->bells, 0);
      }
    }
  }
  // As a target naming no place: only the refusal, with no offer to make it.
  EditorSession s;
  s.FillCave();
  // NameReadsBackAlone fails, so EditTarget does not look for an empty slot. The k is then just
  // the key that ends the wait, and slot 3, which would have been used, stays empty.
  std::deque<std::string> keys = Keys(ToTarget(), "\"Iso\" kallio");
  keys.insert(keys.end(), {Checkpoint("message"), "k"});
  s.Run(keys);
  ExpectRows(s.At("message").text, 7, {"No voi Saasta. Tota mestaa ei oo.", ""});
  EXPECT_EQ(ChoiceAt(s.Slot(1), 1).target, "Mets\x84");
  EXPECT_TRUE(IsEmptyPlace(s.Slot(3)));
}
