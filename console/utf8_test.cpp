/*
 * Checks the decoder through a readable trace: a byte string is fed in one byte at a time, the
 * results are written down as words, and a table compares them with the words expected. The table
 * covers the first and last character of each length, the refused ranges next to them, and
 * characters cut short. A second test calls the decoder directly to check that a reset forgets a
 * character in progress.
 */
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What the decoder gives for bytes fed one by one, as words: U+XXXX for a
// character, "invalid", "cut" (then the byte is fed again, as its callers
// do), and "pending" for a character the bytes leave unfinished.
std::string Trace(const std::string& bytes) {
  Utf8Decoder decoder;
  std::string words;
  auto say = [&](const std::string& word) { words += (words.empty() ? "" : " ") + word; };
  for (char ch : bytes) {
    // A plain char may be signed, so bytes from 0x80 up can be negative; the cast brings them back
    // to 128..255.
    Utf8Status status = DecodeUtf8Byte(decoder, static_cast<uint8_t>(ch));
    if (status == Utf8Status::Cut) {
      say("cut");
      // The new status goes through the checks below like a first one. For F0 9F FF the last byte
      // gives a cut and then, fed again, "invalid"; for E2 82 C3 A4 the C3 is pending after its
      // cut, and A4 completes U+00E4.
      status = DecodeUtf8Byte(decoder, static_cast<uint8_t>(ch));
      EXPECT_NE(status, Utf8Status::Cut) << "a cut leaves the decoder idle";
    }
    if (status == Utf8Status::Invalid) say("invalid");
    if (status == Utf8Status::Character) {
      char code[16];
      // Four digits are the least, not the most: U+10FFFF prints six, which with the terminator
      // takes 9 of the 16 bytes.
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(decoder.character));
      say(code);
    }
  }
  if (Utf8Pending(decoder)) say("pending");
  return words;
}

}  // namespace

TEST(Utf8, DecodesEachByteSequence) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string trace;
  };
  // The string with NUL needs its explicit length 3, or it would end after "A". The literal "\xc3"
  // "a" is split because a hex escape takes in all hex digits that follow, and the a is one.
  const Case cases[] = {
      {"nothing", "", ""},
      {"ASCII, NUL included", std::string("A\0\x7f", 3), "U+0041 U+0000 U+007F"},
      {"the ends of the two-byte range", "\xc2\x80\xdf\xbf", "U+0080 U+07FF"},
      {"the ends of the three-byte range", "\xe0\xa0\x80\xef\xbf\xbf", "U+0800 U+FFFF"},
      {"the ends of the four-byte range", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", "U+10000 U+10FFFF"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "invalid"},
      {"lead bytes of overlong two-byte forms", "\xc0\x80\xc1\xbf", "invalid invalid invalid invalid"},
      {"overlong three-byte forms", "\xe0\x80\x80\xe0\x9f\xbf", "invalid invalid"},
      {"overlong four-byte form", "\xf0\x8f\xbf\xbf", "invalid"},
      {"the ends of the surrogates", "\xed\xa0\x80\xed\xbf\xbf", "invalid invalid"},
      {"next to the surrogates", "\xed\x9f\xbf\xee\x80\x80", "U+D7FF U+E000"},
      {"lone continuation bytes", "\x80\xbf", "invalid invalid"},
      {"bytes that start nothing", "\xf5\xfe\xff", "invalid invalid invalid"},
      {"decoding goes on after an invalid byte", "\xff\xc3\xa4", "invalid U+00E4"},
      {"cut by ASCII", "\xc3" "a", "cut U+0061"},
      {"cut by ESC", "\xe2\x82\x1b", "cut U+001B"},
      {"cut by the start of another", "\xe2\x82\xc3\xa4", "cut U+00E4"},
      {"cut by a byte that starts nothing", "\xf0\x9f\xff", "cut invalid"},
      {"cut short by the end", "a\xf0\x9f\x98", "U+0061 pending"},
  };
  for (const Case& c : cases) EXPECT_EQ(Trace(c.bytes), c.trace) << c.name;
}

TEST(Utf8, ResetDropsACharacterInProgress) {
  Utf8Decoder decoder;
  // 0xE2 starts a three-byte character, so two more bytes are awaited when the reset comes.
  EXPECT_EQ(DecodeUtf8Byte(decoder, 0xE2), Utf8Status::Pending);
  EXPECT_TRUE(Utf8Pending(decoder));
  ResetUtf8(decoder);
  EXPECT_FALSE(Utf8Pending(decoder));
  // A continuation byte now starts nothing, rather than finishing the old one.
  EXPECT_EQ(DecodeUtf8Byte(decoder, 0x82), Utf8Status::Invalid);
}
