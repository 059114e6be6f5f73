#include "story/save_story.h"

// Placeholder until the story file writer lands.
void SaveStory(const Story&, Screen&, KeySource&, const std::string&) {}
