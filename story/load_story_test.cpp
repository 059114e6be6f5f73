#include "story/load_story.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "text/letter_mapping.h"

#include "console/fatal_error.h"
#include "tests/sanitizer_build.h"
#include "tests/story_dir.h"

namespace {

const std::string WaitingLine = "Odotas. M\x84 testailen ja latailen alku systeemei...";
struct Loaded {
  explicit Loaded(const std::string& bytes) {
    dir.Write(bytes);
    ok = LoadStory(*story, dir.path).end == LoadEnd::Loaded;
  }
  StoryDir dir;
  std::unique_ptr<Story> story = std::make_unique<Story>();
  bool ok;
};

TEST(LoadStoryTest, FillsSlotsInFileOrderAndMapsEveryText) {
  Loaded plain(
      "P\xe4\xe4\r\n\xc4\xd6\xf6\r\n 2 \r\ngo \xe4\r\nP\xe4\xe4\r\nnote\r\nback\r\nEnd\r\n\r\n"
      "End\r\nno line end\r\n-1 ");
  ASSERT_TRUE(plain.ok);
  const Story& s = *plain.story;
  EXPECT_EQ(s.PlaceCount, 2);
  EXPECT_EQ(PlaceAt(s, 1).name, "P\x84\x84");
  EXPECT_EQ(PlaceAt(s, 1).description, "\x8e\x99\x94");
  EXPECT_EQ(PlaceAt(s, 1).choiceCount, 2);
  EXPECT_EQ(ChoiceAt(PlaceAt(s, 1), 1).text, "go \x84");
  EXPECT_EQ(ChoiceAt(PlaceAt(s, 1), 1).target, "P\x84\x84");
  EXPECT_EQ(ChoiceAt(PlaceAt(s, 1), 1).notice, "note");
  EXPECT_EQ(ChoiceAt(PlaceAt(s, 1), 2).notice, "");
  EXPECT_EQ(PlaceAt(s, 2).name, "End");
  EXPECT_EQ(PlaceAt(s, 2).choiceCount, -1);
  EXPECT_EQ(PlaceAt(s, 3).name, "");
}

TEST(LoadStoryTest, AcceptsUpTo500RecordsAndFiveChoices) {
  const std::string fiveChoices = "Cave\r\n\r\n 5 \r\n" + Repeat("t\r\nCave\r\nn\r\n", 5);
  struct Case {
    std::string bytes;
    int placeCount;
  } cases[] = {
      {"", 0},
      {Repeat(EmptyRecord, 500), 500},
      {Repeat(EmptyRecord, 500) + "\x1a\r\n\r\n", 500},
      {fiveChoices, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placeCount);
    Loaded loaded(c.bytes);
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.story->PlaceCount, c.placeCount);
  }
}

TEST(LoadStoryTest, BrokenFilesEndInTheFatalStop) {
  struct Case {
    std::string bytes, message;
  } cases[] = {
      {"Cave\r\n", "Input past end of file"},
      {"Cave\r\nd\r\n 1 \r\ntext\r\ntarget\r\n", "Input past end of file"},
      {EmptyRecord + "\r\n", "Input past end of file"},  // an empty line after the last record
      {EmptyRecord + "  ", "Input past end of file"},
      {"Cave\r\nd\r\n 40000 \r\n", "Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    StoryDir dir;
    dir.Write(c.bytes);
    HeadlessRun run(dir.path, {"x"});
    EXPECT_EQ(run.status, FatalStopStatus);
    EXPECT_EQ(run.Row(1), WaitingLine);
    EXPECT_EQ(run.Row(2), c.message);
    EXPECT_EQ(run.Row(4), "Hit any key to return to system");
    EXPECT_EQ(run.keys.bells, 0);
  }
}

TEST(LoadStoryTest, AStoryFileThatCannotBeReadEndsInTheFatalStop) {
  StoryDir missing;
  StoryDir directory;
  std::filesystem::create_directory(directory.File());
  StoryDir fifo;
  ASSERT_EQ(mkfifo(fifo.File().c_str(), 0644), 0);  // no writer: a blocking open would hang
  StoryDir device;
  std::filesystem::create_symlink("/dev/zero", device.File());  // would never end
  struct Case {
    std::string directory, message;
  } cases[] = {
      {missing.path, "File not found"},
      {directory.path, "Path/File access error"},
      {fifo.path, "Path/File access error"},
      {device.path, "Path/File access error"},
      {"/dev/null/..", "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    HeadlessRun run(c.directory, {"x"});
    EXPECT_EQ(run.status, FatalStopStatus);
    EXPECT_EQ(run.Row(2), c.message);
  }
}

TEST(LoadStoryTest, AFileTheUserMayNotReadIsRefused) {
  StoryDir dir;
  dir.Write("Cave\r\n\r\n 0 \r\n");
  chmod(dir.File().c_str(), 0);
  chmod(dir.path.c_str(), 0755);
  int code = InChild([&] {
    if (geteuid() == 0 && !BecomeNobody()) return 77;
    HeadlessRun run(dir.path, {"x"});
    return run.status == FatalStopStatus && run.Row(2) == "Path/File access error" ? 0 : 1;
  });
  if (code == 77) GTEST_SKIP() << "cannot switch to an unprivileged user";
  EXPECT_EQ(code, 0);
}

// Everything a load leaves behind: the outcome or failure, with the limit's
// message, and every field of every slot.
std::string EverythingLoaded(const std::string& directory, size_t firstPart, size_t largestPart) {
  auto story = std::make_unique<Story>();
  std::string outcome;
  try {
    const LoadOutcome loaded = LoadStoryInParts(*story, directory, firstPart, largestPart);
    outcome = std::to_string(static_cast<int>(loaded.end)) + " " + std::to_string(loaded.record);
    if (loaded.end != LoadEnd::Loaded) {
      for (const MessagePiece& piece : LimitMessage(*story, loaded)) outcome += piece.text + (piece.lineEnd ? "\n" : "");
    }
  } catch (const FatalError& failure) {
    outcome = failure.message;
  }
  outcome += "|" + std::to_string(story->PlaceCount);
  for (const Place& place : story->places) {
    outcome += "|" + place.name.str() + "|" + place.description.str() + "|" + std::to_string(place.choiceCount);
    for (const Choice& choice : place.choices) {
      outcome += "|" + choice.text.str() + "|" + choice.target.str() + "|" + choice.notice.str();
    }
  }
  return outcome;
}

// Parts may end anywhere: inside a line end, among NULs, inside a number
// that would overflow only without its exponent, inside a quoted name. The
// load must come out the same as from the file in one part.
TEST(LoadStoryTest, TheSizeOfThePartsReadChangesNothing) {
  using namespace std::string_literals;
  const std::string cases[] = {
      "P\xe4\xe4\r\n\xc4\xd6\xf6\r\n 2 \r\ngo \xe4\r\nP\xe4\xe4\r\nnote\r\nback\r\nEnd\r\n\r\n"
      "End\r\nno line end\r\n-1 ",
      "a\0b\r\0\0\nd\0\r\0\n\0 1\0 \0\r\0\nt\n\rx\r\0\0\0\0\0\n\r\n\0\0"s,
      "\"quo\r\nted\"  ,rest\r\n 0 ,\r\nb\n\rc\r\nd\r\n 99999E-4\r\n",
      "x\r\n\r\n 99999E-3\r\n",
      "x\r\n\r\n 1.5 \r\n" + Repeat("line\r\n", 6) + "\x1a\r\n\r\n",
      "Good\r\n\r\n 0 \r\nP\xe4\xe4\r\nd\r\n 6 \r\n",
      "Good\r\n\r\n 0 \r\nP\xe4\xe4\r\nd\r\n 6",
      Repeat(EmptyRecord, 500) + "\r\n",
      Repeat(EmptyRecord, 500) + "\x1a\r\n",
      Repeat(EmptyRecord, 499) + "x\r\nd\r\n 2 \r\na\r\nb",
      EmptyRecord + "  \0",
      "x\r\n\r\n 0 \r\0\0\ny\r\n\r\n 0 \r\0\n"s,
      "\"open",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes.substr(0, 80)));
    StoryDir dir;
    dir.Write(bytes);
    const std::string whole = EverythingLoaded(dir.path, 1 << 20, 1 << 20);
    for (size_t part : {1, 2, 3, 5, 8}) {
      SCOPED_TRACE(part);
      EXPECT_EQ(EverythingLoaded(dir.path, part, part), whole);
    }
    EXPECT_EQ(EverythingLoaded(dir.path, 1, 1 << 20), whole);
  }
}

// Loaded texts are the loaded bytes themselves, held by the story and by
// every copy of it: they stay as loaded when the file changes afterwards and
// when the story they were loaded into is gone. Only a text with a dropped
// byte inside it (a NUL, a line feed in a name) is a copy.
TEST(LoadStoryTest, TextsReferToTheBytesTheStoryHolds) {
  using namespace std::string_literals;
  Loaded loaded("Cave\r\nDark\r\n 2 \r\ngo\r\nCave\r\nnote\r\nn\0ul\r\nCave\r\n\r\nHa\nll\r\n\r\n 0 \r\n"s);
  ASSERT_TRUE(loaded.ok);
  const Place& cave = PlaceAt(*loaded.story, 1);
  const Choice& second = ChoiceAt(cave, 2);
  EXPECT_FALSE(cave.name.OwnsBytes());
  EXPECT_FALSE(cave.description.OwnsBytes());
  EXPECT_FALSE(ChoiceAt(cave, 1).notice.OwnsBytes());
  EXPECT_EQ(second.text, "nul");
  EXPECT_TRUE(second.text.OwnsBytes());
  EXPECT_EQ(PlaceAt(*loaded.story, 2).name, "Hall");
  EXPECT_TRUE(PlaceAt(*loaded.story, 2).name.OwnsBytes());

  loaded.dir.Write(std::string(4096, 'z'));
  const Story copy = *loaded.story;
  loaded.story.reset();
  EXPECT_EQ(PlaceAt(copy, 1).name, "Cave");
  EXPECT_EQ(PlaceAt(copy, 1).description, "Dark");
  EXPECT_EQ(ChoiceAt(PlaceAt(copy, 1), 1).notice, "note");
  EXPECT_EQ(ChoiceAt(PlaceAt(copy, 1), 2).text, "nul");
  EXPECT_EQ(PlaceAt(copy, 2).name, "Hall");
}

// The file in memory once, not twice: under an address-space limit well
// below two copies, a 300 MB story loads (the sanitizer's shadow memory
// cannot live under such a limit, so its builds skip this).
TEST(LoadStoryTest, A300MegabyteStoryLoadsUnderA500MegabyteAddressLimit) {
#ifdef SEIKKAILU_ASAN
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
  constexpr size_t LineLength = 600'000;
  StoryDir dir;
  {
    const std::string description(LineLength, 'x');
    std::ofstream file(dir.File(), std::ios::binary);
    for (int p = 1; p <= MaxPlaces; ++p) file << "P" << p << "\r\n" << description << "\r\n 0 \r\n";
  }
  int code = InChild([&] {
    const rlimit limit{500u << 20, 500u << 20};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 2;
    auto story = std::make_unique<Story>();
    try {
      if (LoadStory(*story, dir.path).end != LoadEnd::Loaded) return 3;
    } catch (...) {
      return 4;
    }
    return story->PlaceCount == MaxPlaces && PlaceAt(*story, 500).name == "P500" &&
                   PlaceAt(*story, 500).description.size() == LineLength
               ? 0
               : 5;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace

namespace {

// The line of offset as an editor counts it, byte by byte.
int PlainLineOf(std::string_view bytes, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  }
  return line;
}

// On random files of stray line feeds and carriage returns, NULs, Ctrl-Zs,
// commas, quotes and the letters the load maps, with texts long enough to
// cross the blocks the scans read at once, the trace agrees with the plain
// forms: each line is the byte-by-byte count up to its offset, a record's
// letters are found where mapping a copy of its bytes changes one, and a
// record without a stray byte has no text but its name that holds a line
// feed or a carriage return. The texts are those of loading the file with
// every letter mapped beforehand, and they hold no NUL and no Ctrl-Z.
TEST(LoadStoryTest, TheTraceAgreesWithPlainCountsOnRandomFiles) {
  const std::vector<std::string> pieces = {"\r\n", "\r", "\n", std::string(1, '\0'), ",", "\"", " 1 \r\n",
                                           " 2 \r\n", "\xe4", "\xd6", "\x84", std::string(40, 'x'),
                                           std::string(300, 'y'), "\x1a"};
  std::mt19937 random(1234);
  int clean = 0, stray = 0, failed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) {
      // Mostly well-formed line ends, so that many files load.
      bytes += random() % 3 ? pieces[random() % 2 == 0 ? 0 : 11] : pieces[random() % pieces.size()];
    }
    SCOPED_TRACE(testing::PrintToString(bytes));
    auto story = std::make_unique<Story>();
    LoadTrace trace;
    bool loaded = false;
    try {
      loaded = LoadStoryBytes(*story, bytes, &trace).end == LoadEnd::Loaded;
    } catch (const FatalError&) {
    }
    failed += !loaded;
    const size_t reader = std::min(bytes.find('\x1a'), bytes.size());
    const std::string_view read(bytes.data(), reader);
    ASSERT_EQ(trace.nameLine.size(), trace.nameAt.size());
    EXPECT_EQ(trace.stopLine, PlainLineOf(read, trace.stopAt));
    for (size_t r = 0; r < trace.nameAt.size(); ++r) {
      EXPECT_EQ(trace.nameLine[r], PlainLineOf(read, trace.nameAt[r]));
      const Place& place = story->places[r];
      for (int c = 0; c < ChoicesOf(place) && c < MaxChoices; ++c) {
        if (place.choiceCount <= MaxChoices) {
          EXPECT_EQ(trace.targetLine[r][c], PlainLineOf(read, trace.targetAt[r][c]));
        }
      }
      // The bytes after the last record count as its.
      const bool last = r + 1 == trace.nameAt.size();
      if (!last || loaded) {
        const size_t end = last ? bytes.size() : trace.nameAt[r + 1];
        std::string record = bytes.substr(trace.nameAt[r], end - trace.nameAt[r]);
        EXPECT_EQ(trace.mappedLetter[r], MapFinnishLetters(record));
      }
      if (trace.strayByte[r]) {
        ++stray;
        continue;
      }
      ++clean;
      std::vector<std::string_view> texts = {place.description};
      for (int c = 1; c <= ChoicesOf(place) && c <= MaxChoices; ++c) {
        texts.insert(texts.end(), {ChoiceAt(place, c).text, ChoiceAt(place, c).target, ChoiceAt(place, c).notice});
      }
      for (std::string_view text : texts) {
        EXPECT_EQ(text.find_first_of("\r\n"), std::string_view::npos) << r;
      }
    }
    if (!loaded) continue;
    std::string mapped = bytes;
    MapFinnishLetters(mapped);
    auto expected = std::make_unique<Story>();
    ASSERT_EQ(LoadStoryBytes(*expected, mapped).end, LoadEnd::Loaded);
    ASSERT_EQ(expected->PlaceCount, story->PlaceCount);
    for (int p = 1; p <= story->PlaceCount; ++p) {
      const Place& a = PlaceAt(*story, p);
      const Place& b = PlaceAt(*expected, p);
      // NULs are dropped, and nothing after a Ctrl-Z is read.
      std::string all = a.name.str() + a.description.str();
      for (const Choice& choice : a.choices) all += choice.text.str() + choice.target.str() + choice.notice.str();
      EXPECT_EQ(all.find_first_of(std::string("\0\x1a", 2)), std::string::npos);
      EXPECT_EQ(a.name, b.name);
      EXPECT_EQ(a.description, b.description);
      for (int c = 1; c <= MaxChoices; ++c) {
        EXPECT_EQ(ChoiceAt(a, c).text, ChoiceAt(b, c).text);
        EXPECT_EQ(ChoiceAt(a, c).target, ChoiceAt(b, c).target);
        EXPECT_EQ(ChoiceAt(a, c).notice, ChoiceAt(b, c).notice);
      }
    }
  }
  // Both kinds of record, and files that fail, were met often.
  EXPECT_GT(clean, 1000);
  EXPECT_GT(stray, 1000);
  EXPECT_GT(failed, 300);
}

}  // namespace
