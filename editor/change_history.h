// The history of changes: every action that leaves the story tables different
// is one change, made through MakeChange, which applies it and remembers it.
// UndoChange applies the last change backwards and RedoChange the last undone
// one forwards again, through the same routines, so the tables come back
// byte for byte. A change keeps only what it touched (a text before and
// after, a count, the one place a deletion took out, the choices a rename
// led along): never a copy of the story.
//
// Texts kept here may refer to the loaded file's bytes, which the story
// holds (story/story_text.h): the history must not outlive the story.
#ifndef SEIKKAILU_EDITOR_CHANGE_HISTORY_H_
#define SEIKKAILU_EDITOR_CHANGE_HISTORY_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <variant>
#include <vector>

#include "story/story.h"

// The most changes that can be undone; older ones are forgotten.
constexpr size_t MaxRememberedChanges = 1000;

// One text of the form's fields: the name (NameField), the description
// (DescriptionField), or the text, target or notice of a choice
// (ChoiceTextField, TargetField, NoticeField; choice is 1..MaxChoices).
// REQUIRES: field is one of those, 1 <= place <= MaxPlaces.
StoryText& FieldText(Story& story, int place, int field, int choice);

// An edit of one text.
struct TextChange {
  int place = 1;
  int field = 1;
  int choice = 1;
  StoryText before, after;
};

// Left or Right on the choice count; the current choice before and after
// the key, for the form to show where.
struct CountChange {
  int place = 1;
  int16_t before = 0, after = 0;
  int choiceBefore = 1, choiceAfter = 1;
};

// The place in slot `place` taken out, the later slots moved down by one and
// slot MaxPlaces emptied. `deleted` holds the place while it is out.
struct PlaceDeletion {
  int place = 1;
  Place deleted;
};

// A choice of the story, by its slots.
struct ChoiceSpot {
  int16_t place = 1;
  int8_t choice = 1;
};

// A place renamed together with the choices whose target was its old name.
struct LinkedRename {
  int place = 1;
  StoryText before, after;
  std::vector<ChoiceSpot> links;
};

// A target edit that named no place, and the empty slot that took that name.
struct MadeTarget {
  TextChange target;
  int madePlace = 1;
};

using Change = std::variant<TextChange, CountChange, PlaceDeletion, LinkedRename, MadeTarget>;

struct ChangeHistory {
  std::deque<Change> done;     // oldest first; undo takes the last
  std::vector<Change> undone;  // redo takes the last
  // Changes, undos and redos applied so far: it moves exactly when the
  // tables change, so a caller can tell after each key whether they did.
  uint64_t applied = 0;
  uint64_t forgotten = 0;  // changes dropped beyond MaxRememberedChanges
};

// Applies the change to the story and remembers it; the changes that could
// be redone are dropped, and the oldest beyond MaxRememberedChanges too.
// REQUIRES: the change was built from the tables as they stand now.
void MakeChange(ChangeHistory& history, Story& story, Change change);

// Undoes the last change, or redoes the last undone one, and returns it;
// nullptr, with nothing changed, when there is none. The pointer is good
// until the history changes again.
const Change* UndoChange(ChangeHistory& history, Story& story);
const Change* RedoChange(ChangeHistory& history, Story& story);

// Where the form shows a change: its place and field, and the choice to
// show (0: the current choice stays). A count change shows the choice that
// was current before it when undone, after it when redone.
struct ChangeSpot {
  int place = 1;
  int field = 1;
  int choice = 0;
};
ChangeSpot SpotOf(const Change& change, bool undone);

// The choices (1 to MaxChoices of every slot, hidden ones too) whose target
// is name, in slot order.
std::vector<ChoiceSpot> ChoicesLeadingTo(const Story& story, std::string_view name);

#endif  // SEIKKAILU_EDITOR_CHANGE_HISTORY_H_
