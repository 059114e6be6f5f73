// The place editor: one EditorPass after another (draw the form, wait for one
// key, act on it) until Esc.
#ifndef SEIKKAILU_EDITOR_EDITOR_LOOP_H_
#define SEIKKAILU_EDITOR_EDITOR_LOOP_H_

#include <functional>

#include "console/key_source.h"
#include "console/screen.h"
#include "editor/change_history.h"
#include "editor/editor_state.h"
#include "story/story.h"

// Called once after each key whose action changed the story tables (a
// change, an undo or a redo), with the tables already holding it.
using AfterChange = std::function<void(const Story&)>;

// Runs passes from the initial state until Esc; changes the story in place,
// every change through history, which the run's undo and redo use. F5 plays
// the story as it stands from the current place and then draws the title
// screen's frame again; the state and the history are kept. F8 goes to the
// next problem that would make the next start refuse the story
// (editor/problem_jump.h). Ctrl+F, F3, F4, Backspace and Tab find the way
// about the story (editor/navigation.h); the jumps that Backspace goes back
// over are kept for the whole run. afterPass, when given, is called after
// every pass that did not end the editor, after afterChange, so that the
// caller can keep what the story holds now (a crash journal); neither may
// change the story or the screen.
void RunEditor(Story& story, Screen& screen, KeySource& keys, ChangeHistory& history,
               const AfterChange& afterChange = {}, const std::function<void()>& afterPass = {});

// The same from state, which is left as it was when Esc was pressed, so that
// a later run (after Esc at the save question) goes on from there with the
// same history. REQUIRES: state within its ranges.
void RunEditor(Story& story, Screen& screen, KeySource& keys, ChangeHistory& history, EditorState& state,
               const AfterChange& afterChange = {}, const std::function<void()>& afterPass = {});

// The same with a history of its own, which ends with the run.
void RunEditor(Story& story, Screen& screen, KeySource& keys, const std::function<void()>& afterPass = {});

#endif  // SEIKKAILU_EDITOR_EDITOR_LOOP_H_
