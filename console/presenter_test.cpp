// The frames sent to the terminal, checked on a small emulator of the few
// sequences the presenter may use; anything else it sends fails the test.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "console/cp437.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "tests/terminal_emulator.h"

namespace {

using Emulator = TerminalEmulator;

// A terminal just opened: cleared, cursor hidden and home, autowrap off.
struct Fixture {
  Emulator terminal;
  ShownFrame shown;
  Screen model;
  Fixture() {
    terminal.Apply("\x1b[?25l\x1b[?7l\x1b[H\x1b[2J");
    for (auto& row : shown.cells) row.fill(' ');
    shown.known = true;
    shown.row = shown.column = 1;
  }
  // Sends one frame, checks the terminal shows the model, returns the bytes.
  std::string Send() {
    std::string out;
    AppendFrame(out, shown, model);
    EXPECT_EQ(terminal.Apply(out), "") << testing::PrintToString(out);
    EXPECT_EQ(terminal.Mismatch(model), "") << testing::PrintToString(out);
    return out;
  }
  // As Send, but gives the frame's size.
  size_t Present() { return Send().size(); }
};

void Put(Screen& s, int row, int column, std::string_view text) {
  for (char ch : text) s.cells[row - 1][column++ - 1] = static_cast<uint8_t>(ch);
}

}  // namespace

TEST(Presenter, RandomChangesAlwaysShowTheModel) {
  Fixture f;
  std::mt19937 random(7);
  for (int frame = 0; frame < 300; ++frame) {
    SCOPED_TRACE(frame);
    int changes = random() % 3 == 0 ? 200 : random() % 6;
    for (int i = 0; i < changes; ++i)
      f.model.cells[random() % ScreenRows][random() % ScreenColumns] = random() % 256;
    if (random() % 4 == 0) f.model.cursorVisible = !f.model.cursorVisible;
    f.model.row = 1 + random() % ScreenRows;
    f.model.column = 1 + random() % PastEndColumn;
    if (frame % 50 == 0) f.shown.known = false;  // as after a resize
    f.Present();
  }
}

TEST(Presenter, SendsOnlyWhatChanged) {
  Fixture f;
  Put(f.model, 3, 1, "Paikka:  * Luola");
  Put(f.model, 5, 10, "Kuvaus");
  size_t first = f.Present();
  EXPECT_GT(first, 16u);
  EXPECT_EQ(f.Present(), 0u) << "nothing changed, nothing sent";

  f.model.cells[12][40] = 'x';
  EXPECT_EQ(f.Send(), "\x1b[13;41Hx") << "one cell: a cursor position and one glyph";

  // The marker moves down one row: one cursor position for the blank, then
  // a line feed and a backspace to the cell below it.
  f.model.cells[2][9] = ' ';
  f.model.cells[3][9] = '*';
  EXPECT_EQ(f.Send(), "\x1b[3;10H \n\b*");

  // A marker in column 1 moving down: backspace and carriage return with a
  // line feed instead of two cursor positions.
  f.model.cells[5][0] = '*';
  f.Present();
  f.model.cells[5][0] = ' ';
  f.model.cells[6][0] = '*';
  EXPECT_EQ(f.Present(), 5u) << "\\b, blank, \\r\\n, *";

  // Bottom-right cell: drawn without scrolling (autowrap off, checked by the
  // emulator), and the cursor is not assumed to have moved past it.
  f.model.cells[24][79] = '#';
  f.Present();
  f.model.cells[24][79] = '%';
  f.Present();
}

TEST(Presenter, BridgesShortGapsInARun) {
  Fixture f;
  Put(f.model, 5, 1, "abcdefghij");
  f.Present();
  Put(f.model, 5, 1, "Xbcdefghi");
  f.model.cells[4][2] = 'Y';  // "XbYdef..."
  std::string out;
  AppendFrame(out, f.shown, f.model);
  EXPECT_EQ(out, "\rXbY");
}

TEST(Presenter, StoryBytesShowAsGlyphs) {
  Fixture f;
  Put(f.model, 9, 10, "\x1b[2J\x07\x9b" "1m\x84");
  std::string out;
  AppendFrame(out, f.shown, f.model);
  EXPECT_NE(out.find("\u2190[2J\u2022\u00a21m\u00e4"), std::string::npos)
      << testing::PrintToString(out);
  EXPECT_EQ(f.terminal.Apply(out), "");
}

TEST(Presenter, VisibleCursorFollowsTheModel) {
  struct Step {
    const char* what;
    std::function<void(Screen&)> change;
    std::string sent;
  };
  const Step steps[] = {
      {"shown where the model has it",
       [](Screen& m) {
         m.cursorVisible = true;
         m.row = 12;
         m.column = 68;
       },
       "\x1b[12;68H\x1b[?25h"},
      {"a character typed in the line editor: its glyph moves the cursor on",
       [](Screen& m) {
         m.cells[11][67] = 'a';
         m.column = 69;
       },
       "a"},
      {"past the end of the row it shows at column 80, reached by a forward move",
       [](Screen& m) { m.column = PastEndColumn; }, "\x1b[11C"},
      {"hidden", [](Screen& m) { m.cursorVisible = false; }, "\x1b[?25l"},
  };
  Fixture f;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(f.model);
    EXPECT_EQ(f.Send(), step.sent);
  }
}

TEST(Presenter, FrameNotKnownToBeShownIsClearedAndRepainted) {
  struct Case {
    const char* what;
    int row;  // of the one text on the screen
    std::function<void(Fixture&)> lose;
    std::string sent;
  };
  const Case cases[] = {
      {"frame forgotten, as after a resize", 1, [](Fixture& f) { f.shown.known = false; },
       "\x1b[H\x1b[2JHei"},
      {"small-window notice shown over it", 2,
       [](Fixture& f) {
         std::string out;
         AppendSmallWindowNotice(out, f.shown);
         EXPECT_NE(out.find("tarvitaan 80 x 24 merkki\xc3\xa4."), std::string::npos);
         EXPECT_EQ(f.terminal.Apply(out), "");
       },
       "\x1b[H\x1b[2J\nHei"},  // from home, a line feed alone reaches row 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    Put(f.model, c.row, 1, "Hei");
    f.Send();
    c.lose(f);
    EXPECT_EQ(f.Send(), c.sent);
  }
}

TEST(Presenter, LastScreenInASmallWindowIsCropped) {
  Screen model;
  Put(model, 12, 1, "     T\x84nks");
  Put(model, 24, 1, "below the window");
  Put(model, 3, 60, "0123456789abcdefghij");  // columns 60..79
  model.row = 12;
  model.column = 75;
  std::string out;
  AppendCroppedFrame(out, model, 20, 70);
  EXPECT_EQ(out, "\x1b[?25l\x1b[H\x1b[2J\x1b[3H" + std::string(59, ' ') +
                     "0123456789a\x1b[12H     T\u00e4nks\x1b[12;70H\x1b[?25h");
}
