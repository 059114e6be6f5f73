/*
 * Checks the jump list by itself, without a form or a story: the order of steps back and forward,
 * the limit of 100, and the renumbering when a place is deleted or put back. Positions differ only
 * in their place, so the tests compare that number alone. Some read the two vectors directly to
 * see the shifted entries.
 */
#include "editor/jump_list.h"

#include <gtest/gtest.h>

namespace {

Position At(int place) { return {place, NameField, 1}; }

TEST(JumpListTest, BackAndForwardAsABrowserDoes) {
  JumpList jumps;
  Position to;
  EXPECT_FALSE(GoBack(jumps, At(1), to));
  EXPECT_FALSE(GoForward(jumps, At(1), to));
  RememberJump(jumps, At(1));  // 1 -> 2
  RememberJump(jumps, At(2));  // 2 -> 3
  ASSERT_TRUE(GoBack(jumps, At(3), to));
  EXPECT_EQ(to.place, 2);
  ASSERT_TRUE(GoBack(jumps, At(2), to));
  EXPECT_EQ(to.place, 1);
  EXPECT_FALSE(GoBack(jumps, At(1), to));
  ASSERT_TRUE(GoForward(jumps, At(1), to));
  EXPECT_EQ(to.place, 2);
  // A new jump from 2 drops the way forward to 3.
  RememberJump(jumps, At(2));
  // The current place 9 is arbitrary: a failed step does not keep it, so the next step back still
  // finds 2.
  EXPECT_FALSE(GoForward(jumps, At(9), to));
  ASSERT_TRUE(GoBack(jumps, At(9), to));
  EXPECT_EQ(to.place, 2);
  ASSERT_TRUE(GoBack(jumps, At(2), to));
  EXPECT_EQ(to.place, 1);
}

TEST(JumpListTest, KeepsTheLatestHundred) {
  JumpList jumps;
  for (int p = 1; p <= 150; ++p) RememberJump(jumps, At(p));
  Position to, current = At(151);
  int backs = 0;
  while (GoBack(jumps, current, to)) {
    current = to;
    ++backs;
  }
  // 150 jumps leave places 51 to 150 remembered, as the oldest 50 were dropped; the last step back
  // therefore ends on 51.
  EXPECT_EQ(backs, 100);
  EXPECT_EQ(current.place, 51);
  // Going back and forth keeps all of them.
  int forwards = 0;
  while (GoForward(jumps, current, to)) {
    current = to;
    ++forwards;
  }
  EXPECT_EQ(forwards, 100);
  EXPECT_EQ(current.place, 151);
}

TEST(JumpListTest, ADeletionMovesThePlacesAfterItAndItsUndoMovesThemBack) {
  JumpList jumps;
  for (int p : {3, 5, 6, 500}) RememberJump(jumps, At(p));
  Position to;
  ASSERT_TRUE(GoBack(jumps, At(7), to));  // back to 500; 7 is kept forward
  ShiftForDeletion(jumps, 5);
  EXPECT_EQ(jumps.back[0].place, 3);
  EXPECT_EQ(jumps.back[1].place, 5);  // on the deleted place: the one that took its number
  EXPECT_EQ(jumps.back[2].place, 5);  // 6 moved down
  EXPECT_EQ(jumps.forward[0].place, 6);
  // The two entries that both became 5 can no longer be told apart, so both move to 6, also the
  // one that stood on 5 before the deletion.
  ShiftForInsertion(jumps, 5);
  EXPECT_EQ(jumps.back[1].place, 6);
  EXPECT_EQ(jumps.back[2].place, 6);
  EXPECT_EQ(jumps.forward[0].place, 7);
  JumpList last;
  RememberJump(last, At(500));
  ShiftForInsertion(last, 1);
  EXPECT_EQ(last.back[0].place, 500);
}

}  // namespace
