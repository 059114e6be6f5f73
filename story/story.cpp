#include "story/story.h"

void EmptyPlace(Place& place) { place = Place{}; }

int FindPlace(const Story& story, std::string_view name, int skip) {
  for (int p = 1; p <= MaxPlaces; ++p)
    if (p != skip && PlaceAt(story, p).name == name) return p;
  return 0;
}
