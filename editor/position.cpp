/*
 * Converts between editor state and story positions, and ranks the fields of a place by a single
 * number so that positions compare as integers.
 */
#include "editor/position.h"

int FieldOrder(const Position& position) {
  if (position.field <= ChoiceCountField) return position.field;
  if (position.field == DeleteField) return ChoiceCountField + 3 * MaxChoices + 1;
  // Three slots per choice follow the count: choice 2's target gets 3 + 1 + 3 + 1 = 8.
  return ChoiceCountField + 1 + 3 * (position.choice - 1) + (position.field - ChoiceTextField);
}

// Outside a choice's fields the choice is ignored, so of two positions differing only there
// neither comes before the other.
bool PositionBefore(const Position& a, const Position& b) {
  if (a.place != b.place) return a.place < b.place;
  return FieldOrder(a) < FieldOrder(b);
}

Position PositionOf(const EditorState& state) { return {state.CurPlace, state.FormField, state.CurChoice}; }

void GoTo(const Story& story, const Position& position, EditorState& state) {
  state.CurPlace = position.place;
  state.FormField = position.field;
  state.CurChoice = position.choice;
  const bool choiceLine = position.field == ChoiceTextField || position.field == TargetField;
  // The notice is not redirected, since the form shows it even without choices; CurChoice is kept
  // either way.
  if (choiceLine && ChoicesOf(PlaceAt(story, position.place)) == 0) state.FormField = ChoiceCountField;
}

std::string_view PositionText(const Story& story, const Position& position) {
  const Place& place = PlaceAt(story, position.place);
  const Choice& choice = ChoiceAt(place, position.choice);
  switch (position.field) {
    case NameField: return place.name;
    case DescriptionField: return place.description;
    case ChoiceTextField: return choice.text;
    case TargetField: return choice.target;
    case NoticeField: return choice.notice;
    default: return {};
  }
}
