/*
 * Finds the slot of each choice's target first, then walks from place 1 over the slot numbers
 * alone, so the walk compares no names.
 */
#include "report/story_graph.h"

StoryGraph BuildStoryGraph(const Story& story) { return BuildStoryGraph(story, IndexNames(story, story.PlaceCount)); }

StoryGraph BuildStoryGraph(const Story& story, const NameIndex& loaded) {
  const int count = story.PlaceCount;
  StoryGraph graph;
  graph.targetSlot.assign(count, {});
  graph.reached.assign(count, false);
  graph.isTarget.assign(count, false);

  for (int p = 1; p <= count; ++p) {
    const Place& place = PlaceAt(story, p);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const int to = FirstSlotNamed(loaded, ChoiceAt(place, c).target);
      // The entry keeps the 0 it was assigned, and isTarget has no element for slot 0.
      if (to == 0) continue;
      graph.targetSlot[p - 1][c - 1] = to;
      graph.isTarget[to - 1] = true;
    }
  }

  if (count == 0) return graph;
  std::vector<int> waiting{1};
  // Marked when put on the list, not when taken off, so each slot is listed at most once and loops
  // in the story end.
  graph.reached[0] = true;
  while (!waiting.empty()) {
    const int p = waiting.back();
    waiting.pop_back();
    for (int c = 1; c <= ChoicesOf(PlaceAt(story, p)); ++c) {
      const int next = graph.targetSlot[p - 1][c - 1];
      if (next == 0 || graph.reached[next - 1]) continue;
      graph.reached[next - 1] = true;
      waiting.push_back(next);
    }
  }
  return graph;
}
