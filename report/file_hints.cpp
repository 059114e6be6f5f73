/*
 * Judges a file's raw bytes by strict UTF-8 decoding and by line ends. The functions share no
 * state; an offset from Utf8LetterAt can go on to LineOfOffset once npos is ruled out, as npos
 * would run its loop past the end.
 */
#include "report/file_hints.h"

#include <cstdint>
#include <cstring>

#include "console/utf8.h"

namespace {

bool IsNordicLetter(char32_t character) {
  switch (character) {
    case U'\u00e4': case U'\u00f6': case U'\u00e5':
    case U'\u00c4': case U'\u00d6': case U'\u00c5': return true;
    default: return false;
  }
}

}  // namespace

size_t Utf8LetterAt(std::string_view bytes) {
  Utf8Decoder decoder;
  size_t first = std::string_view::npos, start = 0;
  int letters = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Between characters, eight bytes below 128 are eight characters that
    // are no letter looked for: they are passed over at once.
    while (!Utf8Pending(decoder) && i + 8 <= bytes.size()) {
      uint64_t block;
      std::memcpy(&block, bytes.data() + i, sizeof block);
      // One high bit anywhere in the block ends the skip, so the machine's byte order does not
      // matter.
      if (block & 0x8080808080808080u) break;
      i += 8;
    }
    if (i >= bytes.size()) break;
    // A character is reported only at its last byte, so the offset of its first is kept here.
    if (!Utf8Pending(decoder)) start = i;
    switch (DecodeUtf8Byte(decoder, static_cast<uint8_t>(bytes[i]))) {
      case Utf8Status::Character:
        if (IsNordicLetter(decoder.character) && letters++ == 0) first = start;
        break;
      case Utf8Status::Pending: break;
      case Utf8Status::Invalid:
      case Utf8Status::Cut: return std::string_view::npos;
    }
  }
  if (Utf8Pending(decoder)) return std::string_view::npos;  // the last character cut short
  return letters >= 2 ? first : std::string_view::npos;
}

bool HasOnlyLineFeeds(std::string_view bytes) {
  return bytes.find('\n') != std::string_view::npos && bytes.find('\r') == std::string_view::npos;
}

int LineOfOffset(std::string_view bytes, size_t offset) {
  int line = 1;
  for (size_t at = 0; at < offset; ++at) {
    // A CR before an LF leaves the count to the LF: for "x\r\n" and offset 3, only index 2 adds a
    // line, giving 2.
    if (bytes[at] == '\n' || (bytes[at] == '\r' && (at + 1 >= bytes.size() || bytes[at + 1] != '\n'))) ++line;
  }
  return line;
}
