// The lookup of slots by name: an index of the names of slots 1 to a given
// last slot, built once for one use (a check, a report, a page, one search)
// and then asked as often as that use needs. Names are compared byte for
// byte; the empty name is a name like any other. The index refers to the
// story's names: the story must not change while the index is used.
#ifndef SEIKKAILU_STORY_NAME_INDEX_H_
#define SEIKKAILU_STORY_NAME_INDEX_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "story/story.h"

struct NameIndex {
  struct Cell {
    uint64_t hash = 0;
    // A name of up to 16 bytes is held here as two words that, with its
    // length, tell it from any other: it is compared without its bytes.
    uint64_t words[2] = {};
    uint32_t size = 0;
    int16_t slot = 0;  // the first slot with the name; 0: a free cell
  };
  const Story* story = nullptr;
  int lastSlot = 0;
  std::vector<Cell> cells;                     // open addressing, a power of two in size
  std::array<int16_t, MaxPlaces> nextSame{};   // nextSame[p - 1]: the next slot named as p, or 0
};

// The names of slots 1 to lastSlot. Every name is hashed once.
// REQUIRES: 0 <= lastSlot <= MaxPlaces.
NameIndex IndexNames(const Story& story, int lastSlot);

// The lowest indexed slot whose name is name; 0 when none is.
int FirstSlotNamed(const NameIndex& index, std::string_view name);

// The next indexed slot after p with the same name as slot p; 0 when none is.
// REQUIRES: 1 <= p <= index.lastSlot.
inline int NextSlotNamed(const NameIndex& index, int p) { return index.nextSame[p - 1]; }

#endif  // SEIKKAILU_STORY_NAME_INDEX_H_
