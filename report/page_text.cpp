#include "report/page_text.h"

#include <cstdint>

#include "console/cp437.h"

namespace {

void AppendUnicodeEscape(std::string& out, unsigned codePoint) {
  static const char Hex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += Hex[(codePoint >> shift) & 15];
}

// A table of the bytes a routine copies as they are.
struct PlainBytes {
  bool plain[256] = {};
};

// The end of the run of plain bytes from i: each routine appends such a run
// at once and looks at the other bytes one by one.
size_t PlainRunEnd(std::string_view text, size_t i, const PlainBytes& table) {
  while (i < text.size() && table.plain[static_cast<uint8_t>(text[i])]) ++i;
  return i;
}

// Printable ASCII is its own glyph in code page 437.
constexpr PlainBytes Cp437Plain = [] {
  PlainBytes table;
  for (int b = 0x20; b < 0x7f; ++b) table.plain[b] = true;
  return table;
}();

constexpr PlainBytes HtmlPlain = [] {
  PlainBytes table;
  for (int b = 0; b < 256; ++b) table.plain[b] = b != '&' && b != '<' && b != '>' && b != '"' && b != '\'';
  return table;
}();

// Bytes that are never escaped and never start a sequence that is.
constexpr PlainBytes JsonPlain = [] {
  PlainBytes table;
  for (int b = 0x20; b < 256; ++b) {
    table.plain[b] = b != 0x7f && b != '"' && b != '\\' && b != '<' && b != '>' && b != '&' && b != '\'' &&
                     b != 0xc2 && b != 0xe2;
  }
  return table;
}();

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const size_t end = PlainRunEnd(bytes, i, Cp437Plain);
    text.append(bytes, i, end - i);
    i = end;
    if (i == bytes.size()) break;
    const auto byte = static_cast<uint8_t>(bytes[i]);
    // 255 is a no-break space, which the screen draws as a plain blank; as
    // U+00A0 it reads back as 255 on import.
    if (byte == 255) {
      text += "\xc2\xa0";
    } else {
      text += Cp437Glyph(byte);
    }
  }
  return text;
}

std::string HtmlText(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const size_t end = PlainRunEnd(utf8, i, HtmlPlain);
    text.append(utf8, i, end - i);
    i = end;
    if (i == utf8.size()) break;
    switch (utf8[i]) {
      case '&': text += "&amp;"; break;
      case '<': text += "&lt;"; break;
      case '>': text += "&gt;"; break;
      case '"': text += "&quot;"; break;
      case '\'': text += "&#39;"; break;
      default: break;
    }
  }
  return text;
}

std::string ScriptJsonString(std::string_view utf8) {
  std::string text = "\"";
  text.reserve(utf8.size() + 2);
  for (size_t i = 0; i < utf8.size(); ++i) {
    const size_t end = PlainRunEnd(utf8, i, JsonPlain);
    text.append(utf8, i, end - i);
    i = end;
    if (i == utf8.size()) break;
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
