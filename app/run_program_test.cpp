/*
 * Checks the layout and the key wait of the fatal stop by calling FatalStop directly on a Screen
 * held in memory, with scripted keys in place of a terminal. Rows and columns count from 1.
 */
#include "app/run_program.h"

#include <gtest/gtest.h>

#include "console/fatal_error.h"
#include "console/scripted_keys.h"

namespace {

TEST(FatalStopTest, MessageFromANewLineThenOneKey) {
  Screen screen;
  ClearWindow(screen);
  // No line end follows, so the cursor stays on row 1 after the text; the message must then begin
  // on row 2 instead of continuing that line.
  WriteText(screen, "Odotas.", false);
  ScriptedKeys keys({"x"});
  EXPECT_EQ(FatalStop(screen, keys, "File not found"), FatalStopStatus);
  EXPECT_EQ(RowText(screen, 2).substr(0, 15), "File not found ");
  EXPECT_EQ(RowText(screen, 3), std::string(80, ' '));
  EXPECT_EQ(RowText(screen, 4).substr(0, 32), "Hit any key to return to system ");
  EXPECT_EQ(screen.row, 5);
  EXPECT_EQ(screen.column, 1);
  EXPECT_EQ(keys.waits, 1);
  EXPECT_EQ(keys.flushes, 2);
}

TEST(FatalStopTest, NamesTheRescueFileBelowTheMessage) {
  // Nothing is written first, so the message takes row 1 itself and the rescue line pushes no
  // blank row out.
  Screen screen;
  ScriptedKeys keys({"x"});
  EXPECT_EQ(FatalStop(screen, keys, "Disk full", "/home/u/story.ini.rescue-Ab12Cd"), FatalStopStatus);
  EXPECT_EQ(RowText(screen, 1).substr(0, 10), "Disk full ");
  EXPECT_EQ(RowText(screen, 2).substr(0, 55), "Seikkailu on tallessa: /home/u/story.ini.rescue-Ab12Cd ");
  EXPECT_EQ(RowText(screen, 3), std::string(80, ' '));
  EXPECT_EQ(RowText(screen, 4).substr(0, 32), "Hit any key to return to system ");
}

TEST(FatalStopTest, ScrollsTheWholeScreenPastTheBottom) {
  Screen screen;
  SetWindow(screen, 7, 20);
  for (int r = 1; r <= 4; ++r) screen.cells[r - 1].fill(static_cast<uint8_t>('a' + r - 1));
  MoveCursor(screen, 24, 1);
  ScriptedKeys keys({"x"});
  FatalStop(screen, keys, "Disk full");
  // The message starts on row 24, already the start of a line; of the three
  // line ends after it, the two on row 25 scroll the whole screen, not the window.
  EXPECT_EQ(RowText(screen, 22).substr(0, 10), "Disk full ");
  EXPECT_EQ(RowText(screen, 24).substr(0, 3), "Hit");
  // Two scrolls lift the fill of row 3 to row 1; had only window rows 7 to 20 moved, row 1 would
  // still hold 'a'.
  EXPECT_EQ(RowText(screen, 1), std::string(80, 'c'));
  EXPECT_EQ(RowText(screen, 2), std::string(80, 'd'));
  EXPECT_EQ(RowText(screen, 3), std::string(80, ' '));
  EXPECT_EQ(screen.row, 25);
}

TEST(FatalStopTest, ALostTerminalEndsWithoutAKey) {
  Screen screen;
  // With no key scripted, the wait throws, and FatalStop must let that through instead of
  // returning its status.
  ScriptedKeys keys({});
  EXPECT_THROW(FatalStop(screen, keys, "Overflow"), TerminalLost);
}

}  // namespace
