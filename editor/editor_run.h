// What the editor's key actions work on: the story, the screen, the key
// source, the editor's state, its history of changes and what it keeps for
// finding the way (the jumps, the last search), handed together to every
// action of the form.
#ifndef SEIKKAILU_EDITOR_EDITOR_RUN_H_
#define SEIKKAILU_EDITOR_EDITOR_RUN_H_

#include "console/key_source.h"
#include "console/screen.h"
#include "editor/change_history.h"
#include "editor/editor_state.h"
#include "editor/navigation.h"
#include "story/story.h"

struct EditorRun {
  Story& story;
  Screen& screen;
  KeySource& keys;
  EditorState& state;
  ChangeHistory& history;
  Navigation& navigation;
};

#endif  // SEIKKAILU_EDITOR_EDITOR_RUN_H_
