// A 64-bit hash of a file's bytes, fed in pieces of any size: the same bytes
// give the same hash however they are split. Fast (32 bytes a step in four
// independent lanes), for telling whether a file still holds what was read,
// not for security.
#ifndef SEIKKAILU_STORY_CONTENT_HASH_H_
#define SEIKKAILU_STORY_CONTENT_HASH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

struct ContentHash {
  uint64_t lanes[4] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull,
                       0x85ebca77c2b2ae63ull};
  unsigned char pending[32] = {};  // the bytes of an unfinished step
  unsigned pendingCount = 0;
  uint64_t length = 0;  // bytes fed so far
};

void FeedHash(ContentHash& hash, std::string_view bytes);

// The hash of every byte fed; the ContentHash itself is left as it is.
uint64_t HashValue(const ContentHash& hash);

#endif  // SEIKKAILU_STORY_CONTENT_HASH_H_
