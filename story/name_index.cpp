#include "story/name_index.h"

#include <cstring>
#include <functional>

// Open addressing with linear probing in twice as many cells as there can be
// names, so that a probe ends after a cell or two. Names are mostly short:
// one of up to 16 bytes is read as two words (overlapping where it is
// shorter than 16), which both hash it and, with its length, stand for it,
// so that finding it touches no byte but its own and its cell's.

namespace {

constexpr size_t Cells = 1024;
static_assert(Cells >= 2 * MaxPlaces && (Cells & (Cells - 1)) == 0);
constexpr size_t ShortName = 16;

struct Key {
  std::string_view name;
  uint64_t words[2] = {};
  uint64_t hash = 0;
};

Key KeyOf(std::string_view name) {
  Key key{name};
  const char* at = name.data();
  const size_t n = name.size();
  if (n > ShortName) {
    key.hash = std::hash<std::string_view>{}(name);
    return key;
  }
  // The words hold every byte of the name: two words of eight, two of
  // four, or the first, middle and last byte.
  if (n >= 8) {
    std::memcpy(&key.words[0], at, 8);
    std::memcpy(&key.words[1], at + n - 8, 8);
  } else if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, at, 4);
    std::memcpy(&last, at + n - 4, 4);
    key.words[0] = first;
    key.words[1] = last;
  } else if (n > 0) {
    key.words[0] = static_cast<uint64_t>(static_cast<unsigned char>(at[0])) |
                   static_cast<uint64_t>(static_cast<unsigned char>(at[n / 2])) << 8 |
                   static_cast<uint64_t>(static_cast<unsigned char>(at[n - 1])) << 16;
  }
  // Both words multiplied into 128 bits, the halves folded.
  const unsigned __int128 product = static_cast<unsigned __int128>(key.words[0] ^ 0xa0761d6478bd642full) *
                                    (key.words[1] ^ 0xe7037ed1a0b428dbull ^ n);
  key.hash = static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
  return key;
}

bool Holds(const NameIndex& index, const NameIndex::Cell& cell, const Key& key) {
  if (cell.hash != key.hash || cell.size != key.name.size()) return false;
  if (key.name.size() <= ShortName) return cell.words[0] == key.words[0] && cell.words[1] == key.words[1];
  return PlaceAt(*index.story, cell.slot).name == key.name;
}

// The cell that holds the name, or the free cell where it would go.
size_t CellOf(const NameIndex& index, const Key& key) {
  for (size_t i = key.hash & (Cells - 1);; i = (i + 1) & (Cells - 1)) {
    const NameIndex::Cell& cell = index.cells[i];
    if (cell.slot == 0 || Holds(index, cell, key)) return i;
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
    const Key key = KeyOf(PlaceAt(story, p).name);
    const size_t i = CellOf(index, key);
    NameIndex::Cell& cell = index.cells[i];
    if (cell.slot == 0) {
      cell.slot = static_cast<int16_t>(p);
      cell.hash = key.hash;
      cell.words[0] = key.words[0];
      cell.words[1] = key.words[1];
      cell.size = static_cast<uint32_t>(key.name.size());
    } else {
      index.nextSame[lastWithName[i] - 1] = static_cast<int16_t>(p);
    }
    lastWithName[i] = static_cast<int16_t>(p);
  }
  return index;
}

int FirstSlotNamed(const NameIndex& index, std::string_view name) {
  return index.cells[CellOf(index, KeyOf(name))].slot;
}
