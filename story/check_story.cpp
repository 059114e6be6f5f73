#include "story/check_story.h"

// The findings are those of two nested scans over the loaded slots (every
// slot against every slot before the first empty name; every choice against
// every loaded name); each scan is replaced by lookups in one index of the
// loaded names, so the cost grows with the story and not with its square.

std::vector<RefusedDuplicate> RefusedDuplicates(const Story& story, const NameIndex& loaded) {
  const int count = story.PlaceCount;
  int firstEmpty = count + 1;
  for (int p = 1; p <= count; ++p) {
    if (PlaceAt(story, p).name.empty()) {
      firstEmpty = p;
      break;
    }
  }
  // Slot i meets the first other slot with its name before the first empty
  // name: the first slot with the name when that is not i, else the second.
  // The first two copies, both before the first empty name, meet twice (at
  // the first and at the second); that pair is given at the first.
  std::vector<RefusedDuplicate> refused;
  for (int i = 1; i < firstEmpty; ++i) {
    // Before the first empty name every name is a name, and its first slot is before it too.
    const int first = FirstSlotNamed(loaded, PlaceAt(story, i).name);
    const int second = NextSlotNamed(loaded, first);
    if (i == first) {
      if (second != 0 && second < firstEmpty) refused.push_back({second, first});
    } else if (i != second) {
      refused.push_back({i, first});
    }
  }
  for (int i = firstEmpty + 1; i <= count; ++i) {
    const StoryText& name = PlaceAt(story, i).name;
    if (name.empty()) continue;
    const int first = FirstSlotNamed(loaded, name);
    if (first < firstEmpty) refused.push_back({i, first});
  }
  return refused;
}

std::vector<RefusedDuplicate> RefusedDuplicates(const Story& story) {
  return RefusedDuplicates(story, IndexNames(story, story.PlaceCount));
}

CheckOutcome CheckStory(const Story& story) {
  const NameIndex loaded = IndexNames(story, story.PlaceCount);
  const std::vector<RefusedDuplicate> refused = RefusedDuplicates(story, loaded);
  if (!refused.empty()) {
    return {CheckFinding::Duplicate, refused.front().slot, refused.front().earlier, 0};
  }
  // A choice's target is known when some loaded slot, empty names included,
  // has it as name; the first unknown one in slot, then choice order is reported.
  for (int i = 1; i <= story.PlaceCount; ++i) {
    const Place& place = PlaceAt(story, i);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      if (FirstSlotNamed(loaded, ChoiceAt(place, c).target) == 0) {
        return {CheckFinding::UnknownTarget, i, 0, c};
      }
    }
  }
  return {};
}
