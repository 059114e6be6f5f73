#include "app/run_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <vector>

#include "app/dialogs.h"
#include "app/play_offer.h"
#include "console/fatal_error.h"
#include "editor/change_history.h"
#include "editor/editor_loop.h"
#include "editor/problem_jump.h"
#include "editor/title_screen.h"
#include "story/check_story.h"
#include "story/file_identity.h"
#include "story/file_saving.h"
#include "story/journal.h"
#include "story/recovery.h"
#include "story/story_lock.h"
#include "story/load_story.h"
#include "story/save_story.h"
#include "story/story_problems.h"
#include "story/story.h"

namespace {

const std::string FarewellLine =
    "     T\x84nks foor jiyysing da tes prougram! Pliis bii b\x84k suun, rait?";

const std::string NothingSavedLine = "Mit\x84\x84n ei tallennettu.";
const std::string ForeignLinkMessage =
    "story.ini on toisen k\x84ytt\x84j\x84n linkki jaetussa kansiossa: sit\x84 ei avata";

// The run's story, the file it came from and what is known of the copy
// story.ini holds of it: a run that ends before a save keeps the edits in a
// rescue file, and every change goes to the journal.
struct Session {
  std::unique_ptr<Story> story;
  bool loaded = false;        // loaded (and checked): the editor may change it
  uint64_t loadedPrint = 0;   // StoryFingerprint of what story.ini holds
  bool fromElsewhere = false;  // loaded from a journal or rescue file, not story.ini
  StoryFile file;
  bool fileOpen = false;
  OpenFile lock;
  SaveBuffers buffers;
  Journal journal;
  uint64_t journalPrint = 0;
  bool journalRefusalRung = false;
};

// Writes the story to a rescue file when it differs from what story.ini
// holds. Returns the file's path, or "" when none was needed or possible.
// The journal goes once a rescue file (or story.ini) holds what it holds.
std::string RescueEdits(Session& session, const std::string& directory) {
  if (!session.loaded) return "";
  try {
    if (!session.fromElsewhere && StoryFingerprint(*session.story) == session.loadedPrint) {
      RemoveJournal(session.journal);
      return "";
    }
    std::string path = session.fileOpen ? RescueStory(*session.story, session.buffers)
                                        : WriteRescueFile(directory, StoryFileBytes(*session.story));
    if (!path.empty()) RemoveJournal(session.journal);
    return path;
  } catch (const std::bad_alloc&) {
    return "";
  }
}

// The story as it stands to the journal, when it changed since the last.
void KeepJournal(Session& session, KeySource& keys) {
  const uint64_t print = StoryFingerprint(*session.story);
  if (print == session.journalPrint) return;
  StoryStream stream{session.story.get()};
  const int error = WriteJournal(session.journal, session.file, StreamOf(stream), session.buffers.piece);
  if (error == 0) {
    session.journalPrint = print;
  } else if (error == EFBIG && !session.journalRefusalRung) {
    keys.Bell();  // the file size limit refuses the journal: told once
    session.journalRefusalRung = true;
  }
}

// Before the loading line: the lock, then what an earlier session left.
// Returns false when the user leaves a story that is open elsewhere; sets
// recovered to the file to load instead of story.ini, if any.
bool OpenSession(Session& session, Screen& screen, KeySource& keys, SideFile& recovered, bool& recovering) {
  recovering = false;
  session.buffers = PrepareSave(session.file);
  if (LockStory(session.file, session.lock) == EWOULDBLOCK && !AskOpenAnyway(screen, keys)) return false;
  std::vector<SideFile> offers = FindRecoveries(session.file);
  if (offers.empty()) return true;
  recovered = offers.front();
  recovering = AskRecover(screen, keys, LocalMinute(recovered.modified));
  if (!recovering) MarkOffered(recovered);
  return true;
}

bool LoadSession(Story& story, Screen& screen, KeySource& keys, Session& session, const std::string& from,
                 bool startUpCheck);

// Returns the status; false from a phase means "the program ends here".
int RunPhases(Session& session, Screen& screen, KeySource& keys, const std::string& directory,
              StartCheck start) {
  SetUpConsole(screen);
  ClearWindow(screen);
  session.story = std::make_unique<Story>();
  Story& story = *session.story;
  bool foreignLink = false;
  const int openError = OpenStory(directory, session.file, &foreignLink);
  session.fileOpen = openError == 0;
  SideFile recovered;
  bool recovering = false;
  if (session.fileOpen && !OpenSession(session, screen, keys, recovered, recovering)) return OrderlyEndStatus;
  ShowLoadingLine(screen, keys);
  if (foreignLink) throw FatalError{ForeignLinkMessage};
  if (openError != 0) throw FatalError{FileFailureMessage(openError)};
  // A journal may hold a story in the middle of a rename: it loads without
  // the start-up check, and so does the story of seikkailu fix.
  const bool startUpCheck = !recovering && start == StartCheck::Refuse;
  if (!LoadSession(story, screen, keys, session, recovering ? recovered.path : "", startUpCheck)) {
    return OrderlyEndStatus;
  }
  if (recovering) {
    MarkOffered(recovered);
    KeepJournal(session, keys);
  }
  session.loaded = true;
  ShowTitleScreen(screen);
  EditorState state;
  if (start == StartCheck::Skip) state = FirstProblemState(story);
  // The journal is written after each key that changed the tables, so a key
  // that only moves costs no look at the story. Esc at the save question
  // goes back to editing, where Esc was pressed, with the same history.
  ChangeHistory history;
  for (;;) {
    RunEditor(story, screen, keys, history, state, [&](const Story&) { KeepJournal(session, keys); });
    if (SaveDialogue(story, screen, keys, session.file, session.buffers)) break;
    // The frame's last row went with the window's clear.
    ShowTitleScreen(screen);
  }
  // Saved, or its edits declined: from here nothing is left to rescue.
  session.loaded = false;
  RemoveJournal(session.journal);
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

namespace {

// The load of the session's story, the loading line on the screen: from
// story.ini, opened already, or from the journal or rescue file from (not
// empty); with or without the start-up check. Takes story.ini's hash as
// this run found it, the reference of the check at the save.
bool LoadSession(Story& story, Screen& screen, KeySource& keys, Session& session, const std::string& from,
                 bool startUpCheck) {
  StoryFile& file = session.file;
  LoadOutcome loaded;
  uint64_t hash = 0;
  if (from.empty()) {
    const int fd = dup(file.file.fd);
    if (fd < 0) throw FatalError{FileFailureMessage(errno)};
    loaded = LoadOpenedStory(story, OpenFileBytesOf(fd), &hash);
  } else {
    const int fd = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw FatalError{FileFailureMessage(errno)};
    loaded = LoadOpenedStory(story, OpenFileBytesOf(fd));
    session.fromElsewhere = true;
  }
  if (loaded.end != LoadEnd::Loaded) {
    ShowLoadRefusal(story, loaded, screen, keys);
    return false;
  }
  if (hash == 0 && HashOpenFile(file.file.fd, hash) != 0) hash = 0;
  file.found.hash = hash;
  if (startUpCheck) {
    const CheckOutcome checked = CheckStory(story);
    if (checked.finding != CheckFinding::Passed) {
      ShowCheckRefusal(story, checked, screen, keys);
      return false;
    }
  }
  if (from.empty()) session.loadedPrint = session.journalPrint = StoryFingerprint(story);
  return true;
}

// The save question with its warning of the problems the next start would
// find; Esc there gives Back.
Answer AskSaveOf(const Story& story, Screen& screen, KeySource& keys) {
  return AskSave(screen, keys, static_cast<int>(ProblemsAfterSave(story).size()));
}

}  // namespace

bool SaveDialogue(const Story& story, Screen& screen, KeySource& keys, StoryFile& file, SaveBuffers& buffers) {
  const Answer answer = AskSaveOf(story, screen, keys);
  if (answer == Answer::Back) return false;
  if (answer == Answer::No) return true;
  bool changed = true;
  if (ChangedOnDisk(file, changed) != 0) changed = true;
  if (changed && !AskSaveAnyway(screen, keys)) {
    // The other version stays; the session goes to a rescue file.
    const std::string path = RescueStory(story, buffers);
    if (path.empty()) throw FatalError{FileFailureMessage(buffers.rescue.error), "", true};
    ShowRescued(screen, path);
    return true;
  }
  ShowSavingLine(screen, keys);
  SaveOutcome saved = SaveStoryTo(story, file, buffers);
  if (!saved.saved) throw FatalError{std::move(saved.message), std::move(saved.rescuePath), true};
  return true;
}

bool SaveDialogue(const Story& story, Screen& screen, KeySource& keys, const std::string& directory) {
  const Answer answer = AskSaveOf(story, screen, keys);
  if (answer == Answer::Back) return false;
  if (answer == Answer::No) return true;
  ShowSavingLine(screen, keys);
  SaveOutcome saved = SaveStory(story, directory);
  if (!saved.saved) throw FatalError{std::move(saved.message), std::move(saved.rescuePath), true};
  return true;
}

void ShowFarewell(Screen& screen) {
  SetWindow(screen, 1, 24);
  ClearWindow(screen);
  MoveCursor(screen, 12, 1);
  WriteText(screen, FarewellLine, false);
}

int FatalStop(Screen& screen, KeySource& keys, const std::string& message,
              const std::string& rescuePath, bool nothingSaved) {
  if (screen.column != 1) WriteRaw(screen, "", true);
  WriteRaw(screen, message, true);
  if (!rescuePath.empty()) WriteRaw(screen, "Seikkailu on tallessa: " + rescuePath, true);
  if (rescuePath.empty() && nothingSaved) WriteRaw(screen, NothingSavedLine, true);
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
      status = FatalStop(screen, keys, failure.message, failure.rescuePath, failure.saveFailed);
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
