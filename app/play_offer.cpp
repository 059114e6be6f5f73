#include "app/play_offer.h"

#include "app/dialogs.h"
#include "app/run_program.h"
#include "play/player.h"

bool OfferPlay(std::unique_ptr<Story>& story, Screen& screen, KeySource& keys,
               const std::string& directory) {
  if (!AskPlay(screen, keys)) return true;

  SetWindow(screen, 1, 24);
  ClearWindow(screen);
  // The edited tables go first, so only one story is held at a time.
  story.reset();
  story = std::make_unique<Story>();
  if (!LoadOnScreen(*story, screen, keys, directory)) return false;
  PlayStory(*story, 1, screen, keys);
  return true;
}
