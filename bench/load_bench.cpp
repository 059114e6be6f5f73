// Loading and checking a large story (500 places, five choices each, long
// texts: about 100 MB), against the plainest possible pass over the same
// file: read it whole and count its carriage returns with memchr.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console/scripted_keys.h"
#include "story/check_story.h"
#include "story/load_story.h"
#include "story/story_file.h"

namespace {

constexpr size_t LongText = 18000;  // 11 long lines a place: about 100 MB

// A text of the given length with some ISO 8859-1 letters for the mapping.
std::string LongLine(int seed) {
  std::string text;
  text.reserve(LongText);
  const std::string words[] = {"Luola ", "on ", "pime\xe4 ", "ja ", "kylm\xe4, ", "ovi ",
                               "narisee. ", "\xd6ljylamppu ", "sammuu. "};
  for (int i = seed; text.size() < LongText; ++i) text += words[i % 9];
  text.resize(LongText);
  return text;
}

struct BigStory {
  BigStory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "seikkailu-bench-XXXXXX").string();
    directory = mkdtemp(pattern.data());
    StoryFileWriter writer;
    writer.bytes.reserve(105'000'000);
    for (int p = 1; p <= 500; ++p) {
      WriteNameLine(writer, "Paikka " + std::to_string(p));
      WriteTextLine(writer, LongLine(p));
      WriteNumberLine(writer, 5);
      for (int c = 1; c <= 5; ++c) {
        WriteTextLine(writer, LongLine(p + c));
        WriteTextLine(writer, "Paikka " + std::to_string((p * 7 + c) % 500 + 1));
        WriteTextLine(writer, LongLine(p * c));
      }
    }
    size = writer.bytes.size();
    std::ofstream(directory + "/story.ini", std::ios::binary) << writer.bytes;
  }
  ~BigStory() { std::filesystem::remove_all(directory); }
  std::string directory;
  size_t size;
};

const BigStory& Big() {
  static BigStory big;
  return big;
}

// The baseline: the file read whole, its carriage returns counted.
size_t PlainRead(const std::string& directory) {
  int fd = open((directory + "/story.ini").c_str(), O_RDONLY);
  std::string bytes(Big().size, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  size_t lines = 0;
  const char* at = bytes.data();
  const char* end = bytes.data() + got;
  while (const void* cr = std::memchr(at, '\r', end - at)) {
    ++lines;
    at = static_cast<const char*>(cr) + 1;
  }
  return lines;
}

void BM_PlainRead(benchmark::State& state) {
  const BigStory& big = Big();
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(PlainRead(big.directory));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.size));
}

// Times LoadStory plus CheckStory, and a plain read beside each run; reports
// the ratio of the two. Both start with the freed memory given back to the
// system, so both pay for fresh pages alike (a reused heap makes the plain
// read five times faster and would compare unlike with like).
void BM_LoadAndCheck(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const BigStory& big = Big();
  double loadSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    malloc_trim(0);
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(PlainRead(big.directory));
    auto t1 = Clock::now();
    malloc_trim(0);
    t1 = Clock::now();
    auto story = std::make_unique<Story>();
    Screen screen;
    ScriptedKeys keys({});
    bool ok = LoadStory(*story, screen, keys, big.directory) && CheckStory(*story, screen, keys);
    auto t2 = Clock::now();
    if (!ok) state.SkipWithError("the story did not load and check");
    story.reset();
    const double load = std::chrono::duration<double>(t2 - t1).count();
    loadSeconds += load;
    plainSeconds += std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(load);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.size));
  state.counters["file_MB"] = static_cast<double>(big.size) / 1e6;
  state.counters["load_vs_plain_read"] = loadSeconds / plainSeconds;
}

}  // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndCheck)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
