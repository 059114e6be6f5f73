/*
 * Empties a slot, tells whether one is empty, and finds a slot by name through an index built
 * afresh for each search.
 */
#include "story/story.h"

#include "story/name_index.h"

void EmptyPlace(Place& place) { place = Place{}; }

bool IsEmptyPlace(const Place& place) {
  if (!place.name.empty() || !place.description.empty() || place.choiceCount != 0) return false;
  for (const Choice& choice : place.choices)
    if (!choice.text.empty() || !choice.target.empty() || !choice.notice.empty()) return false;
  return true;
}

int FindPlace(const Story& story, std::string_view name, int skip) {
  const NameIndex index = IndexNames(story, MaxPlaces);
  // Slots come in ascending order, so skip matters only when it is the first hit; the next slot of
  // that name then answers.
  const int first = FirstSlotNamed(index, name);
  return first != 0 && first == skip ? NextSlotNamed(index, first) : first;
}
