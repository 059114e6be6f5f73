// The history of changes on a maximal story (500 places of five choices,
// every text at the line editor's width): a deletion of place 1 (499 slots
// move) and its undo, and a rename that takes 2,500 choices along and its
// undo, each as one make-and-undo pair; against a copy of the whole story,
// which is what a history that kept snapshots would pay for every change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor/change_history.h"
#include "story/field_widths.h"

namespace {

std::string Text(char fill, int width, int p) {
  std::string text = std::to_string(p);
  text.resize(static_cast<size_t>(width), fill);
  return text;
}

std::unique_ptr<Story> MaximalStory(bool allLeadToOne) {
  auto story = std::make_unique<Story>();
  for (int p = 1; p <= MaxPlaces; ++p) {
    Place& place = PlaceAt(*story, p);
    place.name = Text('n', NameWidth, p);
    place.description = Text('d', DescriptionWidth, p);
    place.choiceCount = MaxChoices;
    for (int c = 1; c <= MaxChoices; ++c) {
      Choice& choice = ChoiceAt(place, c);
      choice.text = Text('t', ChoiceTextWidth, p);
      choice.target = Text('n', TargetWidth, allLeadToOne ? 1 : (p * 7 + c) % MaxPlaces + 1);
      choice.notice = Text('i', NoticeWidth, p);
    }
  }
  return story;
}

void BM_DeleteAndUndo(benchmark::State& state) {
  auto story = MaximalStory(false);
  ChangeHistory history;
  for (auto _ : state) {
    MakeChange(history, *story, PlaceDeletion{1, {}});
    UndoChange(history, *story);
  }
}

void BM_RenameWithLinksAndUndo(benchmark::State& state) {
  auto story = MaximalStory(true);
  ChangeHistory history;
  const StoryText oldName = PlaceAt(*story, 1).name;
  const StoryText newName = std::string("uusi nimi");
  for (auto _ : state) {
    MakeChange(history, *story, LinkedRename{1, oldName, newName, ChoicesLeadingTo(*story, oldName)});
    UndoChange(history, *story);
  }
}

void BM_CopyWholeStory(benchmark::State& state) {
  auto story = MaximalStory(false);
  for (auto _ : state) {
    auto copy = std::make_unique<Story>(*story);
    benchmark::DoNotOptimize(copy.get());
  }
}

}  // namespace

BENCHMARK(BM_DeleteAndUndo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenameWithLinksAndUndo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyWholeStory)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
