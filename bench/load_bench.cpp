// Loading and checking stories against the floor of a plain pass over the
// same file: read it whole into the kind of buffer the loader uses and count
// its carriage returns with memchr; beside it the physical floor, the file's
// cached pages mapped and populated in one call and counted. Each run times the floor and the load in the
// same process on the same file, one after the other (the order swapped every
// run), each on fresh pages as a starting program has them; the figures are
// the medians of each, and the ratio the median of the ratios of the pairs,
// so that a machine that gets busier or quieter during the run moves both
// sides of each ratio alike.
//
//   BM_LoadAndCheck/Maximal   500 places of five choices, 60-byte texts (379 kB)
//   BM_LoadAndCheck/Big10MB   500 places of five choices, long texts (10 MB)
//   BM_LoadAndCheck/Big100MB  the same with longer texts (100 MB)
//   BM_RefuseTooManyPlaces    100 MB of 1.5 million places: the refusal
//   BM_PeakRss/...            peak resident memory of a fresh process that
//                             loads and checks, against the file size
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "story/check_story.h"
#include "story/file_reading.h"
#include "story/load_story.h"
#include "story/story_file.h"
#include "temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// A text of the given length with some ISO 8859-1 letters for the mapping.
std::string LongLine(int seed, size_t length) {
  std::string text;
  const std::string words[] = {"Luola ", "on ", "pime\xe4 ", "ja ", "kylm\xe4, ", "ovi ",
                               "narisee. ", "\xd6ljylamppu ", "sammuu. "};
  for (int i = seed; text.size() < length; ++i) text += words[i % 9];
  text.resize(length);
  return text;
}

// 500 places of five choices, every text but the names and targets of the
// given length (60 'x' for the maximal story).
std::string FullStory(size_t textLength, bool plain) {
  StoryFileWriter writer;
  writer.bytes.reserve(11 * 500 * (textLength + 2) + 500 * 100);
  auto text = [&](int seed) { return plain ? std::string(textLength, 'x') : LongLine(seed, textLength); };
  for (int p = 1; p <= MaxPlaces; ++p) {
    WriteTextLine(writer, "Paikka " + std::to_string(p));
    WriteTextLine(writer, text(p));
    WriteNumberLine(writer, MaxChoices);
    for (int c = 1; c <= MaxChoices; ++c) {
      WriteTextLine(writer, text(p + c));
      WriteTextLine(writer, "Paikka " + std::to_string((p * 7 + c) % MaxPlaces + 1));
      WriteTextLine(writer, text(p * c));
    }
  }
  return std::move(writer.bytes);
}

// 1.5 million short records without choices: about 100 MB.
std::string ManyPlaces() {
  StoryFileWriter writer;
  writer.bytes.reserve(105'000'000);
  const std::string description = LongLine(1, 45);
  for (int p = 1; p <= 1'500'000; ++p) {
    WriteTextLine(writer, "Paikka " + std::to_string(p));
    WriteTextLine(writer, description);
    WriteNumberLine(writer, 0);
  }
  return std::move(writer.bytes);
}

struct StoryOnDisk {
  explicit StoryOnDisk(const std::string& bytes) : directory(folder.path), size(bytes.size()) {
    std::ofstream(directory + "/story.ini", std::ios::binary) << bytes;
  }
  TempFolder folder;
  std::string directory;
  size_t size;
};

enum Kind { Maximal, Big10MB, Big100MB, Refused, Kinds };

const StoryOnDisk& Story(Kind kind) {
  static std::unique_ptr<StoryOnDisk> stories[Kinds];
  if (!stories[kind]) {
    switch (kind) {
      case Maximal: stories[kind] = std::make_unique<StoryOnDisk>(FullStory(60, true)); break;
      case Big10MB: stories[kind] = std::make_unique<StoryOnDisk>(FullStory(1800, false)); break;
      case Big100MB: stories[kind] = std::make_unique<StoryOnDisk>(FullStory(18000, false)); break;
      default: stories[kind] = std::make_unique<StoryOnDisk>(ManyPlaces()); break;
    }
    malloc_trim(0);
  }
  return *stories[kind];
}

size_t CountCarriageReturns(const char* at, const char* end) {
  size_t lines = 0;
  while (const void* cr = std::memchr(at, '\r', end - at)) {
    ++lines;
    at = static_cast<const char*>(cr) + 1;
  }
  return lines;
}

// The floor: the file read whole into the same kind of buffer the loader
// reads it into (2 MB-aligned, huge pages where the kernel gives them,
// mapped in before the read), its carriage returns counted.
size_t Floor(const std::string& directory, size_t) {
  const FileBytes bytes = ReadStoryFile(directory);
  return CountCarriageReturns(bytes.data, bytes.data + bytes.size);
}

// The physical floor: the file's own pages in the page cache, mapped and
// populated in one call, no copy and no fresh page; its carriage returns counted.
size_t MappedFloor(const std::string& directory, size_t size) {
  int fd = open((directory + "/story.ini").c_str(), O_RDONLY);
  void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  close(fd);
  if (at == MAP_FAILED) return 0;
  const char* bytes = static_cast<const char*>(at);
  const size_t lines = CountCarriageReturns(bytes, bytes + size);
  munmap(at, size);
  return lines;
}

// Load and check as the program runs them, on empty story tables made
// beforehand (as the program makes them before loading; their cost does not
// depend on the story); false when either refused.
struct Run {
  std::unique_ptr<::Story> story = std::make_unique<::Story>();
  bool LoadAndCheck(const std::string& directory) {
    return LoadStory(*story, directory).end == LoadEnd::Loaded &&
           CheckStory(*story).finding == CheckFinding::Passed;
  }
};

double Seconds(const std::function<void()>& run) {
  malloc_trim(0);  // fresh pages, as a starting program has them
  const auto t0 = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Times `load` and the floor in turns on the same story; manual time is the
// load's. Counters: the medians in ms and their ratio.
void Paired(benchmark::State& state, Kind kind, bool expectLoaded) {
  const StoryOnDisk& story = Story(kind);
  std::vector<double> floors, loads, mappedFloors, ratios, mappedRatios;
  bool swap = false;
  for (auto _ : state) {
    double floor = 0, load = 0;
    bool loaded = false;
    auto timeFloor = [&] {
      floor = Seconds([&] { benchmark::DoNotOptimize(Floor(story.directory, story.size)); });
      mappedFloors.push_back(Seconds([&] { benchmark::DoNotOptimize(MappedFloor(story.directory, story.size)); }));
    };
    auto timeLoad = [&] {
      auto run = std::make_unique<Run>();
      load = Seconds([&] { loaded = run->LoadAndCheck(story.directory); });
    };
    if (swap) {
      timeLoad();
      timeFloor();
    } else {
      timeFloor();
      timeLoad();
    }
    swap = !swap;
    if (loaded != expectLoaded) state.SkipWithError("the story did not load as expected");
    floors.push_back(floor);
    loads.push_back(load);
    ratios.push_back(load / floor);
    mappedRatios.push_back(load / mappedFloors.back());
    state.SetIterationTime(load);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * story.size));
  state.counters["file_MB"] = static_cast<double>(story.size) / 1e6;
  state.counters["floor_ms"] = Median(floors) * 1e3;
  state.counters["load_ms"] = Median(loads) * 1e3;
  state.counters["load_vs_floor"] = Median(ratios);
  state.counters["mmap_floor_ms"] = Median(mappedFloors) * 1e3;
  state.counters["load_vs_mmap"] = Median(mappedRatios);
}

void BM_LoadAndCheck(benchmark::State& state) { Paired(state, static_cast<Kind>(state.range(0)), true); }

void BM_RefuseTooManyPlaces(benchmark::State& state) { Paired(state, Refused, false); }

// Kilobytes of the given line of /proc/self/status ("VmRSS:", "VmHWM:").
long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  }
  return -1;
}

// A fresh process (this program again) loads and checks the story and
// reports its resident memory before and at the peak.
void BM_PeakRss(benchmark::State& state) {
  const StoryOnDisk& story = Story(static_cast<Kind>(state.range(0)));
  long before = 0, peak = 0;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) state.SkipWithError("no pipe");
    pid_t child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      execl("/proc/self/exe", "load_bench", "--peak-rss-of", story.directory.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    char text[100] = {};
    ssize_t n = read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (n <= 0 || sscanf(text, "%ld %ld", &before, &peak) != 2) state.SkipWithError("no figures");
  }
  const double fileKb = static_cast<double>(story.size) / 1024;
  state.counters["file_MB"] = static_cast<double>(story.size) / 1e6;
  state.counters["rss_before_MB"] = before * 1024 / 1e6;
  state.counters["peak_rss_MB"] = peak * 1024 / 1e6;
  state.counters["peak_vs_file"] = peak / fileKb;
  state.counters["added_vs_file"] = (peak - before) / fileKb;
}

}  // namespace

BENCHMARK(BM_LoadAndCheck)->ArgName("story")->Arg(Maximal)->Iterations(201)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndCheck)->ArgName("story")->Arg(Big10MB)->Iterations(41)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndCheck)->ArgName("story")->Arg(Big100MB)->Iterations(11)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseTooManyPlaces)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakRss)->ArgName("story")->Arg(Maximal)->Arg(Big10MB)->Arg(Big100MB)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--peak-rss-of") == 0) {
    const long before = StatusKilobytes("VmRSS:");
    const bool ok = Run().LoadAndCheck(argv[2]);
    printf("%ld %ld\n", before, StatusKilobytes("VmHWM:"));
    return ok ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
