#include "editor/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor_session.h"

namespace {

std::string Shown(const std::vector<SearchHit>& hits) {
  std::string text;
  for (const SearchHit& h : hits) {
    text += std::to_string(h.position.place) + "." + std::to_string(h.position.field);
    if (IsChoiceField(h.position.field)) text += "/" + std::to_string(h.position.choice);
    text += "@" + std::to_string(h.at) + " ";
  }
  return text;
}

TEST(SearchTest, FieldsInTheFormsOrderLettersRegardlessOfCase) {
  Story story;
  FillPlace(story, 1, "Sauna", "Kuuma SAUNA.", 3,
            {{"Saunaan", "Sauna", "Saunassa on kuuma."}, {"Ulos", "Piha", ""}, {"Lauteille", "Sauna", ""}});
  // Choice 4 lies above the count, and slot 3 has no name: neither is searched.
  ChoiceAt(PlaceAt(story, 1), 4).text = "sauna";
  FillPlace(story, 2, "Piha", "Pihalta n\x84kyy s\x8eUNA ja \x99ljyinen SA\x99NA.", 0);
  FillPlace(story, 3, "", "sauna", 0);
  FillPlace(story, 4, "SAUNA-\x8f\x99\x8e", "", 0);
  EXPECT_EQ(Shown(SearchStory(story, "sauna")), "1.1@0 1.2@6 1.4/1@0 1.5/1@0 1.6/1@0 1.5/3@0 4.1@0 ");
  // The Finnish pairs fold both ways, and a needle's capitals fold too.
  EXPECT_EQ(Shown(SearchStory(story, "S\x84una")), "2.2@14 ");
  EXPECT_EQ(Shown(SearchStory(story, "\x94ljy")), "2.2@23 ");
  EXPECT_EQ(Shown(SearchStory(story, "\x86\x94\x84")), "4.1@6 ");
  EXPECT_EQ(Shown(SearchStory(story, "N\x8eKYY")), "2.2@8 ");
  // Other code page 437 pairs are compared as they are.
  FillPlace(story, 5, "Caf\x82", "CAF\x90", 0);
  EXPECT_EQ(Shown(SearchStory(story, "caf\x82")), "5.1@0 ");
  EXPECT_EQ(Shown(SearchStory(story, "")), "");
  EXPECT_EQ(Shown(SearchStory(story, "ei ole")), "");
}

TEST(SearchTest, NextHitAtOrAfterAPositionWraps) {
  const std::vector<SearchHit> hits = {
      {{2, NameField, 1}}, {{2, TargetField, 3}}, {{2, NoticeField, 4}}, {{7, DescriptionField, 1}}};
  struct Case {
    Position from;
    size_t atOrAfter, after;
  };
  const std::vector<Case> cases = {
      {{1, DeleteField, 1}, 0, 0},
      {{2, NameField, 5}, 0, 1},       // the choice does not count on the name
      {{2, ChoiceCountField, 1}, 1, 1},
      {{2, TargetField, 3}, 1, 2},
      {{2, TargetField, 4}, 2, 2},     // choice 4's target comes after choice 3's notice
      {{2, NoticeField, 4}, 2, 3},
      {{2, DeleteField, 1}, 3, 3},
      {{7, DescriptionField, 1}, 3, 0},  // the last hit: after it wraps
      {{500, PlaceNumberField, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.place) + "." + std::to_string(c.from.field) + "/" +
                 std::to_string(c.from.choice));
    EXPECT_EQ(NextHit(hits, c.from, false), c.atOrAfter);
    EXPECT_EQ(NextHit(hits, c.from, true), c.after);
  }
}

}  // namespace
