#include "editor/place_form.h"

#include <string>
#include <string_view>

#include "editor/title_screen.h"
#include "text/number_text.h"

namespace {


// The field's label without a line end (a choice line's with the choice
// number inside it, each piece fitted on its own), then its value with one.
void WriteFieldLine(Screen& screen, int formField, int choice, std::string_view value) {
  const FormFieldLine& line = FormFields[formField];
  WriteText(screen, line.label, false);
  if (line.numbered) {
    WriteText(screen, BareNumber(choice), false);
    WriteText(screen, line.labelTail, false);
  }
  WriteText(screen, value, true);
}

}  // namespace

void DrawPlaceForm(Screen& screen, const Story& story, const EditorState& state) {
  const Place& place = PlaceAt(story, state.CurPlace);
  const Choice& choice = ChoiceAt(place, state.CurChoice);
  const bool hasChoices = ChoicesOf(place) > 0;
  const int n = state.CurChoice;

  ClearWindow(screen);
  MoveCursor(screen, 25, 1);
  WriteText(screen, TitleLine, false);
  MoveCursor(screen, 7, 1);

  WriteFieldLine(screen, PlaceNumberField, n, BareNumber(state.CurPlace));
  WriteFieldLine(screen, NameField, n, place.name);
  WriteFieldLine(screen, DescriptionField, n, place.description);
  WriteText(screen, "", true);
  // The stored count, so a negative one from a hand-written file shows as it
  // will be saved; the lines below treat it as no choices.
  WriteFieldLine(screen, ChoiceCountField, n, BareNumber(place.choiceCount));
  if (hasChoices) {
    WriteFieldLine(screen, ChoiceTextField, n, choice.text);
    WriteFieldLine(screen, TargetField, n, choice.target);
  }
  WriteFieldLine(screen, NoticeField, n, choice.notice);
  WriteText(screen, "", true);
  WriteText(screen, FormFields[DeleteField].label, true);

  // The marker rows are fixed: they do not follow lines pushed down by long values.
  MoveCursor(screen, FieldRow(state.FormField, hasChoices), 1);
  WriteText(screen, "*", true);
}
