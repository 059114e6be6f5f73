// twee, import, proof and stats of a maximal story (500 places, five choices
// each with a notice, every text at the line editor's width), each against
// a plain read of the same file. import reads the Twee export of that story.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "report/report_commands.h"
#include "story/field_widths.h"
#include "story/file_reading.h"
#include "story/story_file.h"
#include "story_words.h"
#include "temp_folder.h"

namespace {

// The folder is made on the first call and shared by all the benchmarks here, so the story and its
// export are each written once per run.
const TempFolder& Folder() {
  static const TempFolder directory;  // removed at the end of the run
  return directory;
}

// The maximal story file; returns its path.
std::string StoryPath() {
  const std::string path = Folder().path + "/story.ini";
  // Benchmark functions may be entered several times while the library settles the iteration
  // count; later calls reuse the finished file.
  if (std::filesystem::exists(path)) return path;
  StoryFileWriter writer;
  auto name = [](int q) {
    std::string n = "Paikka " + std::to_string(q);
    // The subtraction is unsigned, so the unpadded name must not be longer than NameWidth. The
    // dots follow the number, which keeps padded names distinct.
    return n + std::string(NameWidth - n.size(), '.');
  };
  for (int p = 1; p <= 500; ++p) {
    WriteNameLine(writer, name(p));
    WriteTextLine(writer, StoryWords(DescriptionWidth, p));
    WriteNumberLine(writer, 5);
    for (int c = 1; c <= 5; ++c) {
      WriteTextLine(writer, StoryWords(ChoiceTextWidth, p + c));
      // Wraps into 1 to 500, so each target is the name of a place in the story: place 500, choice
      // 5 gives 3505 % 500 + 1 = 6.
      WriteTextLine(writer, name((p * 7 + c) % 500 + 1));
      WriteTextLine(writer, StoryWords(NoticeWidth, p * c));
    }
  }
  // The temporary stream closes at the end of this statement, so the bytes are flushed before a
  // caller opens the path.
  std::ofstream(path, std::ios::binary) << writer.bytes;
  return path;
}

std::string TweePath() {
  const std::string path = Folder().path + "/story.twee";
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << TweeCommand(StoryPath(), "").out;
  return path;
}

// Counts the input file once per iteration, whatever the size of the command's output, so a
// command's throughput compares directly with the plain read of the same file. Called after the
// timed loop, which keeps the size lookup out of the timing.
void SetBytes(benchmark::State& state, const std::string& path) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_PlainRead(benchmark::State& state) {
  // Fetched before the loop, so generating the file is not timed.
  const std::string path = StoryPath();
  for (auto _ : state) benchmark::DoNotOptimize(ReadFileBytes(path).size);
  SetBytes(state, path);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_PlainReadOfTwee(benchmark::State& state) {
  const std::string path = TweePath();
  for (auto _ : state) benchmark::DoNotOptimize(ReadFileBytes(path).size);
  SetBytes(state, path);
}
BENCHMARK(BM_PlainReadOfTwee)->Unit(benchmark::kMillisecond);

void BM_Twee(benchmark::State& state) {
  const std::string path = StoryPath();
  for (auto _ : state) benchmark::DoNotOptimize(TweeCommand(path, "").out.size());
  SetBytes(state, path);
}
BENCHMARK(BM_Twee)->Unit(benchmark::kMillisecond);

// Its input is the Twee export, so its floor is BM_PlainReadOfTwee, not BM_PlainRead.
void BM_Import(benchmark::State& state) {
  const std::string path = TweePath();
  for (auto _ : state) benchmark::DoNotOptimize(ImportCommand(path).out.size());
  SetBytes(state, path);
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

void BM_Proof(benchmark::State& state) {
  const std::string path = StoryPath();
  for (auto _ : state) benchmark::DoNotOptimize(ProofCommand(path).out.size());
  SetBytes(state, path);
}
BENCHMARK(BM_Proof)->Unit(benchmark::kMillisecond);

void BM_Stats(benchmark::State& state) {
  const std::string path = StoryPath();
  for (auto _ : state) benchmark::DoNotOptimize(StatsCommand(path).out.size());
  SetBytes(state, path);
}
BENCHMARK(BM_Stats)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
