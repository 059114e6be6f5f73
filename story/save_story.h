// Saving: all 500 slots to "story.ini" of the given directory, and the story
// in file form. Nothing is written to the screen: the outcome says what
// happened, and the caller tells the user.
#ifndef SEIKKAILU_STORY_SAVE_STORY_H_
#define SEIKKAILU_STORY_SAVE_STORY_H_

#include <cstdint>
#include <string>

#include "story/story.h"

struct SaveOutcome {
  bool saved = true;
  // Not saved: the failure's message ("Disk full", ...), story.ini is as
  // ReplaceStoryFile leaves it, and rescuePath names the rescue file that
  // holds the story (empty when none could be written).
  std::string message;
  std::string rescuePath;
};

// Memory that runs out throws std::bad_alloc.
[[nodiscard]] SaveOutcome SaveStory(const Story& story, const std::string& directory);

// The whole story in file form: all slots, used or not, and of each place
// only the choices up to its count.
std::string StoryFileBytes(const Story& story);

// A hash of StoryFileBytes(story), made without holding those bytes: two
// stories with the same fingerprint save to the same file.
uint64_t StoryFingerprint(const Story& story);

#endif  // SEIKKAILU_STORY_SAVE_STORY_H_
