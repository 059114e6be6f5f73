// Frames that erase instead of writing blanks, and frames of a 24-row view,
// checked on the strict emulator: the terminal must show the model after
// every frame, and the bytes must be the short ones.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "console/presenter.h"
#include "console/screen.h"
#include "tests/terminal_emulator.h"

namespace {

void Put(Screen& s, int row, int column, std::string_view text) {
  for (char ch : text) s.cells[row - 1][column++ - 1] = static_cast<uint8_t>(ch);
}

void FillRows(Screen& s, int first, int last) {
  for (int r = first; r <= last; ++r)
    for (int c = 1; c <= ScreenColumns; ++c) s.cells[r - 1][c - 1] = static_cast<uint8_t>('a' + (r + c) % 26);
}

// A terminal just opened (cleared, cursor hidden, autowrap off) of the
// view's height.
struct Terminal {
  FrameView view;
  TerminalEmulator terminal;
  ShownFrame shown;
  explicit Terminal(FrameView v = {}) : view(v), terminal(v.rows) {
    terminal.Apply("\x1b[?25l\x1b[?7l\x1b[m\x1b[H\x1b[2J");
    SetFrameCleared(shown);
  }
  std::string Present(const Screen& model) {
    std::string out;
    AppendFrame(out, shown, model, view);
    EXPECT_EQ(terminal.Apply(out), "") << testing::PrintToString(out);
    EXPECT_EQ(terminal.Mismatch(model, view), "") << testing::PrintToString(out);
    return out;
  }
};

struct EraseCase {
  const char* name;
  std::function<void(Screen&)> before, after;
  std::string expected;  // the bytes of the second frame
};

}  // namespace

TEST(PresenterErase, BlanksAreErasedWhereShorter) {
  const EraseCase cases[] = {
      {"a row that becomes blank",
       [](Screen& s) { Put(s, 5, 1, "Kostea luola, jonka per\x84lt\x84 kuuluu tippumista."); },
       [](Screen& s) { Put(s, 5, 1, std::string(ScreenColumns, ' ')); },
       "\r\x1b[K"},
      {"a row blank from a column on",
       [](Screen& s) { Put(s, 5, 1, "(Mestan Nimi): Synkk\x84 luola syvemm\x84ll\x84"); },
       [](Screen& s) { Put(s, 5, 16, std::string(40, ' ')); },
       "\x1b[24D\x1b[K"},
      {"a row of zero bytes shows blank and is erased too",
       [](Screen& s) { Put(s, 5, 1, "Kostea luola, jonka per\x84lt\x84 kuuluu tippumista."); },
       [](Screen& s) { Put(s, 5, 1, std::string(ScreenColumns, '\0')); },
       "\r\x1b[K"},
      {"a screen that becomes blank",
       [](Screen& s) { FillRows(s, 1, 25); },
       [](Screen& s) { for (auto& row : s.cells) row.fill(' '); },
       "\x1b[2J"},
      {"a screen blank below a kept row",
       [](Screen& s) { FillRows(s, 1, 25); },
       [](Screen& s) { for (int r = 2; r <= 25; ++r) s.cells[r - 1].fill(' '); },
       "\x1b[2H\x1b[J"},
      {"a blank row in the middle of the changes",
       [](Screen& s) {
         Put(s, 11, 1, " Valinta 1: Mene saunaan");
         Put(s, 12, 1, " Mesta jonne menn\x84\x84n valinta 1:st\x84: Sauna");
         Put(s, 13, 1, " Ilmoitus: L\x94ylyt odottaa.");
       },
       [](Screen& s) {
         Put(s, 11, 13, "Palaa pihalle");
         Put(s, 12, 1, std::string(ScreenColumns, ' '));
         Put(s, 13, 12, "Ovi narahtaa.   ");
       },
       // bottom up from the cursor after "odottaa.": two blanks are shorter
       // than an erase; the middle row is erased from column 1
       "\x1b[15DOvi narahtaa.  \x1bM\r\x1b[K\x1bM\x1b[12CPalaa pihalle"},
  };
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen model;
    Terminal t;
    c.before(model);
    t.Present(model);
    c.after(model);
    EXPECT_EQ(t.Present(model), c.expected);
  }
}

// A byte 255 shows as a no-break space, not as the blank an erase leaves, so
// it is written; nothing to erase is never erased.
TEST(PresenterErase, OnlyTrueBlanksAreErased) {
  Screen model;
  Terminal t;
  Put(model, 3, 1, "Kostea luola, jonka per\x84lt\x84 kuuluu.");
  t.Present(model);
  Put(model, 3, 1, std::string(ScreenColumns, '\xff'));
  std::string out = t.Present(model);
  EXPECT_EQ(out.find("\x1b[K"), std::string::npos) << testing::PrintToString(out);
  EXPECT_EQ(out.find("\x1b[J"), std::string::npos) << testing::PrintToString(out);
}

// Random screens that blank whole rows, row ends and the screen, mixed with
// new text and cursor moves: the terminal always shows the model.
TEST(PresenterErase, RandomBlankingAlwaysShowsTheModel) {
  std::mt19937 random(11);
  for (FrameView view : {FrameView{}, FrameView{1, 24}, FrameView{2, 24}}) {
    SCOPED_TRACE(view.firstRow);
    Terminal t(view);
    Screen model;
    for (int frame = 0; frame < 300; ++frame) {
      SCOPED_TRACE(frame);
      int r = 1 + random() % ScreenRows, c = 1 + random() % ScreenColumns;
      switch (random() % 6) {
        case 0: model.cells[r - 1].fill(' '); break;
        case 1: for (int k = c; k <= ScreenColumns; ++k) model.cells[r - 1][k - 1] = ' '; break;
        case 2: for (int k = r; k <= ScreenRows; ++k) model.cells[k - 1].fill(random() % 2 ? ' ' : 0); break;
        case 3: FillRows(model, r, std::min(ScreenRows, r + static_cast<int>(random() % 4))); break;
        default:
          for (int i = 0; i < 8; ++i) model.cells[random() % ScreenRows][random() % ScreenColumns] = random() % 256;
      }
      model.cursorVisible = random() % 3 == 0;
      model.row = 1 + random() % ScreenRows;
      model.column = 1 + random() % PastEndColumn;
      t.Present(model);
    }
  }
}

// A view of 24 rows shows model rows 1-24 or 2-25 on a 24-row terminal.
TEST(PresenterView, ShowsTheViewRowsOnly) {
  for (int first : {1, 2}) {
    SCOPED_TRACE(first);
    Terminal t({first, 24});
    Screen model;
    Put(model, 1, 1, "row one");
    Put(model, 25, 1, "row twenty-five");
    model.cursorVisible = true;
    model.row = 25;
    model.column = 16;
    t.Present(model);
    EXPECT_EQ(t.terminal.cells[0][0], first == 1 ? "r" : " ");
    EXPECT_EQ(t.terminal.cells[23][4], first == 1 ? " " : "t");
    EXPECT_EQ(t.terminal.row, 24) << "the cursor kept inside the view";
    Put(model, 2, 1, "row two");
    t.Present(model);
    EXPECT_EQ(t.terminal.cells[first == 1 ? 1 : 0][4], "t");
  }
}
