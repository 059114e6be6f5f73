// seikkailu recover: what sessions left of ./story.ini that a save did not
// write, one line each, newest first: its local time "YYYY-MM-DD HH:MM", its
// size in bytes, its kind and its path. Nothing is changed.
#ifndef SEIKKAILU_APP_RECOVER_COMMAND_H_
#define SEIKKAILU_APP_RECOVER_COMMAND_H_

#include <string>

#include "report/report_commands.h"

// The list for directory/story.ini (StoryLeftovers). A story.ini that cannot
// be opened (other than a missing one) is CannotRunStatus with a line on
// stderr.
CommandOutput RecoverCommand(const std::string& directory);

#endif  // SEIKKAILU_APP_RECOVER_COMMAND_H_
