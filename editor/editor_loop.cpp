#include "editor/editor_loop.h"

#include <string>

#include "editor/field_actions.h"
#include "editor/note_row.h"
#include "editor/place_form.h"
#include "editor/title_screen.h"
#include "play/player.h"

namespace {

// A count below 0 (only a hand-written file holds one) counts as 0 for every
// key, so a key never sets a count outside 0..MaxChoices or a choice outside
// 1..MaxChoices. The stored count stays until Left or Right changes it.
void StepCount(Place& place, EditorState& state, int step) {
  int count = ChoicesOf(place) + step;
  if (count < 0) count = 0;
  if (count > MaxChoices) count = MaxChoices;
  place.choiceCount = static_cast<int16_t>(count);
  if (step > 0 && state.CurChoice > count) state.CurChoice = count;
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
void Sideways(Place& place, EditorState& state, int step) {
  switch (state.FormField) {
    case PlaceNumberField: StepPlace(state, step); break;
    case ChoiceCountField: StepCount(place, state, step); break;
    case ChoiceTextField: StepChoice(place, state, step); break;
    default: break;
  }
}

// Space on the target field goes to the first slot whose name is the target.
void FollowTarget(const Story& story, EditorState& state) {
  const StoryText& target = ChoiceAt(PlaceAt(story, state.CurPlace), state.CurChoice).target;
  if (int p = FindPlace(story, target)) {
    state.CurPlace = p;
    state.FormField = NameField;
  }
}

// One pass: draw the form, wait for one key, act on it. False on Esc, which
// ends the editor at once without drawing again.
// Keys are compared as whole key strings: the arrows are byte 0 and a scan
// code, so the plain letters H P K M do nothing.
bool EditorPass(Story& story, Screen& screen, KeySource& keys, EditorState& state) {
  DrawPlaceForm(screen, story, state);
  DrawNote(screen, state.note);
  state.note.clear();
  const std::string key = keys.WaitKey();
  Place& place = PlaceAt(story, state.CurPlace);
  const bool hasChoices = ChoicesOf(place) > 0;
  if (key == KeyEsc) return false;
  if (key == KeyUp) {
    --state.FormField;
    if (!hasChoices && state.FormField == TargetField) state.FormField = ChoiceCountField;
  } else if (key == KeyDown) {
    ++state.FormField;
    if (!hasChoices && state.FormField == ChoiceTextField) state.FormField = NoticeField;
  } else if (key == KeyLeft) {
    Sideways(place, state, -1);
  } else if (key == KeyRight) {
    Sideways(place, state, +1);
  } else if (key == KeySpace) {
    if (state.FormField == TargetField) FollowTarget(story, state);
  } else if (key == KeyEnter) {
    ActOnField(story, screen, keys, state);
  } else if (key == KeyF5) {
    // Play-test from here, unsaved edits included; the frame comes back and
    // the next pass draws the form of the same state.
    PlayStory(story, state.CurPlace, screen, keys);
    ShowTitleScreen(screen);
  }
  // Up and Down wrap around the form.
  if (state.FormField < PlaceNumberField) state.FormField = DeleteField;
  if (state.FormField > DeleteField) state.FormField = PlaceNumberField;
  return true;
}

}  // namespace

void RunEditor(Story& story, Screen& screen, KeySource& keys, const std::function<void()>& afterPass) {
  EditorState state;
  while (EditorPass(story, screen, keys, state)) {
    if (afterPass) afterPass();
  }
}
