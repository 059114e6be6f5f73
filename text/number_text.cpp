/*
 * Formats whole numbers with a leading sign position and trims blanks; BareNumber chains the two.
 */
#include "text/number_text.h"

#include <string>

std::string NumberText(long n) {
  std::string digits = std::to_string(n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n));
  std::string text(1, n < 0 ? '-' : ' ');
  text.append(digits);
  return text;
}

std::string TrimBoth(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  // Empty or all-blank text ends here, so start below is always found.
  if (end == std::string_view::npos) return "";
  size_t start = text.find_first_not_of(' ');
  return std::string(text.substr(start, end - start + 1));
}

std::string BareNumber(long n) { return TrimBoth(NumberText(n)); }
