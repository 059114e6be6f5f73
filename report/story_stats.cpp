/*
 * Counts the words, choices and endings of a story in one walk over the loaded slots, then runs a
 * breadth-first search from place 1 for the route lengths. Both use the graph's resolved targets,
 * where slot 0 means that the target was not found. The figures are formatted as rows only at the
 * end, once everything is known.
 */
#include "report/story_stats.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "console/quoted_text.h"
#include "report/story_graph.h"

namespace {

bool InWord(char ch) {
  // Where char is signed, a code page 437 letter such as 0x84 would be negative and fail the test
  // against 32, so the byte is compared unsigned.
  const auto byte = static_cast<uint8_t>(ch);
  return byte > 32 && byte != 127 && byte != 255;
}

std::string Row(const std::string& label, const std::string& figure) {
  std::string row = label + ":";
  // The label and its colon fill 32 columns. resize would also cut a longer label, so a new one
  // may have at most 31 characters.
  row.resize(32, ' ');
  return row + figure + "\n";
}

std::string PlaceShown(const Story& story, int p) {
  return "place " + std::to_string(p) + " " + QuotedText(PlaceAt(story, p).name);
}

std::string Choices(int n) { return std::to_string(n) + (n == 1 ? " choice" : " choices"); }

}  // namespace

long CountWords(std::string_view cp437) {
  long words = 0;
  bool inside = false;
  for (char ch : cp437) {
    const bool now = InWord(ch);
    // A word is counted at its first character, when the one before was outside, so runs of
    // several blanks add nothing.
    if (now && !inside) ++words;
    inside = now;
  }
  return words;
}

std::string StoryStats(const Story& story) {
  const int count = story.PlaceCount;
  const StoryGraph graph = BuildStoryGraph(story);
  long places = 0, choices = 0, endings = 0, unreachable = 0;
  long nameWords = 0, descriptionWords = 0, textWords = 0, noticeWords = 0;
  // One entry more than there are places, so that place numbers index directly. Entry 0 stays 0
  // and later stands for "no place".
  std::vector<int> leadingIn(static_cast<size_t>(count) + 1, 0);
  for (int p = 1; p <= count; ++p) {
    const Place& place = PlaceAt(story, p);
    nameWords += CountWords(place.name);
    descriptionWords += CountWords(place.description);
    choices += ChoicesOf(place);
    // An unnamed slot still adds its words and choices to the sums, but it is no place, no ending
    // and not unreachable.
    if (!place.name.empty()) {
      ++places;
      if (ChoicesOf(place) == 0) ++endings;
      if (!graph.reached[p - 1]) ++unreachable;
    }
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      textWords += CountWords(choice.text);
      noticeWords += CountWords(choice.notice);
      if (const int to = graph.targetSlot[p - 1][c - 1]) ++leadingIn[to];
    }
  }

  // Shortest routes from place 1, in choices, breadth first.
  std::vector<int> distance(static_cast<size_t>(count) + 1, -1);
  // A distance of -1 marks a place not yet met; -1 in shortest and farthest means that no ending
  // was reached.
  int shortest = -1, farthest = -1, farthestPlace = 0;
  if (count >= 1) {
    std::deque<int> queue{1};
    distance[1] = 0;
    while (!queue.empty()) {
      const int p = queue.front();
      queue.pop_front();
      const Place& place = PlaceAt(story, p);
      if (ChoicesOf(place) == 0 && !place.name.empty()) {
        // Places leave the queue in order of distance, so the first ending met is a nearest one.
        // Among equally far endings the first met stays the farthest.
        if (shortest < 0) shortest = distance[p];
        if (distance[p] > farthest) {
          farthest = distance[p];
          farthestPlace = p;
        }
      }
      for (int c = 1; c <= ChoicesOf(place); ++c) {
        const int to = graph.targetSlot[p - 1][c - 1];
        if (to > 0 && distance[to] < 0) {
          // The distance is set when the place is queued, not when it is taken out, so each place
          // is queued once and loops in the story end.
          distance[to] = distance[p] + 1;
          queue.push_back(to);
        }
      }
    }
  }
  int most = 0;
  for (int p = 1; p <= count; ++p) {
    // The strict comparison gives a tie to the lowest number, and since entry 0 holds 0, a story
    // where nothing leads anywhere leaves most at 0, shown as "none".
    if (leadingIn[p] > leadingIn[most]) most = p;
  }

  std::string table;
  table += Row("places", std::to_string(places));
  table += Row("choices", std::to_string(choices));
  table += Row("endings", std::to_string(endings));
  table += Row("unreachable places", std::to_string(unreachable));
  table += Row("words in names", std::to_string(nameWords));
  table += Row("words in descriptions", std::to_string(descriptionWords));
  table += Row("words in choice texts", std::to_string(textWords));
  table += Row("words in notices", std::to_string(noticeWords));
  table += Row("words in all", std::to_string(nameWords + descriptionWords + textWords + noticeWords));
  table += Row("shortest route to an ending", shortest < 0 ? "no ending reached" : Choices(shortest));
  table += Row("farthest ending", farthest < 0 ? "no ending reached"
                                               : Choices(farthest) + ", " + PlaceShown(story, farthestPlace));
  table += Row("most choices leading in", most == 0 ? "none"
                                                    : PlaceShown(story, most) + ", " + Choices(leadingIn[most]));
  return table;
}
