// The offer after the save dialogue: "Ajetaanks seikkailu??? (k/e)". On k the
// story is read again from "story.ini" and played from place 1, so what is
// played is what the file holds: the saved story, or the old one after the
// save was declined.
#ifndef SEIKKAILU_APP_PLAY_OFFER_H_
#define SEIKKAILU_APP_PLAY_OFFER_H_

#include <memory>
#include <string>

#include "console/key_source.h"
#include "console/screen.h"
#include "story/story.h"

// Writes the question with a line end at the cursor and waits for k, K, e or
// E (every other key is ignored). On e returns true at once. On k sets the
// window to rows 1 to 24, clears it, replaces story by a fresh load of
// directory/story.ini (the loading line and limit messages as at start, no
// check) and plays it from place 1; returns true after the play. Returns
// false when the load broke a limit: the program must then end with status 0.
// Throws FatalError from the load.
// REQUIRES: story not null.
[[nodiscard]] bool OfferPlay(std::unique_ptr<Story>& story, Screen& screen, KeySource& keys,
                             const std::string& directory);

#endif  // SEIKKAILU_APP_PLAY_OFFER_H_
