// Small text routines shared by loading, the form and the field actions.
#ifndef SEIKKAILU_TEXT_TEXT_ROUTINES_H_
#define SEIKKAILU_TEXT_TEXT_ROUTINES_H_

#include <span>
#include <string>
#include <string_view>

// Replaces the ISO 8859-1 letters ä Ä ö Ö (228 196 246 214) by their code
// page 437 bytes (132 142 148 153); every other byte stays. Idempotent.
void MapFinnishLetters(std::string& text);
// The same on bytes in place, such as a part of a file just read.
void MapFinnishLetters(std::span<char> bytes);

// A blank then the digits for n >= 0 (" 12", " 0"), "-" then the digits below 0.
std::string NumberText(long n);

// The text without blanks (byte 32 only) at either end.
std::string TrimBoth(std::string_view text);

#endif  // SEIKKAILU_TEXT_TEXT_ROUTINES_H_
