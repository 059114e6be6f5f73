// The letter mapping of loaded texts: the ISO 8859-1 Finnish letters to code
// page 437.
#ifndef SEIKKAILU_TEXT_LETTER_MAPPING_H_
#define SEIKKAILU_TEXT_LETTER_MAPPING_H_

#include <span>
#include <string>

// Replaces the ISO 8859-1 letters ä Ä ö Ö (228 196 246 214) by their code
// page 437 bytes (132 142 148 153); every other byte stays. Idempotent.
// True when any byte was one of the four.
bool MapFinnishLetters(std::string& text);
// The same on bytes in place, such as a record of a file just read.
bool MapFinnishLetters(std::span<char> bytes);

#endif  // SEIKKAILU_TEXT_LETTER_MAPPING_H_
