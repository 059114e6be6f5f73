#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Decodes one UTF-8 glyph of at most three bytes.
static char32_t DecodeGlyph(std::string_view g) {
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(g[i])); };
  if (g.size() == 1) return b(0);
  if (g.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
}

TEST(Cp437, GlyphsOfKnownBytes) {
  EXPECT_EQ(Cp437Glyph('A'), "A");
  EXPECT_EQ(Cp437Glyph(0), " ");
  EXPECT_EQ(Cp437Glyph(255), " ");
  EXPECT_EQ(Cp437Glyph(1), "\u263A");
  EXPECT_EQ(Cp437Glyph(27), "\u2190");   // ESC shows as an arrow
  EXPECT_EQ(Cp437Glyph(127), "\u2302");
  EXPECT_EQ(Cp437Glyph(132), "\u00E4");  // ä
  EXPECT_EQ(Cp437Glyph(148), "\u00F6");  // ö
  EXPECT_EQ(Cp437Glyph(142), "\u00C4");  // Ä
  EXPECT_EQ(Cp437Glyph(153), "\u00D6");  // Ö
  EXPECT_EQ(Cp437Glyph(219), "\u2588");
  EXPECT_EQ(Cp437Glyph(220), "\u2584");
  EXPECT_EQ(Cp437Glyph(223), "\u2580");
  EXPECT_EQ(Cp437Glyph(0xE1), "\u00DF");
}

// No glyph may hold a C0 control, DEL or a C1 control, and every byte but
// 0 and 255 (both blank) has a glyph of its own that maps back to it.
TEST(Cp437, EveryGlyphIsSafeAndMapsBack) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    std::string_view glyph = Cp437Glyph(static_cast<uint8_t>(b));
    ASSERT_FALSE(glyph.empty());
    char32_t cp = DecodeGlyph(glyph);
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << std::hex << static_cast<uint32_t>(cp);
    for (char ch : glyph) {
      uint8_t byte = static_cast<uint8_t>(ch);
      EXPECT_FALSE(byte < 0x20 || byte == 0x7F);
    }
    if (b == 0 || b == 255) {
      EXPECT_EQ(cp, U' ');
      continue;
    }
    EXPECT_TRUE(seen.insert(cp).second) << "duplicate glyph";
    EXPECT_EQ(Cp437Byte(cp), b);
  }
}

TEST(Cp437, BytesOfCharacters) {
  EXPECT_EQ(Cp437Byte(U' '), 32);
  EXPECT_EQ(Cp437Byte(U'\u00A0'), 255);
  EXPECT_EQ(Cp437Byte(U'\u00E4'), 132);
  EXPECT_EQ(Cp437Byte(U'\u20AC'), -1);  // € is not in the table
  EXPECT_EQ(Cp437Byte(U'\U0001F600'), -1);
}

TEST(Cp437, Utf8TextsInCodePage437) {
  struct Case {
    std::string utf8;
    bool ok;
    std::string cp437;
  };
  const Case cases[] = {
      {"", true, ""},
      {"M\xc3\xb6kin piha", true, "M\x94kin piha"},
      {"\xc3\xa4\xc3\x84\xc3\xb6\xc3\x96", true, "\x84\x8e\x94\x99"},
      {"\xe2\x96\x88\xe2\x98\xba\t", true, "\xdb\x01\t"},  // block, smiley picture, tab
      {"\xe2\x82\xac", false, ""},                         // euro sign: not in the table
      {"\xf0\x9f\x98\x80", false, ""},                     // an emoji
      {"\xe4", false, ""},                                 // ISO 8859-1 ä, not UTF-8
      {"a\xc3", false, ""},                                // cut short
      {"\xc3\x28", false, ""},                             // no continuation byte
      {"\xc0\xa0", false, ""},                             // overlong blank
      {"\xed\xa0\x80", false, ""},                         // surrogate
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(Utf8ToCp437(c.utf8, text), c.ok) << c.utf8;
    if (c.ok) {
      EXPECT_EQ(text, c.cp437) << c.utf8;
    }
  }
}
