/*
 * Applies changes to the story tables and moves them between two stacks, so that they can be
 * undone and redone. A new change is applied forwards and put on done; undo moves the last one to
 * undone and applies it backwards, and redo does the reverse. All three go through Apply, which
 * picks the routine by the kind of change. Changes hold slot numbers and old values, so they are
 * right only when undone and redone in strict order.
 */
#include "editor/change_history.h"

#include <utility>

#include "editor/editor_state.h"

namespace {

// Joins one lambda per kind of change into a single visitor. A kind added to Change without a
// lambda here fails to compile.
template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

void SetText(Story& story, const TextChange& change, bool forwards) {
  FieldText(story, change.place, change.field, change.choice) = forwards ? change.after : change.before;
}

// Deletion forwards: slot p goes into the change and the later slots move
// down. Backwards: they move up again (slot MaxPlaces gets slot
// MaxPlaces - 1 back) and slot p gets the place back.
void Delete(Story& story, PlaceDeletion& change) {
  // Saved first, because the first step of the loop overwrites this slot.
  change.deleted = std::move(PlaceAt(story, change.place));
  for (int p = change.place; p < MaxPlaces; ++p) PlaceAt(story, p) = std::move(PlaceAt(story, p + 1));
  // Moving from a slot need not empty it, so without this the last place could stand in two slots.
  EmptyPlace(PlaceAt(story, MaxPlaces));
}

void Restore(Story& story, PlaceDeletion& change) {
  // Goes from the top down, so each slot is moved on before it is overwritten. The old content of
  // slot MaxPlaces is lost, which is harmless since the deletion left it empty.
  for (int p = MaxPlaces; p > change.place; --p) PlaceAt(story, p) = std::move(PlaceAt(story, p - 1));
  PlaceAt(story, change.place) = std::move(change.deleted);
  EmptyPlace(change.deleted);
}

void Apply(Story& story, Change& change, bool forwards) {
  std::visit(Overloaded{
                 [&](TextChange& c) { SetText(story, c, forwards); },
                 [&](CountChange& c) { PlaceAt(story, c.place).choiceCount = forwards ? c.after : c.before; },
                 [&](PlaceDeletion& c) { forwards ? Delete(story, c) : Restore(story, c); },
                 [&](LinkedRename& c) {
                   const StoryText& name = forwards ? c.after : c.before;
                   PlaceAt(story, c.place).name = name;
                   // The links were recorded when the change was built, so undo touches just those
                   // choices and not others that hold the same name.
                   for (ChoiceSpot link : c.links)
                     ChoiceAt(PlaceAt(story, link.place), link.choice).target = name;
                 },
                 [&](MadeTarget& c) {
                   SetText(story, c.target, forwards);
                   PlaceAt(story, c.madePlace).name = forwards ? c.target.after : StoryText();
                 },
             },
             change);
}

}  // namespace

StoryText& FieldText(Story& story, int place, int field, int choice) {
  Place& slot = PlaceAt(story, place);
  switch (field) {
    case NameField: return slot.name;
    case DescriptionField: return slot.description;
    case ChoiceTextField: return ChoiceAt(slot, choice).text;
    case TargetField: return ChoiceAt(slot, choice).target;
    // Any field not listed above lands on the notice, so a wrong field number is not caught here.
    default: return ChoiceAt(slot, choice).notice;
  }
}

void MakeChange(ChangeHistory& history, Story& story, Change change) {
  // Must come before the move into done: applying a deletion stores the removed place inside the
  // change, and undo needs it there.
  Apply(story, change, true);
  ++history.applied;
  history.undone.clear();
  history.done.push_back(std::move(change));
  // Checked after each single addition, so dropping one is enough: 1001 becomes 1000.
  if (history.done.size() > MaxRememberedChanges) {
    history.done.pop_front();
    ++history.forgotten;
  }
}

const Change* UndoChange(ChangeHistory& history, Story& story) {
  if (history.done.empty()) return nullptr;
  history.undone.push_back(std::move(history.done.back()));
  history.done.pop_back();
  // Works on the stored change, not a copy, since undoing a deletion moves the held place out of
  // it and a redo fills it again.
  Apply(story, history.undone.back(), false);
  ++history.applied;
  return &history.undone.back();
}

const Change* RedoChange(ChangeHistory& history, Story& story) {
  if (history.undone.empty()) return nullptr;
  history.done.push_back(std::move(history.undone.back()));
  history.undone.pop_back();
  Apply(story, history.done.back(), true);
  ++history.applied;
  return &history.done.back();
}

ChangeSpot SpotOf(const Change& change, bool undone) {
  return std::visit(
      Overloaded{
          [](const TextChange& c) {
            // Relies on the choice fields being numbered from ChoiceTextField upwards; for the
            // name and description the choice means nothing, so 0 is given.
            return ChangeSpot{c.place, c.field, c.field >= ChoiceTextField ? c.choice : 0};
          },
          [&](const CountChange& c) {
            return ChangeSpot{c.place, ChoiceCountField, undone ? c.choiceBefore : c.choiceAfter};
          },
          [](const PlaceDeletion& c) { return ChangeSpot{c.place, DeleteField, 0}; },
          [](const LinkedRename& c) { return ChangeSpot{c.place, NameField, 0}; },
          [](const MadeTarget& c) { return ChangeSpot{c.target.place, TargetField, c.target.choice}; },
      },
      change);
}

// Looks at unused slots as well, so an empty name would match each choice with a blank target.
std::vector<ChoiceSpot> ChoicesLeadingTo(const Story& story, std::string_view name) {
  std::vector<ChoiceSpot> spots;
  for (int p = 1; p <= MaxPlaces; ++p)
    for (int c = 1; c <= MaxChoices; ++c)
      if (ChoiceAt(PlaceAt(story, p), c).target == name)
        spots.push_back({static_cast<int16_t>(p), static_cast<int8_t>(c)});
  return spots;
}
