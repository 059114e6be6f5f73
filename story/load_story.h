// Loading: the waiting line, then "story.ini" of the given directory record by
// record into slots 1, 2, 3, ... with every text mapped to code page 437.
#ifndef SEIKKAILU_STORY_LOAD_STORY_H_
#define SEIKKAILU_STORY_LOAD_STORY_H_

#include <cstddef>
#include <string>

#include "console/key_source.h"
#include "console/screen.h"
#include "story/story.h"

// Returns true when the story is loaded and PlaceCount set. Returns false when
// the file breaks a limit: the message and one bell are then on the screen and
// the program must end with status 0.
// Throws FatalError: "File not found", "Path/File access error",
// "Input past end of file", "Overflow", "Out of memory".
[[nodiscard]] bool LoadStory(Story& story, Screen& screen, KeySource& keys,
                             const std::string& directory);

// LoadStory reading the file in parts of 32 times the longest record so
// far, but at least smallestPart and at most largestPart bytes (more where
// one record needs it); the result does not depend on them.
// REQUIRES: 0 < smallestPart <= largestPart.
[[nodiscard]] bool LoadStoryInParts(Story& story, Screen& screen, KeySource& keys,
                                    const std::string& directory, size_t smallestPart,
                                    size_t largestPart);

#endif  // SEIKKAILU_STORY_LOAD_STORY_H_
