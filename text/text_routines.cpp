#include "text/text_routines.h"

#include <string>

void MapFinnishLetters(std::string& text) {
  for (char& ch : text) {
    switch (static_cast<unsigned char>(ch)) {
      case 246: ch = static_cast<char>(148); break;  // ö
      case 214: ch = static_cast<char>(153); break;  // Ö
      case 228: ch = static_cast<char>(132); break;  // ä
      case 196: ch = static_cast<char>(142); break;  // Ä
      default: break;
    }
  }
}

std::string NumberText(long n) {
  if (n < 0) return "-" + std::to_string(-static_cast<long long>(n));
  return " " + std::to_string(n);
}

std::string TrimBoth(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return "";
  size_t start = text.find_first_not_of(' ');
  return std::string(text.substr(start, end - start + 1));
}
