#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "story/file_reading.h"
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

}  // namespace
