// A 64-bit hash of a file's bytes, fed in pieces of any size: the same bytes
// give the same hash however they are split. Fast (64 bytes a step in eight
// lanes, a multiply for each word, on SSE2 or AVX2), for telling whether a
// file still holds what this process read from it, not for security: every
// byte counts, and the same bytes at another offset count otherwise.
#ifndef SEIKKAILU_STORY_CONTENT_HASH_H_
#define SEIKKAILU_STORY_CONTENT_HASH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

struct ContentHash {
  uint64_t lanes[8] = {};
  unsigned char pending[64] = {};  // the bytes of an unfinished step
  unsigned pendingCount = 0;
  uint64_t steps = 0;   // steps taken so far
  uint64_t length = 0;  // bytes fed so far
};

void FeedHash(ContentHash& hash, std::string_view bytes);

// The hash of every byte fed; the ContentHash itself is left as it is.
uint64_t HashValue(const ContentHash& hash);

// HashValue of the bytes fed at once by one form of the steps: the one
// FeedHash takes on this processor, SSE2 (where the build is for x86-64),
// or the plain one, a word at a time. All give the same value; for tests.
enum class HashForm { Fastest, Sse2, Plain };
uint64_t HashOfBytes(std::string_view bytes, HashForm form);

#endif  // SEIKKAILU_STORY_CONTENT_HASH_H_
