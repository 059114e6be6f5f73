#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "story/file_reading.h"

#include "console/fatal_error.h"
#include "tests/sanitizer_build.h"
#include "tests/story_dir.h"

namespace {

// Bytes 0, 1, ... 250, 0, 1, ...: every offset tells which byte belongs there.
std::string Counting(size_t from, size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((from + i) % 251);
  return bytes;
}

void Append(const StoryDir& dir, const std::string& bytes) {
  std::ofstream(dir.File(), std::ios::binary | std::ios::app) << bytes;
}

// Bytes read before a file grew after it was opened stay where they were
// read, with the same values, and the rest follows in order: texts that
// refer to them outlive the growth, whether the buffer grew where it was or
// moved (as it must when the page after it is taken, which is tried too).
TEST(FileReadingTest, AGrowingFileKeepsTheBytesReadInPlace) {
  constexpr size_t Size = 1 << 20, Grown = 300'000;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    StoryDir dir;
    dir.Write(Counting(0, Size));
    FileBytes file = OpenStoryFile(dir.path);
    EXPECT_EQ(file.size, 0u);
    ReadMoreOfFile(file, 100'000);
    EXPECT_EQ(file.size, 100'000u);
    ReadMoreOfFile(file, Size - 100'000);  // all of it, the end not yet seen
    const char* first = file.data;
    char* after = file.data + (file.capacity + page - 1) / page * page;
    void* neighbour = blocked ? mmap(after, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE,
                                     -1, 0)
                              : MAP_FAILED;
    Append(dir, Counting(Size, Grown));
    while (!file.atEnd) ReadMoreOfFile(file, 64 << 10);
    ASSERT_EQ(file.size, Size + Grown);
    EXPECT_TRUE(file.View() == Counting(0, file.size));
    EXPECT_TRUE(std::string_view(first, Size) == Counting(0, Size));  // still held
    if (neighbour != MAP_FAILED) munmap(neighbour, page);
  }
}

TEST(FileReadingTest, ReadStoryFileGivesTheWholeFile) {
  StoryDir dir;
  dir.Write("");
  EXPECT_EQ(ReadStoryFile(dir.path).View(), "");
  dir.Write(Counting(0, 5000));
  EXPECT_EQ(ReadStoryFile(dir.path).View(), Counting(0, 5000));
}

// A mapped file gives the same bytes as a read, and writing to them changes
// the process's copy, never the file. Should the file shrink under the
// mapping, the bytes past its new end read as NULs instead of a bus error,
// and the cut is counted.
TEST(FileReadingTest, AMappedFileReadsAsReadAndSurvivesShrinking) {
  constexpr size_t Size = 3 << 20;
  StoryDir dir;
  dir.Write(Counting(0, Size));
  FileBytes file = MapFileBytes(dir.File());
  ASSERT_TRUE(file.mapped);
  ASSERT_TRUE(file.atEnd);
  EXPECT_TRUE(file.View() == Counting(0, Size));
  file.data[10] = 'x';
  EXPECT_EQ(dir.Read(), Counting(0, Size));

  const unsigned long cuts = MappedFileCuts();
  ASSERT_EQ(truncate(dir.File().c_str(), 100'000), 0);
  EXPECT_EQ(file.data[10], 'x');
  EXPECT_EQ(file.data[99'999], Counting(99'999, 1)[0]);
  EXPECT_EQ(file.data[2'000'000], '\0');
  EXPECT_EQ(file.data[Size - 1], '\0');
  EXPECT_EQ(MappedFileCuts(), cuts + 1);

  // An empty file is read, not mapped.
  dir.Write("");
  const FileBytes empty = MapFileBytes(dir.File());
  EXPECT_FALSE(empty.mapped);
  EXPECT_EQ(empty.View(), "");
  EXPECT_THROW(MapFileBytes(dir.File("missing.ini")), FatalError);
}

// The guard takes only faults inside a mapping it holds: any other bus
// error still ends the process, while a guard is held and after: the
// action there was before takes it.
TEST(FileReadingTest, ABusErrorOutsideTheMappedFilesStillEndsTheProcess) {
  StoryDir dir;
  dir.Write(Counting(0, 1 << 20));
  dir.Write(Counting(0, 1 << 20), "other.ini");
  for (bool held : {true, false}) {
    SCOPED_TRACE(held);
    FileBytes guarded = held ? MapFileBytes(dir.File()) : FileBytes{};
    const pid_t child = fork();
    if (child == 0) {
      const int fd = open(dir.File("other.ini").c_str(), O_RDONLY);
      void* at = mmap(nullptr, 1 << 20, PROT_READ, MAP_PRIVATE, fd, 0);
      if (at == MAP_FAILED || ftruncate(open(dir.File("other.ini").c_str(), O_WRONLY), 0) != 0) _exit(2);
      volatile char byte = static_cast<const char*>(at)[1 << 19];
      (void)byte;
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
#if SEIKKAILU_ASAN
    // The sanitizer's own handler takes the fault and ends the process: by
    // an exit status, or by an abort where ASAN_OPTIONS asks for one.
    EXPECT_TRUE((WIFSIGNALED(status) && (WTERMSIG(status) == SIGBUS || WTERMSIG(status) == SIGABRT)) ||
                (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 2))
        << status;
#else
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) << status;
#endif
    dir.Write(Counting(0, 1 << 20), "other.ini");
  }
}

}  // namespace
