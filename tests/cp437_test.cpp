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
