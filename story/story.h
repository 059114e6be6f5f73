// The story tables: 500 place slots of five choice slots each, created once
// at full size and changed in place by every phase. Slots count from 1.
// An empty name marks an unused slot. Texts are code page 437 byte strings
// compared byte for byte (story/story_text.h).
#ifndef SEIKKAILU_STORY_STORY_H_
#define SEIKKAILU_STORY_STORY_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "story/story_text.h"

constexpr int MaxPlaces = 500;
constexpr int MaxChoices = 5;

struct Choice {
  StoryText text;
  StoryText target;
  StoryText notice;
};

struct Place {
  StoryText name;
  StoryText description;
  int16_t choiceCount = 0;  // 0 or below: no choices
  std::array<Choice, MaxChoices> choices;
};

struct Story {
  std::array<Place, MaxPlaces> places;
  // The records read by the load; set by it alone. The start-up check and
  // the reports look only at slots 1 to PlaceCount; the editor, the player
  // and saving use every slot and never read it.
  int PlaceCount = 0;
  // The loaded file's bytes, which loaded texts refer to; shared by copies.
  std::shared_ptr<const void> loadedBytes;
};

// REQUIRES: 1 <= p <= MaxPlaces, 1 <= c <= MaxChoices.
inline Place& PlaceAt(Story& story, int p) { return story.places[p - 1]; }
inline const Place& PlaceAt(const Story& story, int p) { return story.places[p - 1]; }
inline Choice& ChoiceAt(Place& place, int c) { return place.choices[c - 1]; }
inline const Choice& ChoiceAt(const Place& place, int c) { return place.choices[c - 1]; }

// The number of choices the place really has: a negative count (only a
// hand-written file holds one) counts as none.
inline int ChoicesOf(const Place& place) { return place.choiceCount > 0 ? place.choiceCount : 0; }

// Puts the slot back to its empty state: empty texts, count 0.
void EmptyPlace(Place& place);

// True when every text of the slot, hidden choices included, is empty and
// its count is 0: the state EmptyPlace leaves.
bool IsEmptyPlace(const Place& place);

// The first slot, 1..MaxPlaces in ascending order and other than skip, whose
// name is name (byte for byte); 0 when there is none. Looks the name up in a
// NameIndex of all slots (story/name_index.h) built for this one call.
int FindPlace(const Story& story, std::string_view name, int skip = 0);

#endif  // SEIKKAILU_STORY_STORY_H_
