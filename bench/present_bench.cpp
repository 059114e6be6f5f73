// Bytes and time of the frames sent to the terminal, on a hand-filled screen
// shaped like the place form. The byte figures are reported as counters.
#include <benchmark/benchmark.h>

#include <string>

#include "console/screen.h"
#include "console/presenter.h"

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

void BM_FullRepaint(benchmark::State& state) {
  Screen form = TypicalForm();
  size_t bytes = 0;
  for (auto _ : state) {
    ShownFrame shown = BlankShown();
    shown.known = false;
    std::string out;
    AppendFrame(out, shown, form);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRepaint);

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

}  // namespace

BENCHMARK_MAIN();
