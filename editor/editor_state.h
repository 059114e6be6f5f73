// The editor's state: the current place, the current field of the place form
// and the current choice. It belongs to the editor and lives while it runs.
#ifndef SEIKKAILU_EDITOR_EDITOR_STATE_H_
#define SEIKKAILU_EDITOR_EDITOR_STATE_H_

#include <string>

enum FormFieldValue {
  PlaceNumberField = 0,
  NameField = 1,
  DescriptionField = 2,
  ChoiceCountField = 3,
  ChoiceTextField = 4,
  TargetField = 5,
  NoticeField = 6,
  DeleteField = 7,
};

struct EditorState {
  int CurPlace = 1;   // 1..MaxPlaces
  int FormField = NameField;  // 0..7
  int CurChoice = 1;  // 1..MaxChoices
  // What the last action has to say, shown on the note row by the next pass
  // and then cleared; empty for most actions.
  std::string note;
};

#endif  // SEIKKAILU_EDITOR_EDITOR_STATE_H_
