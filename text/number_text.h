// Numbers as the screens and the file show them, and the trimming of blanks.
#ifndef SEIKKAILU_TEXT_NUMBER_TEXT_H_
#define SEIKKAILU_TEXT_NUMBER_TEXT_H_

#include <string>
#include <string_view>

// A blank then the digits for n >= 0 (" 12", " 0"), "-" then the digits below 0.
std::string NumberText(long n);

// The text without blanks (byte 32 only) at either end.
std::string TrimBoth(std::string_view text);

// A number as the screens show it: bare decimal digits, TrimBoth(NumberText(n)).
std::string BareNumber(long n);

#endif  // SEIKKAILU_TEXT_NUMBER_TEXT_H_
