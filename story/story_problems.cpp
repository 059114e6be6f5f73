#include "story/story_problems.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "console/fatal_error.h"
#include "story/check_story.h"
#include "story/name_index.h"
#include "story/story_file.h"
#include "text/letter_mapping.h"

namespace {

// The text as its line of a saved file reads back: written by the writer,
// mapped as loading maps the file, read by the reader of that line.
std::string AsReloaded(std::string_view text, bool isName) {
  StoryFileWriter writer;
  if (isName) {
    WriteNameLine(writer, text);
  } else {
    WriteTextLine(writer, text);
  }
  MapFinnishLetters(writer.bytes);
  try {
    StoryFileReader reader(writer.bytes);
    return (isName ? ReadTextItem(reader) : ReadWholeLine(reader)).str();
  } catch (const FatalError&) {
    // Only a text cut at a Ctrl-Z can end before its item: it reads as empty.
    return "";
  }
}

int FieldRank(const StoryProblem& problem) {
  return problem.kind == ProblemKind::DuplicateName ? 0 : problem.choice;
}

}  // namespace

std::vector<StoryProblem> LoadedStoryProblems(const Story& loaded) {
  const NameIndex names = IndexNames(loaded, loaded.PlaceCount);
  std::vector<StoryProblem> problems;
  for (const RefusedDuplicate& pair : RefusedDuplicates(loaded, names)) {
    problems.push_back({ProblemKind::DuplicateName, pair.slot, 0, pair.earlier,
                        PlaceAt(loaded, pair.slot).name.str()});
  }
  for (int p = 1; p <= loaded.PlaceCount; ++p) {
    const Place& place = PlaceAt(loaded, p);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const StoryText& target = ChoiceAt(place, c).target;
      if (FirstSlotNamed(names, target) == 0) {
        problems.push_back({ProblemKind::UnknownTarget, p, c, 0, target.str()});
      }
    }
  }
  // The duplicate scan gives its pairs in its own order; the form's order is wanted.
  std::stable_sort(problems.begin(), problems.end(), [](const StoryProblem& a, const StoryProblem& b) {
    if (a.slot != b.slot) return a.slot < b.slot;
    return FieldRank(a) < FieldRank(b);
  });
  return problems;
}

std::vector<StoryProblem> ProblemsAfterSave(const Story& tables) {
  // Only names and targets take part in the check.
  auto reloaded = std::make_unique<Story>();
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& place = PlaceAt(tables, p);
    Place& copy = PlaceAt(*reloaded, p);
    copy.name = AsReloaded(place.name, true);
    copy.choiceCount = place.choiceCount;
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      ChoiceAt(copy, c).target = AsReloaded(ChoiceAt(place, c).target, false);
    }
  }
  reloaded->PlaceCount = MaxPlaces;
  return LoadedStoryProblems(*reloaded);
}
