// Story texts made safe to print: code page 437 bytes become UTF-8, and no
// byte of a story ever reaches a terminal or a document as a control.
#ifndef SEIKKAILU_REPORT_SHOWN_TEXT_H_
#define SEIKKAILU_REPORT_SHOWN_TEXT_H_

#include <string>
#include <string_view>

// Every byte as the UTF-8 of its code page 437 character: 32..126 as
// themselves, 128..254 as their glyphs (132 gives ä), 255 as U+00A0. The
// control bytes 0..31 and 127 become escapes: \t, \n, \r, or \x and two
// lower-case hex digits (\x1b, \x7f).
std::string VisibleText(std::string_view cp437);

// VisibleText inside double quotes, with a double quote and a backslash of
// the text written as \" and \\, so that every shown text is unambiguous.
std::string QuotedText(std::string_view cp437);

#endif  // SEIKKAILU_REPORT_SHOWN_TEXT_H_
