// Loading: "story.ini" of the given directory record by record into slots
// 1, 2, 3, ... with every text mapped to code page 437, and the two limits
// (MaxPlaces records, MaxChoices choices a place). Nothing is written to the
// screen: the outcome says what happened, and the caller tells the user.
#ifndef SEIKKAILU_STORY_LOAD_STORY_H_
#define SEIKKAILU_STORY_LOAD_STORY_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "story/file_reading.h"
#include "story/story.h"

enum class LoadEnd {
  Loaded,          // PlaceCount is set
  TooManyPlaces,   // a record beyond MaxPlaces began (record is MaxPlaces + 1); it was not read
  TooManyChoices,  // slot `record` holds a count above MaxChoices, its name and count as read
};

struct LoadOutcome {
  LoadEnd end = LoadEnd::Loaded;
  int record = 0;  // the number of the record that broke the limit
};

// Throws FatalError with one of: "File not found", "Path not found",
// "Path/File access error", "Too many files", "Device I/O error",
// "Out of memory" (the file cannot be opened or read), "Input past end of
// file" (a record cut short), "Overflow" (a count outside 16 bits).
// Memory that runs out while the file is held throws std::bad_alloc.
// Slots filled before a broken limit or a failure keep what was read.
[[nodiscard]] LoadOutcome LoadStory(Story& story, const std::string& directory);

// LoadStory of a file opened already (OpenFileBytes), such as the file of
// a StoryFile or a journal. wholeHash, when given, is set to the HashValue
// of every byte of the file when the load read them all, else to 0.
[[nodiscard]] LoadOutcome LoadOpenedStory(Story& story, FileBytes file, uint64_t* wholeHash = nullptr);

// Where the load found things, as byte offsets into the file, for reports
// that name a line.
struct LoadTrace {
  std::vector<size_t> nameAt;                            // slot p's name line: nameAt[p - 1]
  std::vector<std::array<size_t, MaxChoices>> targetAt;  // its choice c's target line
  // Slot p's record held bytes 228, 196, 246 or 214, which the load maps to
  // letters: mappedLetter[p - 1]. The bytes after the last record count as its.
  std::vector<bool> mappedLetter;
  size_t stopAt = 0;  // where the read that failed, or the item that broke a limit, began
  // The 1-based line of each of these, lines counted as text editors count
  // them (ScanLines), each record's while its bytes are fresh in the cache:
  // nameLine[p - 1], targetLine[p - 1][c - 1] for the choices read, stopLine.
  std::vector<int> nameLine;
  std::vector<std::array<int, MaxChoices>> targetLine;
  int stopLine = 1;
  // Slot p's record holds a stray byte (ScanLines): strayByte[p - 1].
  std::vector<bool> strayByte;
};

// LoadStory's reading of bytes already in memory: the same outcomes and
// failures. The bytes themselves are not changed (the load works on a copy). With a trace, it also records where each record's lines
// and the failing read began.
[[nodiscard]] LoadOutcome LoadStoryBytes(Story& story, std::string_view bytes, LoadTrace* trace = nullptr);

// The same on a file read whole (ReadFileBytes), in place: the story takes
// the file, its bytes are mapped where they are, and the texts refer to
// them, so the file is held once and nothing is copied.
// REQUIRES: file.atEnd.
[[nodiscard]] LoadOutcome LoadFileBytes(Story& story, FileBytes file, LoadTrace* trace = nullptr);

// LoadStory reading the file in parts of 32 times the longest record so
// far, but at least smallestPart and at most largestPart bytes (more where
// one record needs it); the result does not depend on them.
// REQUIRES: 0 < smallestPart <= largestPart.
[[nodiscard]] LoadOutcome LoadStoryInParts(Story& story, const std::string& directory,
                                           size_t smallestPart, size_t largestPart);

// One piece of a message: a piece ends its line when lineEnd is set, and the
// pieces of one line are written one after another (on the screen, a piece
// that does not fit the rest of a row starts the next). Code page 437.
struct MessagePiece {
  std::string text;
  bool lineEnd = false;
};

// The message for a broken limit: too many places is two lines, too many
// choices one that names the place and its count.
// REQUIRES: outcome.end is not Loaded, and story is the one it was loaded into.
std::vector<MessagePiece> LimitMessage(const Story& story, const LoadOutcome& outcome);

#endif  // SEIKKAILU_STORY_LOAD_STORY_H_
