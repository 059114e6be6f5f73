// Back and forward: the positions that jumps left, as a web browser keeps
// the pages it left.
#ifndef SEIKKAILU_EDITOR_JUMP_LIST_H_
#define SEIKKAILU_EDITOR_JUMP_LIST_H_

#include <vector>

#include "editor/position.h"

constexpr size_t MaxJumps = 100;

struct JumpList {
  std::vector<Position> back;     // oldest first
  std::vector<Position> forward;  // the next forward position last
};

// A jump left from: remembered for Back, and every forward position is
// dropped. Back and forward together hold at most 100 positions; the oldest
// goes first.
void RememberJump(JumpList& jumps, const Position& from);

// Back from current: the last remembered position, with current kept for
// Forward. False, and nothing changes, when there is none.
bool GoBack(JumpList& jumps, const Position& current, Position& to);
// Forward again: the reverse of GoBack.
bool GoForward(JumpList& jumps, const Position& current, Position& to);

// Place deleted: the remembered places after it move down one with their
// slots; those on it now stand on the place that took its number.
void ShiftForDeletion(JumpList& jumps, int deleted);
// The reverse, for a deleted place put back at place: those on it and after
// it move up one (500 stays 500).
void ShiftForInsertion(JumpList& jumps, int place);

#endif  // SEIKKAILU_EDITOR_JUMP_LIST_H_
