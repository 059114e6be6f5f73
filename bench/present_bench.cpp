// Bytes and time of the frames sent to the terminal.
//
// First a table of screen changes taken from real runs (the title and
// editor, the save question, the offer to play and the farewell, over the
// example story and a maximal one, driven by scripted keys with
// checkpoints): for each, the bytes the presenter sends, a lower bound on
// the bytes of any string that makes the same change (screen_bytes.h says
// why it is one), and their ratio; the run fails when a change takes more
// bytes than screen_change_bytes.h allows it. Then timings, with the byte
// figures as counters.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "console/cp437.h"
#include "console/escape_sequences.h"
#include "console/key_source.h"
#include "console/presenter.h"
#include "console/scripted_keys.h"
#include "console/screen.h"
#include "screen_bytes.h"
#include "screen_change_bytes.h"
#include "temp_folder.h"

#ifndef SEIKKAILU_SOURCE_DIR
#define SEIKKAILU_SOURCE_DIR "."
#endif

namespace {

Screen TypicalForm() {
  Screen s;
  SetUpConsole(s);
  ClearWindow(s);
  MoveCursor(s, 1, 1);
  WriteText(s, std::string(80, '\xdb'), false);
  MoveCursor(s, 2, 20);
  WriteText(s, "S E I K K A I L U   -   paikkojen muokkain", false);
  MoveCursor(s, 3, 1);
  WriteText(s, std::string(80, '\xdc'), false);
  const char* lines[] = {
      "  Paikka nro: 12", "* Nimi:      Synkk\x84 luola",
      "  Kuvaus:    Kostea luola, jonka per\x84lt\x84 kuuluu vesipisaroiden tippumista.",
      "  Valintoja: 3",   "  Valinta 1: Mene syvemm\x84lle",
      "  Kohde:     Maanalainen j\x84rvi",
      "  Ilmoitus:  Polku laskeutuu jyrk\x84sti alasp\x84in.",
      "  Valinta 2: Palaa takaisin", "  Kohde:     Mets\x84polku",
      "  Ilmoitus:  ",    "  Poista paikka"};
  int row = 7;
  for (const char* line : lines) {
    MoveCursor(s, row++, 1);
    WriteText(s, line, false);
  }
  MoveCursor(s, 22, 1);
  WriteText(s, std::string(80, '\xdf'), false);
  MoveCursor(s, 24, 1);
  WriteText(s, "Nuolet: liiku   Enter: muokkaa   V\x84li: seuraa   Esc: lopeta", false);
  return s;
}

ShownFrame BlankShown() {
  ShownFrame shown;
  for (auto& row : shown.cells) row.fill(' ');
  shown.known = true;
  shown.row = shown.column = 1;
  return shown;
}

// A full repaint, as after a resize: the frame is not known to be shown.
size_t FullRepaint(const Screen& form) {
  ShownFrame shown = BlankShown();
  shown.known = false;
  std::string out;
  AppendFrame(out, shown, form);
  benchmark::DoNotOptimize(out);
  return out.size();
}

void BM_FullRepaint(benchmark::State& state) {
  Screen form = TypicalForm();
  size_t bytes = 0;
  for (auto _ : state) bytes = FullRepaint(form);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRepaint);

// The baseline for a full repaint: the plainest row-by-row encoder. It clears
// the screen, then writes each row that is not blank from its first column
// to its last glyph after a cursor position, and places the cursor.
void AppendPlainFrame(std::string& out, const Screen& model) {
  out += CursorHome;
  out += EraseScreen;
  for (int r = 1; r <= ScreenRows; ++r) {
    int last = ScreenColumns;
    while (last > 0 && (model.At(r, last) == ' ' || model.At(r, last) == 0)) --last;
    if (last == 0) continue;
    AppendCursorPosition(out, r, 1);
    for (int c = 1; c <= last; ++c) out += Cp437Glyph(model.At(r, c));
  }
  AppendCursorPosition(out, model.row, std::min(model.column, ScreenColumns));
  if (model.cursorVisible) out += CursorOn;
}

size_t PlainRepaint(const Screen& form) {
  std::string out;
  AppendPlainFrame(out, form);
  benchmark::DoNotOptimize(out);
  return out.size();
}

void BM_PlainRepaint(benchmark::State& state) {
  Screen form = TypicalForm();
  size_t bytes = 0;
  for (auto _ : state) bytes = PlainRepaint(form);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlainRepaint);

// Every cell of the screen different from the last frame: the worst case.
void BM_EveryCellChanged(benchmark::State& state) {
  Screen full;
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenColumns; ++c) full.cells[r][c] = static_cast<uint8_t>(r * 80 + c);
  size_t bytes = 0;
  for (auto _ : state) {
    ShownFrame shown = BlankShown();
    std::string out;
    AppendFrame(out, shown, full);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EveryCellChanged);

// Frame after `change` on the typical form; also measures an unchanged diff.
template <typename Change>
void FrameAfter(benchmark::State& state, Change change) {
  Screen before = TypicalForm();
  Screen after = before;
  change(after);
  ShownFrame base = BlankShown();
  std::string warm;
  AppendFrame(warm, base, before);
  size_t bytes = 0;
  for (auto _ : state) {
    ShownFrame shown = base;
    std::string out;
    AppendFrame(out, shown, after);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_NothingChanged(benchmark::State& state) { FrameAfter(state, [](Screen&) {}); }
BENCHMARK(BM_NothingChanged);

void BM_OneCell(benchmark::State& state) {
  FrameAfter(state, [](Screen& s) { s.cells[12][40] = 'x'; });
}
BENCHMARK(BM_OneCell);

void BM_MarkerDownOneRow(benchmark::State& state) {
  FrameAfter(state, [](Screen& s) {
    s.cells[7][0] = ' ';
    s.cells[8][0] = '*';
  });
}
BENCHMARK(BM_MarkerDownOneRow);

void BM_PlaceNumberChanged(benchmark::State& state) {
  FrameAfter(state, [](Screen& s) {
    s.cells[6][14] = '1';
    s.cells[6][15] = '3';
  });
}
BENCHMARK(BM_PlaceNumberChanged);

// ---------------------------------------------------------------------------
// Screen changes of real runs.

struct Step {
  std::string name;
  Screen screen;
};

std::string ExampleStory() {
  std::ifstream in(SEIKKAILU_SOURCE_DIR "/examples/story.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// 500 places of five choices, every text 60 bytes of words that differ from
// place to place (some with \x84 and \x94, which go out as two bytes).
std::string MaximalStory() {
  static const char* const Words[] = {"mets\x84", "polku", "kivi", "j\x94rvi", "vesi", "tuuli", "sauna", "ovi",
                                      "talo", "lumi", "kuu", "y\x94", "p\x84iv\x84", "tie", "silta", "pihalla"};
  unsigned seed = 1;
  auto text = [&] {
    std::string t;
    while (t.size() < 60) {
      seed = seed * 1103515245 + 12345;
      t += Words[(seed >> 16) % 16];
      t += ' ';
    }
    t.resize(60);
    return t;
  };
  std::string out;
  for (int p = 1; p <= 500; ++p) {
    out += "Paikka " + std::to_string(p) + "\r\n" + text() + "\r\n 5 \r\n";
    for (int c = 1; c <= 5; ++c) {
      out += text() + "\r\nPaikka " + std::to_string(p % 500 + 1) + "\r\n";
      out += text() + "\r\n";
    }
  }
  return out;
}

// The screens at every key wait of a run, in order, then the last screen.
std::vector<Step> RunSteps(const std::string& story) {
  const std::pair<const char*, std::string> keys[] = {
      {"Down, marker row 8 to 9", KeyDown},
      {"Up, marker row 9 to 8", KeyUp},
      {"Up, marker row 8 to 7", KeyUp},
      {"Down, marker row 7 to 8 (after the first)", KeyDown},
      {"Up, marker row 8 to 7", KeyUp},
      {"Up wrapping, first to last line", KeyUp},
      {"Down wrapping, last to first line", KeyDown},
      {"Right on the place number", KeyRight},
      {"Left on the place number", KeyLeft},
      {"Down to the name", KeyDown},
      {"Down to the description", KeyDown},
      {"Down to the choice count", KeyDown},
      {"Down to the choice line", KeyDown},
      {"Right on the choice line", KeyRight},
      {"the save question", KeyEsc},
      {"the offer to play (not saved)", "e"},
      {"the farewell screen and exit (not played)", "e"},
  };
  std::deque<std::string> script;
  for (size_t i = 0; i < std::size(keys); ++i) {
    script.push_back(Checkpoint(std::to_string(i)));
    script.push_back(keys[i].second);
  }
  Screen screen;
  ScriptedKeys scripted(script, &screen);
  {
    TempFolder folder;
    std::ofstream(folder.path + "/story.ini", std::ios::binary) << story;
    RunProgram(screen, scripted, folder.path);
  }

  std::vector<Step> steps;
  for (size_t i = 0; i < std::size(keys); ++i) {
    const SeenScreen& seen = scripted.At(std::to_string(i));
    Step step{i == 0 ? "the first frame" : keys[i - 1].first, Screen{}};
    for (int r = 0; r < ScreenRows; ++r)
      for (int c = 0; c < ScreenColumns; ++c)
        step.screen.cells[r][c] = static_cast<uint8_t>(seen.text[r * (ScreenColumns + 1) + c]);
    step.screen.row = seen.row;
    step.screen.column = seen.column;
    step.screen.cursorVisible = seen.cursorVisible;
    steps.push_back(step);
  }
  steps.push_back({keys[std::size(keys) - 1].first, screen});
  return steps;
}

bool boundBroken = false;  // some change took fewer bytes than its bound
bool tableBroken = false;  // some change took more bytes than the table allows

// Sends the steps through one chain of frames, as the terminal edge does
// (the last with the cursor shown and autowrap on), and prints each change.
template <size_t N>
void PrintChanges(const char* storyName, const std::vector<Step>& steps, const ChangeBytes (&table)[N]) {
  std::printf("\n%s: bytes sent, lower bound, ratio\n", storyName);
  if (steps.size() != N) {
    std::printf("  the run has %zu changes and screen_change_bytes.h %zu\n", steps.size(), N);
    tableBroken = true;
  }
  ShownFrame shown;
  SetFrameCleared(shown);
  for (size_t i = 0; i < steps.size(); ++i) {
    const Screen& model = steps[i].screen;
    bool last = i + 1 == steps.size();
    // Showing or hiding the cursor costs the same.
    int fixed = shown.cursorVisible != model.cursorVisible ? static_cast<int>(CursorOn.size()) : 0;
    if (last) fixed += static_cast<int>(AutowrapOn.size());
    bound::Cells old = shown.cells;
    int row = shown.row, column = shown.column;
    std::string out;
    AppendFrame(out, shown, model);
    if (last) {
      AppendCursorShown(out, shown);
      out += AutowrapOn;
    }
    double lower = fixed + bound::LowerBound(old, model.cells, row, column, model.cursorVisible, model.row,
                                             model.column);
    lower = std::ceil(lower - 1e-9);
    std::printf("  %-45s %5zu %7.0f  %.2f\n", steps[i].name.c_str(), out.size(), lower,
                lower > 0 ? out.size() / lower : 1.0);
    // The presenter's bytes are a string of the kinds bounded: fewer than the
    // bound means the bound is wrong.
    if (out.size() < lower) {
      std::printf("  ^ fewer bytes than the lower bound: the bound is wrong\n");
      boundBroken = true;
    }
    if (i < N && (steps[i].name != table[i].change || out.size() > table[i].bytes)) {
      std::printf("  ^ screen_change_bytes.h allows \"%s\" %zu bytes\n", table[i].change, table[i].bytes);
      tableBroken = true;
    }
  }
}

}  // namespace

// Time of the whole chain of frames of a run over the maximal story.
void BM_RunOfFrames(benchmark::State& state) {
  static const std::vector<Step> steps = RunSteps(MaximalStory());
  size_t bytes = 0;
  for (auto _ : state) {
    ShownFrame shown;
    SetFrameCleared(shown);
    std::string out;
    for (const Step& step : steps) AppendFrame(out, shown, step.screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["frames"] = static_cast<double>(steps.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RunOfFrames);

int main(int argc, char** argv) {
  // present_bench --repaints full|plain N: N repaints of the typical form and
  // nothing else, for counting their instructions under callgrind (runs of N
  // and 2N repaints differ by N repaints' work; key_cost_bench.py does it).
  if (argc == 4 && std::string(argv[1]) == "--repaints") {
    const bool full = std::string(argv[2]) == "full";
    const long count = std::atol(argv[3]);
    Screen form = TypicalForm();
    size_t bytes = 0;
    for (long i = 0; i < count; ++i) bytes = full ? FullRepaint(form) : PlainRepaint(form);
    std::printf("%zu bytes a repaint\n", bytes);
    return 0;
  }
  PrintChanges("example story", RunSteps(ExampleStory()), ExampleStoryBytes);
  PrintChanges("maximal story", RunSteps(MaximalStory()), MaximalStoryBytes);
  std::printf("\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return boundBroken || tableBroken ? 1 : 0;
}
