// Loading a story file named on the command line, for the commands that turn
// a story into something else and never open the terminal: the records, the
// mapping to code page 437 and the two limits of LoadStory, without a screen.
#ifndef SEIKKAILU_STORY_LOAD_STORY_FILE_H_
#define SEIKKAILU_STORY_LOAD_STORY_FILE_H_

#include <string>
#include <string_view>

#include "story/story.h"

// Reads the story in bytes into slots 1, 2, 3, ... and sets PlaceCount.
// Returns the empty text when it is loaded; when a limit is broken, the
// loader's message (code page 437) as one line, its two lines joined by a
// blank for too many places.
// Throws FatalError "Input past end of file", "Overflow".
std::string LoadStoryBytes(Story& story, std::string_view bytes);

// LoadStoryBytes on the file at path.
// Throws FatalError as ReadFileBytes does ("File not found", ...) and as
// LoadStoryBytes does.
std::string LoadStoryFile(Story& story, const std::string& path);

#endif  // SEIKKAILU_STORY_LOAD_STORY_FILE_H_
