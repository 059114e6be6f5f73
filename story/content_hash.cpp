#include "story/content_hash.h"

#include <cstring>

namespace {

constexpr size_t Step = 32;

uint64_t Mix(uint64_t lane, uint64_t word) {
  lane += word * 0xc2b2ae3d27d4eb4full;
  lane = (lane << 31) | (lane >> 33);
  return lane * 0x9e3779b97f4a7c15ull;
}

// One step of 32 bytes, a word to each lane.
void Round(uint64_t* lanes, const unsigned char* bytes) {
  for (int i = 0; i < 4; ++i) {
    uint64_t word;
    memcpy(&word, bytes + 8 * i, sizeof word);
    lanes[i] = Mix(lanes[i], word);
  }
}

}  // namespace

void FeedHash(ContentHash& hash, std::string_view bytes) {
  hash.length += bytes.size();
  const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t left = bytes.size();
  if (hash.pendingCount != 0) {
    const size_t take = left < Step - hash.pendingCount ? left : Step - hash.pendingCount;
    memcpy(hash.pending + hash.pendingCount, at, take);
    hash.pendingCount += static_cast<unsigned>(take);
    at += take;
    left -= take;
    if (hash.pendingCount < Step) return;
    Round(hash.lanes, hash.pending);
    hash.pendingCount = 0;
  }
  for (; left >= Step; at += Step, left -= Step) Round(hash.lanes, at);
  memcpy(hash.pending, at, left);
  hash.pendingCount = static_cast<unsigned>(left);
}

uint64_t HashValue(const ContentHash& hash) {
  uint64_t lanes[4];
  memcpy(lanes, hash.lanes, sizeof lanes);
  unsigned char last[Step] = {};
  memcpy(last, hash.pending, hash.pendingCount);
  Round(lanes, last);
  uint64_t value = hash.length;
  for (uint64_t lane : lanes) value = Mix(value ^ lane, lane >> 29);
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdull;
  return value ^ (value >> 33);
}
