#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "story/file_access.h"
#include "story_dir.h"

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

// The bytes still held (from released on) are those of the file, through
// parts whose pages were given back and taken again, and through a file
// that grew after it was opened, with or without parts given back.
TEST(FileReadingTest, PartsGivenBackAndAGrowingFileKeepEveryByteInPlace) {
  constexpr size_t Size = 1 << 20, Grown = 300'000;
  for (bool releasing : {false, true}) {
    SCOPED_TRACE(releasing);
    StoryDir dir;
    dir.Write(Counting(0, Size));
    FileBytes file = OpenStoryFile(dir.path);
    EXPECT_EQ(file.size, 0u);
    ReadMoreOfStoryFile(file, 100'000);
    EXPECT_EQ(file.size, 100'000u);
    if (releasing) ReleaseStoryFileBytes(file, 90'000);
    ReadMoreOfStoryFile(file, 200'000);
    if (releasing) ReleaseStoryFileBytes(file, 250'000);
    Append(dir, Counting(Size, Grown));
    while (!file.atEnd) ReadMoreOfStoryFile(file, 64 << 10);
    ASSERT_EQ(file.size, Size + Grown);
    EXPECT_EQ(file.released, releasing ? 249'856u : 0u);  // whole pages only
    EXPECT_TRUE(file.View().substr(file.released) == Counting(file.released, file.size - file.released));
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
