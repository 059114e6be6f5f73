#include "app/run_program.h"

#include <memory>
#include <new>

#include "app/dialogs.h"
#include "app/play_offer.h"
#include "console/fatal_error.h"
#include "editor/editor_loop.h"
#include "editor/problem_jump.h"
#include "editor/title_screen.h"
#include "story/check_story.h"
#include "story/file_access.h"
#include "story/load_story.h"
#include "story/save_story.h"
#include "story/story_problems.h"
#include "story/story.h"

namespace {

const std::string FarewellLine =
    "     T\x84nks foor jiyysing da tes prougram! Pliis bii b\x84k suun, rait?";

// The run's story, and what is known of the copy story.ini holds of it: a
// run that ends before a save keeps the edits in a rescue file.
struct Session {
  std::unique_ptr<Story> story;
  bool loaded = false;       // loaded and checked: the editor may change it
  uint64_t loadedPrint = 0;  // StoryFingerprint as loaded
};

// Writes the story to a rescue file when it differs from what was loaded.
// Returns the file's path, or "" when none was needed or possible.
std::string RescueEdits(const Session& session, const std::string& directory) {
  if (!session.loaded) return "";
  try {
    if (StoryFingerprint(*session.story) == session.loadedPrint) return "";
    return WriteRescueFile(directory, StoryFileBytes(*session.story));
  } catch (const std::bad_alloc&) {
    return "";
  }
}

// Returns the status; false from a phase means "the program ends here".
int RunPhases(Session& session, Screen& screen, KeySource& keys, const std::string& directory,
              StartCheck start) {
  SetUpConsole(screen);
  ClearWindow(screen);
  session.story = std::make_unique<Story>();
  Story& story = *session.story;
  if (!LoadOnScreen(story, screen, keys, directory)) return OrderlyEndStatus;
  EditorState state;
  if (start == StartCheck::Refuse) {
    const CheckOutcome checked = CheckStory(story);
    if (checked.finding != CheckFinding::Passed) {
      ShowCheckRefusal(story, checked, screen, keys);
      return OrderlyEndStatus;
    }
  } else {
    state = FirstProblemState(story);
  }
  session.loadedPrint = StoryFingerprint(story);
  session.loaded = true;
  ShowTitleScreen(screen);
  // Esc at the save question goes back to editing, where Esc was pressed.
  for (;;) {
    RunEditor(story, screen, keys, state);
    if (SaveDialogue(story, screen, keys, directory)) break;
    // The frame's last row went with the window's clear.
    ShowTitleScreen(screen);
  }
  // Saved, or its edits declined: from here nothing is left to rescue.
  session.loaded = false;
  if (!OfferPlay(session.story, screen, keys, directory)) return OrderlyEndStatus;
  ShowFarewell(screen);
  return OrderlyEndStatus;
}

}  // namespace

bool LoadOnScreen(Story& story, Screen& screen, KeySource& keys, const std::string& directory) {
  ShowLoadingLine(screen, keys);
  const LoadOutcome loaded = LoadStory(story, directory);
  if (loaded.end == LoadEnd::Loaded) return true;
  ShowLoadRefusal(story, loaded, screen, keys);
  return false;
}

bool SaveDialogue(const Story& story, Screen& screen, KeySource& keys, const std::string& directory) {
  const Answer answer = AskSave(screen, keys, static_cast<int>(ProblemsAfterSave(story).size()));
  if (answer == Answer::Back) return false;
  if (answer == Answer::No) return true;
  ShowSavingLine(screen, keys);
  SaveOutcome saved = SaveStory(story, directory);
  if (!saved.saved) throw FatalError{std::move(saved.message), std::move(saved.rescuePath)};
  return true;
}

void ShowFarewell(Screen& screen) {
  SetWindow(screen, 1, 24);
  ClearWindow(screen);
  MoveCursor(screen, 12, 1);
  WriteText(screen, FarewellLine, false);
}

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

int RunWithFatalStop(Screen& screen, KeySource& keys, const std::function<int()>& phases,
                     int& endSignal, const std::function<std::string()>& rescue) {
  endSignal = 0;
  bool rescued = false;  // a rescue file holds the story already
  auto Rescue = [&]() -> std::string {
    if (rescued || !rescue) return "";
    std::string path = rescue();
    rescued = !path.empty();
    return path;
  };
  int status;
  try {
    try {
      status = phases();
    } catch (const FatalError& failure) {
      rescued = rescued || !failure.rescuePath.empty();
      status = FatalStop(screen, keys, failure.message, failure.rescuePath);
    } catch (const std::bad_alloc&) {
      status = FatalStop(screen, keys, "Out of memory", Rescue());
    }
  } catch (const TerminalLost& lost) {
    endSignal = lost.signal;
    Rescue();  // nothing goes to the terminal, which may be gone
    status = TerminalLostStatus;
  }
  ShowCursor(screen, true);
  return status;
}

int RunProgram(Screen& screen, KeySource& keys, const std::string& directory, int& endSignal,
               StartCheck start) {
  Session session;
  return RunWithFatalStop(
      screen, keys, [&] { return RunPhases(session, screen, keys, directory, start); }, endSignal,
      [&] { return RescueEdits(session, directory); });
}

int RunProgram(Screen& screen, KeySource& keys, const std::string& directory, StartCheck start) {
  int endSignal = 0;
  return RunProgram(screen, keys, directory, endSignal, start);
}
