// The frame of the editing screen: title line, banners, rule lines; leaves
// the text window at rows 7 to 20 with the cursor at row 7, column 1.
#ifndef SEIKKAILU_EDITOR_TITLE_SCREEN_H_
#define SEIKKAILU_EDITOR_TITLE_SCREEN_H_

#include <string>

#include "console/screen.h"

// The 79 bytes of the title line (rows 1 and 25).
extern const std::string TitleLine;

void ShowTitleScreen(Screen& screen);

#endif  // SEIKKAILU_EDITOR_TITLE_SCREEN_H_
