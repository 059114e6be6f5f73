// "seikkailu play [PLACE]": loads story.ini of the directory as the editor's
// start does (the loading line, the limit messages, the fatal stop; no check,
// no title screen) and plays it from PLACE, then shows the farewell screen.
//
// PLACE is a place number (ASCII digits only, 1 to 500) of a slot that has a
// name, or a place name in UTF-8, taken in code page 437 as typing it would
// give; the first slot with that name is played; an empty PLACE, and the
// number of an empty slot, name no place. No PLACE plays from 1.
// A PLACE is looked up after the load, since a name needs the story: the
// loading line is then already on the screen.
#ifndef SEIKKAILU_APP_PLAY_COMMAND_H_
#define SEIKKAILU_APP_PLAY_COMMAND_H_

#include <string>

#include "console/key_source.h"
#include "console/screen.h"
#include "report/exit_status.h"

// Returns the exit status: 0 after the farewell or a broken limit, 255 after
// the fatal stop, BadPlaceStatus with errorLine set (one line, no line end,
// the PLACE escaped as QuotedArgument) when place is a number outside 1 to
// 500, the number of an empty slot, or a name no slot has; nothing is played
// then and the screen shows only the loading line. place may be null
// (no PLACE). The visible cursor is on at the end. endSignal as for
// RunProgram.
int RunPlayCommand(Screen& screen, KeySource& keys, const std::string& directory,
                   const std::string* place, std::string& errorLine, int& endSignal);

#endif  // SEIKKAILU_APP_PLAY_COMMAND_H_
