#include "report/story_graph.h"

#include <string_view>
#include <unordered_map>

StoryGraph BuildStoryGraph(const Story& story) {
  const int count = story.PlaceCount;
  StoryGraph graph;
  graph.targetSlot.assign(count, {});
  graph.reached.assign(count, false);
  graph.isTarget.assign(count, false);

  std::unordered_map<std::string_view, int> firstWithName;
  for (int p = count; p >= 1; --p) firstWithName[PlaceAt(story, p).name] = p;
  for (int p = 1; p <= count; ++p) {
    const Place& place = PlaceAt(story, p);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      auto found = firstWithName.find(ChoiceAt(place, c).target);
      if (found == firstWithName.end()) continue;
      graph.targetSlot[p - 1][c - 1] = found->second;
      graph.isTarget[found->second - 1] = true;
    }
  }

  if (count == 0) return graph;
  std::vector<int> waiting{1};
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
