#include "editor/key_help.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "tests/editor_session.h"

namespace {

TEST(KeyHelpTest, EveryRowFitsOnItsLineWithTheEffectInItsColumn) {
  for (const KeyHelpRow& row : KeyHelpRows) {
    const std::string line = KeyHelpLine(row);
    EXPECT_LE(line.size(), 79u) << line;
    EXPECT_LT(row.key.size(), static_cast<size_t>(KeyHelpEffectColumn - 2)) << line;
    EXPECT_EQ(line.substr(KeyHelpEffectColumn - 1), row.effect) << line;
  }
  EXPECT_EQ(KeyHelpLine(KeyHelpRows[0]), " Yl\x94s" + std::string(28, ' ') + "edellinen rivi");
}

TEST(KeyHelpTest, F1ShowsTheKeysAPageAtATimeAndReturnsToTheFormUnchanged) {
  EditorSession s;
  s.FillCave();
  s.Run({KeyDown, Checkpoint("form"), KeyF1, Checkpoint("page 1"), KeyCtrlL, Checkpoint("repainted"), KeyDown,
         Checkpoint("page 2"), KeyEnter, Checkpoint("back")});
  // 12 rows a page in the window of rows 7 to 20, then a blank row and the prompt.
  const SeenScreen& first = s.At("page 1");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(RowOf(first, 7 + i), Padded(KeyHelpLine(KeyHelpRows[i]))) << i;
  ExpectRows(first, 19, {"", "Paina jotain nappia..."});
  EXPECT_EQ(RowOf(first, 25), Padded(""));
  EXPECT_EQ(RowOf(first, 6), RowOf(s.At("form"), 6));  // the frame stays
  EXPECT_EQ(s.At("repainted").text, first.text);
  const SeenScreen& second = s.At("page 2");
  const size_t rest = KeyHelpRows.size() - 12;
  for (size_t i = 0; i < rest; ++i) {
    EXPECT_EQ(RowOf(second, 7 + static_cast<int>(i)), Padded(KeyHelpLine(KeyHelpRows[12 + i]))) << i;
  }
  ExpectRows(second, 7 + static_cast<int>(rest), {"", "Paina jotain nappia..."});
  // The key after the last page only returns: Enter edits nothing.
  EXPECT_EQ(s.At("back").text, s.At("form").text);
  EXPECT_EQ(s.Slot(1).description, "Pimee luola.");
  EXPECT_EQ(s.keys->bells, 0);
}

TEST(KeyHelpTest, QuestionMarkShowsItTooAndEscReturnsFromAnyPage) {
  EditorSession s;
  s.FillCave();
  s.Run({Checkpoint("form"), "?", Checkpoint("page 1"), KeyEsc, Checkpoint("back"), KeyF1, "x", KeyEsc,
         Checkpoint("back from page 2")});
  EXPECT_EQ(RowOf(s.At("page 1"), 7), Padded(KeyHelpLine(KeyHelpRows[0])));
  EXPECT_EQ(s.At("back").text, s.At("form").text);
  EXPECT_EQ(s.At("back from page 2").text, s.At("form").text);
}

TEST(KeyHelpTest, TheHelpListsEveryKeyOfTheForm) {
  std::string keys;
  for (const KeyHelpRow& row : KeyHelpRows) keys += std::string(row.key) + "\n";
  for (const char* key : {"Yl\x94s\n", "Alas\n", "Vasen, MestaNro\n", "Oikea, valintoja yht\n", "Enter, Tuhoa mesta\n",
                          "V\x84lily\x94nti, Mesta jonne menn\x84\x84n\n", "F1\n", "?\n", "F2, (Mestan Nimi)\n", "F5\n",
                          "Ctrl+U\n", "Ctrl+R\n", "Ctrl+L\n", "Ctrl+Z\n", "Esc\n"}) {
    EXPECT_NE(keys.find(key), std::string::npos) << key;
  }
}

}  // namespace
