// Whole runs of the program over the bundled example story, driven by
// scripted keys: what the user sees, and the bytes that reach the disk.
#include <gtest/gtest.h>

#include <string>

#include "editor/title_screen.h"
#include "tests/editor_session.h"
#include "tests/story_dir.h"

namespace {

// The example's records followed by the empty records that fill 500 slots.
std::string SavedForm(const std::string& records, int recordCount) {
  std::string bytes = records;
  for (int i = recordCount; i < 500; ++i) bytes += "\r\n\r\n 0 \r\n";
  return bytes;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// A recorded row without its trailing blanks.
std::string ShownRow(const std::string& screenText, int r) {
  std::string row = RowOf(screenText, r);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

TEST(SessionTest, EditTheDescriptionAndSave) {
  StoryDir dir;
  dir.Write(Example());
  HeadlessRun run(dir.path, {Checkpoint("first form"), KeyDown, KeyEnter, KeyBackspace, "!",
                             Checkpoint("typing"), KeyEnter, KeyEsc, "k", "e"});

  const std::string& first = run.keys.At("first form").text;
  EXPECT_EQ(ShownRow(first, 1), TitleLine);
  EXPECT_EQ(ShownRow(first, 7), " MestaNro: 1");
  EXPECT_EQ(ShownRow(first, 8), "*(Mestan Nimi): M\x94kin piha");
  EXPECT_EQ(ShownRow(first, 11), " valintoja yht: 3");
  EXPECT_EQ(ShownRow(first, 12), " Valinta 1: Mene saunaan");
  EXPECT_EQ(ShownRow(first, 13), " Mesta jonne menn\x84\x84n valinta 1:st\x84: Sauna");
  EXPECT_EQ(ShownRow(first, 14), " Ilmoitus: L\x94ylyt odottaa.");
  EXPECT_EQ(ShownRow(first, 16), " Tuhoa mesta");
  EXPECT_EQ(ShownRow(first, 25), TitleLine);

  // The line editor shows the edited text before Enter.
  const std::string& typing = run.keys.At("typing").text;
  EXPECT_NE(ShownRow(typing, 9).find("risahdus!"), std::string::npos);

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read(), SavedForm(Replace(Example(), "risahdus.", "risahdus!"), 5));
  EXPECT_EQ(run.Row(12), "     T\x84nks foor jiyysing da tes prougram! Pliis bii b\x84k suun, rait?");
  EXPECT_EQ(run.screen.row, 12);
  EXPECT_EQ(run.screen.column, 68);
  EXPECT_TRUE(run.screen.cursorVisible);
}

TEST(SessionTest, FollowAChoiceDeleteItsPlaceAndTheNextStartRefusesTheStory) {
  StoryDir dir;
  dir.Write(Example());
  // Down to the target line, Space follows to Sauna (slot 2), Up Up to the
  // delete line, Enter deletes it; Esc and k save.
  HeadlessRun run(dir.path, {KeyDown, KeyDown, KeyDown, KeyDown, KeySpace, Checkpoint("followed"), KeyUp,
                             KeyUp, KeyEnter, Checkpoint("deleted"), KeyEsc, "k", "e"});
  const std::string& followed = run.keys.At("followed").text;
  EXPECT_EQ(ShownRow(followed, 7), " MestaNro: 2");
  EXPECT_EQ(ShownRow(followed, 8), "*(Mestan Nimi): Sauna");
  const std::string& deleted = run.keys.At("deleted").text;
  EXPECT_EQ(ShownRow(deleted, 7), " MestaNro: 2");
  EXPECT_EQ(ShownRow(deleted, 8), " (Mestan Nimi): Ranta");
  EXPECT_EQ(run.status, 0);

  std::string example = Example();
  size_t sauna = example.find("Sauna\r\nKiuas");
  size_t ranta = example.find("Ranta\r\nVeneen");
  std::string expected = example.substr(0, sauna) + example.substr(ranta);
  EXPECT_EQ(dir.Read(), SavedForm(expected, 4));

  // Place 1 still leads to Sauna, which is gone: the next start says so.
  HeadlessRun next(dir.path, {});
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.Row(2), "Tsekkaas systeemis et mist\x84 minne menn\x84\x84n. Jotain mestaa ei ookkaan olemas.");
  EXPECT_EQ(next.Row(3), "Se mesta taitaapi olla: 'Sauna'. Checkaas tiedosto.");
  EXPECT_EQ(next.keys.bells, 1);
}

TEST(SessionTest, AnsweringNoLeavesTheFileAsItWas) {
  StoryDir dir;
  dir.Write(Example());
  HeadlessRun run(dir.path, {KeyDown, KeyEnter, "x", KeyEnter, KeyEsc, KeyEnter, KeyUp, "e", "e"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read(), Example());
  EXPECT_EQ(run.Row(12).substr(0, 10), "     T\x84nks");
}

TEST(SessionTest, AnEmptyStoryGoesStraightToTheFormOfSlotOne) {
  StoryDir dir;
  dir.Write("");
  HeadlessRun run(dir.path, {Checkpoint("form"), KeyEsc, "k", "e"});
  const std::string& first = run.keys.At("form").text;
  EXPECT_EQ(ShownRow(first, 8), "*(Mestan Nimi):");
  EXPECT_EQ(ShownRow(first, 11), " valintoja yht: 0");
  EXPECT_EQ(ShownRow(first, 12), " Ilmoitus:");
  EXPECT_EQ(ShownRow(first, 14), " Tuhoa mesta");
  EXPECT_EQ(dir.Read().size(), 4500u);
}

}  // namespace

namespace {
// Checkpoints record the screen under a name and type nothing.
TEST(ScriptedKeysTest, CheckpointRecordsTheScreenAndTypesNothing) {
  StoryDir dir;
  dir.Write("");
  HeadlessRun run(dir.path, {Checkpoint("form"), KeyDown, Checkpoint("description"), KeyEsc,
                             Checkpoint("question"), "e", "e"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(RowOf(run.keys.At("form").text, 8), Padded("*(Mestan Nimi):"));
  EXPECT_EQ(RowOf(run.keys.At("description").text, 9), Padded("*Selite:"));
  EXPECT_FALSE(run.keys.At("question").cursorVisible);
  EXPECT_EQ(run.keys.waits, 4);  // form, description, save question, offer
}
}  // namespace
