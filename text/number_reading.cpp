#include "text/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit in base 8 or 16, or -1.
int DigitIn(char c, int base) {
  int value = -1;
  if (IsDigit(c)) value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

bool IsOneOf(char c, char upper) { return c == upper || c == upper - 'A' + 'a'; }

double ReadRadix(std::string_view s) {
  int base = 8;
  if (!s.empty() && IsOneOf(s[0], 'H')) {
    base = 16;
    s.remove_prefix(1);
  } else if (!s.empty() && IsOneOf(s[0], 'O')) {
    s.remove_prefix(1);
  }
  double value = 0;  // a double: a long run of digits grows to infinity, never wraps
  for (char c : s) {
    int digit = DigitIn(c, base);
    if (digit < 0) break;
    value = value * base + digit;
  }
  return value;
}

// The counts in the story file have a reader of their own (NumberValue in
// story/story_file.cpp): other rules, and exact rounding within 16 bits,
// where this one gives the nearest double.
double ReadDecimal(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  // The digits go into a plain "ddd.ddd" string for from_chars, which, unlike
  // strtod, does not depend on the locale.
  std::string mantissa;
  int wholeDigits = 0;     // significant digits before the point
  int leadingZeros = 0;    // zeros right after the point before the first other digit
  bool anyDigit = false;
  bool nonZero = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    mantissa += s[i];
    anyDigit = true;
    if (s[i] != '0') nonZero = true;
    if (nonZero) ++wholeDigits;
  }
  if (i < s.size() && s[i] == '.') {
    mantissa += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      mantissa += s[i];
      anyDigit = true;
      if (s[i] != '0') nonZero = true;
      if (!nonZero) ++leadingZeros;
    }
  }
  if (!anyDigit || !nonZero) return 0;

  long exponent = 0;
  if (i < s.size() && (IsOneOf(s[i], 'E') || IsOneOf(s[i], 'D'))) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
    // Far beyond the range of a double; the cap keeps the sum from overflowing.
    for (; j < s.size() && IsDigit(s[j]); ++j) exponent = std::min(exponent * 10 + (s[j] - '0'), 100000L);
    if (expNegative) exponent = -exponent;
  }

  double value = 0;
  std::string number = mantissa + "e" + std::to_string(exponent);
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec ==
      std::errc::result_out_of_range) {
    // Where the first significant digit stands decides between too large and too small.
    long order = (wholeDigits > 0 ? wholeDigits : -leadingZeros) + exponent;
    value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

double ReadNumber(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s += c;
  if (!s.empty() && s[0] == '&') return ReadRadix(std::string_view(s).substr(1));
  return ReadDecimal(s);
}

double RoundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  double below = std::floor(x);
  double fraction = x - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}
