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
// the exit status. The screen is left as the user must see it at the end,
// with the visible cursor on. A run that ends by a lost terminal while the
// story holds edits not in story.ini first writes it to a rescue file
// (WriteRescueFile), without a word on the terminal. So does a fatal stop
// for lack of memory, and like a failed save it names the file.
int RunProgram(Screen& screen, KeySource& keys, const std::string& directory);

// The fatal stop on its own: the message, "Seikkailu on tallessa: PATH" when
// a rescue file holds the story, "Hit any key to return to system", one key,
// status 255.
int FatalStop(Screen& screen, KeySource& keys, const std::string& message,
              const std::string& rescuePath = "");

#endif  // SEIKKAILU_APP_RUN_PROGRAM_H_
