// A 64-bit hash of a file's bytes, fed in pieces of any size: the same bytes
// give the same hash however they are split. Fast (eight bytes a step), for
// telling whether a file still holds what was read, not for security.
#ifndef SEIKKAILU_STORY_CONTENT_HASH_H_
#define SEIKKAILU_STORY_CONTENT_HASH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

struct ContentHash {
  uint64_t state = 0x9e3779b97f4a7c15ull;
  uint64_t pending = 0;   // bytes of an unfinished step, lowest first
  unsigned pendingCount = 0;
  uint64_t length = 0;    // bytes fed so far
};

void FeedHash(ContentHash& hash, std::string_view bytes);

// The hash of every byte fed; the ContentHash itself is left as it is.
uint64_t HashValue(const ContentHash& hash);

#endif  // SEIKKAILU_STORY_CONTENT_HASH_H_
