/*
 * Runs the one-line editor from scripted keys against an in-memory screen and checks the text it
 * gives back, the key that ended it and the cells and cursor it drew. A test hands a list of keys,
 * with named checkpoints between them, to a fixture that fills the window with 'x' and runs one
 * edit. Afterwards the test looks up by name the screen as it stood at a checkpoint, so states in
 * the middle of an edit can be checked once it is over. Expected rows are spelled out over all 80
 * columns, so a cell written outside the field shows up as a missing 'x'.
 */
#include "text/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/editor_session.h"

namespace {

// A screen inside the editing window with every window cell 'x', so the tests
// see exactly which cells the field covers.
struct Field {
  // Declared before keys, which is given its address: members are destroyed in reverse order, so
  // the screen outlives the key source.
  Screen screen;
  // Kept after Edit returns, because the checkpoints, the unread keys and the wait count are read
  // from it. Another Edit replaces it, and a reference from At must not be used after that.
  std::unique_ptr<ScriptedKeys> keys;

  Field() {
    SetUpConsole(screen);
    SetWindow(screen, 7, 20);
    // Rows count from 1 but cells from 0, so window rows 7..20 are cells[6]..cells[19].
    for (int r = 7; r <= 20; ++r) screen.cells[r - 1].fill('x');
  }
  // Gives back the text as LineEdit left it. LineEdit writes into the by-value parameter, so the
  // caller's string never changes. The LineEditEnd is dropped here; a test that needs it calls
  // LineEdit itself.
  std::string Edit(int row, int column, int width, std::string text, std::deque<std::string> script) {
    keys = std::make_unique<ScriptedKeys>(std::move(script), &screen);
    LineEdit(screen, *keys, row, column, width, text);
    return text;
  }
};

TEST(LineEditTest, KeyRules) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::deque<std::string> keys;
    std::string result;
  };
  // Each script runs from a cursor behind the text. In the full-width insert case, "abc" with
  // width 3: Left puts the cursor at 2, "x" finds no room, Backspace removes "b" and leaves "ac"
  // with the cursor at 1, and "y" now fits there, giving "ayc".
  const std::vector<Case> cases = {
      {"Enter first", "abc", 20, {KeyEnter}, "abc"},
      {"Esc after typing and deleting", "abc", 20, {"d", KeyBackspace, KeyBackspace, "y", KeyEsc}, "abc"},
      {"Esc on an empty text", "", 20, {"a", KeyEsc}, ""},
      {"emptied text gives the old one", "ab", 20, {KeyBackspace, KeyBackspace, KeyEnter}, "ab"},
      {"empty stays empty", "", 20, {KeyEnter}, ""},
      {"typing into an empty text", "", 20, {"a", "b", KeyEnter}, "ab"},
      {"full width ignores printable keys", "abc", 3, {"d", " ", KeyEnter}, "abc"},
      {"Backspace still works at full width", "abc", 3, {"d", KeyBackspace, "x", KeyEnter}, "abx"},
      {"Backspace on an empty text", "", 20, {KeyBackspace, "a", KeyEnter}, "a"},
      {"other extended keys and controls ignored", "ab", 20,
       {KeyUp, KeyDown, KeyF1, KeyF3, KeyF4, KeyF5, std::string{'\0', 'R'}, "\t", "\x03", KeyCtrlF,
        "\x1f", "x", KeyEnter},
       "abx"},
      // The cursor.
      {"Left then typing inserts", "abc", 20, {KeyLeft, "x", KeyEnter}, "abxc"},
      {"Home and Ctrl+A go to the start", "abc", 20, {KeyHome, "x", KeyEnd, KeyCtrlA, "y", KeyEnter},
       "yxabc"},
      {"End and Ctrl+E go to the end", "abc", 20, {KeyHome, KeyEnd, "x", KeyCtrlA, KeyCtrlE, "y", KeyEnter},
       "abcxy"},
      {"Left stops at the start, Right at the end", "ab", 20,
       {KeyLeft, KeyLeft, KeyLeft, "x", KeyRight, KeyRight, KeyRight, KeyRight, "y", KeyEnter}, "xaby"},
      {"Backspace removes before the cursor", "abcd", 20, {KeyLeft, KeyBackspace, KeyEnter}, "abd"},
      {"Backspace at the start does nothing", "ab", 20, {KeyHome, KeyBackspace, "x", KeyEnter}, "xab"},
      {"Delete removes under the cursor", "abcd", 20, {KeyHome, KeyRight, KeyDelete, KeyEnter}, "acd"},
      {"Delete at the end does nothing", "ab", 20, {KeyDelete, "x", KeyEnter}, "abx"},
      {"Delete at the start, then typing", "ab", 20, {KeyHome, KeyDelete, KeyDelete, KeyDelete, "x", KeyEnter},
       "x"},
      {"full width ignores an insert in the middle", "abc", 3, {KeyLeft, "x", KeyBackspace, "y", KeyEnter},
       "ayc"},
      {"a paste in the middle", "ad", 20, {KeyLeft, PasteMark + "bc", "x", KeyEnter}, "abcxd"},
      {"a paste in the middle stops at full width", "ad", 4, {KeyLeft, PasteMark + "bcxyz", KeyEnter},
       "abcd"},
      {"Delete everything, then Enter: the old text", "ab", 20, {KeyHome, KeyDelete, KeyDelete, KeyEnter}, "ab"},
      {"255 cannot be typed", "a", 20, {"\xff", KeyEnter}, "a"},
      {"127 and 128..254 are typed", "", 20, {"\x7f", "\x80", "\x84", "\x94", "\xfe", KeyEnter},
       "\x7f\x80\x84\x94\xfe"},
      {"Ctrl+H removes, Ctrl+J ends", "abc", 20, {"\x08", "\n", "z"}, "ab"},
      {"only the first byte of a key string counts", "", 20, {"ab", KeyEnter}, "a"},
      {"a paste is typed; nothing in it ends or erases", "ab", 20,
       {PasteMark + "c\x1b" "d\r\n\x08" "e\xff\x84", KeyEnter}, "abcde\x84"},
      {"a paste fills the field up to its width", "ab", 5, {PasteMark + "cdefgh", "x", KeyEnter},
       "abcde"},
      {"Esc after a paste gives the old text", "ab", 20, {PasteMark + "cd", KeyEsc}, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Field f;
    // The script's full length, to compare with keys left plus waits made. For the Ctrl+J case
    // that is 3: two waits take "\x08" and "\n", and "z" stays unread because the line feed ended
    // the edit.
    size_t script = c.keys.size();
    EXPECT_EQ(f.Edit(8, 17, c.width, c.text, c.keys), c.result);
    // Every key, an ignored one too, ends in one more drawing and wait.
    EXPECT_EQ(f.keys->keys.size() + f.keys->waits, script);
    EXPECT_FALSE(f.screen.cursorVisible);
  }
}

TEST(LineEditTest, FieldPaddedToItsWidthWithTheCursorBehindTheText) {
  Field f;
  f.Edit(7, 12, 3, "12",
         {Checkpoint("12"), KeyBackspace, Checkpoint("1"), "5", Checkpoint("15"), KeyEnter});
  // The text serves also as the checkpoint's name. The cursor column is 12 plus the text's length;
  // after the Backspace the field must show "1" and two blanks, which proves the removed byte's
  // cell is overwritten.
  const std::pair<std::string, int> shown[] = {{"12", 14}, {"1", 13}, {"15", 14}};  // text, cursor column
  for (const auto& [text, column] : shown) {
    SCOPED_TRACE(text);
    const SeenScreen& seen = f.keys->At(text);
    EXPECT_EQ(RowOf(seen, 7), std::string(11, 'x') + Padded(text).substr(0, 3) + std::string(66, 'x'));
    EXPECT_EQ(seen.row, 7);
    EXPECT_EQ(seen.column, column);
    EXPECT_TRUE(seen.cursorVisible);
  }
  // Hidden again on return, and left where it stood.
  EXPECT_FALSE(f.screen.cursorVisible);
  EXPECT_EQ(f.screen.row, 7);
  // Enter leaves the loop before another drawing, so the cursor keeps the column of the last one,
  // 12 + 2.
  EXPECT_EQ(f.screen.column, 14);
  EXPECT_EQ(RowText(f.screen, 8), std::string(80, 'x'));
}

// The largest field the precondition allows, column + width = 80. The text is not longer than the
// width, so just its 70 cells, columns 10..79, are written: column 80 holds the cursor yet keeps
// its 'x'. A longer text gets a blank there instead.
TEST(LineEditTest, FullFieldOfSeventyAtColumnTenPutsTheCursorInColumnEighty) {
  Field f;
  std::string text(70, 'a');
  f.Edit(9, 10, 70, text, {Checkpoint("field"), KeyEnter});
  const SeenScreen& field = f.keys->At("field");
  EXPECT_EQ(RowOf(field, 9), std::string(9, 'x') + text + "x");
  EXPECT_EQ(field.row, 9);
  EXPECT_EQ(field.column, 80);
  EXPECT_EQ(RowText(f.screen, 10), std::string(80, 'x'));
}

TEST(LineEditTest, TextLongerThanTheFieldShowsItsTailUpToTheRowEnd) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('a' + i % 26);
  Field f;
  std::string result = f.Edit(9, 10, 70, text,
                              {Checkpoint("tail"), "z", Checkpoint("z typed"), KeyBackspace,
                               Checkpoint("one removed"), KeyEsc});
  // Columns 10..79 hold the last 70 bytes, column 80 a blank with the cursor.
  EXPECT_EQ(RowOf(f.keys->At("tail"), 9), std::string(9, 'x') + text.substr(30) + " ");
  // Nothing is appended to a text at or over the width.
  EXPECT_EQ(f.keys->At("z typed").text, f.keys->At("tail").text);
  // With 99 bytes left and 70 shown, the view may start no later than 29, so it moves back one
  // byte from 30 rather than leave a blank cell at the end.
  EXPECT_EQ(RowOf(f.keys->At("one removed"), 9), std::string(9, 'x') + text.substr(29, 70) + " ");
  for (const char* name : {"tail", "z typed", "one removed"}) {
    EXPECT_EQ(f.keys->At(name).row, 9) << name;
    EXPECT_EQ(f.keys->At(name).column, 80) << name;
  }
  EXPECT_EQ(RowText(f.screen, 8), std::string(80, 'x'));
  EXPECT_EQ(RowText(f.screen, 10), std::string(80, 'x'));
  EXPECT_EQ(result, text);
}

TEST(LineEditTest, LongNameIsShownWholeWhereTheRowHoldsItAndCanBeShortened) {
  Field f;
  std::string name(30, 'n');
  std::deque<std::string> keys = {Checkpoint("whole")};
  // Twelve removals take the name from 30 bytes to 18, below the width of 20, so the "e" that
  // follows is accepted.
  keys.insert(keys.end(), 12, KeyBackspace);
  keys.insert(keys.end(), {Checkpoint("shortened"), "e", KeyEnter});
  std::string result = f.Edit(8, 17, 20, name, keys);
  EXPECT_EQ(RowOf(f.keys->At("whole"), 8), std::string(16, 'x') + name + std::string(34, ' '));
  EXPECT_EQ(f.keys->At("whole").column, 47);
  // Once shorter than the width it takes keys again; the rest of the row stays blank.
  EXPECT_EQ(RowOf(f.keys->At("shortened"), 8),
            std::string(16, 'x') + std::string(18, 'n') + std::string(46, ' '));
  EXPECT_EQ(result, std::string(18, 'n') + "e");
}

TEST(LineEditTest, TabAndLineEndBytesInTheTextStayOnTheRow) {
  Field f;
  std::string text = "a\tb\nc\rd";
  // The blanks replace the control bytes in the drawn copy alone, so the edit must return the text
  // with its tab and line ends intact.
  EXPECT_EQ(f.Edit(14, 12, 68, text, {Checkpoint("field"), KeyEnter}), text);
  EXPECT_EQ(RowOf(f.keys->At("field"), 14), std::string(11, 'x') + "a b c d" + std::string(61, ' ') + "x");
  EXPECT_EQ(f.keys->At("field").column, 19);
  EXPECT_EQ(RowText(f.screen, 15), std::string(80, 'x'));
}

TEST(LineEditTest, TellsWhichKeyEndedIt) {
  struct Case {
    std::string text;
    std::deque<std::string> keys;
    LineEditEnd end;
    std::string result;
  };
  // The end tells about the edited text, not the returned one: "ab" emptied by two Backspaces ends
  // as EnterOnEmpty although the old "ab" comes back.
  const std::vector<Case> cases = {
      {"ab", {KeyEnter}, LineEditEnd::Enter, "ab"},
      {"ab", {"\n"}, LineEditEnd::Enter, "ab"},
      {"ab", {"c", KeyEsc}, LineEditEnd::Esc, "ab"},
      {"ab", {KeyBackspace, KeyBackspace, KeyEnter}, LineEditEnd::EnterOnEmpty, "ab"},
      {"", {KeyEnter}, LineEditEnd::EnterOnEmpty, ""},
      {"", {KeyEsc}, LineEditEnd::Esc, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    Field f;
    std::string text = c.text;
    f.keys = std::make_unique<ScriptedKeys>(c.keys, &f.screen);
    EXPECT_EQ(LineEdit(f.screen, *f.keys, 8, 17, 20, text), c.end);
    EXPECT_EQ(text, c.result);
  }
}

TEST(LineEditTest, TheCursorStandsOnItsCellAndTypingGoesThere) {
  Field f;
  f.Edit(7, 12, 5, "abc",
         {Checkpoint("end"), KeyLeft, Checkpoint("left"), KeyHome, Checkpoint("home"), "x",
          Checkpoint("typed"), KeyDelete, Checkpoint("deleted"), KeyEnd, Checkpoint("back at the end"),
          KeyEnter});
  // Typing "x" at the start moves the cursor on to column 13; Delete then takes the "a" under it
  // and the cursor stays, so the column is the same while the cells differ.
  const std::tuple<const char*, std::string, int> shown[] = {
      {"end", "abc  ", 15},  {"left", "abc  ", 14},    {"home", "abc  ", 12},
      {"typed", "xabc ", 13}, {"deleted", "xbc  ", 13}, {"back at the end", "xbc  ", 15}};
  for (const auto& [name, cells, column] : shown) {
    SCOPED_TRACE(name);
    const SeenScreen& seen = f.keys->At(name);
    EXPECT_EQ(RowOf(seen, 7), std::string(11, 'x') + cells + std::string(64, 'x'));
    EXPECT_EQ(seen.row, 7);
    EXPECT_EQ(seen.column, column);
    EXPECT_TRUE(seen.cursorVisible);
  }
}

TEST(LineEditTest, ALongTextScrollsSidewaysToKeepTheCursorInView) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('a' + i % 26);
  Field f;
  std::deque<std::string> keys = {KeyHome, Checkpoint("home")};
  // From byte 0, 69 steps reach the last cell, column 79. The 70th puts the cursor behind the
  // cells without scrolling, and the 71st is the first to move the view, to byte 1.
  keys.insert(keys.end(), 69, KeyRight);
  keys.insert(keys.end(), {Checkpoint("last cell"), KeyRight, Checkpoint("behind the cells"), KeyRight,
                           Checkpoint("one scrolled"), KeyEnd, Checkpoint("end")});
  // End shows bytes 30..99 with the cursor at 100. Seventy steps back reach byte 30, the first one
  // shown, so the view has not moved yet; the next Left pulls it to 29.
  keys.insert(keys.end(), 70, KeyLeft);
  keys.insert(keys.end(), {Checkpoint("first cell"), KeyLeft, Checkpoint("scrolled back"), KeyDelete,
                           Checkpoint("deleted"), KeyEnter});
  std::string result = f.Edit(9, 10, 70, text, keys);
  // view: the first byte shown in columns 10..79; column: the cursor's.
  const std::tuple<const char*, size_t, int> views[] = {
      {"home", 0, 10},         {"last cell", 0, 79}, {"behind the cells", 0, 80}, {"one scrolled", 1, 80},
      {"end", 30, 80},         {"first cell", 30, 10}, {"scrolled back", 29, 10}};
  for (const auto& [name, view, column] : views) {
    SCOPED_TRACE(name);
    const SeenScreen& seen = f.keys->At(name);
    EXPECT_EQ(RowOf(seen, 9), std::string(9, 'x') + text.substr(view, 70) + " ");
    EXPECT_EQ(seen.row, 9);
    EXPECT_EQ(seen.column, column);
  }
  // Byte 29 removed: the view still starts at byte 29, now the old byte 30.
  std::string shorter = text.substr(0, 29) + text.substr(30);
  EXPECT_EQ(RowOf(f.keys->At("deleted"), 9), std::string(9, 'x') + shorter.substr(29, 70) + " ");
  // Enter keeps the 99 bytes although the width is 70: the width limits typing, not what an edit
  // may return.
  EXPECT_EQ(result, shorter);
  EXPECT_EQ(RowText(f.screen, 8), std::string(80, 'x'));
  EXPECT_EQ(RowText(f.screen, 10), std::string(80, 'x'));
}

}  // namespace
