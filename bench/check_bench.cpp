// CheckStory on names that share a long common prefix (the worst case for
// comparing names byte by byte), at 100, 250 and 500 places: the time should
// grow in step with the number of places. ProblemsAfterSave, which F8 and the
// save question run on every use, on a maximal story of names and targets
// at the line editor's width.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "story/check_story.h"
#include "story/story_problems.h"

namespace {

constexpr size_t PrefixLength = 4000;

std::unique_ptr<Story> PrefixStory(int places) {
  auto story = std::make_unique<Story>();
  const std::string prefix(PrefixLength, 'x');
  for (int p = 1; p <= places; ++p) {
    Place& place = PlaceAt(*story, p);
    place.name = prefix + std::to_string(p);
    place.choiceCount = MaxChoices;
    for (int c = 1; c <= MaxChoices; ++c) {
      ChoiceAt(place, c).target = prefix + std::to_string((p * 7 + c) % places + 1);
    }
  }
  story->PlaceCount = places;
  return story;
}

void BM_CheckCommonPrefix(benchmark::State& state) {
  const int places = static_cast<int>(state.range(0));
  auto story = PrefixStory(places);
  for (auto _ : state) {
    if (CheckStory(*story).finding != CheckFinding::Passed) state.SkipWithError("the story did not check");
  }
  state.SetComplexityN(places);
}

void BM_ProblemsAfterSaveMaximal(benchmark::State& state) {
  auto story = std::make_unique<Story>();
  for (int p = 1; p <= MaxPlaces; ++p) {
    Place& place = PlaceAt(*story, p);
    // 20 bytes each: "Mesta numero xxx" and four digits.
    auto name = [](int slot) { return "Mesta numero xxx" + std::to_string(1000 + slot); };
    place.name = name(p);
    place.choiceCount = MaxChoices;
    for (int c = 1; c <= MaxChoices; ++c) ChoiceAt(place, c).target = name((p * 7 + c) % MaxPlaces + 1);
  }
  for (auto _ : state) {
    if (!ProblemsAfterSave(*story).empty()) state.SkipWithError("the story has problems");
  }
}

}  // namespace

BENCHMARK(BM_ProblemsAfterSaveMaximal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckCommonPrefix)->Arg(100)->Arg(250)->Arg(500)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
