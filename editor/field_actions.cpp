#include "editor/field_actions.h"

#include <string>
#include <utility>

#include "editor/form_fields.h"
#include "text/line_edit.h"
#include "text/number_reading.h"
#include "text/number_text.h"

namespace {

// The line editor over the field's value, where the form shows it.
void EditField(Screen& screen, KeySource& keys, int formField, bool hasChoices,
               std::string& text) {
  const FormFieldLine& line = FormFields[formField];
  LineEdit(screen, keys, FieldRow(formField, hasChoices), line.valueColumn, line.width, text);
}

// The same over a text of the story, which changes only when the edit
// changed it.
void EditField(Screen& screen, KeySource& keys, int formField, bool hasChoices, StoryText& text) {
  std::string value = text.str();
  EditField(screen, keys, formField, hasChoices, value);
  if (text != value) text = value;
}

void EnterPlaceNumber(Screen& screen, KeySource& keys, EditorState& state) {
  std::string text = BareNumber(state.CurPlace);
  EditField(screen, keys, PlaceNumberField, true, text);
  double number = RoundHalfEven(ReadNumber(text));
  // Compared as a double, so an infinity or a huge value never reaches an int.
  if (number < 1) state.CurPlace = 1;
  else if (number > MaxPlaces) state.CurPlace = MaxPlaces;
  else state.CurPlace = static_cast<int>(number);
}

void EditName(Story& story, Screen& screen, KeySource& keys, EditorState& state) {
  Place& place = PlaceAt(story, state.CurPlace);
  const StoryText oldName = place.name;
  EditField(screen, keys, NameField, true, place.name);
  // Two slots never share a name: typing another place's name goes there.
  if (int other = FindPlace(story, place.name, state.CurPlace)) {
    place.name = oldName;
    state.CurPlace = other;
  }
}

void EditTarget(Story& story, Screen& screen, KeySource& keys, const EditorState& state) {
  Choice& choice = ChoiceAt(PlaceAt(story, state.CurPlace), state.CurChoice);
  const StoryText oldTarget = choice.target;
  EditField(screen, keys, TargetField, true, choice.target);
  if (FindPlace(story, choice.target) == 0) {
    ClearWindow(screen);
    WriteText(screen, "No voi Saasta. Tota mestaa ei oo.", true);
    keys.Bell();
    keys.WaitKey();
    choice.target = oldTarget;
  }
}

void DeletePlace(Story& story, KeySource& keys, const EditorState& state) {
  for (int p = state.CurPlace; p < MaxPlaces; ++p) {
    PlaceAt(story, p) = std::move(PlaceAt(story, p + 1));
    // Keys typed ahead must not act on the form that follows the deletion.
    keys.PollKey();
  }
  EmptyPlace(PlaceAt(story, MaxPlaces));
}

}  // namespace

void ActOnField(Story& story, Screen& screen, KeySource& keys, EditorState& state) {
  Place& place = PlaceAt(story, state.CurPlace);
  Choice& choice = ChoiceAt(place, state.CurChoice);
  const bool hasChoices = ChoicesOf(place) > 0;
  const int field = state.FormField;
  switch (field) {
    case PlaceNumberField: EnterPlaceNumber(screen, keys, state); break;
    case NameField: EditName(story, screen, keys, state); break;
    case DescriptionField: EditField(screen, keys, field, hasChoices, place.description); break;
    case ChoiceCountField: break;  // the count changes only with Left and Right
    case ChoiceTextField: EditField(screen, keys, field, hasChoices, choice.text); break;
    case TargetField: EditTarget(story, screen, keys, state); break;
    case NoticeField: EditField(screen, keys, field, hasChoices, choice.notice); break;
    case DeleteField: DeletePlace(story, keys, state); break;
    default: break;
  }
}
