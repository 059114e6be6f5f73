#include "story/check_story.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/recorded_screen.h"
#include "tests/story_dir.h"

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

// What the check reports: "pass", "duplicate NAME" or "target TARGET".
std::string Finding(const Story& story, int* bells = nullptr) {
  Screen screen;
  ScriptedKeys keys({});
  const bool passed = CheckStory(story, screen, keys);
  if (bells) *bells = keys.bells;
  if (passed) return "pass";
  if (RowText(screen, 1).starts_with("Virrhe!")) {
    std::string name = RowText(screen, 4);
    return "duplicate " + name.erase(name.find_last_not_of(' ') + 1);
  }
  const std::string line = RowText(screen, 2);
  const std::string head = "Se mesta taitaapi olla: '";
  return "target " + line.substr(head.size(), line.rfind("'. Checkaas tiedosto.") - head.size());
}

// The check written as its two plain nested scans.
std::string NestedScanFinding(const Story& story) {
  const int count = story.PlaceCount;
  for (int i = 1; i <= count; ++i) {
    for (int j = 1; j <= count; ++j) {
      if (PlaceAt(story, j).name.empty()) break;
      if (j != i && PlaceAt(story, i).name == PlaceAt(story, j).name) {
        return "duplicate " + PlaceAt(story, i).name.str();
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
      if (!targetOk[i - 1][c - 1]) return "target " + ChoiceAt(PlaceAt(story, i), c).target.str();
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
    int bells = 0;
    EXPECT_EQ(Finding(*MakeStory(places), &bells), c.finding);
    EXPECT_EQ(bells, c.finding == "pass" ? 0 : 1);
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
    int bells = 0;
    EXPECT_EQ(Finding(*MakeStory(c.places), &bells), c.finding);
    EXPECT_EQ(bells, c.finding == "pass" ? 0 : 1);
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
    ASSERT_EQ(Finding(*story), NestedScanFinding(*story)) << "round " << round;
  }
}

TEST(CheckStoryTest, HeadlessRunShowsTheDuplicateMessage) {
  StoryDir dir;
  dir.Write("Luola\r\n\r\n 0 \r\nHalli\r\n\r\n 0 \r\nLuola\r\n\r\n 0 \r\n");
  HeadlessRun run(dir.path, {});
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(run.Row(1), "Odotas. M\x84 testailen ja latailen alku systeemei...");
  EXPECT_EQ(run.Row(2), "Virrhe!");
  EXPECT_EQ(run.Row(3), "Kahta saman nimist\x84 mestaa ei saa olla! Vaihda nimi\x84!");
  EXPECT_EQ(run.Row(4), "Sulla on ainakin kaksi sen nimist\x84 mestaa kuins");
  EXPECT_EQ(run.Row(5), "Luola");
  EXPECT_EQ(run.Row(6), "");
  EXPECT_EQ(run.screen.row, 6);
  EXPECT_EQ(run.keys.bells, 1);
  EXPECT_EQ(run.keys.waits, 0);
}

TEST(CheckStoryTest, HeadlessRunRingsBetweenTheTwoLinesOfTheTargetMessage) {
  StoryDir dir;
  dir.Write("Luola\r\n\r\n 2 \r\nmene\r\nLuola\r\n\r\nhypp\xe4\xe4\r\nKaivo\r\n\r\n");
  HeadlessRun run(dir.path, {});
  const std::string first =
      "Tsekkaas systeemis et mist\x84 minne menn\x84\x84n. Jotain mestaa ei ookkaan olemas.";
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(run.Row(2), first);
  EXPECT_EQ(run.Row(3), "Se mesta taitaapi olla: 'Kaivo'. Checkaas tiedosto.");
  EXPECT_EQ(run.Row(4), "");
  ASSERT_EQ(run.keys.bells, 1);
  const std::string atBell = run.keys.screensAtBell[0];
  EXPECT_EQ(RowOf(atBell, 2), Padded(first));
  EXPECT_EQ(RowOf(atBell, 3), Padded(""));
}

TEST(CheckStoryTest, AnEmptyTargetShowsTwoApostrophesSideBySide) {
  StoryDir dir;
  dir.Write("Luola\r\n\r\n 1 \r\nmene\r\n\r\n\r\n");
  HeadlessRun run(dir.path, {});
  EXPECT_EQ(run.Row(3), "Se mesta taitaapi olla: ''. Checkaas tiedosto.");
  EXPECT_EQ(run.keys.bells, 1);
}

}  // namespace
