// The program run: the phases in their fixed order on one story, and the one
// place where the fatal stop is run.
#ifndef SEIKKAILU_APP_RUN_PROGRAM_H_
#define SEIKKAILU_APP_RUN_PROGRAM_H_

#include <string>

#include "console/key_source.h"
#include "console/screen.h"

constexpr int OrderlyEndStatus = 0;
constexpr int FatalStopStatus = 255;
// The terminal went away (hang-up, end of input): nothing is written.
constexpr int TerminalLostStatus = 129;

// Runs console set-up, loading of directory/story.ini, the check, the title
// screen, the editor, the save dialogue and the farewell screen, and returns
// the exit status. A run that ends by a lost terminal or a fatal stop after
// the story was loaded, its edits unsaved, first writes the story to a
// rescue file (WriteRescueFile). The screen is left as the user must see it at the end,
// with the visible cursor on.
int RunProgram(Screen& screen, KeySource& keys, const std::string& directory);

// The fatal stop on its own: the message, "Seikkailu on tallessa: PATH" when
// a rescue file holds the story, "Hit any key to return to system", one key,
// status 255.
int FatalStop(Screen& screen, KeySource& keys, const std::string& message,
              const std::string& rescuePath = "");

#endif  // SEIKKAILU_APP_RUN_PROGRAM_H_
