#include "story/story.h"

#include "story/name_index.h"

void EmptyPlace(Place& place) { place = Place{}; }

int FindPlace(const Story& story, std::string_view name, int skip) {
  const NameIndex index = IndexNames(story, MaxPlaces);
  const int first = FirstSlotNamed(index, name);
  return first != 0 && first == skip ? NextSlotNamed(index, first) : first;
}
