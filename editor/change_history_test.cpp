#include "editor/change_history.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/form_fields.h"
#include "story/load_story.h"
#include "tests/editor_session.h"
#include "tests/story_tables.h"

namespace {

// The row of the field marker on a recorded screen, 0 when there is none.
int MarkerRow(const std::string& screenText) {
  for (int r = 7; r <= 20; ++r)
    if (RowOf(screenText, r)[0] == '*') return r;
  return 0;
}

const std::string UndoneNote = Padded(" Peruttu.");
const std::string RedoneNote = Padded(" Tehty uudestaan.");

// Keys that leave field `field` of place 1 for place 2: back up to the
// choice text (where Left makes choice 1 current) when on a choice's line,
// then up to the place number and Right.
std::deque<std::string> AwayFrom(int field) {
  std::deque<std::string> keys;
  if (field >= ChoiceTextField) {
    keys.insert(keys.end(), field - ChoiceTextField, KeyUp);
    keys.push_back(KeyLeft);
    field = ChoiceTextField;
  }
  keys.insert(keys.end(), field, KeyUp);
  keys.push_back(KeyRight);
  return keys;
}

TEST(ChangeHistoryTest, UndoAndRedoOfEachFieldsEditShowWhereItWas) {
  struct Case {
    const char* name;
    int field;
    std::deque<std::string> toField;  // from the name of place 1; choice fields end on choice 2
    int row;
    std::string label;  // the line's label with the marker, up to its value
    std::string before, after;
  };
  const std::string targetLabel = "*Mesta jonne menn\x84\x84n valinta 2:st\x84: ";
  const Case cases[] = {
      {"name", NameField, {}, 8, "*(Mestan Nimi): ", "Luola", "Luolax"},
      {"description", DescriptionField, {KeyDown}, 9, "*Selite: ", "Pimee luola.", "Pimee luola.x"},
      {"choice text", ChoiceTextField, {KeyDown, KeyDown, KeyDown, KeyRight}, 12, "*Valinta 2: ", "J\x84\x84",
       "J\x84\x84x"},
      {"target", TargetField, {KeyDown, KeyDown, KeyDown, KeyRight, KeyDown}, 13, targetLabel, "Luola",
       "Mets\x84"},
      {"notice", NoticeField, {KeyDown, KeyDown, KeyDown, KeyRight, KeyDown, KeyDown}, 14, "*Ilmoitus: ", "",
       "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession s;
    s.FillCave();
    const std::string loaded = TablesBytes(*s.story);
    std::deque<std::string> script = c.toField;
    script.push_back(KeyEnter);
    if (c.field == TargetField) script.insert(script.end(), 5, KeyBackspace);
    for (char ch : c.after.substr(c.field == TargetField ? 0 : c.before.size())) script.push_back(std::string(1, ch));
    script.push_back(KeyEnter);
    script.push_back(Checkpoint("edited"));
    for (const std::string& key : AwayFrom(c.field)) script.push_back(key);
    script.insert(script.end(), {Checkpoint("away"), KeyCtrlU, Checkpoint("undone"), KeyDown, KeyCtrlR,
                                 Checkpoint("redone"), "x"});
    s.Run(script);
    EXPECT_EQ(RowOf(s.At("edited"), c.row), Padded(c.label + c.after));
    EXPECT_EQ(TextAt(s.At("away").text, 7, 2, 12), "MestaNro: 2 ");
    // Undo: place 1, the field's line marked, the old text, choice 2 again.
    const SeenScreen& undone = s.At("undone");
    EXPECT_EQ(RowOf(undone, 7), Padded(" MestaNro: 1"));
    EXPECT_EQ(RowOf(undone, c.row), Padded(c.label + c.before));
    EXPECT_EQ(RowOf(undone, 20), UndoneNote);
    if (c.field >= ChoiceTextField) {
      EXPECT_EQ(TextAt(undone.text, 12, 2, 10), "Valinta 2:");
    }
    // Redo, after a move: the same line with the edit again.
    const SeenScreen& redone = s.At("redone");
    EXPECT_EQ(RowOf(redone, c.row), Padded(c.label + c.after));
    EXPECT_EQ(RowOf(redone, 20), RedoneNote);
    EXPECT_EQ(s.keys->bells, 0);
    EXPECT_EQ(s.changesReported, 3);
    // The note lasts one pass.
    EXPECT_EQ(RowOf(s.Last(), 20), Padded(""));
    // Undo of the redone edit: the tables as they were, byte for byte.
    UndoChange(s.history, *s.story);
    EXPECT_EQ(TablesBytes(*s.story), loaded);
  }
}

TEST(ChangeHistoryTest, CountChangesUndoToTheChoiceTheyHad) {
  EditorSession s;
  s.Fill(1, "Luola", "", 3, {{"a", "Luola", ""}, {"b", "Luola", ""}, {"c", "Luola", ""}});
  // Choice 3, then the count down twice (choice 3 stays) and up once, which
  // pulls the choice down to 2; then choice 1 and away to the name.
  s.Run({KeyDown, KeyDown, KeyDown, KeyRight, KeyRight, KeyUp, KeyLeft, KeyLeft, Checkpoint("count 1"), KeyRight,
         Checkpoint("count 2"), KeyDown, KeyLeft, KeyUp, KeyUp, KeyUp, KeyCtrlU, Checkpoint("undo up"), KeyCtrlU,
         Checkpoint("undo down"), KeyCtrlR, KeyCtrlR, Checkpoint("redo up")});
  ExpectRows(s.At("count 1"), 11, {"*valintoja yht: 1", " Valinta 3: c"});
  ExpectRows(s.At("count 2"), 11, {"*valintoja yht: 2", " Valinta 2: b"});
  ExpectRows(s.At("undo up"), 11, {"*valintoja yht: 1", " Valinta 3: c"});
  EXPECT_EQ(RowOf(s.At("undo up"), 20), UndoneNote);
  ExpectRows(s.At("undo down"), 11, {"*valintoja yht: 2", " Valinta 3: c"});
  ExpectRows(s.At("redo up"), 11, {"*valintoja yht: 2", " Valinta 2: b"});
  EXPECT_EQ(s.Slot(1).choiceCount, 2);
}

// Places 1 to 4 and slot 500, all different.
void FillFive(EditorSession& s) {
  s.Fill(1, "Yks", "1", 1, {{"a", "Kaks", "n"}});
  s.Fill(2, "Kaks", "2", 2, {{"b", "Yks", ""}, {"c", "Kolme", "m"}});
  ChoiceAt(s.Slot(2), 4) = {"piilo", "Yks", "hidden"};
  s.Fill(3, "Kolme", "3", 0);
  s.Fill(4, "Nelj\x84", "4", 0);
  s.Fill(500, "Viimeinen", "500", 1, {{"d", "Yks", ""}});
}

TEST(ChangeHistoryTest, UndoOfADeletionGivesEverySlotItsPlaceBack) {
  struct Case {
    const char* name;
    int place;
    std::deque<std::string> toPlace;  // from the name of place 1, ending on the place number
  };
  const Case cases[] = {
      {"in the middle", 2, {KeyUp, KeyRight}},
      {"slot 499 with slot 500 used", 499, {KeyUp, KeyEnter, KeyBackspace, "4", "9", "9", KeyEnter}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSession s;
    FillFive(s);
    s.Fill(499, "Toiseksi", "499", 0);
    const std::string before = TablesBytes(*s.story);
    std::deque<std::string> script = c.toPlace;
    // To the delete line, delete, away to place 1, undo with Down typed
    // ahead: the undo throws no key away, so Down acts on the delete line.
    script.insert(script.end(), {KeyUp, KeyEnter, Checkpoint("deleted")});
    script.insert(script.end(), {KeyDown, KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace, "1", KeyEnter,
                                 KeyCtrlU, KeyDown, Checkpoint("undone"), KeyCtrlR, Checkpoint("redone"),
                                 KeyCtrlU, Checkpoint("undone again")});
    s.Run(script, true, /*pollSeesKeys=*/true);
    const std::string deleted = s.At("deleted").text;
    const std::string place = std::to_string(c.place);
    EXPECT_EQ(RowOf(s.At("undone"), 7), Padded("*MestaNro: " + place));
    const SeenScreen& redone = s.At("redone");
    ExpectRows(redone.text, 7, {" MestaNro: " + place, RowOf(deleted, 8), RowOf(deleted, 9)});
    EXPECT_EQ(MarkerRow(redone.text), MarkerRow(deleted));
    EXPECT_EQ(RowOf(redone, 20), RedoneNote);
    EXPECT_EQ(RowOf(s.At("undone again"), 20), UndoneNote);
    EXPECT_EQ(TablesBytes(*s.story), before);
    EXPECT_EQ(s.Slot(500).name, "Viimeinen");
    EXPECT_EQ(s.Slot(c.place).name, c.place == 2 ? "Kaks" : "Toiseksi");
  }
}

TEST(ChangeHistoryTest, NothingToUndoOrRedoRingsOnceAndChangesNothing) {
  EditorSession s;
  s.FillCave();
  s.Run({KeyDown, Checkpoint("form"), KeyCtrlU, Checkpoint("no undo"), KeyCtrlR, Checkpoint("no redo"),
         KeyEnter, "x", KeyEnter, KeyCtrlU, KeyEnter, "y", KeyEnter, KeyCtrlR, Checkpoint("redo dropped")});
  const std::string form = s.At("form").text;
  for (const auto& [name, note] : {std::pair<std::string, std::string>{"no undo", " Ei oo mit\x84\x84n perumista."},
                                   {"no redo", " Ei oo mit\x84\x84n teht\x84v\x84\x84 uudestaan."}}) {
    const std::string& seen = s.At(name).text;
    EXPECT_EQ(RowOf(seen, 20), Padded(note)) << name;
    for (int r = 1; r < 20; ++r) EXPECT_EQ(RowOf(seen, r), RowOf(form, r)) << name << ", row " << r;
  }
  // A new change after an undo drops the change that could be redone.
  EXPECT_EQ(RowOf(s.At("redo dropped"), 20), Padded(" Ei oo mit\x84\x84n teht\x84v\x84\x84 uudestaan."));
  EXPECT_EQ(s.Slot(1).description, "Pimee luola.y");
  EXPECT_EQ(s.keys->bells, 3);
}

TEST(ChangeHistoryTest, AThousandChangesAreKeptAndOlderOnesForgotten) {
  EditorSession s;
  s.FillCave();
  // 1,001 count changes: 3, 2, 3, 2, ..., 3.
  std::deque<std::string> script = {KeyDown, KeyDown};
  for (int i = 0; i < 1001; ++i) script.push_back(i % 2 == 0 ? KeyRight : KeyLeft);
  script.insert(script.end(), MaxRememberedChanges, KeyCtrlU);
  script.insert(script.end(), {Checkpoint("all undone"), KeyCtrlU, Checkpoint("one more")});
  s.Run(script);
  EXPECT_EQ(RowOf(s.At("all undone"), 20), UndoneNote);
  // The first change is forgotten: the count stays as it made it.
  EXPECT_EQ(RowOf(s.At("one more"), 20), Padded(" Ei oo mit\x84\x84n perumista."));
  EXPECT_EQ(s.Slot(1).choiceCount, 3);
  EXPECT_EQ(s.keys->bells, 1);
  EXPECT_EQ(s.history.undone.size(), MaxRememberedChanges);
}

TEST(ChangeHistoryTest, F5AndPlayingKeepTheHistory) {
  EditorSession s;
  s.FillCave();
  s.Run({KeyEnter, "x", KeyEnter, KeyF5, KeyEsc, KeyCtrlU, Checkpoint("undone")});
  EXPECT_EQ(RowOf(s.At("undone"), 8), Padded("*(Mestan Nimi): Luola"));
  EXPECT_EQ(RowOf(s.At("undone"), 20), UndoneNote);
}


// The property: random sessions of edits, renames, made targets, count
// changes, deletions, moves, undos and redos, checked against a model of the
// history (the tables after each change, and how far undo has gone back).
// Keys are given one action at a time, at the start of a pass, by reading
// the form on the screen.
class ActionKeys : public KeySource {
 public:
  std::function<void(ActionKeys&)> atPass;  // called at a wait with no key left
  std::deque<std::string> queue;
  int bells = 0;

  std::string WaitKey() override {
    if (queue.empty()) atPass(*this);
    if (queue.empty()) throw TerminalLost{};
    std::string key = queue.front();
    queue.pop_front();
    return key;
  }
  std::string PollKey() override { return ""; }
  void FlushKeys() override {}
  void Bell() override { ++bells; }
};

// Short names, so that typed names and targets meet other names often.
const std::string ModelStory =
    "a\r\nAlku.\r\n 2 \r\nmene b\r\nb\r\n\r\nmene ab\r\nab\r\nhuh\r\n"
    "b\r\nBee.\r\n 1 \r\ntakas\r\na\r\n\r\n"
    "ab\r\nAabee.\r\n 0 \r\n";

std::unique_ptr<Story> LoadModelStory() {
  auto story = std::make_unique<Story>();
  EXPECT_EQ(LoadStoryBytes(*story, ModelStory).end, LoadEnd::Loaded);
  return story;
}

enum class Action { Undo, Redo, Other };

struct HistoryModel {
  std::vector<std::string> states;  // states[0] as loaded
  size_t at = 0;                    // the state the tables should be in
  int transitions = 0;              // changes, undos and redos made
};

// The field the marker stands on, read from the form.
int MarkedField(const Screen& screen) {
  const bool hasChoices = RowText(screen, 11).substr(16, 1) != "0";
  for (int field = PlaceNumberField; field <= DeleteField; ++field) {
    int row = FieldRow(field, hasChoices);
    if (row != 0 && screen.At(row, 1) == '*') return field;
  }
  ADD_FAILURE() << "no marker:\n" << ScreenText(screen);
  return PlaceNumberField;
}

void RunModelSession(unsigned seed, int actions) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
  auto pick = [&](std::vector<std::string> keys) { return keys[random() % keys.size()]; };

  std::unique_ptr<Story> story = LoadModelStory();
  HistoryModel model;
  model.states.push_back(TablesBytes(*story));
  ChangeHistory history;
  int reported = 0;
  Screen screen;
  ActionKeys keys;
  Action last = Action::Other;
  int lastBells = 0;
  enum class Phase { Random, UndoAll, RedoAll, Done } phase = Phase::Random;
  std::string beforeUndos;

  // What the last action did to the tables, against the model.
  auto check = [&] {
    const std::string now = TablesBytes(*story);
    const std::string note = RowText(screen, 20);
    if (last == Action::Undo || last == Action::Redo) {
      const bool undo = last == Action::Undo;
      const bool possible = undo ? model.at > 0 : model.at + 1 < model.states.size();
      if (possible) {
        model.at = undo ? model.at - 1 : model.at + 1;
        ++model.transitions;
        EXPECT_EQ(note, Padded(undo ? " Peruttu." : " Tehty uudestaan."));
        EXPECT_EQ(keys.bells, lastBells);
      } else {
        EXPECT_EQ(note, Padded(undo ? " Ei oo mit\x84\x84n perumista." : " Ei oo mit\x84\x84n teht\x84v\x84\x84 uudestaan."));
        EXPECT_EQ(keys.bells, lastBells + 1);
      }
      EXPECT_EQ(FirstDifference(now, model.states[model.at]), "") << (undo ? "undo" : "redo") << " to state " << model.at;
    } else if (now != model.states[model.at]) {
      // A new change drops the states that could be redone.
      model.states.resize(model.at + 1);
      model.states.push_back(now);
      ++model.at;
      ++model.transitions;
    }
    EXPECT_EQ(reported, model.transitions);
    lastBells = keys.bells;
  };

  auto typed = [&](std::deque<std::string>& unit) {
    unit.insert(unit.end(), random() % 3, KeyBackspace);
    for (unsigned n = random() % 3; n > 0; --n) unit.push_back(pick({"a", "b"}));
    unit.push_back(KeyEnter);
  };

  // One action for the form as it stands.
  auto next = [&]() {
    std::deque<std::string> unit;
    last = Action::Other;
    const int field = MarkedField(screen);
    const int place = std::stoi(RowText(screen, 7).substr(11, 3));
    if (chance(0.1)) {
      unit = {KeyCtrlU};
      last = Action::Undo;
    } else if (chance(0.07)) {
      unit = {KeyCtrlR};
      last = Action::Redo;
    } else if (chance(0.03)) {
      unit = {pick({KeyF1, "?"}), KeyCtrlL, KeyEsc};
    } else if (chance(0.3)) {
      unit = {pick({KeyUp, KeyDown})};
    } else if (field == PlaceNumberField) {
      if (chance(0.25)) unit = {KeyUp};  // to the delete line
      else if (chance(0.7)) unit = {place > 5 ? KeyLeft : pick({KeyLeft, KeyRight})};
      else unit = {KeyEnter, KeyBackspace, KeyBackspace, KeyBackspace, std::to_string(1 + random() % 6), KeyEnter};
    } else if (field == ChoiceCountField) {
      unit = {pick({KeyLeft, KeyRight})};
    } else if (field == ChoiceTextField && chance(0.4)) {
      unit = {pick({KeyLeft, KeyRight})};
    } else if (field == TargetField && chance(0.2)) {
      unit = {KeySpace};
    } else if (field == DeleteField) {
      unit = {chance(0.7) ? KeyEnter : KeyDown};
    } else {
      unit = {field == NameField && chance(0.5) ? KeyF2 : KeyEnter};
      typed(unit);
      // The answer to a refused target; on the form it only redraws.
      if (field == TargetField) unit.push_back(pick({"k", "k", "K", "x", KeyCtrlL + "k"}));
    }
    for (const std::string& key : unit) {
      if (key == KeyCtrlL + "k") {
        keys.queue.push_back(KeyCtrlL);
        keys.queue.push_back("k");
      } else {
        keys.queue.push_back(key);
      }
    }
  };

  int left = actions;
  keys.atPass = [&](ActionKeys&) {
    check();
    if (phase == Phase::Random && --left <= 0) {
      phase = Phase::UndoAll;
      // Redo all goes as far as the last change made, past any undone
      // during the session.
      beforeUndos = model.states.back();
    }
    if (phase == Phase::UndoAll) {
      if (last == Action::Undo && model.at == 0 && RowText(screen, 20) == Padded(" Ei oo mit\x84\x84n perumista.")) {
        EXPECT_EQ(FirstDifference(TablesBytes(*story), TablesBytes(*LoadModelStory())), "") << "everything undone";
        phase = Phase::RedoAll;
      } else {
        keys.queue.push_back(KeyCtrlU);
        last = Action::Undo;
        return;
      }
    }
    if (phase == Phase::RedoAll) {
      if (last == Action::Redo && RowText(screen, 20) == Padded(" Ei oo mit\x84\x84n teht\x84v\x84\x84 uudestaan.")) {
        EXPECT_EQ(FirstDifference(TablesBytes(*story), beforeUndos), "") << "everything redone";
        phase = Phase::Done;
      } else {
        keys.queue.push_back(KeyCtrlR);
        last = Action::Redo;
        return;
      }
    }
    if (phase == Phase::Done) {
      keys.queue.push_back(KeyEsc);
      return;
    }
    next();
  };

  SetUpConsole(screen);
  ClearWindow(screen);
  ShowTitleScreen(screen);
  RunEditor(*story, screen, keys, history, [&](const Story&) { ++reported; });
  EXPECT_EQ(phase, Phase::Done);
  EXPECT_GT(model.states.size(), 5u) << "too few changes to tell";
}

TEST(ChangeHistoryTest, RandomSessionsUndoToTheLoadedTablesAndRedoToTheLast) {
  for (unsigned seed = 1; seed <= 16; ++seed) RunModelSession(seed, 300);
}

}  // namespace
