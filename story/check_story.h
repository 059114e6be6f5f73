// The consistency check of a loaded story: duplicate names, then the first
// choice whose target names no loaded place.
#ifndef SEIKKAILU_STORY_CHECK_STORY_H_
#define SEIKKAILU_STORY_CHECK_STORY_H_

#include "console/key_source.h"
#include "console/screen.h"
#include "story/story.h"

// Returns true when both steps pass. Returns false after writing the finding
// and ringing the bell once: the program must then end with status 0.
[[nodiscard]] bool CheckStory(const Story& story, Screen& screen, KeySource& keys);

#endif  // SEIKKAILU_STORY_CHECK_STORY_H_
