#include "editor/place_form.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/editor_session.h"

namespace {

const std::string Target = " Mesta jonne menn\x84\x84n valinta ";

TEST(PlaceFormTest, FirstFormAfterTheTitleScreen) {
  EditorSession s;
  s.FillCave();
  s.Run({Checkpoint("form")});
  const SeenScreen& form = s.At("form");
  // Esc ends without a redraw, so the screen is still the first form.
  ASSERT_EQ(s.keys->waits, 1);
  EXPECT_EQ(ScreenText(s.screen), form.text);
  ExpectRows(form, 7,
             {" MestaNro: 1",
              "*(Mestan Nimi): Luola",
              " Selite: Pimee luola.",
              "",
              " valintoja yht: 2",
              " Valinta 1: Mene ulos",
              Target + "1:st\x84: Mets\x84",
              " Ilmoitus: Ulkona paistaa.",
              "",
              " Tuhoa mesta",
              "", "", "", ""});
  EXPECT_EQ(RowOf(form, 25), Padded(TitleLine));
  EXPECT_EQ(s.screen.row, 9);
  EXPECT_EQ(s.screen.column, 1);
  EXPECT_FALSE(form.cursorVisible);

  // The frame is untouched by the form.
  Screen frame;
  SetUpConsole(frame);
  ShowTitleScreen(frame);
  for (int r : {1, 2, 3, 4, 5, 6, 21, 22, 23, 24})
    EXPECT_EQ(RowOf(form, r), RowText(frame, r)) << "row " << r;
}

TEST(PlaceFormTest, PlaceWithoutChoicesHasNoChoiceLines) {
  EditorSession s;
  s.FillCave();
  ChoiceAt(s.Slot(2), 1).notice = "Vanha ilmoitus";
  // To place 2, then Down to the count, the notice and the delete line.
  s.Run({KeyUp, KeyRight, Checkpoint("place 2"), KeyDown, KeyDown, KeyDown, Checkpoint("count"), KeyDown,
         Checkpoint("notice"), KeyDown, Checkpoint("delete line")});
  ExpectRows(s.At("place 2"), 7,
             {"*MestaNro: 2",
              " (Mestan Nimi): Mets\x84",
              " Selite: Puita.",
              "",
              " valintoja yht: 0",
              " Ilmoitus: Vanha ilmoitus",
              "",
              " Tuhoa mesta",
              ""});
  EXPECT_EQ(RowOf(s.At("count"), 11), Padded("*valintoja yht: 0"));
  EXPECT_EQ(RowOf(s.At("notice"), 12), Padded("*Ilmoitus: Vanha ilmoitus"));
  EXPECT_EQ(RowOf(s.At("delete line"), 14), Padded("*Tuhoa mesta"));
}

TEST(PlaceFormTest, EmptySlotShowsLabelsAlone) {
  EditorSession s;
  s.Run({KeyUp, KeyRight});
  ExpectRows(s.Last(), 7,
             {"*MestaNro: 2", " (Mestan Nimi): ", " Selite: ", "", " valintoja yht: 0",
              " Ilmoitus: ", "", " Tuhoa mesta", ""});
}

TEST(PlaceFormTest, LongDescriptionPushesLinesDownButNotTheMarker) {
  EditorSession s;
  s.FillCave();
  std::string description;
  for (int i = 0; i < 100; ++i) description += static_cast<char>('a' + i % 26);
  s.Slot(1).description = description;
  s.Run({KeyDown, KeyDown});  // to the choice count field
  ExpectRows(s.Last(), 7,
             {" MestaNro: 1",
              " (Mestan Nimi): Luola",
              " Selite: ",
              description.substr(0, 80),
              "*" + description.substr(81),  // the marker stands on the tail of the text
              "",
              " valintoja yht: 2",
              " Valinta 1: Mene ulos",
              Target + "1:st\x84: Mets\x84",
              " Ilmoitus: Ulkona paistaa.",
              "",
              " Tuhoa mesta",
              "", ""});
}

TEST(PlaceFormTest, ValuesThatJustFitStayOnTheirRow) {
  EditorSession s;
  s.Fill(1, std::string(64, 'n'), "", 1, {{"", std::string(44, 't'), ""}});
  s.Fill(2, std::string(65, 'n'), "", 1, {{"", std::string(45, 't'), ""}});
  s.Run({Checkpoint("place 1"), KeyUp, KeyRight, Checkpoint("place 2")});
  ExpectRows(s.At("place 1"), 8,
             {"*(Mestan Nimi): " + std::string(64, 'n'), " Selite: ", "", " valintoja yht: 1",
              " Valinta 1: ", Target + "1:st\x84: " + std::string(44, 't'), " Ilmoitus: "});
  ExpectRows(s.At("place 2"), 8,
             {" (Mestan Nimi): ", std::string(65, 'n'), " Selite: ", "", " valintoja yht: 1",
              " Valinta 1: ", Target + "1:st\x84: ", std::string(45, 't'), " Ilmoitus: ", "",
              " Tuhoa mesta"});
}

TEST(PlaceFormTest, NumbersHaveNoBlanksAndTheChoiceAboveTheCountIsShown) {
  EditorSession s;
  Place& last = s.Fill(500, "Loppu", "", 5);
  ChoiceAt(last, 5).text = "viides";
  s.Fill(1, "Alku", "", 2);
  ChoiceAt(s.Slot(1), 3).text = "piilossa";
  // Place number entry to 500, then Down x4 to the choice text, Right x4.
  s.Run({KeyUp, KeyEnter, KeyBackspace, "5", "0", "0", KeyEnter, KeyDown, KeyDown, KeyDown,
         KeyDown, KeyRight, KeyRight, KeyRight, KeyRight, Checkpoint("choice 5 of 500"),
         // then back to place 1 by the place number entry, CurChoice still 5
         KeyUp, KeyUp, KeyUp, KeyUp, KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace, "1",
         KeyEnter});
  const SeenScreen& at500 = s.At("choice 5 of 500");
  EXPECT_EQ(RowOf(at500, 7), Padded(" MestaNro: 500"));
  EXPECT_EQ(RowOf(at500, 11), Padded(" valintoja yht: 5"));
  EXPECT_EQ(RowOf(at500, 12), Padded("*Valinta 5: viides"));
  // CurChoice 5 stays on a place of two choices: choice 5 is shown under its number.
  ExpectRows(s.Last(), 7, {"*MestaNro: 1", " (Mestan Nimi): Alku", " Selite: ", "",
                           " valintoja yht: 2", " Valinta 5: ", Target + "5:st\x84: "});
}

TEST(PlaceFormTest, NegativeCountShowsAsStoredWithNoChoiceLines) {
  EditorSession s;
  s.Fill(1, "Outo", "", -2);
  s.Run({});
  ExpectRows(s.Last(), 11, {" valintoja yht: -2", " Ilmoitus: ", "", " Tuhoa mesta"});
}

TEST(PlaceFormTest, FormPastRowTwentyScrollsTheWindowOnly) {
  EditorSession s;
  s.FillCave();
  s.Slot(1).description = std::string(480, 'd');  // six full rows
  s.Run({KeyDown, KeyDown, KeyDown, KeyDown, KeyDown});  // to the notice field
  // Label on row 9, text on 10..15, blank 16, count 17, choice 18, target 19,
  // notice 20; the line ends after the notice, the blank line and " Tuhoa
  // mesta" each scroll the window by one. The marker keeps its fixed row 14.
  const std::string d(80, 'd');
  ExpectRows(s.Last(), 7,
             {d, d, d, d, d, d, "", "*valintoja yht: 2", " Valinta 1: Mene ulos",
              Target + "1:st\x84: Mets\x84", " Ilmoitus: Ulkona paistaa.", "", " Tuhoa mesta", ""});
  EXPECT_EQ(RowOf(s.Last(), 25), Padded(TitleLine));
  EXPECT_EQ(RowOf(s.Last(), 6), std::string(79, '-') + " ");
  EXPECT_EQ(RowOf(s.Last(), 21), std::string(79, '-') + " ");
}

}  // namespace
