/*
 * Writes the story as a DOT graph: places first, then missing targets, then the edges. One pass
 * over the choices adds a node for each missing target at once and gathers the edges aside, so
 * that they follow all nodes. Story texts go through Cut before DotString, which thus doubles the
 * backslashes of VisibleText's escapes too.
 */
#include "report/story_map.h"

#include <unordered_map>
#include <vector>

#include "console/quoted_text.h"
#include "report/story_graph.h"

namespace {

constexpr size_t EdgeLabelBytes = 30;
constexpr size_t NodeLabelBytes = 40;

// The text cut to at most limit characters, the cut marked with an ellipsis.
std::string Cut(std::string_view cp437, size_t limit) {
  // Counted before conversion, when a character is one byte, so no UTF-8 sequence is split. With
  // limit 30, a text of 31 gives its first 29 and the ellipsis. The limit must be at least 1.
  if (cp437.size() <= limit) return VisibleText(cp437);
  return VisibleText(cp437.substr(0, limit - 1)) + "\u2026";
}

}  // namespace

std::string DotString(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out.push_back('\\');
    out.push_back(ch);
  }
  out.push_back('"');
  return out;
}

std::string StoryMap(const Story& story) {
  const int count = story.PlaceCount;
  const StoryGraph graph = BuildStoryGraph(story);
  std::string dot = "digraph story {\n  node [shape=box];\n";

  std::vector<bool> drawn(count + 1, false);
  for (int p = 1; p <= count; ++p) {
    const Place& place = PlaceAt(story, p);
    // A slot that a choice leads to counts even when otherwise empty; else DOT would make a bare
    // node for the edge's end.
    drawn[p] = !place.name.empty() || ChoicesOf(place) > 0 || graph.isTarget[p - 1];
  }
  if (count >= 1 && drawn[1]) dot += "  start [shape=point];\n  start -> p1;\n";
  for (int p = 1; p <= count; ++p) {
    if (!drawn[p]) continue;
    const Place& place = PlaceAt(story, p);
    const std::string name = place.name.empty() ? "(no name)" : Cut(place.name, NodeLabelBytes);
    dot += "  p" + std::to_string(p) + " [label=" + DotString(std::to_string(p) + ": " + name);
    if (ChoicesOf(place) == 0) dot += ", peripheries=2";
    if (!graph.reached[p - 1]) dot += ", style=dashed, color=grey, fontcolor=grey";
    dot += "];\n";
  }

  std::unordered_map<std::string_view, int> missing;  // target -> its node number, by first use
  std::string edges;
  for (int p = 1; p <= count; ++p) {
    const Place& place = PlaceAt(story, p);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      std::string to;
      if (int q = graph.targetSlot[p - 1][c - 1]) {
        to = "p" + std::to_string(q);
      } else {
        // A new target takes the next number, m1, then m2; a repeated one keeps its first, so its
        // edges share one node.
        auto [found, added] = missing.try_emplace(choice.target, static_cast<int>(missing.size()) + 1);
        to = "m" + std::to_string(found->second);
        if (added) {
          // A second line after DOT's line break (backslash, n), which the
          // target's own bytes cannot form: their backslashes are doubled.
          std::string label = DotString(Cut(choice.target, NodeLabelBytes));
          // Inserted before the closing quote, the last byte of DotString's result.
          label.insert(label.size() - 1, "\\n(no such place)");
          dot += "  " + to + " [label=" + label;
          dot += ", style=dashed, color=red, fontcolor=red];\n";
        }
      }
      edges += "  p" + std::to_string(p) + " -> " + to + " [label=" +
               DotString(Cut(choice.text, EdgeLabelBytes)) + "];\n";
    }
  }
  dot += edges;
  dot += "}\n";
  return dot;
}
