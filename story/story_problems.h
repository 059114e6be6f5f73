// The problems that make the start-up check refuse a story, all of them, in
// the order of the editor's form: by slot, the name before the choices'
// targets, choices in ascending order. One list serves the editor (F8 and the
// warning at the save question) and the check report.
#ifndef SEIKKAILU_STORY_STORY_PROBLEMS_H_
#define SEIKKAILU_STORY_STORY_PROBLEMS_H_

#include <string>
#include <string_view>
#include <vector>

#include "story/story.h"

enum class ProblemKind {
  DuplicateName,  // slot's name is refused: slot `earlier` holds it too
  UnknownTarget,  // choice `choice` of slot leads to a name no loaded slot has
  // After a save only: slot's name cannot be written so that its line reads
  // back alone (a double quote with a comma, a blank at either end, or as
  // its first byte): every later line of the file is read out of place, and
  // the next start usually stops on the file.
  UnreadableName,
};

struct StoryProblem {
  ProblemKind kind = ProblemKind::UnknownTarget;
  int slot = 0;
  int choice = 0;   // UnknownTarget: 1..MaxChoices
  int earlier = 0;  // DuplicateName: the first slot with the name
  // The name or the target as the start-up check sees it (code page 437);
  // for UnreadableName the name as the tables hold it.
  std::string text;

  friend bool operator==(const StoryProblem&, const StoryProblem&) = default;
};

// The problems of a story as loaded: slots 1 to PlaceCount, as the start-up
// check looks at them (RefusedDuplicates, then every choice up to its count
// whose target is the name of no loaded slot). Empty exactly when CheckStory
// passes.
std::vector<StoryProblem> LoadedStoryProblems(const Story& loaded);

// The problems the next start would find after the tables are saved: every
// text is taken as a save and a load would give it back (so a byte that
// loading maps to a Finnish letter counts as that letter, and a name's
// blanks at either end are kept or lost as the file keeps them), and all
// MaxPlaces slots count as loaded. A name whose line would not read back
// alone is an UnreadableName, and not also a duplicate; the other texts are
// read as the reading of their own line gives them. The line editor and the
// loader give no other text that a save would spread over several lines.
std::vector<StoryProblem> ProblemsAfterSave(const Story& tables);

// True when a save writes the name on a line that reads back alone: false
// for a name holding a double quote together with a comma, or with a double
// quote as its first byte after blanks, whose line would push every later
// line of the file out of place.
bool NameReadsBackAlone(std::string_view name);

#endif  // SEIKKAILU_STORY_STORY_PROBLEMS_H_
