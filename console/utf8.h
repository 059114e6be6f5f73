// The one UTF-8 decoder: fed one byte at a time, it says when a character is
// complete, so a caller may get its bytes in any number of pieces (a
// command-line argument at once, a key or a paste split across reads).
//
// What each byte gives:
//  - Idle, a byte below 0x80: that character at once.
//  - Idle, 0xC2..0xF4: the start of a character of 2 to 4 bytes (Pending).
//  - Idle, any other byte (a lone continuation byte 0x80..0xBF, 0xC0 and
//    0xC1, which could only start an overlong form, 0xF5..0xFF): Invalid;
//    the byte is used up.
//  - Pending, a continuation byte 0x80..0xBF: Pending until the last byte,
//    then the character, or Invalid when it is an overlong three- or
//    four-byte form, a surrogate (U+D800..U+DFFF) or above U+10FFFF; the
//    whole character is used up either way.
//  - Pending, any other byte: Cut. The character begun is dropped, the
//    decoder is idle again, and the byte is not used: feed it once more.
// A character never finished (the input ended, or the caller's wait ran
// out) is the caller's to drop; Reset makes the decoder idle.
#ifndef SEIKKAILU_CONSOLE_UTF8_H_
#define SEIKKAILU_CONSOLE_UTF8_H_

#include <cstdint>

enum class Utf8Status { Character, Pending, Invalid, Cut };

struct Utf8Decoder {
  char32_t character = 0;  // after Character: the character; else its bits so far
  int missing = 0;         // continuation bytes still to come; 0 when idle
  int length = 0;          // bytes of the character in progress, 2 to 4
};

// Feeds one byte, as above.
Utf8Status DecodeUtf8Byte(Utf8Decoder& decoder, uint8_t byte);

inline bool Utf8Pending(const Utf8Decoder& decoder) { return decoder.missing > 0; }
inline void ResetUtf8(Utf8Decoder& decoder) { decoder = {}; }

#endif  // SEIKKAILU_CONSOLE_UTF8_H_
