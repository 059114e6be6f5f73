// The save dialogue: asks "Tallennetaaks? (k/e)" and on k or K writes all 500
// slots to "story.ini" of the given directory; and the story in file form.
#ifndef SEIKKAILU_STORY_SAVE_STORY_H_
#define SEIKKAILU_STORY_SAVE_STORY_H_

#include <cstdint>
#include <string>

#include "console/key_source.h"
#include "console/screen.h"
#include "story/story.h"

// The saving line is shown before the file is written. Throws FatalError
// with the message of a failed write; story.ini is then as ReplaceStoryFile
// leaves it, and the error's rescuePath names the rescue file that holds the
// story (empty when none could be written).
void SaveStory(const Story& story, Screen& screen, KeySource& keys, const std::string& directory);

// The whole story in file form: all slots, used or not, and of each place
// only the choices up to its count.
std::string StoryFileBytes(const Story& story);

// A hash of StoryFileBytes(story), made without holding those bytes: two
// stories with the same fingerprint save to the same file.
uint64_t StoryFingerprint(const Story& story);

#endif  // SEIKKAILU_STORY_SAVE_STORY_H_
