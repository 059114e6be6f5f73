#include "story/load_story.h"

// Placeholder until the story file reader lands.
bool LoadStory(Story&, Screen&, KeySource&, const std::string&) { return true; }
