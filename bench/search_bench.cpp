// The search of a maximal story (500 places of five choices, every text at
// the line editor's width) and its list view, against the floor of one
// memchr pass over the same bytes laid end to end. Each run times the floor
// and the search one after the other (the order swapped every run); the
// figures are medians of the runs and their ratio.
//
//   BM_SearchAndList/word:0   a word in most texts: a list of 4,750 hits
//   BM_SearchAndList/word:1   a word in one text: a list of one hit
//   BM_SearchAndList/word:2   a word in no text: the whole story scanned
//
// The hits and the list keep their room from run to run, as the editor
// keeps them from one search (or F3) to the next.
//
// The search is also put against memchr over each text where it lies
// (floor_per_text_ms), the floor of any search that visits the texts one
// by one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "editor/list_view.h"
#include "editor/navigation.h"
#include "editor/search.h"
#include "story/field_widths.h"
#include "story/story.h"

namespace {

using Clock = std::chrono::steady_clock;

// A text of the given length in code page 437, from words of a story.
std::string Line(int seed, size_t length) {
  const std::string words[] = {"Luola ", "on ", "pime\x84 ", "ja ", "kylm\x84, ", "ovi ", "narisee. ",
                               "\x99ljylamppu ", "sammuu. ", "Sauna ", "l\x84mpi\x84\x84 ", "mets\x84ss\x84. "};
  std::string text;
  for (int i = seed; text.size() < length; i += 5) text += words[i % 12];
  text.resize(length);
  return text;
}

std::unique_ptr<Story> MaximalStory() {
  auto story = std::make_unique<Story>();
  auto name = [](int p) {
    std::string n = "Paikka " + std::to_string(p);
    n.resize(NameWidth, '.');
    return n;
  };
  for (int p = 1; p <= MaxPlaces; ++p) {
    Place& place = PlaceAt(*story, p);
    place.name = name(p);
    place.description = Line(p, DescriptionWidth);
    place.choiceCount = MaxChoices;
    for (int c = 1; c <= MaxChoices; ++c) {
      Choice& choice = ChoiceAt(place, c);
      choice.text = Line(p + c, ChoiceTextWidth);
      choice.target = name((p * 7 + c) % MaxPlaces + 1);
      choice.notice = Line(p * c, NoticeWidth);
    }
  }
  // The rare word, once.
  ChoiceAt(PlaceAt(*story, 321), 4).notice = Line(3, NoticeWidth - 10) + "Kultaa ...";
  return story;
}

// Every text of the story, as the search visits them.
std::vector<std::string_view> Texts(const Story& story) {
  std::vector<std::string_view> texts;
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& place = PlaceAt(story, p);
    texts.insert(texts.end(), {place.name, place.description});
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      texts.insert(texts.end(), {choice.text, choice.target, choice.notice});
    }
  }
  return texts;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Run>
double Seconds(Run run) {
  const auto t0 = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

const char* const Words[] = {"SAUNA", "kultaa", "hopeaa"};

void BM_SearchAndList(benchmark::State& state) {
  const std::unique_ptr<Story> story = MaximalStory();
  const std::vector<std::string_view> texts = Texts(*story);
  std::string joined;
  for (std::string_view t : texts) joined += t;
  const std::string word = Words[state.range(0)];
  Screen screen;
  SetUpConsole(screen);
  SetWindow(screen, 7, 20);
  std::vector<double> floors, perText, searches;
  // Kept from run to run, as the editor keeps them from search to search.
  std::vector<SearchHit> hits;
  ListView list;
  size_t hitCount = 0;
  bool swap = false;
  // A byte no text holds, so that memchr reads every byte.
  const int absent = 0x01;
  for (auto _ : state) {
    auto floor = [&] {
      floors.push_back(Seconds([&] { benchmark::DoNotOptimize(memchr(joined.data(), absent, joined.size())); }));
    };
    auto floorPerText = [&] {
      perText.push_back(Seconds([&] {
        for (std::string_view t : texts) benchmark::DoNotOptimize(memchr(t.data(), absent, t.size()));
      }));
    };
    auto search = [&] {
      searches.push_back(Seconds([&] {
        SearchStory(*story, word, hits);
        hitCount = hits.size();
        if (!hits.empty()) {
          MakeHitList(*story, hits, word, Position{250, DescriptionField, 1}, list);
          DrawListView(screen, *story, list);
        }
        benchmark::ClobberMemory();
      }));
    };
    if (swap) {
      search();
      floorPerText();
      floor();
    } else {
      floor();
      floorPerText();
      search();
    }
    swap = !swap;
    state.SetIterationTime(searches.back());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * joined.size()));
  state.counters["story_kB"] = static_cast<double>(joined.size()) / 1e3;
  state.counters["hits"] = static_cast<double>(hitCount);
  state.counters["floor_us"] = Median(floors) * 1e6;
  state.counters["floor_per_text_us"] = Median(perText) * 1e6;
  state.counters["search_us"] = Median(searches) * 1e6;
  state.counters["search_vs_floor"] = Median(searches) / Median(floors);
  state.counters["search_vs_per_text"] = Median(searches) / Median(perText);
}

BENCHMARK(BM_SearchAndList)->ArgName("word")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(2001);

}  // namespace

BENCHMARK_MAIN();
