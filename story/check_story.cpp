#include "story/check_story.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// The findings are those of two nested scans over the loaded slots; each
// scan is replaced by one pass that hashes the names once, so the cost grows
// with the story and not with its square.

namespace {

void ReportDuplicate(Screen& screen, const std::string& name) {
  WriteText(screen, "Virrhe!", true);
  WriteText(screen, "Kahta saman nimist\x84 mestaa ei saa olla! Vaihda nimi\x84!", true);
  WriteText(screen, "Sulla on ainakin kaksi sen nimist\x84 mestaa kuins", true);
  WriteText(screen, name, true);
}

void ReportUnknownTarget(Screen& screen, KeySource& keys, const std::string& target) {
  WriteText(screen, "Tsekkaas systeemis et mist\x84 minne menn\x84\x84n. Jotain mestaa ei ookkaan olemas.",
            true);
  keys.Bell();
  WriteText(screen, "Se mesta taitaapi olla: '", false);
  WriteText(screen, target, false);
  WriteText(screen, "'. Checkaas tiedosto.", true);
}

// The first slot i whose name also stands in another slot before the first
// empty name; 0 when there is none. A slot before the first empty name needs
// a second copy there, a slot after it needs one copy there.
int FirstDuplicate(const Story& story) {
  std::unordered_map<std::string_view, int> copiesBeforeEmpty;
  int firstEmpty = 1;
  for (; firstEmpty <= story.PlaceCount; ++firstEmpty) {
    const std::string& name = PlaceAt(story, firstEmpty).name;
    if (name.empty()) break;
    ++copiesBeforeEmpty[name];
  }
  for (int i = 1; i <= story.PlaceCount; ++i) {
    auto found = copiesBeforeEmpty.find(PlaceAt(story, i).name);
    if (found == copiesBeforeEmpty.end()) continue;
    if (found->second >= (i < firstEmpty ? 2 : 1)) return i;
  }
  return 0;
}

}  // namespace

bool CheckStory(const Story& story, Screen& screen, KeySource& keys) {
  if (int i = FirstDuplicate(story)) {
    ReportDuplicate(screen, PlaceAt(story, i).name);
    keys.Bell();
    return false;
  }

  // TargetOk: a choice is marked when some loaded slot, empty names
  // included, has its target as name.
  std::unordered_set<std::string_view> names;
  for (int j = 1; j <= story.PlaceCount; ++j) names.insert(PlaceAt(story, j).name);
  std::array<std::array<bool, MaxChoices>, MaxPlaces> targetOk{};
  for (int i = 1; i <= story.PlaceCount; ++i) {
    const Place& place = PlaceAt(story, i);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      targetOk[i - 1][c - 1] = names.contains(ChoiceAt(place, c).target);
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
