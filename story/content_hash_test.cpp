#include "story/content_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

uint64_t HashInPieces(const std::string& bytes, size_t piece) {
  ContentHash hash;
  for (size_t at = 0; at < bytes.size(); at += piece) FeedHash(hash, std::string_view(bytes).substr(at, piece));
  return HashValue(hash);
}

// A file read in parts of any size hashes as when read whole, and a change
// of one byte, of the length, or of trailing zero bytes changes the hash.
TEST(ContentHashTest, TheSameBytesHashAlikeHoweverSplitAndOthersDiffer) {
  std::string bytes(1000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  const uint64_t whole = HashInPieces(bytes, bytes.size());
  for (size_t piece : {1, 3, 7, 8, 31, 32, 33, 64, 999}) EXPECT_EQ(HashInPieces(bytes, piece), whole) << piece;
  for (size_t at : {0, 31, 32, 500, 999}) {
    std::string other = bytes;
    other[at] ^= 1;
    EXPECT_NE(HashInPieces(other, 7), whole) << at;
  }
  EXPECT_NE(HashInPieces(bytes + '\0', 7), whole);
  EXPECT_NE(HashInPieces(bytes.substr(0, 999), 7), whole);
  EXPECT_NE(HashInPieces("", 1), HashInPieces(std::string(1, '\0'), 1));
}

// Every change of one bit, the same bytes moved to another offset (two
// steps of 64 bytes swapped, one word of a step moved within it) and zeros
// of every length give hashes that all differ.
TEST(ContentHashTest, EveryBitAndEveryOffsetCounts) {
  std::string bytes(300, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 % 241);
  std::set<uint64_t> seen = {HashInPieces(bytes, 300)};
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string other = bytes;
      other[at] ^= static_cast<char>(1 << bit);
      EXPECT_TRUE(seen.insert(HashInPieces(other, 300)).second) << at << " " << bit;
    }
  }
  std::string swapped = bytes;
  std::swap_ranges(swapped.begin(), swapped.begin() + 64, swapped.begin() + 128);
  EXPECT_TRUE(seen.insert(HashInPieces(swapped, 300)).second);
  std::string words = bytes;
  std::swap_ranges(words.begin(), words.begin() + 8, words.begin() + 16);
  EXPECT_TRUE(seen.insert(HashInPieces(words, 300)).second);
  for (size_t zeros = 0; zeros <= 200; ++zeros) {
    EXPECT_TRUE(seen.insert(HashInPieces(std::string(zeros, '\0'), 7)).second) << zeros;
  }
}

// The fast forms give what the plain form gives, for lengths on either side
// of a step and of the pieces fed.
TEST(ContentHashTest, TheFastStepsAreThePlainOnes) {
  std::string bytes(5000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 256);
  for (size_t length : {0, 1, 63, 64, 65, 127, 128, 1000, 5000}) {
    const std::string part = bytes.substr(0, length);
    const uint64_t plain = HashOfBytes(part, HashForm::Plain);
    EXPECT_EQ(HashInPieces(part, 1 + length / 3), plain) << length;
    EXPECT_EQ(HashOfBytes(part, HashForm::Fastest), plain) << length;
    EXPECT_EQ(HashOfBytes(part, HashForm::Sse2), plain) << length;
  }
}

}  // namespace
