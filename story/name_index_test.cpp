#include "story/name_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Against a plain scan of the slots, on random names of every length up to
// 40 from a two-letter alphabet, so that many names share their first and
// last eight bytes and differ only inside, or only in length: each name and
// each name that no slot has is found at the first slot with it, and the
// next slot with the same name follows on.
TEST(NameIndexTest, FindsWhatAPlainScanFinds) {
  std::mt19937 random(99);
  auto name = [&] {
    std::string text(random() % 41, 'a');
    for (char& ch : text) ch = random() % 4 ? 'a' : 'b';
    return text;
  };
  for (int round = 0; round < 200; ++round) {
    auto story = std::make_unique<Story>();
    const int last = static_cast<int>(random() % (MaxPlaces + 1));
    for (int p = 1; p <= MaxPlaces; ++p) PlaceAt(*story, p).name = name();
    const NameIndex index = IndexNames(*story, last);
    auto firstNamed = [&](std::string_view wanted, int after) {
      for (int p = after + 1; p <= last; ++p) {
        if (PlaceAt(*story, p).name == wanted) return p;
      }
      return 0;
    };
    for (int p = 1; p <= last; ++p) {
      const StoryText& own = PlaceAt(*story, p).name;
      ASSERT_EQ(FirstSlotNamed(index, own), firstNamed(own, 0)) << round << " " << p;
      ASSERT_EQ(NextSlotNamed(index, p), firstNamed(own, p)) << round << " " << p;
    }
    for (int k = 0; k < 200; ++k) {
      const std::string wanted = name();
      ASSERT_EQ(FirstSlotNamed(index, wanted), firstNamed(wanted, 0)) << round << " " << wanted;
    }
  }
}

}  // namespace
