// The bytes the presenter sends for each screen change of present_bench's
// scripted runs, in the order of the run, as last measured. present_bench
// fails when a change takes more bytes than its entry here, or when the run
// no longer matches the table; a change that takes fewer is progress, and
// its entry is brought down to it.
#ifndef SEIKKAILU_BENCH_SCREEN_CHANGE_BYTES_H_
#define SEIKKAILU_BENCH_SCREEN_CHANGE_BYTES_H_

#include <cstddef>

struct ChangeBytes {
  const char* change;
  size_t bytes;
};

inline constexpr ChangeBytes ExampleStoryBytes[] = {
    {"the first frame", 1437},
    {"Down, marker row 8 to 9", 8},
    {"Up, marker row 9 to 8", 6},
    {"Up, marker row 8 to 7", 6},
    {"Down, marker row 7 to 8 (after the first)", 5},
    {"Up, marker row 8 to 7", 6},
    {"Up wrapping, first to last line", 8},
    {"Down wrapping, last to first line", 7},
    {"Right on the place number", 161},
    {"Left on the place number", 153},
    {"Down to the name", 8},
    {"Down to the description", 5},
    {"Down to the choice count", 6},
    {"Down to the choice line", 5},
    {"Right on the choice line", 70},
    {"the save question", 62},
    {"the offer to play (not saved)", 32},
    {"the farewell screen and exit (not played)", 86},
};

inline constexpr ChangeBytes MaximalStoryBytes[] = {
    {"the first frame", 1527},
    {"Down, marker row 8 to 9", 8},
    {"Up, marker row 9 to 8", 6},
    {"Up, marker row 8 to 7", 6},
    {"Down, marker row 7 to 8 (after the first)", 5},
    {"Up, marker row 8 to 7", 6},
    {"Up wrapping, first to last line", 8},
    {"Down wrapping, last to first line", 7},
    {"Right on the place number", 217},
    {"Left on the place number", 218},
    {"Down to the name", 8},
    {"Down to the description", 5},
    {"Down to the choice count", 6},
    {"Down to the choice line", 5},
    {"Right on the choice line", 146},
    {"the save question", 62},
    {"the offer to play (not saved)", 32},
    {"the farewell screen and exit (not played)", 86},
};

#endif  // SEIKKAILU_BENCH_SCREEN_CHANGE_BYTES_H_
