// The start-up consistency check of a loaded story: names that the start
// refuses as duplicates, then the first choice whose target names no loaded
// place. It looks only at slots 1 to PlaceCount and writes nothing: it gives
// back what it found, and the caller tells the user.
#ifndef SEIKKAILU_STORY_CHECK_STORY_H_
#define SEIKKAILU_STORY_CHECK_STORY_H_

#include <vector>

#include "story/name_index.h"
#include "story/story.h"

// Two loaded slots with one name that the start refuses: slot holds the name
// that earlier, the first slot with it, holds too.
struct RefusedDuplicate {
  int slot = 0;
  int earlier = 0;
};

// The start's rule for duplicate names. Every slot i of 1 to PlaceCount is
// compared, in ascending order, with the slots before the first empty name,
// but not with itself; so a name is refused when some slot before the first
// empty name holds it and another loaded slot does too, and two copies that
// both stand after the first empty name are let through. Empty names are
// never refused. Gives every refused pair once, in the order in which that
// scan meets it: the start-up check reports the first, a report lists all.
std::vector<RefusedDuplicate> RefusedDuplicates(const Story& story);
// The same with an index of slots 1 to PlaceCount made by the caller.
// REQUIRES: loaded is IndexNames(story, story.PlaceCount).
std::vector<RefusedDuplicate> RefusedDuplicates(const Story& story, const NameIndex& loaded);

enum class CheckFinding { Passed, Duplicate, UnknownTarget };

struct CheckOutcome {
  CheckFinding finding = CheckFinding::Passed;
  // Duplicate: the first RefusedDuplicate. UnknownTarget: choice `choice` of
  // slot `slot`, the first in the order place, then choice, whose target is
  // the name of no slot in 1 to PlaceCount (an empty target meets an empty name).
  int slot = 0;
  int earlier = 0;
  int choice = 0;
};

// Duplicates first; the targets are looked at only when no name is refused.
[[nodiscard]] CheckOutcome CheckStory(const Story& story);

#endif  // SEIKKAILU_STORY_CHECK_STORY_H_
