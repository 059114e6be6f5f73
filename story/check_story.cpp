#include "story/check_story.h"

// Placeholder until the check lands.
bool CheckStory(const Story&, Screen&, KeySource&) { return true; }
