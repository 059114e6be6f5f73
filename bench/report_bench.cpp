// The check and the map against the size of the story: a maximal story
// (500 places, five choices each, every text at the line editor's width) and hand-written stories of
// 25, 50 and 100 MB (the same 500 places with long texts), each against a
// plain read of the same file. The time per byte should stay flat.
#include <benchmark/benchmark.h>
#include <stdlib.h>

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

// A story file of 500 places with five choices each, every long text of the
// given length (0: each text as long as the line editor allows); returns
// its path.
std::string WriteStory(size_t textLength) {
  static const TempFolder directory;  // removed at the end of the run
  const std::string path = directory.path + "/story-" + std::to_string(textLength) + ".ini";
  if (std::filesystem::exists(path)) return path;
  StoryFileWriter writer;
  for (int p = 1; p <= 500; ++p) {
    auto name = [](int q) {
      std::string n = "Paikka " + std::to_string(q);
      return n + std::string(NameWidth - n.size(), '.');
    };
    WriteNameLine(writer, name(p));
    WriteTextLine(writer, StoryWords(textLength ? textLength : DescriptionWidth, p));
    WriteNumberLine(writer, 5);
    for (int c = 1; c <= 5; ++c) {
      WriteTextLine(writer, StoryWords(textLength ? textLength : ChoiceTextWidth, p + c));
      WriteTextLine(writer, name((p * 7 + c) % 500 + 1));
      WriteTextLine(writer, StoryWords(textLength ? textLength : NoticeWidth, p * c));
    }
  }
  std::ofstream(path, std::ios::binary) << writer.bytes;
  return path;
}

// Text lengths: 0 is a maximal story the editor can make (about 380 kB);
// 4,500, 9,000 and 18,000 give about 25, 50 and 100 MB.
void Sizes(benchmark::internal::Benchmark* b) {
  for (long length : {0L, 4500L, 9000L, 18000L}) b->Arg(length);
  b->Unit(benchmark::kMillisecond);
}

void SetBytes(benchmark::State& state, const std::string& path) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_PlainRead(benchmark::State& state) {
  const std::string path = WriteStory(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadFileBytes(path).size);
  SetBytes(state, path);
}
BENCHMARK(BM_PlainRead)->Apply(Sizes);

void BM_Check(benchmark::State& state) {
  const std::string path = WriteStory(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(CheckCommand(path).out.size());
  SetBytes(state, path);
}
BENCHMARK(BM_Check)->Apply(Sizes);

void BM_Map(benchmark::State& state) {
  const std::string path = WriteStory(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(MapCommand(path).out.size());
  SetBytes(state, path);
}
BENCHMARK(BM_Map)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
