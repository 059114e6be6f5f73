// Test helpers for headless editor runs: a story filled in by the test, the
// title screen and the editor driven by scripted keys, and the screens seen at
// the script's named checkpoints.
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
#include "tests/recorded_screen.h"

// Slot p filled in by a test, its choices given as {text, target, notice}.
inline Place& FillPlace(Story& story, int p, std::string name, std::string description, int count,
                        std::vector<Choice> choices = {}) {
  Place& place = PlaceAt(story, p);
  place.name = std::move(name);
  place.description = std::move(description);
  place.choiceCount = static_cast<int16_t>(count);
  for (size_t c = 0; c < choices.size(); ++c) place.choices[c] = choices[c];
  return place;
}

struct EditorSession {
  std::unique_ptr<Story> story = std::make_unique<Story>();
  Screen screen;
  std::unique_ptr<ScriptedKeys> keys;
  // The run's history of changes, and how often the editor reported a key
  // that changed the tables.
  ChangeHistory history;
  int changesReported = 0;

  Place& Slot(int p) { return PlaceAt(*story, p); }

  Place& Fill(int p, std::string name, std::string description, int count,
              std::vector<Choice> choices = {}) {
    return FillPlace(*story, p, std::move(name), std::move(description), count, std::move(choices));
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
    keys = std::make_unique<ScriptedKeys>(std::move(script), &screen);
    keys->pollSeesKeys = pollSeesKeys;
    SetUpConsole(screen);
    ClearWindow(screen);
    ShowTitleScreen(screen);
    RunEditor(*story, screen, *keys, history, [this](const Story&) { ++changesReported; });
  }

  // The screen and cursor at the checkpoint of that name.
  const SeenScreen& At(const std::string& name) const { return keys->At(name); }
  // The screen at the last wait for a key (the added Esc, when there is one).
  const std::string& Last() const { return keys->screensAtWait.back(); }
};

#endif  // SEIKKAILU_TESTS_EDITOR_SESSION_H_
