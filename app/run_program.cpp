#include "app/run_program.h"

#include <memory>
#include <new>

#include "console/fatal_error.h"
#include "editor/editor_loop.h"
#include "editor/title_screen.h"
#include "story/check_story.h"
#include "story/file_access.h"
#include "story/load_story.h"
#include "story/save_story.h"
#include "story/story.h"

namespace {

const std::string FarewellLine =
    "     T\x84nks foor jiyysing da tes prougram! Pliis bii b\x84k suun, rait?";

void ShowFarewell(Screen& screen) {
  SetWindow(screen, 1, 24);
  ClearWindow(screen);
  MoveCursor(screen, 12, 1);
  WriteText(screen, FarewellLine, false);
}

// The run's story, and what is known of the copy story.ini holds of it: a
// run that ends before a save keeps the edits in a rescue file.
struct Session {
  std::unique_ptr<Story> story;
  bool loaded = false;       // loaded and checked: the editor may change it
  uint64_t loadedPrint = 0;  // StoryFingerprint as loaded
  bool rescued = false;      // a rescue file holds it already
};

// Writes the story to a rescue file when it differs from what was loaded.
// Returns the file's path, or "" when none was needed or possible.
std::string RescueEdits(Session& session, const std::string& directory) {
  if (!session.loaded || session.rescued) return "";
  try {
    if (StoryFingerprint(*session.story) == session.loadedPrint) return "";
    std::string path = WriteRescueFile(directory, StoryFileBytes(*session.story));
    session.rescued = !path.empty();
    return path;
  } catch (const std::bad_alloc&) {
    return "";
  }
}

// Returns the status; false from a phase means "the program ends here".
int RunPhases(Session& session, Screen& screen, KeySource& keys, const std::string& directory) {
  SetUpConsole(screen);
  ClearWindow(screen);
  session.story = std::make_unique<Story>();
  Story* story = session.story.get();
  if (!LoadStory(*story, screen, keys, directory)) return OrderlyEndStatus;
  if (!CheckStory(*story, screen, keys)) return OrderlyEndStatus;
  session.loadedPrint = StoryFingerprint(*story);
  session.loaded = true;
  ShowTitleScreen(screen);
  RunEditor(*story, screen, keys);
  SaveStory(*story, screen, keys, directory);
  ShowFarewell(screen);
  return OrderlyEndStatus;
}

}  // namespace

int FatalStop(Screen& screen, KeySource& keys, const std::string& message,
              const std::string& rescuePath) {
  if (screen.column != 1) WriteRaw(screen, "", true);
  WriteRaw(screen, message, true);
  if (!rescuePath.empty()) WriteRaw(screen, "Seikkailu on tallessa: " + rescuePath, true);
  WriteRaw(screen, "", true);
  WriteRaw(screen, "Hit any key to return to system", false);
  keys.FlushKeys();
  ReadKey(keys);
  keys.FlushKeys();
  WriteRaw(screen, "", true);
  return FatalStopStatus;
}

int RunProgram(Screen& screen, KeySource& keys, const std::string& directory) {
  int status;
  Session session;
  try {
    try {
      status = RunPhases(session, screen, keys, directory);
    } catch (const FatalError& failure) {
      session.rescued = session.rescued || !failure.rescuePath.empty();
      status = FatalStop(screen, keys, failure.message, failure.rescuePath);
    } catch (const std::bad_alloc&) {
      status = FatalStop(screen, keys, "Out of memory", RescueEdits(session, directory));
    }
  } catch (const TerminalLost&) {
    RescueEdits(session, directory);  // nothing goes to the terminal, which may be gone
    status = TerminalLostStatus;
  }
  ShowCursor(screen, true);
  return status;
}
