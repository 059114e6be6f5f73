// F5 in the editor: the player from the current place, then the editor as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor_session.h"

namespace {

TEST(EditorPlayTest, F5PlaysFromTheCurrentPlaceAndComesBack) {
  EditorSession s;
  s.FillCave();
  // An unsaved edit (the name), then to the second choice's target line:
  // FormField 5, CurChoice 2.
  s.Run({KeyEnter, "x", KeyEnter, KeyDown, KeyDown, KeyDown, KeyRight, KeyDown,
         Checkpoint("before"), KeyF5, Checkpoint("played"), "1", "k", Checkpoint("forest"), "k",
         Checkpoint("after ending"), std::string{'\0', 'A'}, std::string{'\0', '@'}, KeyF5, KeyEsc,
         Checkpoint("after esc")});
  const std::string& before = s.keys->At("before").text;
  EXPECT_EQ(RowOf(before, 7), Padded(" MestaNro: 1"));
  EXPECT_EQ(RowOf(before, 12), Padded(" Valinta 2: J\x84\x84"));
  EXPECT_EQ(RowOf(before, 13), Padded("*Mesta jonne menn\x84\x84n valinta 2:st\x84: Luola"));

  // The player shows the edited name on a clean window; row 25 is blank.
  const std::string& played = s.keys->At("played").text;
  EXPECT_EQ(RowOf(played, 1).substr(0, 11), "-- Luolax -");
  EXPECT_EQ(RowOf(played, 5), Padded(" 1) Mene ulos"));
  EXPECT_EQ(RowOf(played, 25), Padded(""));
  EXPECT_FALSE(s.keys->At("played").cursorVisible);
  EXPECT_EQ(RowOf(s.keys->At("forest").text, 5), Padded("LOPPU. Paina jotain nappia..."));

  // Back from an ending and from Esc: frame, form and state as before; the
  // other function keys only redraw.
  for (const char* name : {"after ending", "after esc"}) {
    EXPECT_EQ(s.keys->At(name).text, before) << name;
    EXPECT_FALSE(s.keys->At(name).cursorVisible) << name;
  }
  EXPECT_EQ(s.screen.windowTop, 7);
  EXPECT_EQ(s.screen.windowBottom, 20);
  EXPECT_EQ(s.Slot(1).name, "Luolax");
}

}  // namespace
