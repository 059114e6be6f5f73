// The save dialogue: asks "Tallennetaaks? (k/e)" and on k or K replaces
// "story.ini" of the given directory with all 500 slots.
#ifndef SEIKKAILU_STORY_SAVE_STORY_H_
#define SEIKKAILU_STORY_SAVE_STORY_H_

#include <string>

#include "console/key_source.h"
#include "console/screen.h"
#include "story/story.h"

// Throws FatalError with the message of a failed write; the old file is then
// left as it was.
void SaveStory(const Story& story, Screen& screen, KeySource& keys, const std::string& directory);

#endif  // SEIKKAILU_STORY_SAVE_STORY_H_
