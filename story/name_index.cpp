#include "story/name_index.h"

#include <functional>

// Open addressing with linear probing in twice as many cells as there can be
// names, so that a probe ends after a cell or two.

namespace {

constexpr size_t Cells = 1024;
static_assert(Cells >= 2 * MaxPlaces && (Cells & (Cells - 1)) == 0);

size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

// The cell that holds the name, or the free cell where it would go.
size_t CellOf(const NameIndex& index, std::string_view name, size_t hash) {
  for (size_t i = hash & (Cells - 1);; i = (i + 1) & (Cells - 1)) {
    const NameIndex::Cell& cell = index.cells[i];
    if (cell.slot == 0 || (cell.hash == hash && PlaceAt(*index.story, cell.slot).name == name)) return i;
  }
}

}  // namespace

NameIndex IndexNames(const Story& story, int lastSlot) {
  NameIndex index;
  index.story = &story;
  index.lastSlot = lastSlot;
  index.cells.resize(Cells);
  // The last slot seen with each name, to chain the next one onto it.
  std::array<int16_t, Cells> lastWithName{};
  for (int p = 1; p <= lastSlot; ++p) {
    const StoryText& name = PlaceAt(story, p).name;
    const size_t hash = HashOf(name);
    const size_t i = CellOf(index, name, hash);
    NameIndex::Cell& cell = index.cells[i];
    if (cell.slot == 0) {
      cell.slot = static_cast<int16_t>(p);
      cell.hash = hash;
    } else {
      index.nextSame[lastWithName[i] - 1] = static_cast<int16_t>(p);
    }
    lastWithName[i] = static_cast<int16_t>(p);
  }
  return index;
}

int FirstSlotNamed(const NameIndex& index, std::string_view name) {
  return index.cells[CellOf(index, name, HashOf(name))].slot;
}
