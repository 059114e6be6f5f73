// Loading: the waiting line, then "story.ini" of the given directory record by
// record into slots 1, 2, 3, ... with every text mapped to code page 437.
#ifndef SEIKKAILU_STORY_LOAD_STORY_H_
#define SEIKKAILU_STORY_LOAD_STORY_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "console/screen.h"
#include "story/story.h"

// Returns true when the story is loaded and PlaceCount set. Returns false when
// the file breaks a limit: the message and one bell are then on the screen and
// the program must end with status 0.
// Throws FatalError with one of: "File not found", "Path not found",
// "Path/File access error", "Too many files", "Device I/O error",
// "Out of memory" (the file cannot be opened or read), "Input past end of
// file" (a record cut short), "Overflow" (a count outside 16 bits).
// Memory that runs out while the file is held throws std::bad_alloc.
[[nodiscard]] bool LoadStory(Story& story, Screen& screen, KeySource& keys,
                             const std::string& directory);

// Where the load found things, as byte offsets into the file, for reports
// that name a line.
struct LoadTrace {
  std::vector<size_t> nameAt;                            // slot p's name line: nameAt[p - 1]
  std::vector<std::array<size_t, MaxChoices>> targetAt;  // its choice c's target line
  size_t stopAt = 0;    // where the read that failed, or the item that broke a limit, began
  std::string refusal;  // a broken limit's message, each of its lines followed by a blank
};

// LoadStory's reading of bytes already in memory, without the waiting line:
// the same results, messages, bell and failures. The bytes themselves are
// not changed (the mapping of letters works on a copy). With a trace, it also
// records where each record's lines and the failing read began.
[[nodiscard]] bool LoadStoryBytes(Story& story, Screen& screen, KeySource& keys,
                                  std::string_view bytes, LoadTrace* trace = nullptr);

// LoadStory reading the file in parts of 32 times the longest record so
// far, but at least smallestPart and at most largestPart bytes (more where
// one record needs it); the result does not depend on them.
// REQUIRES: 0 < smallestPart <= largestPart.
[[nodiscard]] bool LoadStoryInParts(Story& story, Screen& screen, KeySource& keys,
                                    const std::string& directory, size_t smallestPart,
                                    size_t largestPart);

#endif  // SEIKKAILU_STORY_LOAD_STORY_H_
