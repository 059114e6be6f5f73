#include "app/run_program.h"

#include <memory>
#include <new>

#include "app/play_offer.h"
#include "console/fatal_error.h"
#include "editor/editor_loop.h"
#include "editor/title_screen.h"
#include "story/check_story.h"
#include "story/load_story.h"
#include "story/save_story.h"
#include "story/story.h"

namespace {

const std::string FarewellLine =
    "     T\x84nks foor jiyysing da tes prougram! Pliis bii b\x84k suun, rait?";

// Returns the status; false from a phase means "the program ends here".
int RunPhases(Screen& screen, KeySource& keys, const std::string& directory) {
  SetUpConsole(screen);
  ClearWindow(screen);
  auto story = std::make_unique<Story>();
  if (!LoadStory(*story, screen, keys, directory)) return OrderlyEndStatus;
  if (!CheckStory(*story, screen, keys)) return OrderlyEndStatus;
  ShowTitleScreen(screen);
  RunEditor(*story, screen, keys);
  SaveStory(*story, screen, keys, directory);
  if (!OfferPlay(story, screen, keys, directory)) return OrderlyEndStatus;
  ShowFarewell(screen);
  return OrderlyEndStatus;
}

}  // namespace

void ShowFarewell(Screen& screen) {
  SetWindow(screen, 1, 24);
  ClearWindow(screen);
  MoveCursor(screen, 12, 1);
  WriteText(screen, FarewellLine, false);
}

int FatalStop(Screen& screen, KeySource& keys, const std::string& message) {
  if (screen.column != 1) WriteRaw(screen, "", true);
  WriteRaw(screen, message, true);
  WriteRaw(screen, "", true);
  WriteRaw(screen, "Hit any key to return to system", false);
  keys.FlushKeys();
  ReadKey(keys);
  keys.FlushKeys();
  WriteRaw(screen, "", true);
  return FatalStopStatus;
}

int RunWithFatalStop(Screen& screen, KeySource& keys, const std::function<int()>& phases,
                     int& endSignal) {
  endSignal = 0;
  int status;
  try {
    try {
      status = phases();
    } catch (const FatalError& failure) {
      status = FatalStop(screen, keys, failure.message);
    } catch (const std::bad_alloc&) {
      status = FatalStop(screen, keys, "Out of memory");
    }
  } catch (const TerminalLost& lost) {
    endSignal = lost.signal;
    status = TerminalLostStatus;
  }
  ShowCursor(screen, true);
  return status;
}

int RunProgram(Screen& screen, KeySource& keys, const std::string& directory, int& endSignal) {
  return RunWithFatalStop(screen, keys, [&] { return RunPhases(screen, keys, directory); }, endSignal);
}

int RunProgram(Screen& screen, KeySource& keys, const std::string& directory) {
  int endSignal = 0;
  return RunProgram(screen, keys, directory, endSignal);
}
