// The model seen through a terminal of 24 rows, and the cursor handed to the
// shell at the end: real screens of the program drawn on the strict test
// emulator, which at the hand-over may scroll on a line feed at its bottom row.
#include "console/frame_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/run_program.h"
#include "console/cp437.h"
#include "editor/editor_state.h"
#include "editor/place_form.h"
#include "editor/title_screen.h"
#include "story/story.h"
#include "tests/terminal_emulator.h"
#include "text/line_edit.h"

namespace {

// A terminal of the given height just opened: cursor hidden, autowrap off,
// its content not known to the presenter (as ShownFrame{} has it).
TerminalEmulator OpenedTerminal(int rows = 24) {
  TerminalEmulator terminal(rows);
  EXPECT_EQ(terminal.Apply("\x1b[?25l\x1b[?7l"), "");
  return terminal;
}

// Terminal row r shows model row modelRow.
bool RowShows(const TerminalEmulator& terminal, int r, const Screen& model, int modelRow) {
  for (int c = 1; c <= ScreenColumns; ++c)
    if (terminal.cells[r - 1][c - 1] != Cp437Glyph(model.At(modelRow, c))) return false;
  return true;
}
bool RowBlank(const TerminalEmulator& terminal, int r) {
  for (const std::string& cell : terminal.cells[r - 1])
    if (cell != " ") return false;
  return true;
}

// Draws model on a fresh terminal through the view ChooseView gives it, and
// checks every terminal row and the cursor against the model.
void ExpectShownThrough(const Screen& model, FrameView expected) {
  FrameView view = ChooseView(model, 24);
  ASSERT_EQ(view.firstRow, expected.firstRow);
  ASSERT_EQ(view.rows, expected.rows);
  TerminalEmulator terminal = OpenedTerminal();
  ShownFrame shown;
  std::string out;
  AppendFrame(out, shown, model, view);
  ASSERT_EQ(terminal.Apply(out), "") << testing::PrintToString(out);
  for (int r = 1; r <= 24; ++r)
    EXPECT_TRUE(RowShows(terminal, r, model, r + view.firstRow - 1)) << "terminal row " << r;
  EXPECT_EQ(terminal.cursorVisible, model.cursorVisible);
  if (model.cursorVisible) {
    EXPECT_EQ(terminal.row, model.row - view.firstRow + 1);
    EXPECT_EQ(terminal.column, std::min(model.column, ScreenColumns));
  }
}

// A key source that keeps the screen it was asked for a key on, once.
struct SeeingKeys : KeySource {
  const Screen& screen;
  std::string answer;
  Screen seen;
  explicit SeeingKeys(const Screen& s, std::string key) : screen(s), answer(std::move(key)) {}
  std::string WaitKey() override {
    seen = screen;
    return answer;
  }
  std::string PollKey() override { return ""; }
  void FlushKeys() override {}
  void Bell() override {}
};

struct Frames {
  std::unique_ptr<Story> story = std::make_unique<Story>();
  Screen screen;
  EditorState state;
  Frames() {
    PlaceAt(*story, 1).name = "Luola";
    SetUpConsole(screen);
    ClearWindow(screen);
    ShowTitleScreen(screen);
    DrawPlaceForm(screen, *story, state);
  }
};

}  // namespace

TEST(FrameView, TwentyFourRowsShowRowsOneToTwentyFourWhileRowTwentyFiveIsQuiet) {
  {
    SCOPED_TRACE("the form, row 25 the title line again");
    Frames f;
    ASSERT_EQ(RowText(f.screen, 25), RowText(f.screen, 1));
    ExpectShownThrough(f.screen, {1, 24});
  }
  {
    SCOPED_TRACE("the line editor on the form");
    Frames f;
    SeeingKeys keys(f.screen, KeyEnter);
    std::string name = "Luola";
    LineEdit(f.screen, keys, 8, 17, 20, name);
    ASSERT_TRUE(keys.seen.cursorVisible);
    ExpectShownThrough(keys.seen, {1, 24});
  }
  {
    SCOPED_TRACE("the save question, row 25 blank");
    Frames f;
    SeeingKeys keys(f.screen, "e");
    EXPECT_TRUE(SaveDialogue(*f.story, f.screen, keys, "/nonexistent"));
    ASSERT_NE(RowText(keys.seen, 7).find("Tallennetaaks?"), std::string::npos);
    ExpectShownThrough(keys.seen, {1, 24});
  }
}

TEST(FrameView, TextOnRowTwentyFiveShowsRowsTwoToTwentyFive) {
  // A fatal stop that begins low on the screen scrolls it: its lines end on
  // row 25, which then must show.
  Frames f;
  f.screen.row = 24;
  f.screen.column = 1;
  SeeingKeys keys(f.screen, "x");
  FatalStop(f.screen, keys, "Disk full");
  ASSERT_EQ(RowText(keys.seen, 25).rfind("Hit any key to return to system", 0), 0u);
  ExpectShownThrough(keys.seen, {2, 24});

  // At the end row 25 is blank again, but the cursor, shown, stands there.
  ShowCursor(f.screen, true);
  ASSERT_EQ(f.screen.row, 25);
  ExpectShownThrough(f.screen, {2, 24});

  // The line editor's cursor maps into this view, too.
  Frames g;
  WriteRaw(g.screen, "", true);
  MoveCursor(g.screen, 25, 1);
  WriteText(g.screen, "teksti rivilla 25", false);
  SeeingKeys edit(g.screen, KeyEnter);
  std::string name = "Luola";
  LineEdit(g.screen, edit, 8, 17, 20, name);
  ExpectShownThrough(edit.seen, {2, 24});
}

TEST(FrameView, OtherHeightsShowAllRows) {
  Frames f;
  f.screen.cells[24].fill('x');
  for (int rows : {0, 25, 26, 50, 23}) {
    FrameView view = ChooseView(f.screen, rows);
    EXPECT_EQ(view.firstRow, 1) << rows;
    EXPECT_EQ(view.rows, ScreenRows) << rows;
  }
}

TEST(FrameView, ChangesThroughALowerViewKeepTheTerminalEqualToItsRows) {
  Frames f;
  const FrameView view{2, 24};
  TerminalEmulator terminal = OpenedTerminal();
  ShownFrame shown;
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    f.screen.cells[(step * 7) % ScreenRows][(step * 13) % ScreenColumns] = static_cast<uint8_t>('a' + step);
    ShowCursor(f.screen, step % 2 == 1);
    MoveCursor(f.screen, 2 + step * 4, 1 + step * 15);
    std::string out;
    AppendFrame(out, shown, f.screen, view);
    ASSERT_EQ(terminal.Apply(out), "") << testing::PrintToString(out);
    for (int r = 1; r <= 24; ++r) EXPECT_TRUE(RowShows(terminal, r, f.screen, r + 1)) << r;
    if (f.screen.cursorVisible) {
      EXPECT_EQ(terminal.row, f.screen.row - 1);
    }
  }
}

TEST(FrameView, FreshLineForTheShellBelowTheLastRowWritten) {
  struct Case {
    const char* name;
    int terminalRows;
    std::function<void(Screen&)> draw;
    int cursorRow;  // terminal row the prompt starts on, column 1
    int scrolled;
  };
  auto farewell = [](Screen& s) {
    MoveCursor(s, 12, 1);
    WriteText(s, "     T\x84nks foor jiyysing da tes prougram! Pliis bii b\x84k suun, rait?", false);
  };
  auto form = [](Screen& s) {
    auto story = std::make_unique<Story>();
    ShowTitleScreen(s);
    DrawPlaceForm(s, *story, EditorState{});
  };
  const Case cases[] = {
      {"farewell, cursor behind it", 25, farewell, 13, 0},
      {"farewell on 24 rows", 24, farewell, 13, 0},
      {"refusal: cursor on the empty row below its lines", 25,
       [](Screen& s) {
         WriteText(s, "Ladataan...", true);
         WriteText(s, "Liikaa mestoja!", true);
       },
       3, 0},
      {"cursor at the end of the last line", 25, [](Screen& s) { WriteText(s, "viesti", false); }, 2, 0},
      {"form killed: the title on the bottom row scrolls once", 25, form, 25, 1},
      {"form on 24 rows: the bottom banner row scrolls once", 24, form, 24, 1},
      {"form on a taller terminal: the row below 25", 30, form, 26, 0},
      {"blank screen", 25, [](Screen&) {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen model;
    SetUpConsole(model);
    ClearWindow(model);
    c.draw(model);
    ShowCursor(model, true);
    FrameView view = ChooseView(model, c.terminalRows);
    TerminalEmulator terminal = OpenedTerminal(c.terminalRows);
    terminal.allowScroll = true;
    ShownFrame shown;
    std::string out;
    AppendFrame(out, shown, model, view);
    AppendFreshLine(out, model, view, c.terminalRows);
    ASSERT_EQ(terminal.Apply(out), "") << testing::PrintToString(out);
    EXPECT_EQ(terminal.column, 1);
    EXPECT_EQ(terminal.row, c.cursorRow);
    EXPECT_EQ(terminal.scrolled, c.scrolled);
    for (int r = terminal.row; r <= c.terminalRows; ++r) EXPECT_TRUE(RowBlank(terminal, r)) << r;
    // Nothing written is lost but what scrolled off the top.
    for (int r = 1; r <= std::min(view.rows, c.terminalRows) - c.scrolled; ++r)
      EXPECT_TRUE(RowShows(terminal, r, model, r + view.firstRow - 1 + c.scrolled)) << r;
  }
}
