/*
 * Turns the story's problems into a place on the form and a note. Both entry points take a fresh
 * list from ProblemsAfterSave, choose an index and hand it to Show, which moves the state and has
 * ProblemNote word the note. The last problem shown is not remembered: the next one is found from
 * the state's position alone.
 */
#include "editor/problem_jump.h"

#include <vector>

#include "editor/note_row.h"
#include "editor/position.h"

const std::string NoProblemsNote = "Ei ongelmia: tarina aukee ens kerralla.";

namespace {

// A name's problem is shown on the name line, a target's on its choice's target line.
Position ProblemPosition(const StoryProblem& problem) {
  // A choice does not count in the order on the name line, so the 1 is only a filler.
  if (problem.kind != ProblemKind::UnknownTarget) return {problem.slot, NameField, 1};
  return {problem.slot, TargetField, problem.choice};
}

// Shows problem number index (0-based) of problems.
void Show(const std::vector<StoryProblem>& problems, size_t index, EditorState& state) {
  const StoryProblem& problem = problems[index];
  state.CurPlace = problem.slot;
  state.FormField = problem.kind == ProblemKind::UnknownTarget ? TargetField : NameField;
  // A name problem leaves CurChoice alone: coming from choice 2 of place 1 to a duplicate on place
  // 3, it is still 2.
  if (problem.kind == ProblemKind::UnknownTarget) state.CurChoice = problem.choice;
  state.note = ProblemNote(problem, static_cast<int>(index) + 1, static_cast<int>(problems.size()));
}

}  // namespace

std::string ProblemNote(const StoryProblem& problem, int number, int count) {
  // Passed apart from the name so that only the name is cut: with a 29-byte start and this 7-byte
  // tail, 90 letters keep 42, 78 bytes in all.
  const std::string tail = "' (" + std::to_string(number) + "/" + std::to_string(count) + ")";
  if (problem.kind == ProblemKind::UnknownTarget) {
    return NoteWithText("Tota mestaa ei oo: '", problem.text, tail);
  }
  if (problem.kind == ProblemKind::UnreadableName) {
    return NoteWithText("T\x84\x84 nimi sotkee tiedoston: '", problem.text, tail);
  }
  const std::string before = "Sama nimi on jo mestalla " + std::to_string(problem.earlier) + ": '";
  return NoteWithText(before, problem.text, tail);
}

void GoToNextProblem(const Story& story, EditorState& state) {
  const std::vector<StoryProblem> problems = ProblemsAfterSave(story);
  if (problems.empty()) {
    state.note = NoProblemsNote;
    return;
  }
  const Position here = PositionOf(state);
  size_t next = 0;  // from the last problem round to the first
  // The first entry strictly after here is the nearest, as the list is in the form's order.
  // Standing on a problem therefore moves on, and a lone problem is shown again through next = 0.
  for (size_t i = 0; i < problems.size(); ++i) {
    if (PositionBefore(here, ProblemPosition(problems[i]))) {
      next = i;
      break;
    }
  }
  Show(problems, next, state);
}

EditorState FirstProblemState(const Story& story) {
  EditorState state;
  const std::vector<StoryProblem> problems = ProblemsAfterSave(story);
  if (problems.empty()) {
    state.note = NoProblemsNote;
  } else {
    Show(problems, 0, state);
  }
  return state;
}
