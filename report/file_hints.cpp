#include "report/file_hints.h"

#include <cstdint>

namespace {

// The length of the UTF-8 sequence at i, or 0 when none starts there.
size_t Utf8Length(std::string_view bytes, size_t i) {
  const auto at = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
  const uint8_t lead = at(i);
  if (lead < 0x80) return 1;
  size_t length;
  uint8_t low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // overlong
    if (lead == 0xed) high = 0x9f;  // surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;   // overlong
    if (lead == 0xf4) high = 0x8f;  // above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xbf) return 0;
  }
  return length;
}

// ä ö å Ä Ö Å in UTF-8: 0xc3 and one of these.
bool IsNordicLetter(std::string_view bytes, size_t i) {
  if (static_cast<uint8_t>(bytes[i]) != 0xc3) return false;
  switch (static_cast<uint8_t>(bytes[i + 1])) {
    case 0xa4: case 0xb6: case 0xa5: case 0x84: case 0x96: case 0x85: return true;
    default: return false;
  }
}

}  // namespace

size_t Utf8LetterAt(std::string_view bytes) {
  size_t first = std::string_view::npos;
  int letters = 0;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = Utf8Length(bytes, i);
    if (length == 0) return std::string_view::npos;
    if (length == 2 && IsNordicLetter(bytes, i)) {
      if (letters++ == 0) first = i;
    }
    i += length;
  }
  return letters >= 2 ? first : std::string_view::npos;
}

bool HasOnlyLineFeeds(std::string_view bytes) {
  return bytes.find('\n') != std::string_view::npos && bytes.find('\r') == std::string_view::npos;
}

int LineOfOffset(std::string_view bytes, size_t offset) {
  int line = 1;
  for (size_t at = 0; at < offset; ++at) {
    if (bytes[at] == '\n' || (bytes[at] == '\r' && (at + 1 >= bytes.size() || bytes[at + 1] != '\n'))) ++line;
  }
  return line;
}
