/*
 * Checks what saving a story does, from the yes/no question on the screen down to the bytes, mode
 * and leftovers on disk. A test either fills a temporary StoryDir and runs the whole program in it
 * with scripted keys, or calls SaveStory or ReplaceStoryFile directly. Failed saves must report a
 * fatal error and leave what was there before. Tests that lower a limit or switch the user do so
 * in a forked child, which reports through its exit code.
 */
#include "story/save_story.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "console/fatal_error.h"
#include "story/file_access.h"
#include "story/load_story.h"
#include "recorded_screen.h"
#include "story_dir.h"

namespace {

// Nine bytes: an empty name, an empty description and a count of 0 with no choice lines after it.
// The size sums below rest on this length.
const std::string EmptyRecord = "\r\n\r\n 0 \r\n";
// These 34 bytes are already in the form a save writes, so they must come back unchanged as the
// start of a saved file.
const std::string SmallStory = "Luola\r\nPime\x84\r\n 1 \r\nmene\r\nLuola\r\n\r\n";

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// In this branch the editor hands over at once; a leading Esc would leave a
// real editor and is ignored by the save question.
std::deque<std::string> Answer(const std::string& key) { return {KeyEsc, key, "x"}; }

bool ScreenShows(const HeadlessRun& run, const std::string& text) {
  return ScreenText(run.screen).find(text) != std::string::npos;
}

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
  // A negative count is saved as it stands, and no choice lines follow it.
  door.choiceCount = -1;
  Place& later = PlaceAt(*story, 20);  // after empty slots
  later.name = "Loppu ";
  later.choiceCount = 1;
  ChoiceAt(later, 1) = {"Takaisin", "Luola, it\x84inen", ""};
  // Lower than the highest slot in use, 20, so a save that stopped at this count would lose the
  // last place.
  story->PlaceCount = 3;
  return story;
}

TEST(SaveStoryTest, WritesAllSlotsAndReadsBackToTheSameBytes) {
  StoryDir dir;
  auto story = RichStory();
  Screen screen;
  ScriptedKeys keys({"k"});
  SaveStory(*story, screen, keys, dir.path);
  const std::string saved = dir.Read();
  // Names get quotes when they hold a comma or begin or end with a blank; descriptions and choice
  // lines go out raw even then. The records add up to 2 + 17 empty + 1 + 480 empty = 500 slots.
  const std::string expected =
      "\"Luola, it\x84inen\"\r\n \"Pime\x84\", kylm\x84 \r\n 2 \r\n"
      "Mene\r\n ovi\r\nNarisee\r\n\r\n\r\n\r\n"
      "\" ovi\"\r\n\r\n-1 \r\n" +
      Repeat(EmptyRecord, 17) + "\"Loppu \"\r\n\r\n 1 \r\nTakaisin\r\nLuola, it\x84inen\r\n\r\n" +
      Repeat(EmptyRecord, 480);
  EXPECT_EQ(saved, expected);

  auto loadedStory = std::make_unique<Story>();
  Story& loaded = *loadedStory;
  Screen loadScreen;
  ASSERT_TRUE(LoadStory(loaded, loadScreen, keys, dir.path));
  // The saved file has a record for each slot, so the count read back is 500 and not the 3 set in
  // RichStory.
  EXPECT_EQ(loaded.PlaceCount, 500);
  EXPECT_EQ(PlaceAt(loaded, 1).name, PlaceAt(*story, 1).name);
  EXPECT_EQ(PlaceAt(loaded, 2).name, " ovi");
  EXPECT_EQ(PlaceAt(loaded, 20).name, "Loppu ");
  EXPECT_EQ(ChoiceAt(PlaceAt(loaded, 1), 3).text, "");

  // The whole program: load, check, save gives the same bytes again.
  HeadlessRun run(dir.path, Answer("k"));
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_EQ(dir.Read(), saved);
  EXPECT_EQ(dir.Listing(), "story.ini\n");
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
  // A save would end the last line and add empty records up to slot 500, so equal bytes show that
  // nothing was written.
  const std::string original = SmallStory + "Toinen\r\n\r\n 0";  // no last line end
  for (std::string no : {"e", "E"}) {
    StoryDir dir;
    dir.Write(original);
    HeadlessRun run(dir.path, {KeyEsc, "x", KeyUp, KeyEnter, KeyF1, " ", no});
    EXPECT_EQ(run.status, OrderlyEndStatus);
    // An empty script shows that the keys before the answer were taken without ending the
    // question.
    EXPECT_EQ(run.keys.keys.size(), 0u);
    EXPECT_EQ(dir.Read(), original);
    EXPECT_EQ(dir.Listing(), "story.ini\n");
  }
}

TEST(SaveStoryTest, TheDialogueStaysInsideTheWindow) {
  for (std::string answer : {"e", "k"}) {
    SCOPED_TRACE(answer);
    StoryDir dir;
    Screen screen;
    // The filler makes a cleared cell visible: rows that the dialogue must not touch keep their
    // marks.
    for (int r = 0; r < ScreenRows; ++r) screen.cells[r].fill('#');
    SetWindow(screen, 7, 20);
    ScriptedKeys keys({Checkpoint("question"), KeyDown, KeyEnter, Checkpoint("keys ignored"), answer},
                      &screen);
    auto story = std::make_unique<Story>();
    SaveStory(*story, screen, keys, dir.path);
    // The three waits are KeyDown, KeyEnter and the answer; the checkpoints do not count as waits.
    ASSERT_EQ(keys.waits, 3);
    const std::string& question = keys.At("question").text;
    EXPECT_EQ(TextAt(question, 7, 1, 21), "Tallennetaaks? (k/e) ");
    EXPECT_EQ(keys.At("keys ignored").text, question);
    const std::string top = answer == "k" ? "Odota. Tallennan seikkailua..." : "Tallennetaaks? (k/e)";
    EXPECT_EQ(RowText(screen, 7), top + std::string(80 - top.size(), ' '));
    EXPECT_EQ(RowText(screen, 8), std::string(80, ' '));
    EXPECT_EQ(RowText(screen, 6), std::string(80, '#'));
    EXPECT_EQ(RowText(screen, 21), std::string(80, '#'));
    // Row 25 lies outside the window of rows 7 to 20, yet it is expected to be blanked.
    EXPECT_EQ(RowText(screen, 25), std::string(80, ' '));
    EXPECT_EQ(screen.row, 8);
    EXPECT_EQ(screen.column, 1);
    EXPECT_EQ(std::filesystem::exists(dir.File()), answer == "k");
  }
}

TEST(SaveStoryTest, KeepsTheModeAndReplacesTheFileALinkLeadsTo) {
  StoryDir dir;
  std::filesystem::create_directory(dir.File("real"));
  dir.Write(SmallStory, "real/target.ini");
  chmod(dir.File("real/target.ini").c_str(), 0640);
  // The link text is relative, so it resolves from the folder that holds the link.
  std::filesystem::create_symlink("real/target.ini", dir.File());
  HeadlessRun run(dir.path, Answer("k"));
  EXPECT_EQ(run.status, OrderlyEndStatus);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File()));
  const std::string saved = dir.Read("real/target.ini");
  EXPECT_EQ(saved.substr(0, SmallStory.size()), SmallStory);
  // One used slot and 499 empty ones: 34 + 499 * 9 = 4525 bytes.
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
  // A link to itself can never be resolved, so opening it fails although the name exists.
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
    try {
      ReplaceStoryFile(c.directory, "x\r\n");
      ADD_FAILURE() << "replaced";
    } catch (const FatalError& failure) {
      EXPECT_EQ(failure.message, c.message);
    }
  }
  EXPECT_EQ(aDirectory.Listing(), "story.ini\n");
  EXPECT_TRUE(std::filesystem::is_directory(aDirectory.File()));
}

// A save that breaks off ends in the fatal stop and leaves the old file and
// nothing else.
void ExpectFailedSave(const StoryDir& dir, int childCode) {
  EXPECT_EQ(childCode, 0);
  EXPECT_EQ(dir.Read(), SmallStory);
}

// Gives 0 for the expected failure, else the number of the first check that failed. It returns a
// code because a gtest failure recorded in a forked child would not reach the parent. Padding the
// message to 80 columns rejects a longer message that merely starts the same.
int FailedSaveCode(const StoryDir& dir, const std::string& message) {
  HeadlessRun run(dir.path, Answer("k"));
  if (run.status != FatalStopStatus) return 1;
  if (!ScreenShows(run, message + std::string(80 - message.size(), ' '))) return 2;
  if (!ScreenShows(run, "Hit any key to return to system")) return 3;
  return dir.Listing() == "story.ini\n" ? 0 : 4;
}

TEST(SaveStoryTest, AFileSizeLimitIsDiskFull) {
  StoryDir dir;
  dir.Write(SmallStory);
  int code = InChild([&] {
    // The old 34 bytes fit under 1000, the new 4525 do not. Passing the limit also raises SIGXFSZ,
    // which kills a process that leaves it at its default; InChild would then give -1. The hard
    // limit is lowered too, which an unprivileged process cannot undo, hence the child.
    rlimit limit{1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 9;
    return FailedSaveCode(dir, "Disk full");
  });
  ExpectFailedSave(dir, code);
}

TEST(SaveStoryTest, AReadOnlyFileIsRefused) {
  StoryDir dir;
  dir.Write(SmallStory);
  chmod(dir.File().c_str(), 0444);
  chmod(dir.path.c_str(), 0777);  // only the file itself forbids the save
  int code = InChild([&] {
    // Root ignores permission bits, so the child must give up its rights before the mode 0444
    // means anything.
    if (geteuid() == 0 && !BecomeNobody()) return 77;
    return FailedSaveCode(dir, "Path/File access error");
  });
  if (code == 77) GTEST_SKIP() << "cannot switch to an unprivileged user";
  ExpectFailedSave(dir, code);
}

TEST(SaveStoryTest, AFullFileSystemIsDiskFull) {
  StoryDir dir;
  const std::string mountPoint = dir.File("small");
  std::filesystem::create_directory(mountPoint);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  }
  // Unmounts on an early return as well. It is declared after dir, so it runs before dir removes
  // the folder that holds the mount point.
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{mountPoint};
  StoryDir full;
  full.path = mountPoint;
  full.Write(SmallStory);
  // Fill what is left.
  int fd = open(full.File("filler").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  // Ends when a write fails or stores nothing, which leaves no room for a new copy beside the old
  // file.
  while (write(fd, block.data(), block.size()) > 0) {
  }
  close(fd);
  HeadlessRun run(mountPoint, Answer("k"));
  EXPECT_EQ(run.status, FatalStopStatus);
  EXPECT_TRUE(ScreenShows(run, "Disk full"));
  EXPECT_EQ(full.Read(), SmallStory);
  EXPECT_EQ(full.Listing(), "filler\nstory.ini\n");
  full.path.clear();  // the mount goes with Unmount, the folder with dir
}

}  // namespace
