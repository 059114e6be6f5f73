// F8 on the form: the problems that would make the next start refuse the
// story (story/story_problems.h, the tables taken as a save would leave
// them), shown one after another in the form's order, each with a note that
// names it and its number.
#ifndef SEIKKAILU_EDITOR_PROBLEM_JUMP_H_
#define SEIKKAILU_EDITOR_PROBLEM_JUMP_H_

#include <string>

#include "editor/editor_state.h"
#include "story/story.h"
#include "story/story_problems.h"

// "Ei ongelmia: tarina aukee ens kerralla."
extern const std::string NoProblemsNote;

// The note for problem number (1-based) of count: "Tota mestaa ei oo: 'X'
// (i/n)" for an unknown target X, "Sama nimi on jo mestalla M: 'X' (i/n)"
// for a name X that slot M holds already, "Tää nimi sotkee tiedoston: 'X'
// (i/n)" for a name X that a save cannot write so that it reads back; X is
// cut so the note fits its row.
std::string ProblemNote(const StoryProblem& problem, int number, int count);

// Shows the first problem after the current position (place, then field in
// the form's order, then choice), from the last one round to the first: an
// unknown target on its choice's target field, a duplicate on the later
// slot's name field, a name that a save cannot write on its name field; the
// note tells which. With no problem only the note
// NoProblemsNote is set and nothing moves.
void GoToNextProblem(const Story& story, EditorState& state);

// The state a run without the start-up check begins with: the first problem
// with its note, or place 1 on its name with NoProblemsNote.
EditorState FirstProblemState(const Story& story);

#endif  // SEIKKAILU_EDITOR_PROBLEM_JUMP_H_
