// The presenter costs each row's ways by formula and plans the frame from
// those costs. Its bytes are checked here against a plain search that
// dry-runs every row order, erase point and reach (tests/presenter_reference.h):
// they must be the very same bytes, frame after frame, so that no frame ever
// grows or shows anything else.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/presenter.h"
#include "console/screen.h"
#include "tests/presenter_reference.h"
#include "tests/terminal_emulator.h"

namespace {

// Texts as the program shows them: words of letters and code page 437 bytes
// of two and three UTF-8 bytes, between single and double blanks.
std::string Words(std::mt19937& random, int length) {
  static const char* const words[] = {"mets\x84", "polku", "y\x94", "\xdb\xdb\xdb", "ovi", "S", "kivi",
                                      "\xc4\xc4", "1", "*", "\x8e\x99", "vesi"};
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    text += words[random() % std::size(words)];
    text += random() % 5 ? " " : "  ";
  }
  text.resize(static_cast<size_t>(length));
  return text;
}

void Put(Screen& s, int row, int column, const std::string& text) {
  for (char ch : text)
    if (column <= ScreenColumns) s.cells[row - 1][column++ - 1] = static_cast<uint8_t>(ch);
}

// One random change of the kinds a run makes, from one cell to the whole screen.
void Change(Screen& s, std::mt19937& random) {
  int row = 1 + random() % ScreenRows, column = 1 + random() % ScreenColumns;
  switch (random() % 10) {
    case 0: s.cells[row - 1][column - 1] = static_cast<uint8_t>(random() % 256); break;
    case 1: Put(s, row, column, Words(random, 1 + random() % 70)); break;
    case 2:  // a row's text replaced, shorter or longer
      s.cells[row - 1].fill(' ');
      Put(s, row, 1 + random() % 3, Words(random, random() % 78));
      break;
    case 3:  // the rest of a row blank, as spaces or zeros
      for (int c = column; c <= ScreenColumns; ++c) s.cells[row - 1][c - 1] = random() % 2 ? ' ' : 0;
      break;
    case 4: for (int r = row; r <= ScreenRows; ++r) s.cells[r - 1].fill(' '); break;
    case 5: s.cells[row - 1].fill(static_cast<uint8_t>(random() % 3 ? '\xdb' : 'x')); break;  // no blank left
    case 6:  // a new screen of text
      for (int r = 1; r <= ScreenRows; ++r) {
        s.cells[r - 1].fill(' ');
        if (random() % 3) Put(s, r, 1 + random() % 4, Words(random, random() % 76));
      }
      break;
    case 7: s.cells[row - 1][ScreenColumns - 1] = static_cast<uint8_t>(random() % 2 ? 'z' : ' '); break;
    case 8:  // a blank for the other kind of blank
      s.cells[row - 1][column - 1] = s.cells[row - 1][column - 1] == 0 ? ' ' : 0;
      break;
    default: break;
  }
}

// From a cleared terminal showing before, the change to after must be sent
// as the full search sends it.
void SendsAsTheFullSearch(const Screen& before, const Screen& after) {
  ShownFrame shown;
  SetFrameCleared(shown);
  std::string first;
  AppendFrame(first, shown, before);
  ShownFrame expected = shown;
  std::string out, reference;
  AppendFrame(out, shown, after);
  presenter_reference::AppendFrame(reference, expected, after);
  ASSERT_EQ(out, reference);
}

}  // namespace

TEST(PresenterPlans, SendsTheBytesOfTheFullSearch) {
  const FrameView views[] = {{1, 25}, {1, 24}, {2, 24}};
  std::mt19937 random(2024);
  for (int run = 0; run < 60; ++run) {
    SCOPED_TRACE(run);
    const FrameView view = views[run % 3];
    TerminalEmulator terminal(view.rows);
    terminal.Apply("\x1b[?25l\x1b[?7l\x1b[m\x1b[H\x1b[2J");
    ShownFrame shown, expected;
    SetFrameCleared(shown);
    SetFrameCleared(expected);
    Screen model;
    for (int frame = 0; frame < 60; ++frame) {
      SCOPED_TRACE(frame);
      for (int i = random() % 4; i >= 0; --i) Change(model, random);
      model.row = 1 + random() % ScreenRows;
      // Column 80 and past the end often: a cursor held there moves differently.
      model.column = random() % 3 ? 1 + random() % PastEndColumn : ScreenColumns + random() % 2;
      if (random() % 4 == 0) model.cursorVisible = !model.cursorVisible;
      if (random() % 25 == 0) ForgetFrame(shown), ForgetFrame(expected);
      std::string out, reference;
      AppendFrame(out, shown, model, view);
      presenter_reference::AppendFrame(reference, expected, model, view);
      ASSERT_EQ(out, reference);
      ASSERT_EQ(terminal.Apply(out), "");
      ASSERT_EQ(terminal.Mismatch(model, view), "");
      ASSERT_EQ(shown.row, expected.row);
      ASSERT_EQ(shown.column, expected.column);
      ASSERT_EQ(shown.pinned, expected.pinned);
    }
  }
}

// A terminal's cursor held in column 80 after the last glyph there: the next
// frame may not move left from it by BS, and a row erased from column 80 on
// keeps it held.
TEST(PresenterPlans, CursorHeldInColumnEightyAsInTheFullSearch) {
  std::mt19937 random(80);
  for (int i = 0; i < 400; ++i) {
    SCOPED_TRACE(i);
    Screen before;
    int row = 1 + random() % ScreenRows;
    Put(before, row, 1, Words(random, 80));
    before.cells[row - 1][ScreenColumns - 1] = 'x';
    Screen after = before;
    for (int n = random() % 3; n >= 0; --n) {
      int r = std::clamp(row + static_cast<int>(random() % 5) - 2, 1, ScreenRows);
      after.cells[r - 1][ScreenColumns - 1 - random() % 12] = random() % 2 ? ' ' : 'y';
    }
    after.cursorVisible = random() % 2;
    after.row = row;
    after.column = ScreenColumns - random() % 3;
    ASSERT_NO_FATAL_FAILURE(SendsAsTheFullSearch(before, after));
  }
}

// Rows of single glyphs between single blanks have the most erase points a
// row can have, 40: every one of them is weighed as the full search does.
TEST(PresenterPlans, EveryOtherColumnBlankAsInTheFullSearch) {
  std::mt19937 random(40);
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    Screen before, after;
    for (int r = 1; r <= ScreenRows; ++r) {
      for (int c = 1; c <= ScreenColumns; ++c) {
        before.cells[r - 1][c - 1] = random() % 3 ? 'a' + random() % 3 : ' ';
        after.cells[r - 1][c - 1] = c % 2 ? 'a' + random() % 3 : ' ';
      }
      if (random() % 3 == 0) after.cells[r - 1].fill(' ');
    }
    if (i % 2) {
      // One row as it was but for its last glyph: each of its 40 erase points
      // is a way of its own for an erase of the screen from it.
      const int r = 1 + random() % ScreenRows;
      for (int below = r; below <= ScreenRows; ++below) before.cells[below - 1].fill(' ');
      before.cells[r - 1] = after.cells[r - 1];
      before.cells[r - 1][ScreenColumns - 1] = 'x';
      after = before;
      after.cells[r - 1][ScreenColumns - 1] = ' ';
    }
    after.row = 1 + random() % ScreenRows;
    after.column = 1 + random() % ScreenColumns;
    after.cursorVisible = true;
    ASSERT_NO_FATAL_FAILURE(SendsAsTheFullSearch(before, after));
  }
}
