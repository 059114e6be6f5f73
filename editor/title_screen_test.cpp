/*
 * Compares the drawn frame row by row with pictures of it. The expected title and banners are
 * written out here a second time instead of being taken from the drawing code, so a slip in either
 * copy shows. UpperFrame and LowerFrame give the rows above and below the text window, and both
 * drawing tests check against them.
 */
#include "editor/title_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/editor_session.h"

namespace {

// The banners as pictures: '#' full block (219), '_' lower half (220), '^' upper half (223).
std::string Blocks(std::string picture) {
  // One byte replaces one byte, so a picture has the width of its screen row and its columns can
  // be compared by eye.
  for (char& c : picture) {
    if (c == '#') c = '\xdb';
    if (c == '_') c = '\xdc';
    if (c == '^') c = '\xdf';
  }
  return picture;
}

const std::string Rule(79, '-');
const std::string Title = "-------------------  Seikkailueditori: mestat ja valinnat  --------------------";

// Rows 1 to 6. With the 14 window rows and the five of LowerFrame they make up the 25 of the
// screen.
std::vector<std::string> UpperFrame() {
  return {
      Title,
      Blocks("     _____       #                   ___         #   #            #            "),
      Blocks("       #   _^^^_ #  _   ___  _#_ ^  #     ___  ^ #   #    ^^^_  ^ #            "),
      Blocks("       #   #^^^^ #_^   ^__    #  #   ^^_ #___# # #_^ #_^ _^^^_  # # #  #       "),
      Blocks("       #    ^^^  # ^_  ___^   #  #  ___^ ^___  # # # # # ^___^_ # # ^__#       "),
      Rule,
  };
}

std::vector<std::string> LowerFrame() {
  return {
      Rule,
      Blocks("         ___ #  #  ___ _#_  ___   ___  __ _   ___  ^ ___  _#_ ^                "),
      Blocks("        ^__  ^^^# ^__   #  #___# #___# # # # #   # # #  #  #  #                "),
      Blocks("        ___^ __^  ___^  #  ^___  ^___  # # # ^___^ # #  #  #  #                "),
      Title,
  };
}

TEST(TitleScreenTest, TitleLineIsNineteenHyphensFortyTitleTwentyHyphens) {
  EXPECT_EQ(TitleLine, Title);
  EXPECT_EQ(TitleLine.size(), 79u);
  EXPECT_EQ(TitleLine.find_first_not_of('-'), 19u);
  EXPECT_EQ(TitleLine.substr(19, 40), "  Seikkailueditori: mestat ja valinnat  ");
  // The title text takes indexes 19 to 58: 19 + 40 - 1 = 58. Its outer spaces count as text, not
  // as hyphens.
  EXPECT_EQ(TitleLine.find_last_not_of('-'), 58u);
}

TEST(TitleScreenTest, DrawsTheFrameWithoutScrollingAndLeavesTheWindowEmpty) {
  Screen screen;
  // A cell that neither the set-up nor the drawing touches would keep its 'x' and fail one of the
  // row checks.
  for (auto& row : screen.cells) row.fill('x');  // whatever stood there before
  SetUpConsole(screen);
  ShowTitleScreen(screen);
  std::string text = ScreenText(screen);
  ExpectRows(text, 1, UpperFrame());
  for (int r = 7; r <= 20; ++r) EXPECT_EQ(RowText(screen, r), std::string(80, ' ')) << "row " << r;
  ExpectRows(text, 21, LowerFrame());
  // The frame's lines are 79 bytes long; a longer one would reach into this column.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen.At(r, 80), ' ') << "row " << r;
  EXPECT_EQ(screen.windowTop, 7);
  EXPECT_EQ(screen.windowBottom, 20);
  EXPECT_EQ(screen.row, 7);
  EXPECT_EQ(screen.column, 1);
  EXPECT_FALSE(screen.cursorVisible);
}

TEST(TitleScreenTest, ClearingTheWindowAfterwardsKeepsTheBanners) {
  Screen screen;
  SetUpConsole(screen);
  ShowTitleScreen(screen);
  WriteText(screen, "jotain", true);
  ClearWindow(screen);
  std::string text = ScreenText(screen);
  ExpectRows(text, 1, UpperFrame());
  std::vector<std::string> lower = LowerFrame();
  // The clearing spares rows 21 to 24, though they too lie below the window's bottom row 20, so
  // the rest of the lower frame is expected unchanged.
  lower.back() = "";  // row 25 is blanked with the window
  ExpectRows(text, 21, lower);
}

}  // namespace
