/*
 * Checks the note's placement and cut on a bare screen, then the trimming of quoted text.
 */
#include "editor/note_row.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NoteRowTest, NoteStandsOnRow20FromColumn2CutAt78) {
  Screen screen;
  // 91 bytes in all: the cut at 78 keeps 70 a's, the tab and 7 b's.
  DrawNote(screen, std::string(70, 'a') + "\t" + std::string(20, 'b'));
  const std::string row = RowText(screen, NoteRow);
  EXPECT_EQ(row[0], ' ');
  EXPECT_EQ(row.substr(1, 78), std::string(70, 'a') + "\t" + std::string(7, 'b'));
  EXPECT_EQ(row[79], ' ');
  EXPECT_EQ(RowText(screen, NoteRow - 1), std::string(80, ' '));
  EXPECT_EQ(RowText(screen, NoteRow + 1), std::string(80, ' '));
}

TEST(NoteRowTest, TheQuotedTextIsCutSoTheWholeNoteFits) {
  EXPECT_EQ(NoteWithText("Uus mesta 3: '", "Sauna", "'."), "Uus mesta 3: 'Sauna'.");
  // The 16-byte frame leaves room for 62 x's, and the closing quote survives.
  const std::string note = NoteWithText("Uus mesta 3: '", std::string(100, 'x'), "'.");
  EXPECT_EQ(note.size(), MaxNoteLength);
  EXPECT_EQ(note.substr(note.size() - 3), "x'.");
}

}  // namespace
