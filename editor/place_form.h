// The place form: one place of the story drawn into the text window, with the
// field marker "*" on the line of the current field.
#ifndef SEIKKAILU_EDITOR_PLACE_FORM_H_
#define SEIKKAILU_EDITOR_PLACE_FORM_H_

#include "console/screen.h"
#include "editor/editor_state.h"
#include "editor/form_fields.h"
#include "story/story.h"

// Draws the form from nothing: clears the window, writes the title line on
// row 25, then the place's lines from row 7 (long values wrap and push the
// lines below them down), then "*" and a line end on the marker's fixed row.
// A place whose count is 0 or below shows no choice text or target line.
// REQUIRES: window rows 7..20, state within its ranges.
void DrawPlaceForm(Screen& screen, const Story& story, const EditorState& state);

#endif  // SEIKKAILU_EDITOR_PLACE_FORM_H_
