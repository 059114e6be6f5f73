#include "text/letter_case.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

TEST(LetterCaseTest, OnlyAtoZAndTheThreeFinnishPairsFold) {
  for (int b = 0; b < 256; ++b) {
    unsigned char expected = static_cast<unsigned char>(b);
    if (b >= 'A' && b <= 'Z') expected = static_cast<unsigned char>(b + 32);
    if (b == 142) expected = 132;
    if (b == 153) expected = 148;
    if (b == 143) expected = 134;
    EXPECT_EQ(FoldCase(static_cast<unsigned char>(b)), expected) << b;
  }
  EXPECT_EQ(FoldCase("Mets\x8e \x99ljy \x8f\x90\x9a"), "mets\x84 \x94ljy \x86\x90\x9a");
}

TEST(LetterCaseTest, FindsTheFirstPlaceRegardlessOfCase) {
  struct Case {
    std::string text, folded;
    size_t at;
  };
  const std::vector<Case> cases = {
      {"Pime\x8e LUOLA", "luola", 6},
      {"P\x99yt\x84", "p\x94yt\x84", 0},
      {"\x8f\x8f", "\x86\x86", 0},
      {"\x90t\x84", "\x82t\x84", std::string::npos},  // É is not é
      {"\x9a", "\x81", std::string::npos},              // Ü is not ü
      {"abc", "", 0},
      {"", "a", std::string::npos},
      {"ab", "abc", std::string::npos},
      {std::string(40, 'x') + "Sauna", "sauna", 40},
      {std::string(40, 'x') + "Saun", "sauna", std::string::npos},
      {"sauna" + std::string(40, 'x') + "SAUNA", "sauna", 0},
      {std::string(15, 's') + "Sauna" + std::string(3, 'a'), "sauna", 15},
      {"a\tb", "a\tb", 0},
      {"[", "{", std::string::npos},  // bit 5 alone does not fold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.folded);
    EXPECT_EQ(FindFolded(c.text, c.folded), c.at);
  }
}

// The wide search against a plain one, over every length around its block
// size and every place of the match, from a small alphabet so that partial
// matches are common.
TEST(LetterCaseTest, AgreesWithAPlainSearchAtEveryLengthAndPlace) {
  std::mt19937 random(7);
  const std::string letters = "aAbB\x84\x8e";
  auto plain = [](const std::string& text, const std::string& folded) -> size_t {
    std::string t = FoldCase(text);
    return t.find(folded);
  };
  for (int round = 0; round < 4000; ++round) {
    std::string text(random() % 80, ' '), needle(1 + random() % 6, ' ');
    for (char& c : text) c = letters[random() % letters.size()];
    for (char& c : needle) c = letters[random() % letters.size()];
    std::string folded = FoldCase(needle);
    ASSERT_EQ(FindFolded(text, folded), plain(text, folded)) << text << " / " << folded;
  }
}

}  // namespace
