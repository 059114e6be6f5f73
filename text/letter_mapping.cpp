#include "text/letter_mapping.h"

#include <cstring>
#include <string>

namespace {

// Byte -> byte table: identity but for the four ISO 8859-1 letters.
struct FinnishTable {
  unsigned char to[256];
  constexpr FinnishTable() : to() {
    for (int b = 0; b < 256; ++b) to[b] = static_cast<unsigned char>(b);
    to[246] = 148;  // ö
    to[214] = 153;  // Ö
    to[228] = 132;  // ä
    to[196] = 142;  // Ä
  }
};
constexpr FinnishTable Finnish;

}  // namespace

bool MapFinnishLetters(std::span<char> bytes) {
  // Sixteen bytes at a time, without a branch: each letter is found by a
  // compare of all sixteen and flipped into its code page 437 byte. No byte
  // the mapping gives is one it looks for, so the four steps never meet.
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  char* at = bytes.data();
  size_t left = bytes.size();
  Bytes16 changed{};
  for (; left >= sizeof(Bytes16); at += sizeof(Bytes16), left -= sizeof(Bytes16)) {
    Bytes16 v;
    std::memcpy(&v, at, sizeof v);
    const Bytes16 was = v;
    v ^= reinterpret_cast<Bytes16>(v == 246) & (246 ^ 148);
    v ^= reinterpret_cast<Bytes16>(v == 214) & (214 ^ 153);
    v ^= reinterpret_cast<Bytes16>(v == 228) & (228 ^ 132);
    v ^= reinterpret_cast<Bytes16>(v == 196) & (196 ^ 142);
    changed |= v ^ was;
    std::memcpy(at, &v, sizeof v);
  }
  unsigned char any = 0;
  for (size_t i = 0; i < sizeof(Bytes16); ++i) any |= changed[i];
  for (; left > 0; ++at, --left) {
    const unsigned char to = Finnish.to[static_cast<unsigned char>(*at)];
    any |= to ^ static_cast<unsigned char>(*at);
    *at = static_cast<char>(to);
  }
  return any != 0;
}

bool MapFinnishLetters(std::string& text) { return MapFinnishLetters(std::span<char>(text)); }
