// A position in the story: a place, a field of its form and, for a choice's
// field, the choice. Positions are ordered by place, then by field in the
// form's order: place number, name, description, count, then for each
// choice 1 to 5 its text, target and notice, then delete.
#ifndef SEIKKAILU_EDITOR_POSITION_H_
#define SEIKKAILU_EDITOR_POSITION_H_

#include <string_view>

#include "editor/editor_state.h"
#include "story/story.h"

struct Position {
  int place = 1;   // 1..MaxPlaces
  int field = NameField;  // PlaceNumberField..DeleteField
  int choice = 1;  // 1..MaxChoices; counts only for a choice's field
};

inline bool IsChoiceField(int field) { return field >= ChoiceTextField && field <= NoticeField; }

// The place of the position within its place's order, 0..19.
int FieldOrder(const Position& position);

// True when a comes before b in the order above.
bool PositionBefore(const Position& a, const Position& b);

Position PositionOf(const EditorState& state);

// Shows position in state. A choice's text or target on a place that has no
// choices (any more) lands on the count, the line that stands there.
void GoTo(const Story& story, const Position& position, EditorState& state);

// The text a field of the form shows: the name, description, or the choice's
// text, target or notice; empty for the other fields.
std::string_view PositionText(const Story& story, const Position& position);

#endif  // SEIKKAILU_EDITOR_POSITION_H_
