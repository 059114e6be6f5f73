#include "editor/field_actions.h"

#include <string>
#include <utility>

#include "editor/form_fields.h"
#include "editor/note_row.h"
#include "story/story_problems.h"
#include "text/line_edit.h"
#include "text/number_reading.h"
#include "text/number_text.h"

namespace {

const std::string RefusedTarget = "No voi Saasta. Tota mestaa ei oo.";

// The line editor over the field's value, where the form shows it.
void EditField(EditorRun& run, int formField, std::string& text) {
  const FormFieldLine& line = FormFields[formField];
  const bool hasChoices = ChoicesOf(PlaceAt(run.story, run.state.CurPlace)) > 0;
  LineEdit(run.screen, run.keys, FieldRow(formField, hasChoices), line.valueColumn, line.width, text);
}

// An edit of the field's text at the current place and choice. The tables
// change only through the history, and only when the text did.
void EditText(EditorRun& run, int field) {
  const EditorState& state = run.state;
  const StoryText& text = FieldText(run.story, state.CurPlace, field, state.CurChoice);
  std::string typed = text.str();
  EditField(run, field, typed);
  if (text != typed) {
    MakeChange(run.history, run.story, TextChange{state.CurPlace, field, state.CurChoice, text, typed});
  }
}

void EnterPlaceNumber(EditorRun& run) {
  std::string text = BareNumber(run.state.CurPlace);
  EditField(run, PlaceNumberField, text);
  double number = RoundHalfEven(ReadNumber(text));
  // Compared as a double, so an infinity or a huge value never reaches an int.
  if (number < 1) run.state.CurPlace = 1;
  else if (number > MaxPlaces) run.state.CurPlace = MaxPlaces;
  else run.state.CurPlace = static_cast<int>(number);
}

// The choices left naming a name that no slot has now; none while some slot
// still has it, since they lead there.
size_t LinksLeftWithout(const Story& story, std::string_view name) {
  if (name.empty() || FindPlace(story, name) != 0) return 0;
  return ChoicesLeadingTo(story, name).size();
}

// The name edit; with links, F2's rename that takes the choices along.
void EditName(EditorRun& run, bool withLinks) {
  Story& story = run.story;
  EditorState& state = run.state;
  const StoryText oldName = PlaceAt(story, state.CurPlace).name;
  // The choices follow only a name that is this slot's alone: the empty
  // targets of unused choices never follow an empty slot's new name, and a
  // later duplicate's choices lead to the first slot of that name.
  withLinks = withLinks && !oldName.empty() && FindPlace(story, oldName, state.CurPlace) == 0;
  std::string typed = oldName.str();
  EditField(run, NameField, typed);
  // Two slots never share a name: typing another place's name goes there,
  // or, when renaming with links, is refused.
  if (int other = FindPlace(story, typed, state.CurPlace)) {
    if (withLinks) {
      run.keys.Bell();
      state.note = "Toi nimi on jo mestalla " + BareNumber(other) + ".";
    } else {
      state.CurPlace = other;
    }
    return;
  }
  if (oldName == typed) return;
  // A name the file cannot hold would garble every record after it at the
  // next load: it is refused, and the old name stays.
  if (!NameReadsBackAlone(typed)) {
    run.keys.Bell();
    state.note = NoteWithText("Tota nime\x84 ei saa tallennettua: '", typed, "'.");
    return;
  }
  if (withLinks) {
    std::vector<ChoiceSpot> links = ChoicesLeadingTo(story, oldName);
    const size_t n = links.size();
    MakeChange(run.history, story, LinkedRename{state.CurPlace, oldName, typed, std::move(links)});
    state.note = "Nimi vaihettu. Valintoja p\x84ivitetty: " + BareNumber(static_cast<int>(n)) + ".";
    return;
  }
  MakeChange(run.history, story, TextChange{state.CurPlace, NameField, state.CurChoice, oldName, typed});
  if (size_t n = LinksLeftWithout(story, oldName)) {
    state.note = "Vanhaan nimeen vie viel\x84 valintoja: " + BareNumber(static_cast<int>(n)) +
                 ". Ctrl+U ja F2 vaihtaa ne mukaan.";
  }
}

// The first slot, 1..MaxPlaces and other than skip, that is wholly empty; 0
// when there is none.
int FirstEmptySlot(const Story& story, int skip) {
  for (int p = 1; p <= MaxPlaces; ++p)
    if (p != skip && IsEmptyPlace(PlaceAt(story, p))) return p;
  return 0;
}

void EditTarget(EditorRun& run) {
  Story& story = run.story;
  EditorState& state = run.state;
  const StoryText& target = FieldText(story, state.CurPlace, TargetField, state.CurChoice);
  std::string typed = target.str();
  EditField(run, TargetField, typed);
  TextChange change{state.CurPlace, TargetField, state.CurChoice, target, typed};
  if (FindPlace(story, typed) != 0) {
    if (target != typed) MakeChange(run.history, story, std::move(change));
    return;
  }
  // Refused: the old target stays, unless k makes the place it names.
  const int slot = typed.empty() || !NameReadsBackAlone(typed) ? 0 : FirstEmptySlot(story, state.CurPlace);
  ClearWindow(run.screen);
  WriteText(run.screen, RefusedTarget, true);
  if (slot) {
    WriteGlyphs(run.screen, NoteWithText("Paina k, niin tehd\x84\x84n uus mesta '", typed, "'. Muu nappi peruu."));
  }
  run.keys.Bell();
  std::string key = run.keys.WaitKey();
  while (slot && key == KeyCtrlL) key = run.keys.WaitKey();
  if (slot && (key == "k" || key == "K")) {
    MakeChange(run.history, story, MadeTarget{std::move(change), slot});
    state.note = NoteWithText("Uus mesta " + BareNumber(slot) + ": '", typed, "'.");
  }
}

void DeletePlace(EditorRun& run) {
  Story& story = run.story;
  const int place = run.state.CurPlace;
  const StoryText name = PlaceAt(story, place).name;
  bool moves = false;  // a deletion of empty slots only changes nothing
  for (int p = place; p <= MaxPlaces && !moves; ++p) moves = !IsEmptyPlace(PlaceAt(story, p));
  if (moves) MakeChange(run.history, story, PlaceDeletion{place, {}});
  // Keys typed ahead must not act on the form that follows the deletion:
  // one is thrown away for each slot moved.
  for (int p = place; p < MaxPlaces; ++p) run.keys.PollKey();
  if (size_t n = LinksLeftWithout(story, name)) {
    run.state.note = "Poistettuun mestaan vie viel\x84 valintoja: " + BareNumber(static_cast<int>(n)) +
                     ". Ctrl+U peruu.";
  }
}

}  // namespace

void ActOnField(EditorRun& run) {
  switch (run.state.FormField) {
    case PlaceNumberField: EnterPlaceNumber(run); break;
    case NameField: EditName(run, false); break;
    case DescriptionField:
    case ChoiceTextField:
    case NoticeField: EditText(run, run.state.FormField); break;
    case ChoiceCountField: break;  // the count changes only with Left and Right
    case TargetField: EditTarget(run); break;
    case DeleteField: DeletePlace(run); break;
    default: break;
  }
}

void RenameWithLinks(EditorRun& run) {
  if (run.state.FormField == NameField) EditName(run, true);
}
