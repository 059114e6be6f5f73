// What the editor's key actions work on: the story, the screen, the key
// source, the editor's state and its history of changes, handed together to
// every action of the form.
#ifndef SEIKKAILU_EDITOR_EDITOR_RUN_H_
#define SEIKKAILU_EDITOR_EDITOR_RUN_H_

#include "console/key_source.h"
#include "console/screen.h"
#include "editor/change_history.h"
#include "editor/editor_state.h"
#include "story/story.h"

struct EditorRun {
  Story& story;
  Screen& screen;
  KeySource& keys;
  EditorState& state;
  ChangeHistory& history;
};

#endif  // SEIKKAILU_EDITOR_EDITOR_RUN_H_
