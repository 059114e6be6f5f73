/*
 * Decodes UTF-8 a byte at a time, with the unfinished character kept in the caller's Utf8Decoder
 * between calls.
 */
#include "console/utf8.h"

Utf8Status DecodeUtf8Byte(Utf8Decoder& d, uint8_t byte) {
  if (d.missing == 0) {
    if (byte < 0x80) {
      d.character = byte;
      return Utf8Status::Character;
    }
    if (byte < 0xC2 || byte > 0xF4) return Utf8Status::Invalid;
    d.length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    d.missing = d.length - 1;
    // Keeps the first byte's own bits: for 0xE2 the length is 3, the mask 0x7F >> 3 is 0x0F, and 2
    // remains.
    d.character = byte & (0x7F >> d.length);
    return Utf8Status::Pending;
  }
  if ((byte & 0xC0) != 0x80) {
    ResetUtf8(d);
    return Utf8Status::Cut;
  }
  d.character = (d.character << 6) | (byte & 0x3F);
  if (--d.missing > 0) return Utf8Status::Pending;
  // The two-byte overlong forms were refused by their first byte.
  const char32_t c = d.character;
  const bool overlong = (d.length == 3 && c < 0x800) || (d.length == 4 && c < 0x10000);
  // missing is already 0 here, so the decoder is idle without a reset.
  if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return Utf8Status::Invalid;
  return Utf8Status::Character;
}
