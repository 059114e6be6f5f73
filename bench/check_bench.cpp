// CheckStory on names that share a long common prefix (the worst case for
// comparing names byte by byte), at 100, 250 and 500 places: the time should
// grow in step with the number of places.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "story/check_story.h"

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

}  // namespace

BENCHMARK(BM_CheckCommonPrefix)->Arg(100)->Arg(250)->Arg(500)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
