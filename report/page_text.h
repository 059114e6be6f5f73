// Story texts made ready for a web page. A story text is code page 437 bytes;
// the page is UTF-8, and each text is escaped for the one context it lands
// in, so that no text can end that context or become markup or script.
#ifndef SEIKKAILU_REPORT_PAGE_TEXT_H_
#define SEIKKAILU_REPORT_PAGE_TEXT_H_

#include <string>
#include <string_view>

// Every byte as the UTF-8 of its code page 437 glyph (console/cp437.h): one
// character a byte, control bytes as their pictures (1 gives U+263A), 255
// as U+00A0, so every byte but 0 reads back through Cp437Byte.
std::string Cp437ToUtf8(std::string_view bytes);

// UTF-8 text for HTML text or a quoted attribute value: & < > " ' as
// character references, everything else as it is.
std::string HtmlText(std::string_view utf8);

// UTF-8 text as a JSON string literal, quotes included, that is safe inside a
// <script> element: besides the characters JSON requires, < > & ' and the
// line and paragraph separators U+2028 U+2029 are written as \uXXXX, and so
// are all control characters (C0, DEL, C1). No "</script", "<!--" or "]]>"
// can appear in the result.
// REQUIRES: utf8 is valid UTF-8.
std::string ScriptJsonString(std::string_view utf8);

// Code page 437 bytes written at out straight as the page's UTF-8, escaped:
// WriteCp437Html as HtmlText(Cp437ToUtf8(bytes)), WriteCp437Json as
// ScriptJsonString(Cp437ToUtf8(bytes)) without its quotes. Plain runs are
// found eight bytes at a time and copied whole; each other byte comes from a
// table. Returns the end of what was written.
// REQUIRES: out has room for MaxPageBytesPerByte * bytes.size() + 8 bytes
// (the routines may store up to 8 bytes past the end they return).
inline constexpr size_t MaxPageBytesPerByte = 6;
char* WriteCp437Html(char* out, std::string_view bytes);
char* WriteCp437Json(char* out, std::string_view bytes);

#endif  // SEIKKAILU_REPORT_PAGE_TEXT_H_
