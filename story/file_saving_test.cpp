// Saving story.ini where it is not simply a file in a folder of one's own:
// other users, groups, links, mounts, full disks. Each situation is set up
// and saved in a forked child (as another user, in a mount namespace of its
// own) that reports what it finds as text; the test compares that text.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "story/file_reading.h"
#include "story/file_saving.h"
#include "story/load_story.h"
#include "story/recovery.h"
#include "story/save_points.h"
#include "story/save_story.h"
#include "tests/sanitizer_build.h"
#include "tests/story_dir.h"

namespace {

constexpr uid_t Saver = 2001, OtherUser = 2002;
constexpr gid_t SharedGroup = 2100;
constexpr int Page = 4096;

// A loadable story of 500 places of about size bytes, count lines written
// " 0"; a save writes them " 0 ", so the saved story is 500 bytes longer.
std::string OldStory(size_t size) {
  std::string records;
  for (int p = 1; p <= 500; ++p) records += "Paikka " + std::to_string(p) + "\r\n\r\n 0\r\n";
  std::string padding(size > records.size() ? size - records.size() : 0, 'x');
  return "Paikka 1\r\n" + padding + records.substr(records.find("\r\n") + 2);
}

std::string SavedStory(const std::string& old) {
  std::string saved;
  for (size_t at = 0; at < old.size();) {
    size_t end = old.find("\r\n", at);
    std::string line = old.substr(at, end - at);
    saved += line == " 0" ? " 0 \r\n" : line + "\r\n";
    at = end + 2;
  }
  return saved;
}

// Runs body in a forked child; its text result, or "crashed".
std::string InChildText(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string text = body();
    ssize_t ignored = write(pipeEnds[1], text.data(), text.size());
    (void)ignored;
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "crashed";
}

// Fills the file system of folder with a filler file, then frees free bytes.
bool FillUp(const std::string& folder, off_t free) {
  int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return false;
  const std::string block(Page, 'f');
  off_t size = 0;
  for (ssize_t n; (n = write(fd, block.data(), block.size())) > 0;) size += n;
  bool done = ftruncate(fd, size > free ? size - free : 0) == 0;
  close(fd);
  return done;
}

struct Paths {
  std::string folder;   // holds story.ini
  std::string home;     // HOME and TMPDIR of the saver
  std::string outside;  // a folder beside, for files mounted into folder
};

struct Situation {
  std::string id;
  // Run as root in the child before the save: makes folder and story.ini
  // (holding old), returns "" or why the situation cannot be made here.
  std::function<std::string(const Paths&, const std::string& old)> prepare;
  bool asSaver;  // the save runs as user 2001 in groups 2001 and 2100
  size_t storySize;
  // What is found afterwards (see Observe).
  std::string expected;
};

std::string MakeFolder(const Paths& p, mode_t mode, uid_t uid = 0, gid_t gid = 0) {
  if (mkdir(p.folder.c_str(), 0700) != 0 || chown(p.folder.c_str(), uid, gid) != 0 ||
      chmod(p.folder.c_str(), mode) != 0) {
    return "cannot make the folder";
  }
  return "";
}

std::string MakeStory(const Paths& p, const std::string& old, mode_t mode, uid_t uid = 0,
                      gid_t gid = 0) {
  const std::string path = p.folder + "/story.ini";
  std::ofstream(path, std::ios::binary) << old;
  if (chown(path.c_str(), uid, gid) != 0 || chmod(path.c_str(), mode) != 0) return "cannot make story.ini";
  return "";
}

std::string MountSmallDisk(const Paths& p, const std::string& old, off_t free) {
  if (std::string failure = MakeFolder(p, 0755); !failure.empty()) return failure;
  if (mount("seikkailu-test", p.folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
    return "cannot mount a small tmpfs";
  }
  if (std::string failure = MakeStory(p, old, 0644); !failure.empty()) return failure;
  return FillUp(p.folder, free) ? "" : "cannot fill the tmpfs";
}

// What a user would check after the save, one item a line: the status and
// message of the run, what story.ini holds ("old", "new" or "other"),
// whether it is the same file, its owner, group, mode and links, every
// other name in the folder with what it holds, and the rescue file.
std::string Observe(const Paths& p, const std::string& old, const std::string& saved,
                    const HeadlessRun& run, ino_t inode) {
  auto content = [&](const std::string& path) {
    std::string bytes = ReadFileBytesOf(path);
    return bytes == old ? "old" : bytes == saved ? "new" : "other";
  };
  std::string text = "status " + std::to_string(run.status) + "\n";
  if (run.status == FatalStopStatus) text += "message " + run.Row(8) + "\n";
  struct stat st;
  const std::string story = p.folder + "/story.ini";
  if (stat(story.c_str(), &st) != 0) return text + "no story.ini\n";
  char owner[80];
  snprintf(owner, sizeof owner, "%u:%u %o links %u", unsigned(st.st_uid), unsigned(st.st_gid),
           unsigned(st.st_mode & 07777), unsigned(st.st_nlink));
  text += std::string("story.ini ") + content(story) + (st.st_ino == inode ? " rewritten " : " replaced ") +
          owner + "\n";
  std::string screen = ScreenText(run.screen);
  std::erase(screen, '\n');
  for (const std::string& folder : {p.folder, p.home}) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const std::string path = folder + "/" + name;
      if (name == "story.ini" || name == "filler") continue;
      if (name == ".local") {
        // The state folder holds the copies of a rewrite in place only
        // while it runs.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
          const std::string left = entry.path().filename().string();
          if (entry.is_directory()) continue;
          text += left.ends_with(".lock") ? "lock in the state folder\n" : "left in the state folder: " + left + "\n";
        }
        continue;
      }
      if (name == ".story.ini.lock") {
        text += "lock beside\n";
        continue;
      }
      if (name.find("story.ini.rescue-") != std::string::npos) {
        stat(path.c_str(), &st);
        const bool shown = screen.find("Seikkailu on tallessa: " + path) != std::string::npos;
        char mode[8];
        snprintf(mode, sizeof mode, "%o", unsigned(st.st_mode & 0777));
        text += std::string("rescue in ") + (folder == p.home ? "home " : "folder ") + content(path) +
                " " + mode + (shown ? " shown" : " not shown") + "\n";
      } else {
        text += name + " " + content(path) + "\n";
      }
    }
  }
  return text;
}

std::string RunSituation(const Situation& s, const Paths& p) {
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return "skip: no mount namespace of its own";
  }
  const std::string old = OldStory(s.storySize);
  if (std::string failure = s.prepare(p, old); !failure.empty()) return "skip: " + failure;
  struct stat before;
  if (stat((p.folder + "/story.ini").c_str(), &before) != 0) return "skip: no story.ini made";
  setenv("HOME", p.home.c_str(), 1);
  setenv("TMPDIR", p.home.c_str(), 1);
  if (s.asSaver) {
    const gid_t groups[] = {Saver, SharedGroup};
    if (setgroups(2, groups) != 0 || setresgid(Saver, Saver, Saver) != 0 ||
        setresuid(Saver, Saver, Saver) != 0) {
      return "skip: cannot become another user";
    }
  }
  HeadlessRun run(p.folder, {KeyEsc, "k", "x", "e"});  // x: the fatal stop's key, or ignored by the offer
  return Observe(p, old, SavedStory(old), run, before.st_ino);
}

const Situation Situations[] = {
    {"OrdinaryFile",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 0755);
       return failure.empty() ? MakeStory(p, old, 0640) : failure;
     },
     false, 8000,
     "status 0\nstory.ini new replaced 0:0 640 links 1\nlock beside\nstory.ini.~1~ old\n"},
    {"WritableFileInAReadOnlyFolder",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 0755);
       if (failure.empty()) failure = MakeStory(p, old, 0666);
       return failure.empty() && chmod(p.folder.c_str(), 0555) != 0 ? "chmod" : failure;
     },
     true, 8000, "status 0\nstory.ini new rewritten 0:0 666 links 1\nlock in the state folder\n"},
    {"AnotherUsersFileInAStickyFolder",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 01777);
       return failure.empty() ? MakeStory(p, old, 0666, OtherUser, OtherUser) : failure;
     },
     true, 8000,
     "status 0\nstory.ini new rewritten 2002:2002 666 links 1\nlock beside\nstory.ini.~1~ old\n"},
    {"ABindMountedFile",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 0755);
       if (!failure.empty()) return failure;
       std::ofstream(p.outside + "/volume.ini", std::ios::binary) << old;
       std::ofstream(p.folder + "/story.ini", std::ios::binary) << "";
       const std::string target = p.folder + "/story.ini";
       if (mount((p.outside + "/volume.ini").c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
         return std::string("cannot bind-mount a file");
       }
       return std::string();
     },
     false, 8000, "status 0\nstory.ini new rewritten 0:0 644 links 1\nlock beside\nstory.ini.~1~ old\n"},
    {"RoomOnlyOnceTheOldStoryIsFreed",
     [](const Paths& p, const std::string& old) { return MountSmallDisk(p, old, 4 * Page); },
     false, 10 * Page - 8, "status 0\nstory.ini new rewritten 0:0 644 links 1\nlock beside\n"},
    {"NoRoomAtAll",
     [](const Paths& p, const std::string& old) { return MountSmallDisk(p, old, 0); },
     false, 10 * Page - 8,
     "status 255\nmessage Disk full\nstory.ini old rewritten 0:0 644 links 1\nlock beside\n"
     "rescue in home new 600 shown\n"},
    {"AnotherUsersFileOfASharedGroup",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 0775, OtherUser, SharedGroup);
       return failure.empty() ? MakeStory(p, old, 0664, OtherUser, SharedGroup) : failure;
     },
     true, 8000,
     "status 0\nstory.ini new rewritten 2002:2100 664 links 1\nlock beside\nstory.ini.~1~ old\n"},
    {"OwnFileOfASharedGroup",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 0775, OtherUser, SharedGroup);
       return failure.empty() ? MakeStory(p, old, 0664, Saver, SharedGroup) : failure;
     },
     true, 8000,
     "status 0\nstory.ini new replaced 2001:2100 664 links 1\nlock beside\nstory.ini.~1~ old\n"},
    {"ASecondHardLink",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 0755);
       if (failure.empty()) failure = MakeStory(p, old, 0644);
       return failure.empty() && link((p.folder + "/story.ini").c_str(), (p.folder + "/other.ini").c_str()) != 0
                  ? "link"
                  : failure;
     },
     false, 8000,
     "status 0\nstory.ini new rewritten 0:0 644 links 2\nlock beside\nother.ini new\nstory.ini.~1~ old\n"},
    // An extended attribute (an access list is one) stays with the file.
    {"AFileWithAnExtendedAttribute",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 0755);
       if (failure.empty()) failure = MakeStory(p, old, 0644);
       if (failure.empty() && setxattr((p.folder + "/story.ini").c_str(), "user.seikkailu", "1", 1, 0) != 0) {
         failure = "no extended attributes here";
       }
       return failure;
     },
     false, 8000, "status 0\nstory.ini new rewritten 0:0 644 links 1\nlock beside\nstory.ini.~1~ old\n"},
    // A file size limit above the old story but below the new one: an
    // in-place rewrite would be cut at the limit, so none is started, and
    // no rescue file fits either.
    {"AFileSizeLimitInPlace",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 0755);
       if (failure.empty()) failure = MakeStory(p, old, 0666);
       const rlimit limit{old.size() + 100, old.size() + 100};
       return failure.empty() && setrlimit(RLIMIT_FSIZE, &limit) != 0 ? "setrlimit" : failure;
     },
     true, 8000,
     "status 255\nmessage Disk full\nstory.ini old rewritten 0:0 666 links 1\nlock in the state folder\n"},
    {"AReadOnlyFile",
     [](const Paths& p, const std::string& old) {
       std::string failure = MakeFolder(p, 0777);
       return failure.empty() ? MakeStory(p, old, 0444) : failure;
     },
     true, 8000,
     "status 255\nmessage Path/File access error\nstory.ini old rewritten 0:0 444 links 1\nlock beside\n"
     "rescue in folder new 600 shown\n"},
};

void PrintTo(const Situation& s, std::ostream* out) { *out << s.id; }

class SaveSituationTest : public testing::TestWithParam<Situation> {};

TEST_P(SaveSituationTest, SavesOrFailsAsAUserExpects) {
  const Situation& s = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "setting up other users and mounts needs root";
  StoryDir dir;
  chmod(dir.path.c_str(), 0755);
  Paths paths{dir.File("story"), dir.File("home"), dir.File("outside")};
  std::filesystem::create_directory(paths.home);
  std::filesystem::create_directory(paths.outside);
  chmod(paths.home.c_str(), 0777);
  const std::string observed = InChildText([&] { return RunSituation(s, paths); });
  if (observed.rfind("skip: ", 0) == 0) GTEST_SKIP() << observed.substr(6);
  EXPECT_EQ(observed, s.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveSituationTest, testing::ValuesIn(Situations),
                         [](const testing::TestParamInfo<Situation>& info) { return info.param.id; });

TEST(SaveFileTest, BackupsAreNumberedUpwardsAndTheTenNewestKept) {
  StoryDir dir;
  ASSERT_EQ(ReplaceStoryFile(dir.path, "v0"), 0);
  EXPECT_EQ(dir.Listing(), "story.ini\n");  // nothing to back up yet
  // A backup from earlier, and names that only look like backups.
  dir.Write("older", "story.ini.~7~");
  const std::vector<std::string> strangers = {"story.ini.~x~", "story.ini.~07~", "story.ini.~8~.bak",
                                              "other.ini.~9~", "story.ini.~~", "story.ini~3~"};
  for (const std::string& name : strangers) dir.Write("stranger", name);
  std::filesystem::create_directory(dir.File("story.ini.~50~"));

  for (int v = 1; v <= 12; ++v) ASSERT_EQ(ReplaceStoryFile(dir.path, "v" + std::to_string(v)), 0);
  EXPECT_EQ(dir.Read(), "v12");
  // Backups 8 to 19 were made; with 7 that is 13, of which 10 to 19 stay.
  std::string expected;
  std::vector<std::string> names = strangers;
  names.push_back("story.ini");
  names.push_back("story.ini.~50~");
  for (int n = 10; n <= 19; ++n) names.push_back("story.ini.~" + std::to_string(n) + "~");
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) expected += name + "\n";
  EXPECT_EQ(dir.Listing(), expected);
  for (int n = 10; n <= 19; ++n) {
    EXPECT_EQ(dir.Read("story.ini.~" + std::to_string(n) + "~"), "v" + std::to_string(n - 8)) << n;
  }
  for (const std::string& name : strangers) EXPECT_EQ(dir.Read(name), "stranger") << name;
}

// A save killed between its backup link and its rename leaves story.ini with
// a second name, its own backup: the next save must still replace the file
// (a rewrite in place could be killed halfway) and keep that backup.
TEST(SaveFileTest, ABackupLinkOfAKilledSaveIsNoOtherName) {
  StoryDir dir;
  dir.Write("old");
  ASSERT_EQ(link(dir.File().c_str(), dir.File("story.ini.~3~").c_str()), 0);
  struct stat before, after;
  ASSERT_EQ(stat(dir.File().c_str(), &before), 0);
  ASSERT_EQ(ReplaceStoryFile(dir.path, "new"), 0);
  ASSERT_EQ(stat(dir.File().c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 1u);
  EXPECT_EQ(dir.Listing(), "story.ini\nstory.ini.~3~\n");
  EXPECT_EQ(dir.Read("story.ini.~3~"), "old");
}

TEST(SaveFileTest, RemovesWhatKilledSavesLeftButNotWhatALiveSaveHolds) {
  StoryDir dir;
  dir.Write("old");
  const std::vector<std::string> kept = {"story.ini.tmp-Live01", "story.ini.tmp-abc", "story.ini.tmp-AbC1234",
                                         "story.ini.tmp-AbC-23", "notes.tmp-AbC123"};
  for (const std::string& name : kept) dir.Write("x", name);
  dir.Write("x", "story.ini.tmp-AbC123");
  dir.Write("x", "story.ini.tmp-zz9ZZ0");
  // A save still writing holds its file locked.
  int live = open(dir.File("story.ini.tmp-Live01").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  ASSERT_EQ(ReplaceStoryFile(dir.path, "new"), 0);
  close(live);
  std::vector<std::string> names = kept;
  names.push_back("story.ini");
  names.push_back("story.ini.~1~");
  std::sort(names.begin(), names.end());
  std::string expected;
  for (const std::string& name : names) expected += name + "\n";
  EXPECT_EQ(dir.Listing(), expected);
}

// Kills a save of a story of a few megabytes at many moments spread over the
// time a save takes. story.ini must always be whole, old or new, and one more
// save must leave nothing but story.ini and its backups.
TEST(SaveFileTest, AKilledSaveLeavesTheOldOrTheNewStoryAndNoDebris) {
  StoryDir dir;
  // Two stories of different lengths; each save writes the one story.ini
  // does not hold.
  const std::string stories[] = {std::string(2 << 20, 'a'), std::string((2 << 20) + 12345, 'b')};
  dir.Write(stories[0]);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(ReplaceStoryFile(dir.path, stories[1]), 0);
  const auto took = std::chrono::steady_clock::now() - start;
  long spread = std::max<long>(
      1000, std::chrono::duration_cast<std::chrono::microseconds>(took).count() * 3 / 2);

  std::mt19937 random(20261222);
  int held = 1, unchanged = 0, saved = 0;
  // 120 kills, spread over the time one save took; on a loaded machine a
  // save may take much longer or shorter than that one, so the kills go on
  // (with the spread widened or narrowed) until both outcomes have come up.
  for (int kill = 0; kill < 120 || ((unchanged == 0 || saved == 0) && kill < 600); ++kill) {
    if (kill >= 120 && kill % 20 == 0) spread = saved == 0 ? spread * 2 : std::max<long>(100, spread / 2);
    const int next = 1 - held;
    pid_t child = fork();
    if (child == 0) {
      _exit(ReplaceStoryFile(dir.path, stories[next]) == 0 ? 0 : 1);
    }
    usleep(static_cast<useconds_t>(random() % spread));
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const FileBytes bytes = ReadStoryFile(dir.path);
    const std::string_view now = bytes.View();
    ASSERT_TRUE(now == stories[held] || now == stories[next])
        << "after kill " << kill << ": " << now.size() << " bytes";
    if (now == stories[next]) {
      held = next;
      ++saved;
    } else {
      ++unchanged;
    }
  }
  // The story story.ini does not hold: a save of the one it holds writes
  // nothing and so tidies nothing.
  ASSERT_EQ(ReplaceStoryFile(dir.path, stories[1 - held]), 0);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "story.ini" || (name.rfind("story.ini.~", 0) == 0 && name.back() == '~')) << name;
  }
  // Both outcomes came up, so the kills fell across the save.
  EXPECT_GT(unchanged, 0);
  EXPECT_GT(saved, 0);
}

// Saves that would change nothing write nothing: no backup pushes the real
// history out, and the file itself is left alone.
TEST(SaveFileTest, AnIdenticalSaveWritesNothing) {
  StoryDir dir;
  ASSERT_EQ(ReplaceStoryFile(dir.path, "v0"), 0);
  ASSERT_EQ(ReplaceStoryFile(dir.path, "v1"), 0);
  struct stat before, after;
  ASSERT_EQ(stat(dir.File().c_str(), &before), 0);
  for (int i = 0; i < 12; ++i) ASSERT_EQ(ReplaceStoryFile(dir.path, "v1"), 0);
  ASSERT_EQ(stat(dir.File().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(dir.Listing(), "story.ini\nstory.ini.~1~\n");
  EXPECT_EQ(dir.Read("story.ini.~1~"), "v0");
}

// Runs body as the saver in a forked child, after prepare ran there as root.
std::string AsSaver(const std::function<std::string()>& prepare, const std::function<std::string()>& body) {
  return InChildText([&]() -> std::string {
    std::string failure = prepare();
    if (!failure.empty()) return "skip: " + failure;
    const gid_t groups[] = {Saver};
    if (setgroups(1, groups) != 0 || setresgid(Saver, Saver, Saver) != 0 || setresuid(Saver, Saver, Saver) != 0) {
      return "skip: cannot become another user";
    }
    return body();
  });
}

// Files another user plants among the backups, with any number, never count:
// their numbers are skipped, they are never removed, and the user's own
// backups are numbered and pruned as if they were not there. After the
// highest number the numbering starts again at 1.
TEST(SaveFileTest, PlantedBackupsNeitherCountNorGo) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's files need root";
  struct Case {
    std::string name;
    std::vector<uint64_t> own;       // the saver's backups before
    std::vector<std::string> planted;  // names of the other user's files
    int saves;
    std::string expected;  // the saver's backup numbers afterwards, oldest first
  } cases[] = {
      {"numbers taken by another user are skipped",
       {1, 2, 3},
       {"story.ini.~4~", "story.ini.~1000000000~", "story.ini.~99999999999999999999~", "story.ini.~0~"},
       12,
       "7 8 9 10 11 12 13 14 15 16 "},
      {"after 999999999 the numbers start again at 1",
       {999999998, 999999999},
       {"story.ini.~1~"},
       2,
       "999999998 999999999 2 3 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryDir dir;
    chmod(dir.path.c_str(), 01777);
    const std::string observed = AsSaver(
        [&]() -> std::string {
          dir.Write("v0");
          if (chown(dir.File().c_str(), Saver, Saver) != 0) return "chown";
          int age = 0;
          for (uint64_t n : c.own) {
            const std::string name = "story.ini.~" + std::to_string(n) + "~";
            dir.Write("own", name);
            const timespec times[2] = {{1000 + age, 0}, {1000 + age, 0}};
            ++age;
            if (chown(dir.File(name).c_str(), Saver, Saver) != 0 ||
                utimensat(AT_FDCWD, dir.File(name).c_str(), times, 0) != 0) {
              return "chown";
            }
          }
          for (const std::string& name : c.planted) {
            dir.Write("planted", name);
            if (chown(dir.File(name).c_str(), OtherUser, OtherUser) != 0) return "chown";
          }
          return "";
        },
        [&]() -> std::string {
          for (int v = 1; v <= c.saves; ++v) {
            if (int error = ReplaceStoryFile(dir.path, "v" + std::to_string(v))) {
              return "save failed: " + FileFailureMessage(error);
            }
          }
          return "";
        });
    if (observed.rfind("skip: ", 0) == 0) GTEST_SKIP() << observed.substr(6);
    ASSERT_EQ(observed, "");
    std::vector<std::pair<timespec, uint64_t>> own;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
      const std::string name = entry.path().filename().string();
      struct stat st;
      if (name.rfind("story.ini.~", 0) != 0 || lstat(entry.path().c_str(), &st) != 0) continue;
      if (st.st_uid == OtherUser) {
        EXPECT_EQ(dir.Read(name), "planted") << name;
      } else if (std::find(c.planted.begin(), c.planted.end(), name) == c.planted.end()) {
        own.push_back({st.st_mtim, std::stoull(name.substr(11))});
      }
    }
    for (const std::string& name : c.planted) EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    std::sort(own.begin(), own.end(), [](const auto& a, const auto& b) {
      return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec < b.first.tv_sec
             : a.first.tv_nsec != b.first.tv_nsec ? a.first.tv_nsec < b.first.tv_nsec
                                                  : a.second < b.second;
    });
    std::string numbers;
    for (const auto& [time, number] : own) numbers += std::to_string(number) + " ";
    EXPECT_EQ(numbers, c.expected);
    EXPECT_EQ(dir.Read(), "v" + std::to_string(c.saves));
  }
}

// The attacker of the swap tests: a process of the other user, forked
// before the saver drops root, that swaps story.ini for a link to the
// saver's private file when the save reaches the step asked for.
struct Attacker {
  int ask[2] = {-1, -1}, done[2] = {-1, -1};
  pid_t pid = -1;
};
Attacker* SwapAttacker = nullptr;
const char* SwapStep = nullptr;
bool Swapped = false;

void SwapAtStep(const char* step) {
  if (Swapped || std::string(step) != SwapStep) return;
  Swapped = true;
  char byte = 's';
  if (write(SwapAttacker->ask[1], &byte, 1) == 1) {
    ssize_t ignored = read(SwapAttacker->done[0], &byte, 1);
    (void)ignored;
  }
}

// A story.ini of the other user in a sticky folder, open to all (0666): the
// saver rewrites it in place with a backup copy. At the backup copy or at
// the write, the other user puts a link to the saver's 0600 file in its
// place. That file must stay as it was and its bytes must show up nowhere.
TEST(SaveFileTest, ALinkSwappedInDuringASaveNeitherLeaksNorOverwrites) {
  if (geteuid() != 0) GTEST_SKIP() << "another user needs root";
  const std::string secret = "only for the saver\n";
  for (const char* step : {"copy old", "write copy", "rewrite", "link"}) {
    SCOPED_TRACE(step);
    StoryDir dir;
    chmod(dir.path.c_str(), 0755);
    const std::string shared = dir.File("shared"), home = dir.File("home");
    std::filesystem::create_directory(shared);
    std::filesystem::create_directory(home);
    chmod(shared.c_str(), 01777);
    chown(home.c_str(), Saver, Saver);
    chmod(home.c_str(), 0700);
    const std::string old = OldStory(20000);
    std::ofstream(shared + "/story.ini", std::ios::binary) << old;
    chown((shared + "/story.ini").c_str(), OtherUser, OtherUser);
    chmod((shared + "/story.ini").c_str(), 0666);
    std::ofstream(home + "/private", std::ios::binary) << secret;
    chown((home + "/private").c_str(), Saver, Saver);
    chmod((home + "/private").c_str(), 0600);

    const std::string observed = InChildText([&]() -> std::string {
      Attacker attacker;
      if (pipe(attacker.ask) != 0 || pipe(attacker.done) != 0) return "no pipe";
      attacker.pid = fork();
      if (attacker.pid == 0) {
        if (setresgid(OtherUser, OtherUser, OtherUser) != 0 || setresuid(OtherUser, OtherUser, OtherUser) != 0) {
          _exit(1);
        }
        char byte;
        if (read(attacker.ask[0], &byte, 1) == 1) {
          unlink((shared + "/story.ini").c_str());
          if (symlink((home + "/private").c_str(), (shared + "/story.ini").c_str()) != 0) _exit(1);
          ssize_t ignored = write(attacker.done[1], &byte, 1);
          (void)ignored;
        }
        _exit(0);
      }
      setenv("HOME", home.c_str(), 1);
      setenv("TMPDIR", home.c_str(), 1);
      const gid_t groups[] = {Saver};
      if (setgroups(1, groups) != 0 || setresgid(Saver, Saver, Saver) != 0 || setresuid(Saver, Saver, Saver) != 0) {
        return "skip: cannot become another user";
      }
      SwapAttacker = &attacker;
      SwapStep = step;
      Swapped = false;
      SetSavePointHook(SwapAtStep);
      const int error = ReplaceStoryFile(shared, SavedStory(old));
      SetSavePointHook(nullptr);
      close(attacker.ask[1]);
      waitpid(attacker.pid, nullptr, 0);
      return std::string(Swapped ? "swapped" : "not reached") + (error ? " failed" : " saved");
    });
    if (observed.rfind("skip: ", 0) == 0) GTEST_SKIP() << observed.substr(6);
    EXPECT_EQ(observed.substr(0, 7), "swapped");
    EXPECT_EQ(ReadFileBytesOf(home + "/private"), secret);
    for (const std::string& folder : {shared, home}) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_symlink() || entry.is_directory() || entry.path() == home + "/private") continue;
        EXPECT_EQ(ReadFileBytesOf(entry.path()).find(secret), std::string::npos) << entry.path();
        struct stat st;
        ASSERT_EQ(lstat(entry.path().c_str(), &st), 0);
        // A copy made in a folder open to others is the saver's alone.
        if (st.st_uid == Saver) {
          EXPECT_EQ(st.st_mode & 077, 0u) << entry.path();
        }
      }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(shared + "/story.ini"));
  }
}

// The state of each kill point of KilledRewrite: the number of save points
// passed so far, and the point at which the save kills itself (0: none).
int PointsPassed = 0, KillAtPoint = 0;
void CountOrKill(const char*) {
  if (++PointsPassed == KillAtPoint) raise(SIGKILL);
}

// A rewrite in place (story.ini has a second hard link) of a story of 2 MB,
// killed at 120 moments spread over the steps of the save. After each kill
// a start finds story.ini whole (old or new), or offers a file that is: the
// old story is whole somewhere too, as the newest backup.
TEST(SaveFileTest, ARewriteKilledAtAnyStepLeavesAWholeStoryOrOffersOne) {
  const std::string oldStory = OldStory(2 << 20), newStory = SavedStory(oldStory);
  auto prepare = [&](const StoryDir& dir) {
    std::filesystem::remove_all(dir.path);
    std::filesystem::create_directory(dir.path);
    dir.Write(oldStory);
    std::filesystem::create_hard_link(dir.File(), dir.File("other.ini"));
  };
  StoryDir dir;
  prepare(dir);
  PointsPassed = 0;
  KillAtPoint = 0;
  SetSavePointHook(CountOrKill);
  ASSERT_EQ(ReplaceStoryFile(dir.path, newStory), 0);
  SetSavePointHook(nullptr);
  const int points = PointsPassed;
  ASSERT_GT(points, 20);
  int whole = 0, offered = 0;
  for (int kill = 0; kill < 120; ++kill) {
    prepare(dir);
    KillAtPoint = 1 + kill * points / 120;
    pid_t child = fork();
    if (child == 0) {
      PointsPassed = 0;
      SetSavePointHook(CountOrKill);
      _exit(ReplaceStoryFile(dir.path, newStory) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << " at point " << KillAtPoint;
    StoryFile story;
    ASSERT_EQ(OpenStory(dir.path, story), 0);
    const std::string now = ReadFileBytesOf(dir.File());
    ASSERT_EQ(HashOpenFile(story.file.fd, story.found.hash), 0);
    const std::vector<SideFile> offers = FindRecoveries(story);
    if (now == oldStory || now == newStory) {
      ++whole;
    } else {
      ASSERT_FALSE(offers.empty()) << "kill " << kill << ": a broken story.ini and nothing offered";
      EXPECT_EQ(ReadFileBytesOf(offers.front().path), newStory) << "kill " << kill;
      ++offered;
    }
    // The old story is whole as a backup once the rewrite began.
    if (now != oldStory) {
      EXPECT_EQ(dir.Read("story.ini.~1~"), oldStory) << "kill " << kill;
    }
  }
  EXPECT_GT(whole, 0);
  EXPECT_GT(offered, 0);
}

// A 100 MB story saved and rescued under an address-space limit of 1.3 times
// its size beyond what the process held before it was loaded: the save
// streams records, so it needs far less than a second copy of the story.
TEST(SaveFileTest, A100MegabyteStorySavesInLittleMoreMemoryThanItself) {
#ifdef SEIKKAILU_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves address space of its own";
#else
  StoryDir dir;
  constexpr size_t Size = 100 << 20;
  {
    std::string record = "Paikka\r\n" + std::string(Size / MaxPlaces - 20, 'x') + "\r\n 0 \r\n";
    std::ofstream out(dir.File(), std::ios::binary);
    for (int p = 0; p < MaxPlaces; ++p) out << record;
  }
  const std::string observed = InChildText([&]() -> std::string {
    auto Mapped = [] {
      std::ifstream maps("/proc/self/statm");
      size_t pages = 0;
      maps >> pages;
      return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    };
    const rlimit limit{static_cast<rlim_t>(Mapped() + Size * 13 / 10), RLIM_INFINITY};
    auto story = std::make_unique<Story>();
    if (setrlimit(RLIMIT_AS, &limit) != 0) return "skip: setrlimit";
    if (LoadStory(*story, dir.path).end != LoadEnd::Loaded) return "not loaded";
    PlaceAt(*story, 1).name = "Toinen";
    const SaveOutcome saved = SaveStory(*story, dir.path);
    if (!saved.saved) return "save failed: " + saved.message;
    StoryFile file;
    OpenStory(dir.path, file);
    SaveBuffers buffers = PrepareSave(file);
    if (RescueStory(*story, buffers).empty()) return "no rescue";
    return "saved";
  });
  if (observed.rfind("skip: ", 0) == 0) GTEST_SKIP() << observed.substr(6);
  EXPECT_EQ(observed, "saved");
  std::ifstream in(dir.File(), std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "Toinen\r");
#endif
}

}  // namespace
