#include "story/check_story.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The findings are those of two nested scans over the loaded slots; each
// scan is replaced by lookups in one table of the names, each name hashed
// once, so the cost grows with the story and not with its square. The table
// is a flat array of fixed size: no allocation per name.

namespace {

void ReportDuplicate(Screen& screen, std::string_view name) {
  WriteText(screen, "Virrhe!", true);
  WriteText(screen, "Kahta saman nimist\x84 mestaa ei saa olla! Vaihda nimi\x84!", true);
  WriteText(screen, "Sulla on ainakin kaksi sen nimist\x84 mestaa kuins", true);
  WriteText(screen, name, true);
}

void ReportUnknownTarget(Screen& screen, KeySource& keys, std::string_view target) {
  WriteText(screen, "Tsekkaas systeemis et mist\x84 minne menn\x84\x84n. Jotain mestaa ei ookkaan olemas.",
            true);
  keys.Bell();
  WriteText(screen, "Se mesta taitaapi olla: '", false);
  WriteText(screen, target, false);
  WriteText(screen, "'. Checkaas tiedosto.", true);
}

// The distinct names of slots 1 to PlaceCount, open addressing with linear
// probing; at most MaxPlaces names in twice as many cells.
struct NameTable {
  static constexpr size_t Cells = 1024;
  static_assert(Cells >= 2 * MaxPlaces && (Cells & (Cells - 1)) == 0);
  struct Cell {
    const StoryText* name = nullptr;  // null: free
    size_t hash = 0;
    int copiesBeforeEmpty = 0;          // slots before the first empty name holding it
  };
  std::array<Cell, Cells> cells{};
};

// The cell of the name, or the free cell where it would go.
NameTable::Cell& CellOf(NameTable& table, std::string_view name, size_t hash) {
  for (size_t i = hash & (NameTable::Cells - 1);; i = (i + 1) & (NameTable::Cells - 1)) {
    NameTable::Cell& cell = table.cells[i];
    if (!cell.name || (cell.hash == hash && *cell.name == name)) return cell;
  }
}

size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

// Fills the table with the loaded names and gives the first slot i whose
// name also stands in another slot before the first empty name; 0 when there
// is none. A slot before the first empty name needs a second copy there, a
// slot after it needs one copy there.
int FillAndFindDuplicate(const Story& story, NameTable& table) {
  std::array<NameTable::Cell*, MaxPlaces> cellOfSlot;
  int firstEmpty = story.PlaceCount + 1;
  for (int j = 1; j <= story.PlaceCount; ++j) {
    const StoryText& name = PlaceAt(story, j).name;
    const size_t hash = HashOf(name);
    NameTable::Cell& cell = CellOf(table, name, hash);
    if (!cell.name) {
      cell.name = &name;
      cell.hash = hash;
    }
    if (name.empty() && j < firstEmpty) firstEmpty = j;
    if (j < firstEmpty) ++cell.copiesBeforeEmpty;
    cellOfSlot[j - 1] = &cell;
  }
  for (int i = 1; i <= story.PlaceCount; ++i) {
    if (cellOfSlot[i - 1]->copiesBeforeEmpty >= (i < firstEmpty ? 2 : 1)) return i;
  }
  return 0;
}

}  // namespace

bool CheckStory(const Story& story, Screen& screen, KeySource& keys) {
  auto table = std::make_unique<NameTable>();
  if (int i = FillAndFindDuplicate(story, *table)) {
    ReportDuplicate(screen, PlaceAt(story, i).name);
    keys.Bell();
    return false;
  }

  // TargetOk: a choice is marked when some loaded slot, empty names
  // included, has its target as name.
  std::array<std::array<bool, MaxChoices>, MaxPlaces> targetOk{};
  for (int i = 1; i <= story.PlaceCount; ++i) {
    const Place& place = PlaceAt(story, i);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const StoryText& target = ChoiceAt(place, c).target;
      targetOk[i - 1][c - 1] = CellOf(*table, target, HashOf(target)).name != nullptr;
    }
  }
  for (int i = 1; i <= story.PlaceCount; ++i) {
    const Place& place = PlaceAt(story, i);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      if (!targetOk[i - 1][c - 1]) {
        ReportUnknownTarget(screen, keys, ChoiceAt(place, c).target);
        return false;
      }
    }
  }
  return true;
}
