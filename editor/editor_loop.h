// The place editor: one EditorPass after another (draw the form, wait for one
// key, act on it) until Esc.
#ifndef SEIKKAILU_EDITOR_EDITOR_LOOP_H_
#define SEIKKAILU_EDITOR_EDITOR_LOOP_H_

#include <functional>

#include "console/key_source.h"
#include "console/screen.h"
#include "editor/editor_state.h"
#include "story/story.h"

// Runs passes from the initial state until Esc; changes the story in place.
// F5 plays the story as it stands from the current place and then draws the
// title screen's frame again; the state is kept. afterPass, when given, is
// called after every pass that did not end the editor, so that the caller
// can keep what the story holds now (a crash journal); it must not change
// the story or the screen.
void RunEditor(Story& story, Screen& screen, KeySource& keys, const std::function<void()>& afterPass = {});

#endif  // SEIKKAILU_EDITOR_EDITOR_LOOP_H_
