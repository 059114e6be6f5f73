#include "story/story_problems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "story/check_story.h"
#include "tests/editor_session.h"

namespace {

StoryProblem Unknown(int slot, int choice, std::string target) {
  return {ProblemKind::UnknownTarget, slot, choice, 0, std::move(target)};
}
StoryProblem Duplicate(int slot, int earlier, std::string name) {
  return {ProblemKind::DuplicateName, slot, 0, earlier, std::move(name)};
}
StoryProblem Unreadable(int slot, std::string name) {
  return {ProblemKind::UnreadableName, slot, 0, 0, std::move(name)};
}

// A duplicate and three unknown targets, out of the duplicate scan's order:
// the list runs by slot, the name before the targets, choices in order.
TEST(StoryProblemsTest, ProblemsComeInTheFormsOrder) {
  auto story = std::make_unique<Story>();
  FillPlace(*story, 1, "Piha", "", 3, {{"a", "Sauna", ""}, {"b", "Ranta", ""}, {"c", "Kellari", ""}});
  FillPlace(*story, 2, "Sauna", "", 1, {{"a", "Piha", ""}});
  FillPlace(*story, 3, "Sauna", "", 2, {{"a", "M\x94kki", ""}, {"b", "Piha", ""}});
  // After the first empty name (slot 4) two copies pass, as at the start.
  FillPlace(*story, 5, "X", "", 0);
  FillPlace(*story, 6, "X", "", 0);
  // Choices above the count are never looked at.
  FillPlace(*story, 7, "Loppu", "", 0, {{"a", "Ei kukaan", ""}});
  const std::vector<StoryProblem> expected = {Unknown(1, 2, "Ranta"), Unknown(1, 3, "Kellari"),
                                              Duplicate(3, 2, "Sauna"), Unknown(3, 1, "M\x94kki")};
  EXPECT_EQ(ProblemsAfterSave(*story), expected);
}

// The tables as a save and a load give them back, all 500 slots loaded.
TEST(StoryProblemsTest, TextsCountAsTheNextLoadReadsThem) {
  struct Case {
    const char* what;
    std::vector<std::string> names;  // slots 1, 2, ...
    std::string target;              // of the one choice of slot 1
    std::vector<StoryProblem> problems;
  };
  const std::vector<Case> cases = {
      {"a typed byte 228 is read as \x84", {"P\x84"}, "P\xe4", {}},
      {"so two names differ only until loading", {"P\xe4", "P\x84"}, "P\x84", {Duplicate(2, 1, "P\x84")}},
      {"a name's trailing blank is kept inside quotes", {"Piha "}, "Piha ", {}},
      {"a name's comma is kept inside quotes", {"Piha, iso"}, "Piha, iso", {}},
      {"an empty target meets the unused slots", {"Piha"}, "", {}},
      {"letter case counts", {"Piha"}, "piha", {Unknown(1, 1, "piha")}},
      {"a name in quotes loses them", {"\"Piha\""}, "\"Piha\"", {Unknown(1, 1, "\"Piha\"")}},
      // Names a save cannot quote, which spill into the lines after them.
      {"a quoted word and more", {"\"Iso\" kallio"}, "", {Unreadable(1, "\"Iso\" kallio")}},
      {"a double quote and a comma", {"a,\"b"}, "", {Unreadable(1, "a,\"b")}},
      {"a double quote first and no other", {"\"ab"}, "", {Unreadable(1, "\"ab")}},
      {"two copies of such a name are no duplicate besides",
       {"X", "a,\"b", "a,\"b"}, "X",
       {Unreadable(2, "a,\"b"), Unreadable(3, "a,\"b")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto story = std::make_unique<Story>();
    for (size_t i = 0; i < c.names.size(); ++i) FillPlace(*story, static_cast<int>(i) + 1, c.names[i], "", 0);
    Place& first = PlaceAt(*story, 1);
    first.choiceCount = 1;
    ChoiceAt(first, 1).target = c.target;
    EXPECT_EQ(ProblemsAfterSave(*story), c.problems);
  }
}

// A loaded story counts only its loaded slots, as the start-up check does.
TEST(StoryProblemsTest, ALoadedStoryCountsItsLoadedSlotsOnly) {
  auto story = std::make_unique<Story>();
  FillPlace(*story, 1, "Piha", "", 1, {{"a", "", ""}});
  story->PlaceCount = 1;
  EXPECT_EQ(LoadedStoryProblems(*story), std::vector<StoryProblem>{Unknown(1, 1, "")});
  EXPECT_EQ(CheckStory(*story).finding, CheckFinding::UnknownTarget);
  story->PlaceCount = 2;  // a second record, with an empty name
  EXPECT_TRUE(LoadedStoryProblems(*story).empty());
  EXPECT_EQ(CheckStory(*story).finding, CheckFinding::Passed);
}

}  // namespace
