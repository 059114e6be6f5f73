#include "story/content_hash.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SEIKKAILU_HASH_SIMD 1
#endif

// Each 64-bit word w of a step goes to two lanes: the product of the two
// 32-bit halves of w ^ k to its own, and w itself to the other lane of its
// pair, as in the accumulation of XXH3. The key k differs from lane to lane
// and from step to step, so that the same bytes at another offset add other
// products; the plain sum makes every bit of every word count even where a
// product loses it. The lanes are mixed into one value only at the end.
// The SSE2 and AVX2 forms compute exactly what the plain form does.

namespace {

constexpr size_t Step = 64;
constexpr uint64_t Keys[8] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull,
                              0x85ebca77c2b2ae63ull, 0x27d4eb2f165667c5ull, 0xd6e8feb86659fd93ull,
                              0xff51afd7ed558ccdull, 0xc4ceb9fe1a85ec53ull};
constexpr uint64_t StepKey = 0xa0761d6478bd642full;

uint64_t Mix(uint64_t lane, uint64_t word) {
  lane += word * 0xc2b2ae3d27d4eb4full;
  lane = (lane << 31) | (lane >> 33);
  return lane * 0x9e3779b97f4a7c15ull;
}

// count steps of 64 bytes from bytes, the first of them step number first.
void PlainSteps(uint64_t* lanes, const unsigned char* bytes, size_t count, uint64_t first) {
  for (size_t s = 0; s < count; ++s, bytes += Step) {
    const uint64_t salt = (first + s) * StepKey;
    uint64_t words[8];
    std::memcpy(words, bytes, sizeof words);
    for (int i = 0; i < 8; ++i) {
      const uint64_t keyed = words[i] ^ (Keys[i] + salt);
      lanes[i] += (keyed & 0xffffffffu) * (keyed >> 32) + words[i ^ 1];
    }
  }
}

#if SEIKKAILU_HASH_SIMD
void Sse2Steps(uint64_t* lanes, const unsigned char* bytes, size_t count, uint64_t first) {
  __m128i acc[4], keys[4];
  for (int j = 0; j < 4; ++j) {
    acc[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 2 * j));
    keys[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keys + 2 * j));
  }
  for (size_t s = 0; s < count; ++s, bytes += Step) {
    const __m128i salt = _mm_set1_epi64x(static_cast<long long>((first + s) * StepKey));
    for (int j = 0; j < 4; ++j) {
      const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * j));
      const __m128i keyed = _mm_xor_si128(words, _mm_add_epi64(keys[j], salt));
      const __m128i product = _mm_mul_epu32(keyed, _mm_srli_epi64(keyed, 32));
      const __m128i swapped = _mm_shuffle_epi32(words, _MM_SHUFFLE(1, 0, 3, 2));
      acc[j] = _mm_add_epi64(acc[j], _mm_add_epi64(product, swapped));
    }
  }
  for (int j = 0; j < 4; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 2 * j), acc[j]);
}

__attribute__((target("avx2"))) void Avx2Steps(uint64_t* lanes, const unsigned char* bytes, size_t count,
                                               uint64_t first) {
  __m256i acc[2], keys[2];
  for (int j = 0; j < 2; ++j) {
    acc[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 4 * j));
    keys[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Keys + 4 * j));
  }
  for (size_t s = 0; s < count; ++s, bytes += Step) {
    const __m256i salt = _mm256_set1_epi64x(static_cast<long long>((first + s) * StepKey));
    for (int j = 0; j < 2; ++j) {
      const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * j));
      const __m256i keyed = _mm256_xor_si256(words, _mm256_add_epi64(keys[j], salt));
      const __m256i product = _mm256_mul_epu32(keyed, _mm256_srli_epi64(keyed, 32));
      const __m256i swapped = _mm256_shuffle_epi32(words, _MM_SHUFFLE(1, 0, 3, 2));
      acc[j] = _mm256_add_epi64(acc[j], _mm256_add_epi64(product, swapped));
    }
  }
  for (int j = 0; j < 2; ++j) _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes + 4 * j), acc[j]);
}
#endif

void Steps(uint64_t* lanes, const unsigned char* bytes, size_t count, uint64_t first) {
#if SEIKKAILU_HASH_SIMD
  static const bool avx2 = __builtin_cpu_supports("avx2");
  (avx2 ? Avx2Steps : Sse2Steps)(lanes, bytes, count, first);
#else
  PlainSteps(lanes, bytes, count, first);
#endif
}

using StepsForm = void (*)(uint64_t*, const unsigned char*, size_t, uint64_t);

void Feed(ContentHash& hash, std::string_view bytes, StepsForm steps) {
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
    steps(hash.lanes, hash.pending, 1, hash.steps++);
    hash.pendingCount = 0;
  }
  const size_t whole = left / Step;
  steps(hash.lanes, at, whole, hash.steps);
  hash.steps += whole;
  at += whole * Step;
  left -= whole * Step;
  memcpy(hash.pending, at, left);
  hash.pendingCount = static_cast<unsigned>(left);
}

uint64_t Value(const ContentHash& hash, StepsForm steps) {
  uint64_t lanes[8];
  memcpy(lanes, hash.lanes, sizeof lanes);
  // The last bytes padded with zeros; the length tells them from zeros fed.
  unsigned char last[Step] = {};
  memcpy(last, hash.pending, hash.pendingCount);
  steps(lanes, last, 1, hash.steps);
  uint64_t value = hash.length * 0x9fb21c651e98df25ull;
  for (uint64_t lane : lanes) value = Mix(value ^ lane, lane >> 29);
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdull;
  return value ^ (value >> 33);
}

}  // namespace

void FeedHash(ContentHash& hash, std::string_view bytes) { Feed(hash, bytes, Steps); }

uint64_t HashValue(const ContentHash& hash) { return Value(hash, Steps); }

uint64_t HashOfBytes(std::string_view bytes, HashForm form) {
  StepsForm steps = form == HashForm::Fastest ? Steps : PlainSteps;
#if SEIKKAILU_HASH_SIMD
  if (form == HashForm::Sse2) steps = Sse2Steps;
#endif
  ContentHash hash;
  Feed(hash, bytes, steps);
  return Value(hash, steps);
}
