#include "story/content_hash.h"


namespace {

uint64_t Mix(uint64_t state, uint64_t word) {
  state ^= word * 0x87c37b91114253d5ull;
  state = (state << 31) | (state >> 33);
  return state * 0x4cf5ad432745937full + 0x52dce729;
}

}  // namespace

void FeedHash(ContentHash& hash, std::string_view bytes) {
  hash.length += bytes.size();
  size_t at = 0;
  while (hash.pendingCount != 0 && at < bytes.size()) {
    hash.pending |= uint64_t(static_cast<unsigned char>(bytes[at++])) << (8 * hash.pendingCount);
    if (++hash.pendingCount == 8) {
      hash.state = Mix(hash.state, hash.pending);
      hash.pending = 0;
      hash.pendingCount = 0;
    }
  }
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    hash.state = Mix(hash.state, word);
  }
  for (; at < bytes.size(); ++at) {
    hash.pending |= uint64_t(static_cast<unsigned char>(bytes[at])) << (8 * hash.pendingCount++);
  }
}

uint64_t HashValue(const ContentHash& hash) {
  uint64_t state = Mix(hash.state, hash.pending ^ (uint64_t(hash.pendingCount) << 56));
  state = Mix(state, hash.length);
  state ^= state >> 33;
  state *= 0xff51afd7ed558ccdull;
  return state ^ (state >> 33);
}
