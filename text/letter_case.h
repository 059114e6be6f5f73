// Letters compared regardless of case: A-Z and the code page 437 pairs
// ä Ä (132 142), ö Ö (148 153) and å Å (134 143). Every other byte, other
// code page 437 pairs (é É, ü Ü ...) included, is compared as it is.
#ifndef SEIKKAILU_TEXT_LETTER_CASE_H_
#define SEIKKAILU_TEXT_LETTER_CASE_H_

#include <cstddef>
#include <string>
#include <string_view>

// The byte with those capitals turned into their small letters.
unsigned char FoldCase(unsigned char byte);

// The text with FoldCase applied to every byte.
std::string FoldCase(std::string_view text);

// The first index at which text holds folded (a FoldCase result) when both
// are compared regardless of case; std::string_view::npos when it holds it
// nowhere. An empty folded is found at 0.
size_t FindFolded(std::string_view text, std::string_view folded);

#endif  // SEIKKAILU_TEXT_LETTER_CASE_H_
