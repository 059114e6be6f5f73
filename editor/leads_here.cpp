/*
 * Compares the target of each choice with one place's name, so a choice leading back to its own
 * place counts too.
 */
#include "editor/leads_here.h"

std::vector<Position> WhoLeadsHere(const Story& story, int place) {
  const StoryText& name = PlaceAt(story, place).name;
  std::vector<Position> found;
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& from = PlaceAt(story, p);
    for (int c = 1; c <= ChoicesOf(from); ++c)
      if (ChoiceAt(from, c).target == name) found.push_back({p, TargetField, c});
  }
  return found;
}
