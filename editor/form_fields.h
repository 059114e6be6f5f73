// The one table of the place form's fields: the label of each line, the row
// it stands on with and without choices, and where and how wide its value is
// edited. The form drawing, the marker and the field actions all read it.
#ifndef SEIKKAILU_EDITOR_FORM_FIELDS_H_
#define SEIKKAILU_EDITOR_FORM_FIELDS_H_

#include <array>
#include <string_view>

#include "editor/editor_state.h"

struct FormFieldLine {
  // The label; a choice line shows the choice number between label and
  // labelTail.
  std::string_view label;
  std::string_view labelTail;
  bool numbered = false;
  // The line's row on a form whose texts all fit on their rows, with and
  // without choices (0: the line is not shown without choices).
  int rowWithChoices = 0;
  int rowWithoutChoices = 0;
  // The cell where the value begins, and the most characters the line
  // editor takes; 0 for a line whose value is not edited there.
  int valueColumn = 0;
  int width = 0;
};

// Indexed by FormField value, PlaceNumberField to DeleteField.
extern const std::array<FormFieldLine, DeleteField + 1> FormFields;

// The fixed row of a field's line on a form whose texts all fit on their rows:
// where the marker goes and where the field's value is edited. Without choices
// the notice and delete lines stand two rows higher.
// REQUIRES: PlaceNumberField <= formField <= DeleteField.
int FieldRow(int formField, bool hasChoices);

#endif  // SEIKKAILU_EDITOR_FORM_FIELDS_H_
