// Reading a typed number the way the place number entry reads it.
#ifndef SEIKKAILU_TEXT_NUMBER_READING_H_
#define SEIKKAILU_TEXT_NUMBER_READING_H_

#include <string_view>

// The number that text begins with. Blanks (byte 32) anywhere are ignored.
// Decimal form: an optional sign, digits, an optional point with digits and
// an optional exponent (E or D, an optional sign, digits); reading stops at
// the first byte that does not fit, and a text that does not begin with a
// number reads as 0. "&H" then hex digits reads as base 16; "&", or "&O",
// then octal digits as base 8. Letters count in either case.
// Never fails and never overflows: a value too large for a double is an
// infinity, one too small is 0.
double ReadNumber(std::string_view text);

// The nearest whole number, a half going to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). Infinities stay as they are.
double RoundHalfEven(double x);

#endif  // SEIKKAILU_TEXT_NUMBER_READING_H_
