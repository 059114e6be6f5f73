/*
 * Table-driven checks of the letter mapping, the number format and the trimming. The mapping edits
 * its text in place and reports whether it changed anything, so both the text and the flag are
 * compared.
 */
#include "text/letter_mapping.h"
#include "text/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(MapFinnishLettersTest, MapsOnlyTheFourLetters) {
  // Texts past sixteen bytes take the wide path, with the letter at either end.
  const std::string plain(40, 'x');
  struct Case { std::string in, out; bool changed; };
  for (const Case& c : {Case{"P\xe4\xe4", "P\x84\x84", true}, Case{"P\x84\x84", "P\x84\x84", false},
                        Case{"\xf6\xd6\xe4\xc4", "\x94\x99\x84\x8e", true},
                        Case{"\xe5\xc5\xe9\xfc", "\xe5\xc5\xe9\xfc", false}, Case{"", "", false},
                        Case{plain, plain, false}, Case{"\xd6" + plain, "\x99" + plain, true},
                        Case{plain + "\xc4", plain + "\x8e", true},
                        Case{plain.substr(0, 20) + "\xe4" + plain, plain.substr(0, 20) + "\x84" + plain, true}}) {
    std::string text = c.in;
    EXPECT_EQ(MapFinnishLetters(text), c.changed) << c.in;
    EXPECT_EQ(text, c.out) << c.in;
    // The replacement bytes are not themselves mapped, so a second pass must change nothing and
    // return false.
    EXPECT_FALSE(MapFinnishLetters(text)) << "twice: " << c.in;
    EXPECT_EQ(text, c.out) << "twice: " << c.in;
  }
}

TEST(NumberTextTest, SignPositionAndTrim) {
  struct Case { long n; std::string text, trimmed; };
  for (const Case& c : {Case{1, " 1", "1"}, Case{12, " 12", "12"}, Case{500, " 500", "500"},
                        Case{0, " 0", "0"}, Case{-3, "-3", "-3"},
                        Case{-32768, "-32768", "-32768"}}) {
    EXPECT_EQ(NumberText(c.n), c.text);
    // The blank that stands in the sign position from 0 upwards is trimmed away, while a minus
    // sign stays: " 12" gives "12", "-3" remains "-3".
    EXPECT_EQ(TrimBoth(NumberText(c.n)), c.trimmed);
  }
}

TEST(TrimBothTest, OnlyBlanksAtTheEnds) {
  EXPECT_EQ(TrimBoth("  a b  "), "a b");
  EXPECT_EQ(TrimBoth(""), "");
  EXPECT_EQ(TrimBoth("   "), "");
  EXPECT_EQ(TrimBoth("\ta\t"), "\ta\t");
  // A tab is not trimmed and also ends the trimming, so the blank after it stays.
  EXPECT_EQ(TrimBoth(" \t a "), "\t a");
}

}  // namespace
