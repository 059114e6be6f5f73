/*
 * Checks the help both as a table and as seen on the screen. The table tests measure the laid out
 * rows and look up the keys. The session tests run a script of keys against the editor, where each
 * Checkpoint stores the screen under a name, and compare the stored screens afterwards. Expected
 * rows are built with KeyHelpLine, so a changed wording needs no change there.
 */
#include "editor/key_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "tests/editor_session.h"

namespace {

TEST(KeyHelpTest, EveryRowFitsOnItsLineWithTheEffectInItsColumn) {
  for (const KeyHelpRow& row : KeyHelpRows) {
    const std::string line = KeyHelpLine(row);
    EXPECT_LE(line.size(), 79u) << line;
    // A key of at most 31 bytes after the leading blank fills 32 columns, which leaves at least
    // one blank before the effect in column 34.
    EXPECT_LT(row.key.size(), static_cast<size_t>(KeyHelpEffectColumn - 2)) << line;
    EXPECT_EQ(line.substr(KeyHelpEffectColumn - 1), row.effect) << line;
  }
  // One blank, 4 bytes of key and 28 blanks make 33 columns.
  EXPECT_EQ(KeyHelpLine(KeyHelpRows[0]), " Yl\x94s" + std::string(28, ' ') + "edellinen rivi");
}

TEST(KeyHelpTest, F1ShowsTheKeysAPageAtATimeAndReturnsToTheFormUnchanged) {
  EditorSession s;
  s.FillCave();
  // Down turns each page; the key after the last page is Enter.
  const size_t pages = (KeyHelpRows.size() + 11) / 12;
  // 36 rows make (36 + 11) / 12 = 3 pages. Ctrl+L comes on page 1 and has to leave that page
  // standing, or the later pages would be off by one.
  std::deque<std::string> script = {KeyDown, Checkpoint("form"), KeyF1, Checkpoint("page 1"), KeyCtrlL,
                                    Checkpoint("repainted")};
  for (size_t page = 2; page <= pages; ++page) {
    script.push_back(KeyDown);
    script.push_back(Checkpoint("page " + std::to_string(page)));
  }
  script.insert(script.end(), {KeyEnter, Checkpoint("back")});
  s.Run(script);
  // 12 rows a page in the window of rows 7 to 20, then a blank row and the prompt.
  const SeenScreen& first = s.At("page 1");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(RowOf(first, 7 + i), Padded(KeyHelpLine(KeyHelpRows[i]))) << i;
  ExpectRows(first, 19, {"", "Paina jotain nappia..."});
  // The help leaves row 25 blank, where the list view writes its title line.
  EXPECT_EQ(RowOf(first, 25), Padded(""));
  EXPECT_EQ(RowOf(first, 6), RowOf(s.At("form"), 6));  // the frame stays
  EXPECT_EQ(s.At("repainted").text, first.text);
  for (size_t page = 2; page <= pages; ++page) {
    const SeenScreen& shown = s.At("page " + std::to_string(page));
    const size_t first = 12 * (page - 1);
    // The last page may hold fewer rows; the blank row and the prompt then move up with its end.
    const size_t rows = std::min<size_t>(12, KeyHelpRows.size() - first);
    for (size_t i = 0; i < rows; ++i) {
      EXPECT_EQ(RowOf(shown, 7 + static_cast<int>(i)), Padded(KeyHelpLine(KeyHelpRows[first + i])))
          << "page " << page << ", row " << i;
    }
    ExpectRows(shown, 7 + static_cast<int>(rows), {"", "Paina jotain nappia..."});
  }
  // The key after the last page only returns: Enter edits nothing.
  EXPECT_EQ(s.At("back").text, s.At("form").text);
  // The first Down put the marker on the description, so an Enter passed on to the form would have
  // opened that text for editing.
  EXPECT_EQ(s.Slot(1).description, "Pimee luola.");
  EXPECT_EQ(s.keys->bells, 0);
}

TEST(KeyHelpTest, QuestionMarkShowsItTooAndEscReturnsFromAnyPage) {
  EditorSession s;
  s.FillCave();
  // The first Esc leaves page 1; the second comes after x has turned to page 2.
  s.Run({Checkpoint("form"), "?", Checkpoint("page 1"), KeyEsc, Checkpoint("back"), KeyF1, "x", KeyEsc,
         Checkpoint("back from page 2")});
  EXPECT_EQ(RowOf(s.At("page 1"), 7), Padded(KeyHelpLine(KeyHelpRows[0])));
  EXPECT_EQ(s.At("back").text, s.At("form").text);
  EXPECT_EQ(s.At("back from page 2").text, s.At("form").text);
}

TEST(KeyHelpTest, TheHelpListsEveryKeyOfTheForm) {
  std::string keys;
  // The newline after each key ties a match to the end of its row: "Esc" is not found in "Esc,
  // listassa". This list is kept by hand, so a new key is checked once it is added below.
  for (const KeyHelpRow& row : KeyHelpRows) keys += std::string(row.key) + "\n";
  for (const char* key : {"Yl\x94s\n", "Alas\n", "Vasen, MestaNro\n", "Oikea, valintoja yht\n", "Enter, Tuhoa mesta\n",
                          "V\x84lily\x94nti, Mesta jonne menn\x84\x84n\n", "F1\n", "?\n", "F2, (Mestan Nimi)\n", "F5\n",
                          "Ctrl+U\n", "Ctrl+R\n", "Ctrl+L\n", "Ctrl+Z\n", "Esc\n", "Ctrl+F\n", "F3\n", "F4\n",
                          "Backspace\n", "Tab\n", "Yl\x94s, Alas, listassa\n", "Enter, listassa\n", "Esc, listassa\n",
                          "Vasen, Oikea, muokatessa\n", "Home, Ctrl+A, muokatessa\n", "End, Ctrl+E, muokatessa\n",
                          "Backspace, muokatessa\n", "Del, muokatessa\n"}) {
    EXPECT_NE(keys.find(key), std::string::npos) << key;
  }
}

}  // namespace
