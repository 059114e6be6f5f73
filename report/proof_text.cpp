/*
 * Builds the proof text in one pass over all MaxPlaces slots, not just those up to PlaceCount,
 * turning each text from code page 437 to UTF-8 as it is appended.
 */
#include "report/proof_text.h"

#include "report/page_text.h"

namespace {

bool IsUnused(const Place& place) {
  if (!place.name.empty() || !place.description.empty()) return false;
  return ChoicesOf(place) == 0;
}

}  // namespace

std::string ProofText(const Story& story) {
  std::string text;
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& place = PlaceAt(story, p);
    if (IsUnused(place)) continue;
    // The slot's own number, so skipped slots leave gaps: with slot 2 unused, "1." is followed by
    // "3.".
    text += std::to_string(p) + ". " + Cp437ToUtf8(place.name) + "\n";
    if (!place.description.empty()) text += Cp437ToUtf8(place.description) + "\n";
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      text += "  " + std::to_string(c) + ") " + Cp437ToUtf8(choice.text) + " -> " + Cp437ToUtf8(choice.target) +
              "\n";
      if (!choice.notice.empty()) text += "     " + Cp437ToUtf8(choice.notice) + "\n";
    }
    text += "\n";
  }
  return text;
}
