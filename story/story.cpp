#include "story/story.h"

void EmptyPlace(Place& place) { place = Place{}; }

bool IsEmptyPlace(const Place& place) {
  if (!place.name.empty() || !place.description.empty() || place.choiceCount != 0) return false;
  for (const Choice& choice : place.choices)
    if (!choice.text.empty() || !choice.target.empty() || !choice.notice.empty()) return false;
  return true;
}

int FindPlace(const Story& story, std::string_view name, int skip) {
  for (int p = 1; p <= MaxPlaces; ++p)
    if (p != skip && PlaceAt(story, p).name == name) return p;
  return 0;
}
