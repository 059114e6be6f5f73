#include "story/check_story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// One row of a fixture story: a slot's name, its choice count and its targets.
struct PlaceRow {
  std::string name;
  int count = 0;
  std::vector<std::string> targets = {};  // choice slots 1, 2, ... even above the count
};

std::unique_ptr<Story> MakeStory(const std::vector<PlaceRow>& places, int placeCount = -1) {
  auto story = std::make_unique<Story>();
  for (size_t i = 0; i < places.size(); ++i) {
    Place& place = story->places[i];
    place.name = places[i].name;
    place.choiceCount = static_cast<int16_t>(places[i].count);
    for (size_t c = 0; c < places[i].targets.size(); ++c) place.choices[c].target = places[i].targets[c];
  }
  story->PlaceCount = placeCount < 0 ? static_cast<int>(places.size()) : placeCount;
  return story;
}

// What the check found: "pass", "duplicate NAME" or "target TARGET", with
// the slots it names: "duplicate NAME 3/1" (the later slot, the earlier),
// "target TARGET 2.1" (place, choice).
std::string Finding(const Story& story, bool withSlots = false) {
  const CheckOutcome outcome = CheckStory(story);
  switch (outcome.finding) {
    case CheckFinding::Passed:
      return "pass";
    case CheckFinding::Duplicate:
      return "duplicate " + PlaceAt(story, outcome.slot).name.str() +
             (withSlots ? " " + std::to_string(outcome.slot) + "/" + std::to_string(outcome.earlier) : "");
    case CheckFinding::UnknownTarget:
      return "target " + ChoiceAt(PlaceAt(story, outcome.slot), outcome.choice).target.str() +
             (withSlots ? " " + std::to_string(outcome.slot) + "." + std::to_string(outcome.choice) : "");
  }
  return "?";
}

// The start's duplicate scan written plainly, run on past its first match:
// each slot i against every slot j before the first empty name. Each pair
// found, once, as (later slot, earlier slot), in the order the scan meets it.
std::vector<std::pair<int, int>> NestedScanPairs(const Story& story) {
  const int count = story.PlaceCount;
  std::vector<std::pair<int, int>> pairs;
  for (int i = 1; i <= count; ++i) {
    for (int j = 1; j <= count; ++j) {
      if (PlaceAt(story, j).name.empty()) break;
      if (j != i && PlaceAt(story, i).name == PlaceAt(story, j).name) {
        const std::pair<int, int> pair{std::max(i, j), std::min(i, j)};
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
        break;
      }
    }
  }
  return pairs;
}

// The check written as its two plain nested scans.
std::string NestedScanFinding(const Story& story) {
  const int count = story.PlaceCount;
  for (int i = 1; i <= count; ++i) {
    for (int j = 1; j <= count; ++j) {
      if (PlaceAt(story, j).name.empty()) break;
      if (j != i && PlaceAt(story, i).name == PlaceAt(story, j).name) {
        return "duplicate " + PlaceAt(story, i).name.str() + " " + std::to_string(std::max(i, j)) + "/" +
               std::to_string(std::min(i, j));
      }
    }
  }
  bool targetOk[MaxPlaces][MaxChoices] = {};
  for (int i = 1; i <= count; ++i) {
    for (int c = 1; c <= PlaceAt(story, i).choiceCount; ++c) {
      for (int j = 1; j <= count; ++j) {
        if (ChoiceAt(PlaceAt(story, i), c).target == PlaceAt(story, j).name) targetOk[i - 1][c - 1] = true;
      }
    }
  }
  for (int i = 1; i <= count; ++i) {
    for (int c = 1; c <= PlaceAt(story, i).choiceCount; ++c) {
      if (!targetOk[i - 1][c - 1]) {
        return "target " + ChoiceAt(PlaceAt(story, i), c).target.str() + " " + std::to_string(i) + "." +
               std::to_string(c);
      }
    }
  }
  return "pass";
}

TEST(CheckStoryTest, ReportsTheFirstDuplicateBeforeTheFirstEmptyName) {
  struct Case {
    std::vector<std::string> names;
    std::string finding;
  } cases[] = {
      {{}, "pass"},
      {{"A", "B", "A"}, "duplicate A"},
      {{"A", "", "A"}, "duplicate A"},
      {{"", "A", "A"}, "pass"},
      {{"A", "", "B", "B"}, "pass"},
      {{"", "", ""}, "pass"},
      {{"a", "A", "a "}, "pass"},
      {{"B", "A", "C", "A", "B"}, "duplicate B"},
      {{"x", "B", "", "A", "B"}, "duplicate B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.names));
    std::vector<PlaceRow> places;
    for (const std::string& name : c.names) places.push_back({name});
    EXPECT_EQ(Finding(*MakeStory(places)), c.finding);
  }
  // Only the loaded slots count.
  EXPECT_EQ(Finding(*MakeStory({{"A"}, {"A"}}, 1)), "pass");
}

TEST(CheckStoryTest, ReportsTheFirstUnknownTargetByPlaceThenChoice) {
  struct Case {
    std::vector<PlaceRow> places;
    std::string finding;
  } cases[] = {
      {{{"A", 1, {"A"}}}, "pass"},
      {{{"A", 2, {"B", "A"}}, {"B", 0}}, "pass"},
      {{{"A", 1, {""}}, {""}}, "pass"},  // an empty target meets an empty name
      {{{"A", 1, {""}}}, "target "},
      {{{"A", 1, {"a"}}}, "target a"},
      {{{"A", 1, {"A "}}}, "target A "},
      {{{"A", 0, {"X"}}, {"B", -1, {"Y"}}}, "pass"},  // no choices, nothing looked at
      {{{"A", 1, {"A", "X"}}}, "pass"},               // above the count
      {{{"A", 3, {"A", "Q", "R"}}, {"B", 1, {"P"}}}, "target Q"},
      {{{"A", 1, {"A"}}, {"B", 2, {"A", "S"}}, {"C", 1, {"P"}}}, "target S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finding);
    EXPECT_EQ(Finding(*MakeStory(c.places)), c.finding);
  }
  // A target known only beyond the loaded slots is unknown.
  EXPECT_EQ(Finding(*MakeStory({{"A", 1, {"B"}}, {"B"}}, 1)), "target B");
}

TEST(CheckStoryTest, FindsWhatTheNestedScansFind) {
  const std::vector<std::string> names = {"", "A", "B", "C", "a", "\x84"};
  std::mt19937 random(12345);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  std::vector<std::string> targets = names;
  targets.push_back("Z");
  for (int round = 0; round < 5000; ++round) {
    const int placeCount = static_cast<int>(random() % 9);
    std::vector<PlaceRow> places;
    for (int p = 0; p < placeCount + 2; ++p) {
      PlaceRow place{pick(names), static_cast<int>(random() % 7) - 1};
      for (int c = 0; c < MaxChoices; ++c) place.targets.push_back(pick(targets));
      places.push_back(place);
    }
    auto story = MakeStory(places, placeCount);
    ASSERT_EQ(Finding(*story, true), NestedScanFinding(*story)) << "round " << round;
    std::vector<std::pair<int, int>> refused;
    for (const RefusedDuplicate& pair : RefusedDuplicates(*story)) refused.push_back({pair.slot, pair.earlier});
    ASSERT_EQ(refused, NestedScanPairs(*story)) << "round " << round;
  }
}

TEST(CheckStoryTest, GivesEveryRefusedDuplicateInTheOrderTheScanMeetsIt) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::pair<int, int>> refused;  // (slot, earlier)
  } cases[] = {
      {{"A", "B", "A"}, {{3, 1}}},
      {{"A", "B", "B", "A"}, {{4, 1}, {3, 2}}},      // met at slot 1, then at slot 2
      {{"A", "A", "A", "", "A"}, {{2, 1}, {3, 1}, {5, 1}}},
      {{"A", "", "A", "B", "B"}, {{3, 1}}},          // the B both stand after the empty name
      {{"B", "A", "", "A", "B"}, {{4, 2}, {5, 1}}},  // each later copy met at itself
      {{"", "A", "A"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.names));
    std::vector<PlaceRow> places;
    for (const std::string& name : c.names) places.push_back({name});
    std::vector<std::pair<int, int>> refused;
    for (const RefusedDuplicate& pair : RefusedDuplicates(*MakeStory(places))) {
      refused.push_back({pair.slot, pair.earlier});
    }
    EXPECT_EQ(refused, c.refused);
  }
}

}  // namespace
