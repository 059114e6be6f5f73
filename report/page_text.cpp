#include "report/page_text.h"

#include <bit>
#include <cstdint>
#include <cstring>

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

namespace {

// What one code page 437 byte becomes on the page, padded so that it can be
// stored as one word.
struct PageBytes {
  uint8_t size = 0;
  char bytes[8] = {};
};

struct PageTable {
  PageBytes of[256];
};

PageTable MakeTable(std::string (*convert)(std::string_view), size_t quotes) {
  PageTable table;
  for (int b = 0; b < 256; ++b) {
    const std::string text = convert(Cp437ToUtf8(std::string(1, static_cast<char>(b))));
    const std::string_view inner = std::string_view(text).substr(quotes, text.size() - 2 * quotes);
    table.of[b].size = static_cast<uint8_t>(inner.size());
    inner.copy(table.of[b].bytes, inner.size());
  }
  return table;
}

std::string JsonLiteral(std::string_view utf8) { return ScriptJsonString(utf8); }
std::string HtmlOnly(std::string_view utf8) { return HtmlText(utf8); }

constexpr uint64_t Ones = 0x0101010101010101u;
constexpr uint64_t Highs = 0x8080808080808080u;

// The high bit of each zero byte of v. Borrows run upwards only, so the
// lowest byte flagged is always a zero byte; bytes above it may be flagged
// falsely, which the scans below never rely on.
inline uint64_t ZeroBytes(uint64_t v) { return (v - Ones) & ~v & Highs; }

// Bytes outside printable ASCII: below 0x20, or 0x7f and above.
inline uint64_t NotPrintable(uint64_t w) {
  return ((w - 0x20 * Ones) & ~w & Highs) | ((w | (w + Ones)) & Highs);
}

// Bytes of & ' (0x26 0x27), " and < > (0x3c 0x3e): those HTML escapes.
inline uint64_t HtmlSpecial(uint64_t w) {
  return NotPrintable(w) | ZeroBytes((w ^ 0x26 * Ones) & 0xfe * Ones) | ZeroBytes(w ^ 0x22 * Ones) |
         ZeroBytes((w ^ 0x3c * Ones) & 0xfd * Ones);
}

// Those, and the backslash: what a JSON string escapes.
inline uint64_t JsonSpecial(uint64_t w) { return HtmlSpecial(w) | ZeroBytes(w ^ 0x5c * Ones); }

// Eight bytes with the first of them lowest.
inline uint64_t Word(const char* at) {
  uint64_t w;
  std::memcpy(&w, at, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

template <uint64_t (*Special)(uint64_t)>
char* WriteCp437(char* out, std::string_view bytes, const PageTable& table) {
  const char* in = bytes.data();
  size_t i = 0;
  const size_t n = bytes.size();
  while (n - i >= 8) {
    const uint64_t special = Special(Word(in + i));
    std::memcpy(out, in + i, 8);
    if (special == 0) {
      out += 8;
      i += 8;
      continue;
    }
    const size_t plain = static_cast<size_t>(std::countr_zero(special)) / 8;
    out += plain;
    i += plain;
    const PageBytes& page = table.of[static_cast<uint8_t>(in[i])];
    std::memcpy(out, page.bytes, 8);
    out += page.size;
    ++i;
  }
  for (; i < n; ++i) {
    const PageBytes& page = table.of[static_cast<uint8_t>(in[i])];
    std::memcpy(out, page.bytes, 8);
    out += page.size;
  }
  return out;
}

}  // namespace

char* WriteCp437Html(char* out, std::string_view bytes) {
  static const PageTable table = MakeTable(HtmlOnly, 0);
  return WriteCp437<HtmlSpecial>(out, bytes, table);
}

char* WriteCp437Json(char* out, std::string_view bytes) {
  static const PageTable table = MakeTable(JsonLiteral, 1);
  return WriteCp437<JsonSpecial>(out, bytes, table);
}
