// The reading step of the reports: a story file at any path, read with the
// loader's own rules, with the line of every record's name and of every
// choice's target, or where and why the load stopped. The story holds the
// file's bytes once, as the editor's load does.
#ifndef SEIKKAILU_REPORT_STORY_INPUT_H_
#define SEIKKAILU_REPORT_STORY_INPUT_H_

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "story/file_reading.h"
#include "story/story.h"

enum class InputOutcome {
  Loaded,      // story and lines are set
  LoadFailed,  // message and stopLine: a broken limit or a failed read
  Unreadable,  // message: the file could not be read ("File not found", ...)
};

struct StoryInput {
  InputOutcome outcome = InputOutcome::Unreadable;
  std::unique_ptr<Story> story = std::make_unique<Story>();
  // 1-based lines, for slots 1 to PlaceCount: nameLine[p - 1], targetLine[p - 1][c - 1].
  std::vector<int> nameLine;
  std::vector<std::array<int, MaxChoices>> targetLine;
  // Slot p's record held bytes that loading reads as Finnish letters:
  // mappedLetter[p - 1] (the bytes after the last record count as its).
  std::vector<bool> mappedLetter;
  // Slot p's record holds a NUL or a line feed that no carriage return
  // directly precedes: strayByte[p - 1]. Without one, none of its texts but
  // its name can hold a line feed or a carriage return (story/story_file.h).
  std::vector<bool> strayByte;
  // What the bytes as read say of how the file was written
  // (report/file_hints.h), looked at before the load maps any letter.
  bool onlyLineFeeds = false;
  int utf8LetterLine = 0;  // the line of the first UTF-8 letter; 0: the file does not look like UTF-8
  std::string message;  // code page 437, as the loader or the file access gave it
  int stopLine = 0;
};

// Lines are counted the way text editors count them: a line feed, a carriage
// return with a line feed, or a carriage return alone ends a line. A failure
// at the very end of the file is on its last line.
StoryInput ReadStoryInput(const std::string& path);

// The same through a mapping of the file (MapFileBytes), for commands that
// only read it: the file is held once, in the page cache. Should the file
// shrink meanwhile, MappedFileCuts grows, and what was made of the input is
// to be made again from ReadStoryInput.
StoryInput MapStoryInput(const std::string& path);

// The same for a file already in memory (outcome Loaded or LoadFailed).
StoryInput StoryInputFromBytes(FileBytes bytes);

// "seikkailu: FILE: MESSAGE" and a line end, the one line on stderr for a
// file that cannot be read (the caller then ends with CannotRunStatus).
std::string UnreadableFileLine(const std::string& path, const std::string& message);

#endif  // SEIKKAILU_REPORT_STORY_INPUT_H_
