/*
 * Moves positions between two stacks whose tops are the vectors' ends. A step back or forward pops
 * one stack and pushes the current position on the other, so their total stays the same; a step
 * that finds its stack empty touches neither. Deletions and insertions renumber both stacks
 * through Shift.
 */
#include "editor/jump_list.h"

#include "story/story.h"

namespace {

void Shift(JumpList& jumps, int from, int step) {
  for (std::vector<Position>* list : {&jumps.back, &jumps.forward}) {
    for (Position& p : *list) {
      if (p.place < from) continue;
      p.place += step;
      if (p.place > MaxPlaces) p.place = MaxPlaces;
    }
  }
}

}  // namespace

void RememberJump(JumpList& jumps, const Position& from) {
  jumps.forward.clear();
  // Forward is empty by now and steps never grow the total, so limiting back alone bounds both
  // together.
  if (jumps.back.size() == MaxJumps) jumps.back.erase(jumps.back.begin());
  jumps.back.push_back(from);
}

bool GoBack(JumpList& jumps, const Position& current, Position& to) {
  if (jumps.back.empty()) return false;
  to = jumps.back.back();
  jumps.back.pop_back();
  jumps.forward.push_back(current);
  return true;
}

bool GoForward(JumpList& jumps, const Position& current, Position& to) {
  if (jumps.forward.empty()) return false;
  to = jumps.forward.back();
  jumps.forward.pop_back();
  jumps.back.push_back(current);
  return true;
}

void ShiftForDeletion(JumpList& jumps, int deleted) { Shift(jumps, deleted + 1, -1); }

void ShiftForInsertion(JumpList& jumps, int place) { Shift(jumps, place, +1); }
