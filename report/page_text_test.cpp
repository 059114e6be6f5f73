#include "report/page_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/cp437.h"
#include "report/sha256.h"

namespace {

TEST(PageTextTest, ScriptJsonStringLeavesNothingThatEndsAScriptOrALine) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", "\"\""},
      {"M\xc3\xb6kki \xe2\x99\xa5", "\"M\xc3\xb6kki \xe2\x99\xa5\""},  // UTF-8 passes as it is
      {"</script><!-- ]]>", "\"\\u003c/script\\u003e\\u003c!-- ]]\\u003e\""},
      {"&amp; \"a\" 'b' \\", "\"\\u0026amp; \\u0022a\\u0022 \\u0027b\\u0027 \\u005c\""},
      {std::string("\x00\x01\n\r\x1f\x7f", 6), "\"\\u0000\\u0001\\u000a\\u000d\\u001f\\u007f\""},
      {"\xc2\x85\xc2\x9f\xc2\xa0", "\"\\u0085\\u009f\xc2\xa0\""},  // C1 controls, not NBSP
      {"a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\xe2\x80\xaa", "\"a\\u2028b\\u2029c\xe2\x80\xaa\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptJsonString(c.in), c.out) << c.in;
}

TEST(PageTextTest, HtmlTextAndCodePage437) {
  EXPECT_EQ(HtmlText("<b a=\"1\" b='2'>&amp;</b> \xc3\xa4"),
            "&lt;b a=&quot;1&quot; b=&#39;2&#39;&gt;&amp;amp;&lt;/b&gt; \xc3\xa4");
  // ä, a control byte as its picture, NUL as a blank, 255 as a no-break
  // space (so that it reads back as 255), box drawing.
  EXPECT_EQ(Cp437ToUtf8(std::string("\x84\x01\x00\xff\xc4", 5)),
            "\xc3\xa4\xe2\x98\xba \xc2\xa0\xe2\x94\x80");
}

// Runs of bytes copied at once must give what each byte gives alone: every
// byte, alone and amid plain text, against its own glyph or escape.
TEST(PageTextTest, EveryByteAloneAndAmidPlainText) {
  const std::string plain = "Luola on pime\xc3\xa4";
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string glyph = b == 255 ? "\xc2\xa0" : std::string(Cp437Glyph(static_cast<uint8_t>(b)));
    EXPECT_EQ(Cp437ToUtf8("ab " + byte + "cd"), "ab " + glyph + "cd") << b;
    const std::string html = HtmlText(byte);
    EXPECT_EQ(HtmlText(plain + byte + plain), plain + html + plain) << b;
    if (b < 0x80) {
      const std::string json = ScriptJsonString(byte);
      EXPECT_EQ(ScriptJsonString(plain + byte + plain),
                "\"" + plain + json.substr(1, json.size() - 2) + plain + "\"") << b;
    }
  }
  EXPECT_EQ(ScriptJsonString(plain + "\xc2\x85" + plain + "\xe2\x80\xa8"),
            "\"" + plain + "\\u0085" + plain + "\\u2028\"");
  EXPECT_EQ(ScriptJsonString("\xc2\xa0\xe2\x80\xa0"), "\"\xc2\xa0\xe2\x80\xa0\"");
}

std::string ViaWriter(char* (*write)(char*, std::string_view), std::string_view bytes) {
  std::string out(MaxPageBytesPerByte * bytes.size() + 8, '\0');
  out.resize(static_cast<size_t>(write(out.data(), bytes) - out.data()));
  return out;
}

// The word-at-a-time writers against the routines they stand for: every
// byte at every place of a word and after plain runs of each length, then
// random texts of every byte.
TEST(PageTextTest, WritersGiveWhatTheRoutinesTheyJoinGive) {
  auto expectSame = [](const std::string& bytes) {
    const std::string utf8 = Cp437ToUtf8(bytes);
    const std::string json = ScriptJsonString(utf8);
    EXPECT_EQ(ViaWriter(WriteCp437Html, bytes), HtmlText(utf8));
    EXPECT_EQ(ViaWriter(WriteCp437Json, bytes), json.substr(1, json.size() - 2));
  };
  for (int b = 0; b < 256; ++b) {
    for (size_t before = 0; before < 18; ++before) {
      expectSame(std::string(before, 'a') + static_cast<char>(b) + "bcdefghij");
      expectSame(std::string(before, '\x84') + static_cast<char>(b) + std::string(before, static_cast<char>(b)));
    }
  }
  std::mt19937 random(99);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 40, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 3 == 0 ? random() % 256 : 'a' + random() % 26);
    expectSame(bytes);
  }
}

std::string Hex(std::string_view text) {
  const auto digest = Sha256(text);
  std::string hex;
  for (uint8_t byte : digest) {
    static const char Digits[] = "0123456789abcdef";
    hex += Digits[byte >> 4];
    hex += Digits[byte & 15];
  }
  return hex;
}

TEST(PageTextTest, Sha256OnOneAndTwoBlockPaddings) {
  struct Case {
    std::string in, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: two tail blocks
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.in), c.digest) << c.in.size() << " bytes";
}

TEST(PageTextTest, Base64AndTheCspSource) {
  const char* cases[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                            {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"foobar", "Zm9vYmFy"},
                            {"\xff\xfe", "//4="}};
  for (const auto& c : cases) EXPECT_EQ(Base64(c[0]), c[1]) << c[0];
  EXPECT_EQ(CspHashSource(""), "sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
}

}  // namespace
