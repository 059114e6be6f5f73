// What Enter does on each field of the place form. Every action changes the
// story tables or the editor state in place; the next pass shows the result.
#ifndef SEIKKAILU_EDITOR_FIELD_ACTIONS_H_
#define SEIKKAILU_EDITOR_FIELD_ACTIONS_H_

#include "console/key_source.h"
#include "console/screen.h"
#include "editor/editor_state.h"
#include "story/story.h"

// Runs the action of state.FormField:
// - place number: edits the number (3 cells) and goes to the slot it reads
//   as, rounded half to even and held within 1..MaxPlaces;
// - name: edits the name (20 cells); a name another slot holds is not taken:
//   the old name comes back and that slot becomes the current place;
// - description, choice text, notice: plain edits (70, 66, 68 cells);
// - target: edits the target (20 cells); a name no slot holds is refused with
//   a message, the bell and a wait for any key, and the old target comes back;
// - choice count: nothing;
// - delete: moves every later slot down by one and empties the last slot,
//   throwing away one waiting key for each slot moved.
// REQUIRES: the state within its ranges, the form of the state on the screen.
void ActOnField(Story& story, Screen& screen, KeySource& keys, EditorState& state);

#endif  // SEIKKAILU_EDITOR_FIELD_ACTIONS_H_
