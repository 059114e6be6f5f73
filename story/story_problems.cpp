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
// mapped as loading maps the file, read by the reader of that line. False
// when the read ends anywhere but at the end of the line, which a line
// after it shows: the rest of the file would be read out of place.
bool ReadsBackAlone(std::string_view text, bool isName, std::string& back) {
  StoryFileWriter writer;
  if (isName) {
    WriteNameLine(writer, text);
  } else {
    WriteTextLine(writer, text);
  }
  const size_t lineEnd = writer.bytes.size();
  WriteTextLine(writer, "-");
  MapFinnishLetters(writer.bytes);
  try {
    StoryFileReader reader(writer.bytes);
    back = (isName ? ReadTextItem(reader) : ReadWholeLine(reader)).str();
    return reader.position == lineEnd;
  } catch (const FatalError&) {
    // A Ctrl-Z at the text's start ends the file before it.
    back.clear();
    return false;
  }
}

int FieldRank(const StoryProblem& problem) {
  return problem.kind == ProblemKind::UnknownTarget ? problem.choice : 0;
}

// The form's order: by slot, the name before the targets, choices in order.
void SortInFormOrder(std::vector<StoryProblem>& problems) {
  std::stable_sort(problems.begin(), problems.end(), [](const StoryProblem& a, const StoryProblem& b) {
    if (a.slot != b.slot) return a.slot < b.slot;
    return FieldRank(a) < FieldRank(b);
  });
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
  // The duplicate scan gives its pairs in its own order.
  SortInFormOrder(problems);
  return problems;
}

std::vector<StoryProblem> ProblemsAfterSave(const Story& tables) {
  // Only names and targets take part in the check.
  auto reloaded = std::make_unique<Story>();
  std::vector<int> unreadable;
  std::string back;
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& place = PlaceAt(tables, p);
    Place& copy = PlaceAt(*reloaded, p);
    if (!ReadsBackAlone(place.name, true, back)) unreadable.push_back(p);
    copy.name = back;
    copy.choiceCount = place.choiceCount;
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      ReadsBackAlone(ChoiceAt(place, c).target, false, back);
      ChoiceAt(copy, c).target = back;
    }
  }
  reloaded->PlaceCount = MaxPlaces;
  std::vector<StoryProblem> problems = LoadedStoryProblems(*reloaded);
  if (unreadable.empty()) return problems;
  // One problem a line: an unreadable name is not also reported as a duplicate.
  std::erase_if(problems, [&](const StoryProblem& problem) {
    return problem.kind == ProblemKind::DuplicateName &&
           std::binary_search(unreadable.begin(), unreadable.end(), problem.slot);
  });
  for (int p : unreadable) {
    problems.push_back({ProblemKind::UnreadableName, p, 0, 0, PlaceAt(tables, p).name.str()});
  }
  SortInFormOrder(problems);
  return problems;
}

bool NameReadsBackAlone(std::string_view name) {
  std::string back;
  return ReadsBackAlone(name, true, back);
}
