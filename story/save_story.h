// Saving: all 500 slots to "story.ini" of the given directory, and the story
// in file form. Nothing is written to the screen: the outcome says what
// happened, and the caller tells the user.
#ifndef SEIKKAILU_STORY_SAVE_STORY_H_
#define SEIKKAILU_STORY_SAVE_STORY_H_

#include <cstdint>
#include <string>

#include "story/file_identity.h"
#include "story/file_saving.h"
#include "story/story.h"

struct SaveOutcome {
  bool saved = true;
  bool wrote = false;  // saved: false when story.ini held these bytes already
  // Not saved: the failure's message ("Disk full", ...), story.ini is as
  // ReplaceStoryFile leaves it, and rescuePath names the rescue file that
  // holds the story (empty when none could be written).
  std::string message;
  std::string rescuePath;
};

// The story's file form as a stream of records, for SaveStoryFile.
struct StoryStream {
  const Story* story = nullptr;
  int next = 1;  // the slot the next piece starts with
};
ByteStream StreamOf(StoryStream& stream);

// What a save needs beyond the story, made before it: the buffer of the
// pieces written and the places for a rescue file. A save and a rescue
// after it then need no further memory than a record larger than any
// before grows the buffer by.
struct SaveBuffers {
  std::string piece;
  RescuePlan rescue;
};
SaveBuffers PrepareSave(const StoryFile& file);

// Streams the story to the file the run opened (SaveStoryFile). On a
// failure the story goes to a rescue file, written with the buffers the
// save used: the save's pass over every record grew them for it.
[[nodiscard]] SaveOutcome SaveStoryTo(const Story& story, StoryFile& file, SaveBuffers& buffers);

// The story in a rescue file (WriteRescue); its path, or "" when none could
// be written.
std::string RescueStory(const Story& story, SaveBuffers& buffers);

// OpenStory(directory), then SaveStoryTo. Memory that runs out throws
// std::bad_alloc.
[[nodiscard]] SaveOutcome SaveStory(const Story& story, const std::string& directory);

// The whole story in file form: all slots, used or not, and of each place
// only the choices up to its count.
std::string StoryFileBytes(const Story& story);

// A hash of StoryFileBytes(story), made without holding those bytes: two
// stories with the same fingerprint save to the same file.
uint64_t StoryFingerprint(const Story& story);

#endif  // SEIKKAILU_STORY_SAVE_STORY_H_
