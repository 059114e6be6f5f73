// Texts made safe to print in a message on a terminal or in a report: no
// byte of a story, a file name or an argument ever reaches the terminal as
// a control. Every such text goes through EscapedText, so a tab reads \t
// whether it came from the command line or from a story file.
#ifndef SEIKKAILU_CONSOLE_QUOTED_TEXT_H_
#define SEIKKAILU_CONSOLE_QUOTED_TEXT_H_

#include <string>
#include <string_view>

// How the bytes 128 and above of a text are shown.
enum class TextBytes {
  Cp437,  // a story text: each as the UTF-8 of its code page 437 character
          // (132 gives ä; 255 gives U+00A0, as the glyph table shows it blank)
  Kept,   // a file name or an argument, already in the terminal's encoding
};

// The text with the control bytes 0..31 and 127 escaped as \t, \n, \r, or
// \x and two lower-case hex digits (\x1b, \x7f); bytes 32..126 as they are.
// With a quote character, the text stands inside that quote on both sides,
// and that quote and a backslash of the text are written as \" (or \') and
// \\, so the shown text is unambiguous.
std::string EscapedText(std::string_view text, TextBytes bytes, char quote = 0);

// A story text (code page 437) as EscapedText shows it, bare or inside
// double quotes.
std::string VisibleText(std::string_view cp437);
std::string QuotedText(std::string_view cp437);

// A command-line word (a file name, a place, an option) as EscapedText shows
// it, its bytes kept: bare, or inside single quotes.
std::string VisibleArgument(std::string_view arg);
std::string QuotedArgument(std::string_view arg);

#endif  // SEIKKAILU_CONSOLE_QUOTED_TEXT_H_
