#include "editor/form_fields.h"

#include "story/field_widths.h"

// The value columns are those right after each label, which is why the line
// editor opens exactly over the value shown; the count is changed with Left
// and Right only, and the delete line has no value.
const std::array<FormFieldLine, DeleteField + 1> FormFields = {{
    {" MestaNro: ", "", false, 7, 7, 12, 3},
    {" (Mestan Nimi): ", "", false, 8, 8, 17, NameWidth},
    {" Selite: ", "", false, 9, 9, 10, DescriptionWidth},
    {" valintoja yht: ", "", false, 11, 11, 17, 0},
    {" Valinta ", ": ", true, 12, 0, 13, ChoiceTextWidth},
    {" Mesta jonne menn\x84\x84n valinta ", ":st\x84: ", true, 13, 0, 37, TargetWidth},
    {" Ilmoitus: ", "", false, 14, 12, 12, NoticeWidth},
    {" Tuhoa mesta", "", false, 16, 14, 0, 0},
}};

int FieldRow(int formField, bool hasChoices) {
  const FormFieldLine& line = FormFields[formField];
  return hasChoices ? line.rowWithChoices : line.rowWithoutChoices;
}
