// A session's hold on its story: the lock and its question, the question
// when story.ini changed on disk, the journal after every change and the
// offer of it at the next start, a planted link refused, and recover.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/recover_command.h"
#include "app/run_program.h"
#include "story/file_identity.h"
#include "story/side_files.h"
#include "story/story_lock.h"
#include "tests/recorded_screen.h"
#include "tests/story_dir.h"

namespace {

// Scripted keys that also run an action where the script holds a
// checkpoint of its name: another program at work while the editor runs.
struct ActingKeys : ScriptedKeys {
  ActingKeys(std::deque<std::string> script, const Screen* screen) : ScriptedKeys(std::move(script), screen) {}
  std::string WaitKeyOrPaste() override {
    while (!keys.empty()) {
      auto action = actions.find(keys.front());
      if (action == actions.end()) break;
      keys.pop_front();
      action->second();
    }
    return ScriptedKeys::WaitKeyOrPaste();
  }
  std::map<std::string, std::function<void()>> actions;
};

struct SessionRun {
  SessionRun(const std::string& directory, std::deque<std::string> script,
      std::map<std::string, std::function<void()>> actions = {})
      : keys(std::move(script), &screen) {
    keys.actions = std::move(actions);
    status = RunProgram(screen, keys, directory);
  }
  // Row r of the screen at the n-th key wait, without trailing blanks.
  std::string RowAtWait(size_t n, int r) const {
    std::string row = RowOf(keys.screensAtWait.at(n), r);
    return row.erase(row.find_last_not_of(' ') + 1);
  }
  Screen screen;
  ActingKeys keys;
  int status = 0;
};

// The names in folder that start with prefix.
std::vector<std::string> Named(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(folder + "/" + name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::string OpenElsewhere = "Toi tarina on jo auki toisessa ikkunassa. Avataanks silti? (k/e)";
const std::string ChangedQuestion = "story.ini on muuttunu latauksen j\x84lkeen. Tallennetaaks silti? (k/e)";
const std::string LoadingLine = "Odotas. M\x84 testailen ja latailen alku systeemei...";

// The edit of the example the tests make: "risahdus." becomes "risahdus!".
const std::deque<std::string> Edit = {KeyDown, KeyEnter, KeyBackspace, "!", KeyEnter};
std::string Edited() {
  std::string story = Example();
  story.replace(story.find("risahdus."), 9, "risahdus!");
  for (int i = 5; i < 500; ++i) story += EmptyRecord;
  return story;
}

TEST(StorySessionTest, ASecondSessionAsksBeforeItOpensTheStory) {
  StoryDir dir;
  dir.Write(Example());
  StoryFile held;
  ASSERT_EQ(OpenStory(dir.path, held), 0);
  OpenFile lock;
  ASSERT_EQ(LockStory(held, lock), 0);

  SessionRun no(dir.path, {"x", KeyEnter, "e"});
  EXPECT_EQ(no.status, OrderlyEndStatus);
  EXPECT_EQ(no.keys.waits, 3);
  EXPECT_EQ(no.RowAtWait(0, 1), OpenElsewhere);
  EXPECT_EQ(ScreenText(no.screen), ScreenText(Screen()));  // cleared, nothing loaded
  EXPECT_EQ(dir.Listing(), ".story.ini.lock\nstory.ini\n");

  // Yes opens it; the other session's save meanwhile meets the change question.
  SessionRun yes(dir.path, {"K", Checkpoint("other saves"), KeyEsc, "k", "e", "e"},
          {{Checkpoint("other saves"), [&] { dir.Write("Toinen\r\n\r\n 0 \r\n"); }}});
  EXPECT_EQ(yes.status, OrderlyEndStatus);
  EXPECT_EQ(RowOf(yes.keys.screensShown.at(0), 1).substr(0, LoadingLine.size()), LoadingLine);
  EXPECT_EQ(yes.RowAtWait(3, 7), ChangedQuestion);
  EXPECT_EQ(dir.Read(), "Toinen\r\n\r\n 0 \r\n");
}

// story.ini changed by another program between load and save, each way it
// happens: written over in place with the same size and time, replaced by
// a new file (an editor's save, git checkout), a link led elsewhere.
TEST(StorySessionTest, AChangeOnDiskIsAskedAbout) {
  struct Case {
    std::string name;
    std::function<void(const StoryDir&)> change;
  } cases[] = {
      {"rewritten in place, same size and time",
       [](const StoryDir& dir) {
         struct stat st;
         stat(dir.File("real.ini").c_str(), &st);
         std::string other = Example();
         other[0] = 'X';
         int fd = open(dir.File("real.ini").c_str(), O_WRONLY);
         ASSERT_EQ(pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
         const timespec times[2] = {st.st_atim, st.st_mtim};
         futimens(fd, times);
         close(fd);
       }},
      {"replaced by a new file",
       [](const StoryDir& dir) {
         dir.Write("Toinen\r\n\r\n 0 \r\n", "new.ini");
         std::filesystem::rename(dir.File("new.ini"), dir.File("real.ini"));
       }},
      {"the link led to another file",
       [](const StoryDir& dir) {
         dir.Write("Toinen\r\n\r\n 0 \r\n", "new.ini");
         std::filesystem::remove(dir.File());
         std::filesystem::create_symlink("new.ini", dir.File());
       }},
  };
  for (const Case& c : cases) {
    for (const std::string answer : {"e", "k"}) {
      SCOPED_TRACE(c.name + ", " + answer);
      StoryDir dir;
      dir.Write(Example(), "real.ini");
      std::filesystem::create_symlink("real.ini", dir.File());
      std::deque<std::string> script = Edit;
      script.insert(script.end(), {Checkpoint("change"), KeyEsc, "k", answer, "e"});
      std::string other;
      SessionRun run(dir.path, script, {{Checkpoint("change"), [&] {
                                   c.change(dir);
                                   other = ReadFileBytesOf(dir.File());
                                 }}});
      EXPECT_EQ(run.status, OrderlyEndStatus);
      const size_t question = Edit.size() + 2;  // the editor's waits, Esc, then k
      EXPECT_EQ(run.RowAtWait(question, 7), ChangedQuestion);
      if (answer == "e") {
        // The other version stays; the session is in a rescue file, named on row 7.
        EXPECT_EQ(ReadFileBytesOf(dir.File()), other);
        const std::vector<std::string> rescues = Named(dir.path, "real.ini.rescue-");
        ASSERT_EQ(rescues.size(), 1u);
        EXPECT_EQ(ReadFileBytesOf(rescues[0]), Edited());
        EXPECT_EQ(run.RowAtWait(question + 1, 7), "Seikkailu on tallessa: " + rescues[0]);
        EXPECT_EQ(run.RowAtWait(question + 1, 9), "Ajetaanks seikkailu??? (k/e)");
      } else {
        // Saved to the file the run loaded; what was there is its backup.
        EXPECT_EQ(dir.Read("real.ini"), Edited());
        if (c.name != "the link led to another file") {
          EXPECT_EQ(dir.Read("real.ini.~1~"), other);
        }
        EXPECT_EQ(run.RowAtWait(question + 1, 7), "Odota. Tallennan seikkailua...");
      }
      EXPECT_TRUE(Named(dir.path, "real.ini.journal-").empty());
    }
  }
}

// A session killed after an edit leaves its journal; the next start offers
// it before the loading line, with its time. Taken, it is the story the
// editor shows and saves; declined, it is kept under a name that is not
// offered again. Either way story.ini is untouched until a save.
TEST(StorySessionTest, AJournalAfterSigkillIsOfferedAtTheNextStart) {
  for (const std::string answer : {"k", "e"}) {
    SCOPED_TRACE(answer);
    StoryDir dir;
    dir.Write(Example());
    struct stat before;
    ASSERT_EQ(stat(dir.File().c_str(), &before), 0);
    const timespec past[2] = {{before.st_mtim.tv_sec - 60, 0}, {before.st_mtim.tv_sec - 60, 0}};
    utimensat(AT_FDCWD, dir.File().c_str(), past, 0);
    std::deque<std::string> script = Edit;
    script.push_back(Checkpoint("kill"));
    script.push_back(KeyDown);
    const int code = InChild([&] {
      SessionRun run(dir.path, script, {{Checkpoint("kill"), [] { raise(SIGKILL); }}});
      return 0;
    });
    EXPECT_EQ(code, -1);
    const std::vector<std::string> journals = Named(dir.path, "story.ini.journal-");
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(ReadFileBytesOf(journals[0]), Edited());
    EXPECT_EQ(dir.Read(), Example());

    const CommandOutput listed = RecoverCommand(dir.path);
    EXPECT_NE(listed.out.find(std::to_string(Edited().size()) + " bytes  journal  " + journals[0]), std::string::npos)
        << listed.out;

    struct stat journal;
    ASSERT_EQ(stat(journals[0].c_str(), &journal), 0);
    const std::string offer =
        "L\x94yty tallentamattomia muutoksia (" + LocalMinute(journal.st_mtim) + "). Otetaanks k\x84ytt\x94\x94n? (k/e)";
    SessionRun next(dir.path, {KeyEnter, answer, KeyEsc, "k", "e"});
    EXPECT_EQ(next.status, OrderlyEndStatus);
    EXPECT_EQ(next.RowAtWait(0, 1), offer);
    EXPECT_EQ(dir.Read(), answer == "k" ? Edited() : Example() + Repeat(EmptyRecord, 495));
    EXPECT_TRUE(Named(dir.path, "story.ini.journal-").empty());
    EXPECT_EQ(Named(dir.path, "story.ini.offered-").size(), 1u);
    // Offered once: the next start goes straight to the loading line.
    SessionRun third(dir.path, {KeyEsc, "e", "e"});
    EXPECT_NE(third.RowAtWait(0, 1), offer);
  }
}

// Where the story's folder is not writable, the journal and the lock go to
// the state folder under the story's path, and the next start offers the
// journal from there.
TEST(StorySessionTest, TheStateFolderTakesWhatTheStorysFolderCannot) {
  if (geteuid() != 0) GTEST_SKIP() << "another user needs root";
  constexpr uid_t User = 2001;
  StoryDir dir;
  chmod(dir.path.c_str(), 0755);
  const std::string shared = dir.File("shared"), home = dir.File("home");
  std::filesystem::create_directory(shared);
  std::filesystem::create_directory(home);
  chown(home.c_str(), User, User);
  dir.Write(Example(), "shared/story.ini");
  chmod(dir.File("shared/story.ini").c_str(), 0666);
  chmod(shared.c_str(), 0555);
  const std::string state = home + "/.local/state/seikkailu";
  auto AsUser = [&](const std::function<int()>& body) {
    return InChild([&] {
      setenv("HOME", home.c_str(), 1);
      unsetenv("XDG_STATE_HOME");
      const gid_t groups[] = {User};
      if (setgroups(1, groups) != 0 || setresgid(User, User, User) != 0 || setresuid(User, User, User) != 0) {
        return 9;
      }
      return body();
    });
  };
  std::deque<std::string> script = Edit;
  script.push_back(Checkpoint("kill"));
  script.push_back(KeyDown);
  const int killed = AsUser([&] {
    SessionRun run(shared, script, {{Checkpoint("kill"), [] { raise(SIGKILL); }}});
    return 0;
  });
  if (killed == 9) GTEST_SKIP() << "cannot become another user";
  EXPECT_EQ(killed, -1);
  const std::string key = PathKey(shared + "/story.ini");
  const std::vector<std::string> journals = Named(state, key + ".journal-");
  ASSERT_EQ(journals.size(), 1u);
  EXPECT_EQ(ReadFileBytesOf(journals[0]), Edited());
  EXPECT_TRUE(std::filesystem::exists(state + "/" + key + ".lock"));
  EXPECT_EQ(Named(shared, "").size(), 1u);  // nothing beside story.ini
  const int taken = AsUser([&] {
    SessionRun run(shared, {"k", KeyEsc, "k", "e"});
    if (run.RowAtWait(0, 1).rfind("L\x94yty tallentamattomia muutoksia (", 0) != 0) return 1;
    return run.status == OrderlyEndStatus ? 0 : 2;
  });
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(dir.Read("shared/story.ini"), Edited());
}

// A file size limit that refuses the journal: one bell, once, however many
// changes follow; the session goes on.
TEST(StorySessionTest, AJournalTheSizeLimitRefusesRingsOnce) {
  StoryDir dir;
  dir.Write(Example());
  const int code = InChild([&] {
    const rlimit limit{Example().size() + 100, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 9;
    std::deque<std::string> script = Edit;
    script.insert(script.end(), {KeyEnter, KeyBackspace, "?", KeyEnter, KeyEsc, "e", "e"});
    SessionRun run(dir.path, script);
    if (run.status != OrderlyEndStatus) return 1;
    return run.keys.bells == 1 ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Named(dir.path, "story.ini.journal-").empty());
  EXPECT_EQ(dir.Read(), Example());
}

// In a sticky folder open to all, a story.ini that is a link of another user
// (neither the user nor the folder's owner) is refused at the start: it could
// lead the save to any file of the user's.
TEST(StorySessionTest, AnotherUsersLinkInAStickyFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "another user needs root";
  constexpr uid_t User = 2001, Other = 2002;
  StoryDir dir;
  chmod(dir.path.c_str(), 0755);
  const std::string shared = dir.File("shared"), home = dir.File("home");
  std::filesystem::create_directory(shared);
  std::filesystem::create_directory(home);
  chmod(shared.c_str(), 01777);
  chown(home.c_str(), User, User);
  dir.Write(Example(), "home/own.ini");
  chown(dir.File("home/own.ini").c_str(), User, User);
  std::filesystem::create_symlink(home + "/own.ini", shared + "/story.ini");
  ASSERT_EQ(lchown((shared + "/story.ini").c_str(), Other, Other), 0);
  const int code = InChild([&] {
    setenv("HOME", home.c_str(), 1);
    const gid_t groups[] = {User};
    if (setgroups(1, groups) != 0 || setresgid(User, User, User) != 0 || setresuid(User, User, User) != 0) return 9;
    SessionRun run(shared, {KeyEsc, "k", "x", "e"});
    if (run.status != FatalStopStatus) return 1;
    if (RowText(run.screen, 2).find("story.ini on toisen k\x84ytt\x84j\x84n linkki") != 0) return 2;
    return 0;
  });
  if (code == 9) GTEST_SKIP() << "cannot become another user";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.Read("home/own.ini"), Example());
  EXPECT_EQ(Named(shared, "").size(), 1u);
}

}  // namespace
