/*
 * Each byte takes the first branch that matches it, so the order of the tests matters; the four
 * wrappers only choose the byte kind and the quote.
 */
#include "console/quoted_text.h"

#include <cstdint>

#include "console/cp437.h"

std::string EscapedText(std::string_view text, TextBytes bytes, char quote) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  if (quote) out.push_back(quote);
  for (char ch : text) {
    // Unsigned, since a signed char would put bytes from 128 up below 32 and escape them.
    const auto byte = static_cast<uint8_t>(ch);
    if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 32 || byte == 127) {
      out += "\\x";
      // High digit first: 27 gives Hex[1], then Hex[11], so \x1b.
      out.push_back(Hex[byte >> 4]);
      out.push_back(Hex[byte & 15]);
    } else if (quote && (ch == quote || ch == '\\')) {
      // Unquoted text skips this, so there a backslash stays single.
      out.push_back('\\');
      out.push_back(ch);
    } else if (byte < 128 || bytes == TextBytes::Kept) {
      // Kept bytes stop here, 255 included; only Cp437 reaches the branches below.
      out.push_back(ch);
    } else if (byte == 255) {
      out += "\u00a0";
    } else {
      out += Cp437Glyph(byte);
    }
  }
  if (quote) out.push_back(quote);
  return out;
}

std::string VisibleText(std::string_view cp437) { return EscapedText(cp437, TextBytes::Cp437); }

std::string QuotedText(std::string_view cp437) { return EscapedText(cp437, TextBytes::Cp437, '"'); }

std::string VisibleArgument(std::string_view arg) { return EscapedText(arg, TextBytes::Kept); }

std::string QuotedArgument(std::string_view arg) { return EscapedText(arg, TextBytes::Kept, '\''); }
