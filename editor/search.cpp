/*
 * Collects one hit for each field that matches, walking slots, fields and choices in the order of
 * positions. NextHit relies on that order: a single forward scan then finds the nearest hit.
 */
#include "editor/search.h"

#include <string>

#include "text/letter_case.h"

namespace {

// Expects folded to have been through FoldCase already. Later matches in the same field add no
// hit.
void SearchField(std::string_view field, const Position& position, std::string_view folded,
                 std::vector<SearchHit>& hits) {
  size_t at = FindFolded(field, folded);
  if (at != std::string_view::npos) hits.push_back({position, at});
}

}  // namespace

std::vector<SearchHit> SearchStory(const Story& story, std::string_view text) {
  std::vector<SearchHit> hits;
  SearchStory(story, text, hits);
  return hits;
}

void SearchStory(const Story& story, std::string_view text, std::vector<SearchHit>& hits) {
  // Cleared before the empty text is tested, so that an empty search does not leave the previous
  // hits behind.
  hits.clear();
  if (text.empty()) return;
  const std::string folded = FoldCase(text);
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& place = PlaceAt(story, p);
    if (place.name.empty()) continue;
    SearchField(place.name, {p, NameField, 1}, folded, hits);
    SearchField(place.description, {p, DescriptionField, 1}, folded, hits);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      SearchField(choice.text, {p, ChoiceTextField, c}, folded, hits);
      SearchField(choice.target, {p, TargetField, c}, folded, hits);
      SearchField(choice.notice, {p, NoticeField, c}, folded, hits);
    }
  }
}

size_t NextHit(const std::vector<SearchHit>& hits, const Position& position, bool strictlyAfter) {
  for (size_t i = 0; i < hits.size(); ++i) {
    // "Hit not before position" includes the position itself; the strict form leaves it out, so a
    // repeated search moves on.
    const Position& hit = hits[i].position;
    if (strictlyAfter ? PositionBefore(position, hit) : !PositionBefore(hit, position)) return i;
  }
  return 0;
}
