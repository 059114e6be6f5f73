#include "editor/editor_loop.h"

#include <string>
#include <variant>

#include "editor/editor_run.h"
#include "editor/field_actions.h"
#include "editor/key_help.h"
#include "editor/navigation.h"
#include "editor/note_row.h"
#include "editor/place_form.h"
#include "editor/problem_jump.h"
#include "editor/title_screen.h"
#include "play/player.h"

namespace {

// A count below 0 (only a hand-written file holds one) counts as 0 for every
// key, so a key never sets a count outside 0..MaxChoices or a choice outside
// 1..MaxChoices. The stored count stays until Left or Right changes it.
void StepCount(EditorRun& run, int step) {
  EditorState& state = run.state;
  const Place& place = PlaceAt(run.story, state.CurPlace);
  int count = ChoicesOf(place) + step;
  if (count < 0) count = 0;
  if (count > MaxChoices) count = MaxChoices;
  const int choiceBefore = state.CurChoice;
  if (step > 0 && state.CurChoice > count) state.CurChoice = count;
  if (count != place.choiceCount) {
    MakeChange(run.history, run.story,
               CountChange{state.CurPlace, place.choiceCount, static_cast<int16_t>(count), choiceBefore,
                           state.CurChoice});
  }
}

void StepChoice(const Place& place, EditorState& state, int step) {
  int choice = state.CurChoice + step;
  if (step > 0 && choice > ChoicesOf(place)) choice = ChoicesOf(place);
  if (choice < 1) choice = 1;
  state.CurChoice = choice;
}

void StepPlace(EditorState& state, int step) {
  int p = state.CurPlace + step;
  if (p < 1) p = 1;
  if (p > MaxPlaces) p = MaxPlaces;
  state.CurPlace = p;
}

// Left (step -1) or Right (step +1): only the place number, the count and the
// choice text fields act on them, and none of them wraps.
void Sideways(EditorRun& run, int step) {
  switch (run.state.FormField) {
    case PlaceNumberField: StepPlace(run.state, step); break;
    case ChoiceCountField: StepCount(run, step); break;
    case ChoiceTextField: StepChoice(PlaceAt(run.story, run.state.CurPlace), run.state, step); break;
    default: break;
  }
}

bool HasChoices(const EditorRun& run) { return ChoicesOf(PlaceAt(run.story, run.state.CurPlace)) > 0; }

void MoveUp(EditorRun& run) {
  if (--run.state.FormField == TargetField && !HasChoices(run)) run.state.FormField = ChoiceCountField;
}

void MoveDown(EditorRun& run) {
  if (++run.state.FormField == ChoiceTextField && !HasChoices(run)) run.state.FormField = NoticeField;
}

void MoveLeft(EditorRun& run) { Sideways(run, -1); }
void MoveRight(EditorRun& run) { Sideways(run, +1); }

// Space on the target field goes to the first slot whose name is the target.
void FollowTarget(EditorRun& run) {
  EditorState& state = run.state;
  if (state.FormField != TargetField) return;
  const StoryText& target = ChoiceAt(PlaceAt(run.story, state.CurPlace), state.CurChoice).target;
  if (int p = FindPlace(run.story, target)) {
    state.CurPlace = p;
    state.FormField = NameField;
  }
}

// Play-test from here, unsaved edits included; the frame comes back and the
// next pass draws the form of the same state.
void PlayHere(EditorRun& run) {
  PlayStory(run.story, run.state.CurPlace, run.screen, run.keys);
  ShowTitleScreen(run.screen);
}

// After an undo or redo the form shows where the change was.
void ShowChange(EditorState& state, const Change& change, bool undone) {
  const ChangeSpot spot = SpotOf(change, undone);
  state.CurPlace = spot.place;
  state.FormField = spot.field;
  if (spot.choice != 0) state.CurChoice = spot.choice;
}

// The remembered positions move with the places: an undone deletion puts
// its place back, a redone one takes it out again.
void ShiftJumps(EditorRun& run, const Change& change, bool undone) {
  if (const PlaceDeletion* deletion = std::get_if<PlaceDeletion>(&change)) {
    if (undone) ShiftForInsertion(run.navigation.jumps, deletion->place);
    else ShiftForDeletion(run.navigation.jumps, deletion->place);
  }
}

void Undo(EditorRun& run) {
  if (const Change* change = UndoChange(run.history, run.story)) {
    ShiftJumps(run, *change, true);
    ShowChange(run.state, *change, true);
    run.state.note = "Peruttu.";
  } else {
    run.keys.Bell();
    run.state.note = "Ei oo mit\x84\x84n perumista.";
  }
}

void Redo(EditorRun& run) {
  if (const Change* change = RedoChange(run.history, run.story)) {
    ShiftJumps(run, *change, false);
    ShowChange(run.state, *change, false);
    run.state.note = "Tehty uudestaan.";
  } else {
    run.keys.Bell();
    run.state.note = "Ei oo mit\x84\x84n teht\x84v\x84\x84 uudestaan.";
  }
}

void Help(EditorRun& run) { ShowKeyHelp(run.screen, run.keys); }

void NextProblem(EditorRun& run) { GoToNextProblem(run.story, run.state); }

// The keys of the form and their actions, compared as whole key strings: the
// arrows are byte 0 and a scan code, so the plain letters H P K M do nothing.
// Any other key only redraws the form; Esc ends the editor (EditorPass), and
// Ctrl+F, F3, F4, Backspace and Tab find the way (editor/navigation.h).
struct FormKey {
  const std::string& key;
  void (*act)(EditorRun&);
};
const std::string KeyQuestion = "?";
const FormKey FormKeys[] = {
    {KeyUp, MoveUp},       {KeyDown, MoveDown},         {KeyLeft, MoveLeft},
    {KeyRight, MoveRight}, {KeySpace, FollowTarget},    {KeyEnter, ActOnField},
    {KeyF2, RenameWithLinks}, {KeyF5, PlayHere},        {KeyCtrlU, Undo},
    {KeyCtrlR, Redo},      {KeyF1, Help},               {KeyQuestion, Help},
    {KeyF8, NextProblem},
};

// What a key did to the jumps that Backspace goes back over: Space, Enter
// (the place number entry, the unique-name rule), F2 acting as Enter, undo
// and redo jump when they change the place, Space whenever it follows a
// target and F8 whenever it moves; a deletion moves the remembered places
// with their slots.
void KeepJumps(EditorRun& run, const std::string& key, const Position& before, bool changed) {
  Navigation& navigation = run.navigation;
  if (key == KeyEnter && before.field == DeleteField && changed) ShiftForDeletion(navigation.jumps, before.place);
  if ((key == KeySpace && before.field == TargetField) || key == KeyF8) {
    NoteJump(navigation, before, run.state);
  } else if (key == KeyEnter || key == KeyF2 || key == KeyCtrlU || key == KeyCtrlR) {
    if (run.state.CurPlace != before.place) NoteJump(navigation, before, run.state);
  }
}

// One pass: draw the form, wait for one key, act on it. False on Esc, which
// ends the editor at once without drawing again.
bool EditorPass(EditorRun& run, const AfterChange& afterChange) {
  EditorState& state = run.state;
  DrawPlaceForm(run.screen, run.story, state);
  DrawNote(run.screen, state.note);
  state.note.clear();
  const std::string key = run.keys.WaitKey();
  if (key == KeyEsc) return false;
  const uint64_t applied = run.history.applied;
  const Position before = PositionOf(state);
  if (!NavigationKey(run.story, run.screen, run.keys, state, run.navigation, key)) {
    for (const FormKey& formKey : FormKeys) {
      if (key == formKey.key) {
        formKey.act(run);
        break;
      }
    }
    KeepJumps(run, key, before, run.history.applied != applied);
  }
  // Up and Down wrap around the form.
  if (state.FormField < PlaceNumberField) state.FormField = DeleteField;
  if (state.FormField > DeleteField) state.FormField = PlaceNumberField;
  if (run.history.applied != applied && afterChange) afterChange(run.story);
  return true;
}

}  // namespace

void RunEditor(Story& story, Screen& screen, KeySource& keys, ChangeHistory& history, EditorState& state,
               const AfterChange& afterChange, const std::function<void()>& afterPass) {
  Navigation navigation;
  EditorRun run{story, screen, keys, state, history, navigation};
  while (EditorPass(run, afterChange)) {
    if (afterPass) afterPass();
  }
}

void RunEditor(Story& story, Screen& screen, KeySource& keys, ChangeHistory& history,
               const AfterChange& afterChange, const std::function<void()>& afterPass) {
  EditorState state;
  RunEditor(story, screen, keys, history, state, afterChange, afterPass);
}

void RunEditor(Story& story, Screen& screen, KeySource& keys, const std::function<void()>& afterPass) {
  ChangeHistory history;
  RunEditor(story, screen, keys, history, {}, afterPass);
}
