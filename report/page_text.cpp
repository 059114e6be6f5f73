#include "report/page_text.h"

#include <cstdint>

#include "console/cp437.h"

namespace {

void AppendUnicodeEscape(std::string& out, unsigned codePoint) {
  static const char Hex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += Hex[(codePoint >> shift) & 15];
}

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char byte : bytes) {
    // 255 is a no-break space, which the screen draws as a plain blank; as
    // U+00A0 it reads back as 255 on import.
    if (static_cast<uint8_t>(byte) == 255) {
      text += "\xc2\xa0";
    } else {
      text += Cp437Glyph(static_cast<uint8_t>(byte));
    }
  }
  return text;
}

std::string HtmlText(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': text += "&amp;"; break;
      case '<': text += "&lt;"; break;
      case '>': text += "&gt;"; break;
      case '"': text += "&quot;"; break;
      case '\'': text += "&#39;"; break;
      default: text += c;
    }
  }
  return text;
}

std::string ScriptJsonString(std::string_view utf8) {
  std::string text = "\"";
  text.reserve(utf8.size() + 2);
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<uint8_t>(utf8[i]);
    const auto next = i + 1 < utf8.size() ? static_cast<uint8_t>(utf8[i + 1]) : 0;
    const auto third = i + 2 < utf8.size() ? static_cast<uint8_t>(utf8[i + 2]) : 0;
    if (byte < 0x20 || byte == 0x7f || byte == '"' || byte == '\\' || byte == '<' ||
        byte == '>' || byte == '&' || byte == '\'') {
      AppendUnicodeEscape(text, byte);
    } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {  // C1 controls
      AppendUnicodeEscape(text, next);
      i += 1;
    } else if (byte == 0xe2 && next == 0x80 && (third == 0xa8 || third == 0xa9)) {
      AppendUnicodeEscape(text, third == 0xa8 ? 0x2028 : 0x2029);
      i += 2;
    } else {
      text += static_cast<char>(byte);
    }
  }
  text += '"';
  return text;
}
