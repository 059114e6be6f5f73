#include "app/play_offer.h"

#include "play/player.h"
#include "story/load_story.h"

bool OfferPlay(std::unique_ptr<Story>& story, Screen& screen, KeySource& keys,
               const std::string& directory) {
  WriteText(screen, "Ajetaanks seikkailu??? (k/e)", true);
  char key;
  do {
    key = ReadKey(keys);
  } while (key != 'k' && key != 'K' && key != 'e' && key != 'E');
  if (key == 'e' || key == 'E') return true;

  SetWindow(screen, 1, 24);
  ClearWindow(screen);
  // The edited tables go first, so only one story is held at a time.
  story.reset();
  story = std::make_unique<Story>();
  if (!LoadStory(*story, screen, keys, directory)) return false;
  PlayStory(*story, 1, screen, keys);
  return true;
}
