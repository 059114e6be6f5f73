#include "app/play_command.h"

#include <memory>

#include "app/run_program.h"
#include "console/cp437.h"
#include "console/quoted_text.h"
#include "play/player.h"
#include "story/story.h"

namespace {

bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

// The slot PLACE stands for, or 0 with errorLine set.
int StartPlace(const Story& story, const std::string& place, std::string& errorLine) {
  if (IsNumber(place)) {
    // Leading zeros are allowed; a number too long to hold is out of range.
    int number = 0;
    for (char ch : place) {
      number = number * 10 + (ch - '0');
      if (number > MaxPlaces) break;
    }
    if (number < 1 || number > MaxPlaces) {
      errorLine = "seikkailu play: no place " + place + ": a place number is 1 to 500";
      return 0;
    }
    // An unused slot (an empty name) is no place, wherever it stands.
    if (PlaceAt(story, number).name.empty()) {
      errorLine = "seikkailu play: no place " + place + ": slot " + std::to_string(number) + " is empty";
      return 0;
    }
    return number;
  }
  // An empty name marks an unused slot, not a place.
  std::string name;
  if (!place.empty() && Utf8ToCp437(place, name)) {
    if (int found = FindPlace(story, name)) return found;
  }
  errorLine = "seikkailu play: no place named " + QuotedArgument(place);
  return 0;
}

int PlayPhases(Screen& screen, KeySource& keys, const std::string& directory,
               const std::string* place, std::string& errorLine) {
  SetUpConsole(screen);
  ClearWindow(screen);
  auto story = std::make_unique<Story>();
  if (!LoadOnScreen(*story, screen, keys, directory)) return OrderlyEndStatus;
  int start = 1;
  if (place) {
    start = StartPlace(*story, *place, errorLine);
    if (start == 0) return BadPlaceStatus;
  }
  PlayStory(*story, start, screen, keys);
  ShowFarewell(screen);
  return OrderlyEndStatus;
}

}  // namespace

int RunPlayCommand(Screen& screen, KeySource& keys, const std::string& directory,
                   const std::string* place, std::string& errorLine, int& endSignal) {
  return RunWithFatalStop(
      screen, keys, [&] { return PlayPhases(screen, keys, directory, place, errorLine); },
      endSignal);
}
