// Saving a story of 4.5 kB (no places) and of 10 MB, by the two ways a save
// takes: the replace (a new file renamed over story.ini, with its backup
// link) and the rewrite in place (story.ini with a second hard link, with a
// backup copy and a copy of the new story first). Every save syncs the file,
// so the figures are mostly the disk's; run it on the file system the
// stories live on.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "story/file_saving.h"
#include "temp_folder.h"

namespace {

void Save(benchmark::State& state, bool inPlace) {
  TempFolder folder;
  // Two stories in turn: a save of the bytes story.ini holds writes nothing.
  const std::string stories[] = {std::string(static_cast<size_t>(state.range(0)), 'x'),
                                 std::string(static_cast<size_t>(state.range(0)), 'y')};
  std::ofstream(folder.path + "/story.ini", std::ios::binary) << stories[1];
  if (inPlace) std::filesystem::create_hard_link(folder.path + "/story.ini", folder.path + "/link.ini");
  int turn = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceStoryFile(folder.path, stories[turn++ % 2]));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Replace(benchmark::State& state) { Save(state, false); }
void BM_RewriteInPlace(benchmark::State& state) { Save(state, true); }

BENCHMARK(BM_Replace)->Arg(4500)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RewriteInPlace)->Arg(4500)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
