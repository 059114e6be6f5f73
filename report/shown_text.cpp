/*
 * Turns code page 437 bytes into printable UTF-8, with one loop serving both public functions. The
 * order of its tests matters: tab, line feed and carriage return come before the general control
 * range, which would write them as \x escapes.
 */
#include "report/shown_text.h"

#include <cstdint>

#include "console/cp437.h"

namespace {

void AppendVisible(std::string& out, std::string_view cp437, bool escapeQuotes) {
  static constexpr char Hex[] = "0123456789abcdef";
  for (char ch : cp437) {
    const auto byte = static_cast<uint8_t>(ch);
    if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 32 || byte == 127) {
      out += "\\x";
      // High four bits, then low: 27 gives 1 and 11, so \x1b.
      out.push_back(Hex[byte >> 4]);
      out.push_back(Hex[byte & 15]);
    } else if (escapeQuotes && (byte == '"' || byte == '\\')) {
      out.push_back('\\');
      out.push_back(ch);
    } else if (byte < 128) {
      out.push_back(ch);
    } else if (byte == 255) {
      out += "\u00a0";  // the glyph table shows it as a blank
    } else {
      out += Cp437Glyph(byte);
    }
  }
}

}  // namespace

std::string VisibleText(std::string_view cp437) {
  std::string out;
  // A lower bound, as glyphs and escapes take several bytes.
  out.reserve(cp437.size());
  AppendVisible(out, cp437, false);
  return out;
}

std::string QuotedText(std::string_view cp437) {
  std::string out = "\"";
  out.reserve(cp437.size() + 2);
  AppendVisible(out, cp437, true);
  out.push_back('"');
  return out;
}
