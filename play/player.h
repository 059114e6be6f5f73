// The player: plays a story on the console model from a start place until
// Esc or an ending. One routine for every way in (the offer after the save
// dialogue, "seikkailu play", F5 in the editor); it knows nothing of them.
//
// Each place is drawn anew on the window rows 1 to 24, the visible cursor
// hidden, row 25 blank: the heading "-- name ----", the description, the
// choices " 1) text" and the prompt. Texts show every byte as its glyph and
// are broken by WrapText. The digits 1 to the count take a choice: its notice
// (when not empty) waits for one key, then the first slot named as its target
// follows; a target no slot has shows a message, rings the bell, waits for one
// key and shows the same place again. Esc on a place ends the play; on an
// ending (a count of 0 or below) any key ends it. Every other key does nothing.
//
// A screen that would pass row 24 (only a hand-written file makes one) is
// fitted: the description and the choice texts share the rows left, each
// keeping at least one, and a cut text ends its last row in "...". A notice
// or message too long for the rows below the prompt starts higher up, over
// the place screen; beyond 20 rows it is cut the same way.
#ifndef SEIKKAILU_PLAY_PLAYER_H_
#define SEIKKAILU_PLAY_PLAYER_H_

#include <string>

#include "console/key_source.h"
#include "console/screen.h"
#include "story/story.h"

// Leaves the window at rows 1 to 24, the visible cursor hidden and the last
// screen of the play on the model. Throws TerminalLost from the key source.
// REQUIRES: 1 <= startPlace <= MaxPlaces.
void PlayStory(const Story& story, int startPlace, Screen& screen, KeySource& keys);

#endif  // SEIKKAILU_PLAY_PLAYER_H_
