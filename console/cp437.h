// Code page 437 as Unicode: every byte of the screen model becomes one UTF-8
// glyph, and a typed Unicode character becomes its code page 437 byte.
//
// The glyph table holds no control character: bytes 1..31 and 127 show as
// their code page 437 pictures (☺ ... ⌂), bytes 0 and 255 as a blank, so a
// byte drawn through it can never act on the terminal.
#ifndef SEIKKAILU_CONSOLE_CP437_H_
#define SEIKKAILU_CONSOLE_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

// The UTF-8 bytes (1 to 3) of the glyph shown for a screen byte.
std::string_view Cp437Glyph(uint8_t byte);

// The code page 437 byte whose character is codePoint (U+00E4 ä gives 132),
// or -1 when the table has no such character. U+0020 gives 32, never 0;
// U+00A0 gives 255.
int Cp437Byte(char32_t codePoint);

// A UTF-8 text (a command-line argument) in code page 437: ASCII bytes
// stay, every other character becomes its byte by Cp437Byte (so, unlike a
// typed key, a glyph of a control byte such as U+266A gives that byte).
// Returns false, with text undefined, for broken UTF-8 (anything that
// console/utf8.h calls invalid or cut, or a character cut short by the end)
// or a character the table lacks.
bool Utf8ToCp437(std::string_view utf8, std::string& text);

#endif  // SEIKKAILU_CONSOLE_CP437_H_
