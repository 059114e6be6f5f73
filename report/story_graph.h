// The story as a graph, for the check and the map: where each choice leads
// and which places a chain of choices from place 1 reaches.
#ifndef SEIKKAILU_REPORT_STORY_GRAPH_H_
#define SEIKKAILU_REPORT_STORY_GRAPH_H_

#include <array>
#include <vector>

#include "story/name_index.h"
#include "story/story.h"

struct StoryGraph {
  // For slots 1 to PlaceCount: targetSlot[p - 1][c - 1] is the first loaded
  // slot whose name is the target of choice c (the one that following the
  // choice reaches), or 0 when no loaded slot has that name.
  std::vector<std::array<int, MaxChoices>> targetSlot;
  std::vector<bool> reached;  // reached[p - 1]: place 1, and every slot a chain of choices from it leads to
  std::vector<bool> isTarget; // isTarget[p - 1]: some choice leads to slot p
};

// Linear in the size of the story: every name is hashed once.
StoryGraph BuildStoryGraph(const Story& story);
// The same with an index of slots 1 to PlaceCount made by the caller.
// REQUIRES: loaded is IndexNames(story, story.PlaceCount).
StoryGraph BuildStoryGraph(const Story& story, const NameIndex& loaded);

#endif  // SEIKKAILU_REPORT_STORY_GRAPH_H_
