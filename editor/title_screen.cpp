/*
 * Draws the fixed frame from top to bottom and then narrows the text window to the rows between
 * the banners. Rows 1 to 6 take the title, four banner rows and a rule; rows 21 to 25 take a rule,
 * three banner rows and the title again. The caller's window must be rows 1 to 24, since the
 * clearing at the start works on the window that is set.
 */
#include "editor/title_screen.h"

#include <string_view>

namespace {

constexpr std::string_view ProgramTitle = "  Seikkailueditori: mestat ja valinnat  ";
static_assert(ProgramTitle.size() == 40, "the title fills exactly 40 columns");

const std::string RuleLine(79, '-');

// The banners, in code page 437 blocks: 219 full, 220 lower half, 223 upper half.
const char* const UpperBanner[] = {
    "     \xdc\xdc\xdc\xdc\xdc       \xdb                   \xdc\xdc\xdc         \xdb   \xdb            \xdb            ",
    "       \xdb   \xdc\xdf\xdf\xdf\xdc \xdb  \xdc   \xdc\xdc\xdc  \xdc\xdb\xdc \xdf  \xdb     \xdc\xdc\xdc  \xdf \xdb   \xdb    \xdf\xdf\xdf\xdc  \xdf \xdb            ",
    "       \xdb   \xdb\xdf\xdf\xdf\xdf \xdb\xdc\xdf   \xdf\xdc\xdc    \xdb  \xdb   \xdf\xdf\xdc \xdb\xdc\xdc\xdc\xdb \xdb \xdb\xdc\xdf \xdb\xdc\xdf \xdc\xdf\xdf\xdf\xdc  \xdb \xdb \xdb  \xdb       ",
    "       \xdb    \xdf\xdf\xdf  \xdb \xdf\xdc  \xdc\xdc\xdc\xdf   \xdb  \xdb  \xdc\xdc\xdc\xdf \xdf\xdc\xdc\xdc  \xdb \xdb \xdb \xdb \xdb \xdf\xdc\xdc\xdc\xdf\xdc \xdb \xdb \xdf\xdc\xdc\xdb       ",
};
const char* const LowerBanner[] = {
    "         \xdc\xdc\xdc \xdb  \xdb  \xdc\xdc\xdc \xdc\xdb\xdc  \xdc\xdc\xdc   \xdc\xdc\xdc  \xdc\xdc \xdc   \xdc\xdc\xdc  \xdf \xdc\xdc\xdc  \xdc\xdb\xdc \xdf                ",
    "        \xdf\xdc\xdc  \xdf\xdf\xdf\xdb \xdf\xdc\xdc   \xdb  \xdb\xdc\xdc\xdc\xdb \xdb\xdc\xdc\xdc\xdb \xdb \xdb \xdb \xdb   \xdb \xdb \xdb  \xdb  \xdb  \xdb                ",
    "        \xdc\xdc\xdc\xdf \xdc\xdc\xdf  \xdc\xdc\xdc\xdf  \xdb  \xdf\xdc\xdc\xdc  \xdf\xdc\xdc\xdc  \xdb \xdb \xdb \xdf\xdc\xdc\xdc\xdf \xdb \xdb  \xdb  \xdb  \xdb                ",
};

}  // namespace

// 19 + 40 + 20 = 79 bytes, one less than the screen is wide, so column 80 stays blank as it does
// beside the rule lines.
const std::string TitleLine = std::string(19, '-') + std::string(ProgramTitle) + std::string(20, '-');

void ShowTitleScreen(Screen& screen) {
  ClearWindow(screen);  // window rows 1..24: the whole screen
  WriteText(screen, TitleLine, true);
  for (const char* row : UpperBanner) WriteText(screen, row, true);
  WriteText(screen, RuleLine, true);
  // Six line ends have brought the cursor to row 7; the jump leaves rows 7 to 20 blank for the
  // form.
  MoveCursor(screen, 21, 1);
  WriteText(screen, RuleLine, true);
  WriteText(screen, LowerBanner[0], true);
  WriteText(screen, LowerBanner[1], true);
  // Row 24 is the window's bottom row and row 25 lies below it: a line end on
  // either would scroll rows 1..24 and lose the title line.
  WriteText(screen, LowerBanner[2], false);
  MoveCursor(screen, 25, 1);
  // ClearWindow blanks row 25 as well, so this has to be written after it.
  WriteText(screen, TitleLine, false);
  // Also brings the cursor from row 25 to row 7, column 1, where the form's text starts.
  SetWindow(screen, 7, 20);
}
