#include "editor/problem_jump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/form_fields.h"
#include "tests/editor_session.h"

namespace {

// A duplicate and three unknown targets: place 1 leads to "Ranta" (choice
// 2), place 3 repeats the name of place 2 and leads to "Kellari" and to
// "Mökki" (choices 1 and 3).
void FillProblems(EditorSession& s) {
  s.Fill(1, "Piha", "", 2, {{"a", "Sauna", ""}, {"b", "Ranta", ""}});
  s.Fill(2, "Sauna", "", 1, {{"a", "Piha", ""}});
  s.Fill(3, "Sauna", "", 3, {{"a", "Kellari", ""}, {"b", "Piha", ""}, {"c", "M\x94kki", ""}});
}

struct Shown {
  int place, field, choice;
  std::string note;
};

void ExpectShown(const EditorState& state, const Shown& shown) {
  EXPECT_EQ(state.CurPlace, shown.place);
  EXPECT_EQ(state.FormField, shown.field);
  EXPECT_EQ(state.CurChoice, shown.choice);
  EXPECT_EQ(state.note, shown.note);
}

TEST(ProblemJumpTest, F8GoesToTheNextProblemInTheFormsOrderAndWraps) {
  EditorSession s;
  FillProblems(s);
  const std::vector<Shown> steps = {
      {1, TargetField, 2, "Tota mestaa ei oo: 'Ranta' (1/4)"},
      {3, NameField, 2, "Sama nimi on jo mestalla 2: 'Sauna' (2/4)"},
      {3, TargetField, 1, "Tota mestaa ei oo: 'Kellari' (3/4)"},
      {3, TargetField, 3, "Tota mestaa ei oo: 'M\x94kki' (4/4)"},
      {1, TargetField, 2, "Tota mestaa ei oo: 'Ranta' (1/4)"},  // from the last round to the first
  };
  EditorState state;  // place 1, its name
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    GoToNextProblem(*s.story, state);
    ExpectShown(state, steps[i]);
  }
}

TEST(ProblemJumpTest, AfterMeansAfterTheCurrentPositionWhereverThatIs) {
  EditorSession s;
  FillProblems(s);
  struct Case {
    EditorState from;
    Shown to;
  };
  const std::vector<Case> cases = {
      // Choice 1's notice comes before choice 2's target.
      {{1, NoticeField, 1, ""}, {1, TargetField, 2, "Tota mestaa ei oo: 'Ranta' (1/4)"}},
      // The place number of place 3 comes before its name.
      {{3, PlaceNumberField, 5, ""}, {3, NameField, 5, "Sama nimi on jo mestalla 2: 'Sauna' (2/4)"}},
      // Choice 2's text lies between the targets of choices 1 and 3.
      {{3, ChoiceTextField, 2, ""}, {3, TargetField, 3, "Tota mestaa ei oo: 'M\x94kki' (4/4)"}},
      // The delete line of the last place with a problem, and a later slot, wrap.
      {{3, DeleteField, 1, ""}, {1, TargetField, 2, "Tota mestaa ei oo: 'Ranta' (1/4)"}},
      {{500, NameField, 4, ""}, {1, TargetField, 2, "Tota mestaa ei oo: 'Ranta' (1/4)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.CurPlace) + " " + std::to_string(c.from.FormField));
    EditorState state = c.from;
    GoToNextProblem(*s.story, state);
    ExpectShown(state, c.to);
  }
}

TEST(ProblemJumpTest, WithoutProblemsOnlyTheNoteComes) {
  EditorSession s;
  s.FillCave();
  EditorState state{2, DescriptionField, 3, ""};
  GoToNextProblem(*s.story, state);
  ExpectShown(state, {2, DescriptionField, 3, "Ei ongelmia: tarina aukee ens kerralla."});
  ExpectShown(FirstProblemState(*s.story), {1, NameField, 1, "Ei ongelmia: tarina aukee ens kerralla."});
  FillProblems(s);
  ExpectShown(FirstProblemState(*s.story), {1, TargetField, 2, "Tota mestaa ei oo: 'Ranta' (1/4)"});
}

TEST(ProblemJumpTest, ANameASaveCannotWriteIsShownOnItsNameLine) {
  EditorSession s;
  s.Fill(1, "Piha", "", 0);
  s.Fill(2, "\"Iso\" kallio", "", 0);
  EditorState state;
  GoToNextProblem(*s.story, state);
  ExpectShown(state, {2, NameField, 1, "T\x84\x84 nimi sotkee tiedoston: '\"Iso\" kallio' (1/1)"});
}

TEST(ProblemJumpTest, ALongNameIsCutSoTheNoteFitsItsRow) {
  EditorSession s;
  const std::string name(90, 'n');
  s.Fill(1, name, "", 0);
  s.Fill(2, name, "", 0);
  EditorState state;
  GoToNextProblem(*s.story, state);
  EXPECT_EQ(state.note.size(), 78u);
  EXPECT_EQ(state.note.substr(0, 29), "Sama nimi on jo mestalla 1: '");
  EXPECT_EQ(state.note.substr(71), "' (1/1)");
}

// On the form: the key string of F8, the place and marker it shows, the
// note on row 20 for one pass.
TEST(ProblemJumpTest, F8OnTheFormShowsTheProblemAndItsNote) {
  EditorSession s;
  FillProblems(s);
  s.Run({KeyF8, Checkpoint("first"), KeyF8, Checkpoint("second"), KeyDown, Checkpoint("after")});
  const SeenScreen& first = s.At("first");
  EXPECT_EQ(TextAt(first.text, 7, 12, 4), "1   ");
  EXPECT_EQ(RowOf(first, FieldRow(TargetField, true))[0], '*');
  EXPECT_EQ(TextAt(first.text, 12, 2, 9), "Valinta 2");
  EXPECT_EQ(RowOf(first, 20), Padded(" Tota mestaa ei oo: 'Ranta' (1/4)"));
  const SeenScreen& second = s.At("second");
  EXPECT_EQ(TextAt(second.text, 7, 12, 4), "3   ");
  EXPECT_EQ(RowOf(second, FieldRow(NameField, true))[0], '*');
  EXPECT_EQ(RowOf(second, 20), Padded(" Sama nimi on jo mestalla 2: 'Sauna' (2/4)"));
  EXPECT_EQ(RowOf(s.At("after"), 20), Padded(""));
}

}  // namespace
