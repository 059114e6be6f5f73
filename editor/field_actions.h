// What Enter (and F2 on the name) does on each field of the place form.
// Every action that changes the story tables does so through the history of
// changes (editor/change_history.h), as one change; the next pass shows the
// result, and a note when the action leaves one.
#ifndef SEIKKAILU_EDITOR_FIELD_ACTIONS_H_
#define SEIKKAILU_EDITOR_FIELD_ACTIONS_H_

#include "editor/editor_run.h"

// Runs the Enter action of state.FormField:
// - place number: edits the number (3 cells) and goes to the slot it reads
//   as, rounded half to even and held within 1..MaxPlaces;
// - name: edits the name (20 cells); a name another slot holds is not taken:
//   the old name comes back and that slot becomes the current place. When a
//   changed name leaves choices naming the old one, which no slot now has,
//   the note tells how many;
// - description, choice text, notice: plain edits (70, 66, 68 cells);
// - target: edits the target (20 cells); a name no slot holds is refused with
//   a message, the bell and a wait for any key, and the old target comes
//   back. While the typed target is not empty and some other slot is wholly
//   empty, k or K instead keeps the target and gives the first such slot the
//   name (Ctrl+L repaints and answers nothing);
// - choice count: nothing;
// - delete: moves every later slot down by one and empties the last slot,
//   then throws away one waiting key for each slot moved. Choices left
//   naming the deleted place's name, which no slot now has, get a note.
// REQUIRES: the state within its ranges, the form of the state on the screen.
void ActOnField(EditorRun& run);

// F2 on the name field: the name edit, where a new name that no slot holds
// also takes along every choice (1 to MaxChoices of every slot) that named
// the old one, as one change, and a name another slot holds is refused with
// the bell and a note, staying on the form. An empty old name, the same name
// given back, or an old name another slot also holds acts as Enter. On any
// other field, nothing.
void RenameWithLinks(EditorRun& run);

#endif  // SEIKKAILU_EDITOR_FIELD_ACTIONS_H_
