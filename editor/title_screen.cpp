#include "editor/title_screen.h"

// Placeholder until the editor lands.
const std::string TitleLine;
void ShowTitleScreen(Screen&) {}
