#include "story/save_story.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "story/file_reading.h"
#include "story/file_saving.h"
#include "story/load_story.h"
#include "tests/story_dir.h"

namespace {

const std::string SmallStory = "Luola\r\nPime\x84\r\n 1 \r\nmene\r\nLuola\r\n\r\n";

// In this branch the editor hands over at once; a leading Esc would leave a
// real editor and is ignored by the save question.
// The offer to play that follows ignores "x" and is declined.
std::deque<std::string> Answer(const std::string& key) { return {KeyEsc, key, "x", "e"}; }

// A story with a bit of everything a save must keep.
std::unique_ptr<Story> RichStory() {
  auto story = std::make_unique<Story>();
  Place& cave = PlaceAt(*story, 1);
  cave.name = "Luola, it\x84inen";  // needs quotes to read back
  cave.description = " \"Pime\x84\", kylm\x84 ";
  cave.choiceCount = 2;
  ChoiceAt(cave, 1) = {"Mene", " ovi", "Narisee"};
  ChoiceAt(cave, 2) = {"", "", ""};
  ChoiceAt(cave, 3) = {"never", "written", "at all"};  // above the count
  Place& door = PlaceAt(*story, 2);
  door.name = " ovi";
  door.choiceCount = -1;
  Place& later = PlaceAt(*story, 20);  // after empty slots
  later.name = "Loppu ";
  later.choiceCount = 1;
  ChoiceAt(later, 1) = {"Takaisin", "Luola, it\x84inen", ""};
  story->PlaceCount = 3;
  return story;
}

TEST(SaveStoryTest, WritesAllSlotsAndReadsBackToTheSameBytes) {
  StoryDir dir;
  auto story = RichStory();
  ASSERT_TRUE(SaveStory(*story, dir.path).saved);
  const std::string saved = dir.Read();
  const std::string expected =
      "\"Luola, it\x84inen\"\r\n \"Pime\x84\", kylm\x84 \r\n 2 \r\n"
      "Mene\r\n ovi\r\nNarisee\r\n\r\n\r\n\r\n"
      "\" ovi\"\r\n\r\n-1 \r\n" +
      Repeat(EmptyRecord, 17) + "\"Loppu \"\r\n\r\n 1 \r\nTakaisin\r\nLuola, it\x84inen\r\n\r\n" +
      Repeat(EmptyRecord, 480);
  EXPECT_EQ(saved, expected);

  auto loadedStory = std::make_unique<Story>();
  Story& loaded = *loadedStory;
  ASSERT_EQ(LoadStory(loaded, dir.path).end, LoadEnd::Loaded);
  EXPECT_EQ(loaded.PlaceCount, 500);
  EXPECT_EQ(PlaceAt(loaded, 1).name, PlaceAt(*story, 1).name);
  EXPECT_EQ(PlaceAt(loaded, 2).name, " ovi");
  EXPECT_EQ(PlaceAt(loaded, 20).name, "Loppu ");
  EXPECT_EQ(ChoiceAt(PlaceAt(loaded, 1), 3).text, "");

  // The whole program: load, check, save gives the same bytes again.
  HeadlessRun run(dir.path, Answer("k"));
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(dir.Read(), saved);
  // The same bytes again: nothing written, no backup that would only
  // repeat story.ini. The lock file of the session stays, never replaced.
  EXPECT_EQ(dir.Listing(), ".story.ini.lock\nstory.ini\n");
}

TEST(SaveStoryTest, AStoryWithNoPlacesIs4500Bytes) {
  StoryDir dir;
  dir.Write("");
  HeadlessRun run(dir.path, Answer("K"));
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(dir.Read(), Repeat(EmptyRecord, 500));
  EXPECT_EQ(dir.Read().size(), 4500u);
}

TEST(SaveStoryTest, AnsweringNoLeavesTheFileAsItWas) {
  const std::string original = SmallStory + "Toinen\r\n\r\n 0";  // no last line end
  for (std::string no : {"e", "E"}) {
    StoryDir dir;
    dir.Write(original);
    HeadlessRun run(dir.path, {KeyEsc, "x", KeyUp, KeyEnter, KeyF1, " ", no, "e"});
    EXPECT_EQ(run.status, OrderlyEndStatus);
    EXPECT_EQ(run.keys.keys.size(), 0u);
    EXPECT_EQ(dir.Read(), original);
    EXPECT_EQ(dir.Listing(), ".story.ini.lock\nstory.ini\n");
  }
}

// A save that fails says why and where the story went instead.
TEST(SaveStoryTest, AFailedSaveGivesItsMessageAndTheRescueFile) {
  StoryDir dir;
  std::filesystem::create_directory(dir.File());  // story.ini cannot be replaced
  auto story = RichStory();
  const SaveOutcome outcome = SaveStory(*story, dir.path);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, "Path/File access error");
  ASSERT_FALSE(outcome.rescuePath.empty());
  EXPECT_EQ(ReadFileBytesOf(outcome.rescuePath), StoryFileBytes(*story));
  std::filesystem::remove(outcome.rescuePath);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File()));
}

TEST(SaveStoryTest, KeepsTheModeAndReplacesTheFileALinkLeadsTo) {
  StoryDir dir;
  std::filesystem::create_directory(dir.File("real"));
  dir.Write(SmallStory, "real/target.ini");
  chmod(dir.File("real/target.ini").c_str(), 0640);
  std::filesystem::create_symlink("real/target.ini", dir.File());
  HeadlessRun run(dir.path, Answer("k"));
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File()));
  const std::string saved = dir.Read("real/target.ini");
  EXPECT_EQ(saved.substr(0, SmallStory.size()), SmallStory);
  EXPECT_EQ(saved.size(), SmallStory.size() + 499 * EmptyRecord.size());
  struct stat st;
  ASSERT_EQ(stat(dir.File("real/target.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Listing(), "real\nstory.ini\n");
}

TEST(SaveStoryTest, RefusesWhatItCannotReplace) {
  StoryDir aDirectory;
  std::filesystem::create_directory(aDirectory.File());
  StoryDir aLoop;
  std::filesystem::create_symlink("story.ini", aLoop.File());
  StoryDir gone;
  struct Case {
    std::string directory, message;
  } cases[] = {
      {aDirectory.path, "Path/File access error"},
      {aLoop.path, "Path/File access error"},
      {gone.File("missing"), "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    EXPECT_EQ(FileFailureMessage(ReplaceStoryFile(c.directory, "x\r\n")), c.message);
  }
  EXPECT_EQ(aDirectory.Listing(), "story.ini\n");
  EXPECT_TRUE(std::filesystem::is_directory(aDirectory.File()));
}

// A file size limit below the story's size: the save and every rescue fail,
// so the fatal stop says that nothing was saved, and no file is left anywhere.
TEST(SaveStoryTest, AFileSizeLimitIsDiskFullWithNoRescue) {
  StoryDir dir;
  dir.Write(SmallStory);
  std::filesystem::create_directory(dir.File("home"));
  int code = InChild([&] {
    setenv("HOME", dir.File("home").c_str(), 1);
    setenv("TMPDIR", dir.File("home").c_str(), 1);
    rlimit limit{1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 9;
    HeadlessRun run(dir.path, Answer("k"));
    if (run.status != FatalStopStatus) return 1;
    if (run.Row(8) != "Disk full" || run.Row(9) != "Mit\x84\x84n ei tallennettu." || run.Row(10) != "" ||
        run.Row(11) != "Hit any key to return to system") {
      return 2;
    }
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.Read(), SmallStory);
  EXPECT_EQ(dir.Listing(), ".story.ini.lock\nhome\nstory.ini\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("home")));
}

std::vector<std::string> RescueFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("story.ini.rescue-", 0) == 0) names.push_back(folder + "/" + name);
  }
  return names;
}

// A terminal lost during the session (the key script running out) ends the
// run without a word; the story in memory goes to a rescue file when it
// differs from what was loaded, story.ini stays as it was.
TEST(SaveStoryTest, ALostTerminalRescuesTheEditsAndOnlyEdits) {
  const std::deque<std::string> edit = {KeyDown, KeyEnter, KeyBackspace, "!", KeyEnter};
  const std::deque<std::string> editUndone = {KeyDown, KeyEnter, KeyBackspace, "!", KeyEnter,
                                              KeyEnter, KeyBackspace, ".", KeyEnter};
  struct Case {
    std::string name;
    std::deque<std::string> keys;
    bool rescued;
  } cases[] = {
      {"an edit", edit, true},
      {"an edit at the save question", [&] { auto k = edit; k.push_back(KeyEsc); return k; }(), true},
      {"no edit", {KeyDown, KeyDown}, false},
      {"an edit taken back", editUndone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryDir dir;
    dir.Write(Example());
    HeadlessRun run(dir.path, c.keys);
    EXPECT_EQ(run.status, TerminalLostStatus);
    EXPECT_EQ(dir.Read(), Example());
    const std::vector<std::string> rescues = RescueFiles(dir.path);
    ASSERT_EQ(rescues.size(), c.rescued ? 1u : 0u);
    if (!c.rescued) continue;
    std::string expected = Example();
    expected.replace(expected.find("risahdus."), 9, "risahdus!");
    for (int i = 5; i < 500; ++i) expected += EmptyRecord;
    std::ifstream in(rescues[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
    struct stat st;
    ASSERT_EQ(stat(rescues[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The screen was left as it was: nothing about the rescue is written.
    EXPECT_EQ(ScreenText(run.screen), run.keys.screensAtWait.back());
  }
}

}  // namespace
