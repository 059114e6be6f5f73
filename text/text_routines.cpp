/*
 * Maps four letters to other byte values through a table built at compile time, formats whole
 * numbers with a sign position, and trims blanks. The three jobs work independently and share no
 * mutable state.
 */
#include "text/text_routines.h"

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

void MapFinnishLetters(std::string& text) {
  // The cast to unsigned char keeps the index within 0 to 255; where char is signed, byte 228
  // would otherwise index at -28.
  for (char& ch : text) ch = static_cast<char>(Finnish.to[static_cast<unsigned char>(ch)]);
}

std::string NumberText(long n) {
  std::string digits = std::to_string(n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n));
  std::string text(1, n < 0 ? '-' : ' ');
  text.append(digits);
  return text;
}

std::string TrimBoth(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return "";
  size_t start = text.find_first_not_of(' ');
  return std::string(text.substr(start, end - start + 1));
}
