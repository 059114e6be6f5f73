#include "text/letter_case.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
  for (int b = 'A'; b <= 'Z'; ++b) table[b] = static_cast<unsigned char>(b + 32);
  table[142] = 132;  // Ä ä
  table[153] = 148;  // Ö ö
  table[143] = 134;  // Å å
  return table;
}
constexpr std::array<unsigned char, 256> FoldTable = MakeFoldTable();

// The capital of a folded byte, or the byte itself when it has none.
unsigned char CapitalOf(unsigned char folded) {
  if (folded >= 'a' && folded <= 'z') return static_cast<unsigned char>(folded - 32);
  switch (folded) {
    case 132: return 142;
    case 148: return 153;
    case 134: return 143;
    default: return folded;
  }
}

inline unsigned char Byte(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// True when text from at holds folded, regardless of case.
bool MatchesAt(std::string_view text, size_t at, std::string_view folded) {
  for (size_t i = 0; i < folded.size(); ++i)
    if (FoldTable[Byte(text, at + i)] != Byte(folded, i)) return false;
  return true;
}

size_t FindNarrow(std::string_view text, std::string_view folded) {
  const size_t last = text.size() - folded.size();
  for (size_t at = 0; at <= last; ++at)
    if (MatchesAt(text, at, folded)) return at;
  return std::string_view::npos;
}

#if defined(__SSE2__)
// 16 candidate places at a time: those whose first byte and whose last byte
// (of the length of folded) are one of the two cases of folded's own, so
// that only a rare candidate is compared byte by byte.
class Candidates {
 public:
  explicit Candidates(std::string_view folded)
      : length_(folded.size()),
        firstSmall_(_mm_set1_epi8(static_cast<char>(Byte(folded, 0)))),
        firstCapital_(_mm_set1_epi8(static_cast<char>(CapitalOf(Byte(folded, 0))))),
        lastSmall_(_mm_set1_epi8(static_cast<char>(Byte(folded, length_ - 1)))),
        lastCapital_(_mm_set1_epi8(static_cast<char>(CapitalOf(Byte(folded, length_ - 1))))) {}

  // Bit i set: the place at + i may hold folded.
  // REQUIRES: at + length - 1 + 16 <= the text's size.
  unsigned At(const char* text, size_t at) const {
    __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + length_ - 1));
    __m128i firstHits = _mm_or_si128(_mm_cmpeq_epi8(first, firstSmall_), _mm_cmpeq_epi8(first, firstCapital_));
    __m128i lastHits = _mm_or_si128(_mm_cmpeq_epi8(last, lastSmall_), _mm_cmpeq_epi8(last, lastCapital_));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstHits, lastHits)));
  }
  // Bit i set: the first byte of folded is at text + i, in either case.
  // REQUIRES: 16 bytes at text.
  unsigned FirstAt(const char* text) const {
    __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(first, firstSmall_), _mm_cmpeq_epi8(first, firstCapital_));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  }

 private:
  size_t length_;
  __m128i firstSmall_, firstCapital_, lastSmall_, lastCapital_;
};

size_t FindWide(std::string_view text, std::string_view folded) {
  const size_t places = text.size() - folded.size() + 1;
  const Candidates candidates(folded);
  // Blocks of 16 places; the last block may overlap the one before it,
  // whose places held no match.
  for (size_t at = 0;; at += 16) {
    if (at + 16 > places) at = places - 16;
    for (unsigned bits = candidates.At(text.data(), at); bits != 0; bits &= bits - 1) {
      size_t place = at + static_cast<size_t>(__builtin_ctz(bits));
      if (MatchesAt(text, place, folded)) return place;
    }
    if (at + 16 == places) return std::string_view::npos;
  }
}

// A text of 16 bytes or more with fewer than 16 places: the candidates of
// one block by their first byte alone, the bits past its places dropped.
// (A copy padded to a whole block would cost more than it saves: its bytes
// reach the block's load only after a stall.)
size_t FindShort(std::string_view text, std::string_view folded) {
  const size_t places = text.size() - folded.size() + 1;
  unsigned bits = Candidates(folded).FirstAt(text.data()) & ((1u << places) - 1);
  for (; bits != 0; bits &= bits - 1) {
    size_t place = static_cast<size_t>(__builtin_ctz(bits));
    if (MatchesAt(text, place, folded)) return place;
  }
  return std::string_view::npos;
}
#endif

}  // namespace

unsigned char FoldCase(unsigned char byte) { return FoldTable[byte]; }

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(FoldTable[static_cast<unsigned char>(c)]);
  return folded;
}

size_t FindFolded(std::string_view text, std::string_view folded) {
  if (folded.empty()) return 0;
  if (text.size() < folded.size()) return std::string_view::npos;
#if defined(__SSE2__)
  if (text.size() - folded.size() + 1 >= 16) return FindWide(text, folded);
  if (text.size() >= 16) return FindShort(text, folded);
#endif
  return FindNarrow(text, folded);
}
