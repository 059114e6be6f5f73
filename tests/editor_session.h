// Test helpers for headless editor runs: a story filled in by the test, the
// title screen and the editor driven by scripted keys, and the screen and the
// cursor as they stood at every wait for a key.
#ifndef SEIKKAILU_TESTS_EDITOR_SESSION_H_
#define SEIKKAILU_TESTS_EDITOR_SESSION_H_

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/scripted_keys.h"
#include "editor/editor_loop.h"
#include "editor/title_screen.h"
#include "story/story.h"

// Scripted keys that also note where the cursor stood at each wait.
class RecordingKeys : public ScriptedKeys {
 public:
  struct Cursor {
    int row, column;
    bool visible;
  };
  RecordingKeys(std::deque<std::string> script, const Screen& screen)
      : ScriptedKeys(std::move(script), &screen), screen_(screen) {}
  std::string WaitKey() override {
    cursors.push_back({screen_.row, screen_.column, screen_.cursorVisible});
    return ScriptedKeys::WaitKey();
  }
  std::vector<Cursor> cursors;

 private:
  const Screen& screen_;
};

// Row r (1..25) of a recorded ScreenText.
inline std::string RowOf(const std::string& screenText, int r) {
  return screenText.substr(static_cast<size_t>(r - 1) * (ScreenColumns + 1), ScreenColumns);
}

// The text padded with blanks to a full row.
inline std::string Padded(std::string text) {
  text.resize(ScreenColumns, ' ');
  return text;
}

// Checks rows first.. of a recorded screen against expected texts (padded to 80).
inline void ExpectRows(const std::string& screenText, int first, const std::vector<std::string>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    int r = first + static_cast<int>(i);
    EXPECT_EQ(RowOf(screenText, r), Padded(rows[i])) << "row " << r;
  }
}

struct EditorSession {
  std::unique_ptr<Story> story = std::make_unique<Story>();
  Screen screen;
  std::unique_ptr<RecordingKeys> keys;

  Place& Slot(int p) { return PlaceAt(*story, p); }

  // A place with its choices given as {text, target, notice}.
  Place& Fill(int p, std::string name, std::string description, int count,
              std::vector<Choice> choices = {}) {
    Place& place = Slot(p);
    place.name = std::move(name);
    place.description = std::move(description);
    place.choiceCount = static_cast<int16_t>(count);
    for (size_t c = 0; c < choices.size(); ++c) place.choices[c] = choices[c];
    return place;
  }

  // Two places: "Luola" with two choices, "Mets\x84" with none.
  void FillCave() {
    Fill(1, "Luola", "Pimee luola.", 2,
         {{"Mene ulos", "Mets\x84", "Ulkona paistaa."}, {"J\x84\x84", "Luola", ""}});
    Fill(2, "Mets\x84", "Puita.", 0);
  }

  // The title screen, then the editor on the script; Esc is added at the end
  // unless addEsc is false. pollSeesKeys as for keys typed ahead.
  void Run(std::deque<std::string> script, bool addEsc = true, bool pollSeesKeys = false) {
    if (addEsc) script.push_back(KeyEsc);
    keys = std::make_unique<RecordingKeys>(std::move(script), screen);
    keys->pollSeesKeys = pollSeesKeys;
    SetUpConsole(screen);
    ClearWindow(screen);
    ShowTitleScreen(screen);
    RunEditor(*story, screen, *keys);
  }

  // The screen at the n-th wait (0 = the first form), or at the last one.
  const std::string& AtWait(size_t n) const { return keys->screensAtWait.at(n); }
  const std::string& Last() const { return keys->screensAtWait.back(); }
};

#endif  // SEIKKAILU_TESTS_EDITOR_SESSION_H_
