// The program run: the phases in their fixed order on one story, and the one
// place where the fatal stop is run.
#ifndef SEIKKAILU_APP_RUN_PROGRAM_H_
#define SEIKKAILU_APP_RUN_PROGRAM_H_

#include <functional>
#include <string>

#include "console/key_source.h"
#include "console/screen.h"
#include "story/file_identity.h"
#include "story/save_story.h"
#include "report/exit_status.h"
#include "story/story.h"

// Runs console set-up, loading of directory/story.ini, the check, the title
// screen, the editor, the save dialogue, the offer to play and the farewell
// screen, and returns the exit status. The screen is left as the user must
// see it at the end, with the visible cursor on. A run that ends by a lost
// terminal while the story holds edits not in story.ini first writes it to a
// rescue file (WriteRescueFile), without a word on the terminal. So does a
// fatal stop for lack of memory, and like a failed save it names the file.
//
// With StartCheck::Skip (seikkailu fix) a story the check would refuse is
// opened all the same, with the lock and the recovery of any start, and the
// first pass shows its first problem with its note, or place 1 with the note
// that there is none (editor/problem_jump.h).
enum class StartCheck { Refuse, Skip };
int RunProgram(Screen& screen, KeySource& keys, const std::string& directory,
               StartCheck start = StartCheck::Refuse);

// The same; when a terminating signal ended the run (TerminalLost with a
// signal), endSignal is its number, else 0. The caller then ends the process
// by that signal once the terminal is restored.
int RunProgram(Screen& screen, KeySource& keys, const std::string& directory, int& endSignal,
               StartCheck start = StartCheck::Refuse);

// Runs phases and returns its status, or the fatal stop's status for a
// FatalError or exhausted memory, or TerminalLostStatus; then shows the
// visible cursor. The one place where the fatal stop is run. endSignal as for
// RunProgram. rescue, when given, is called at most once, when the run ends by
// a lost terminal or by lack of memory and no rescue file was written yet: it
// writes one when needed and gives its path, or "".
int RunWithFatalStop(Screen& screen, KeySource& keys, const std::function<int()>& phases,
                     int& endSignal, const std::function<std::string()>& rescue = {});

// The loading phase: the loading line, shown before the file is read, then
// the load of directory/story.ini. A broken limit shows its message and
// bell and gives false: the program then ends with status 0. Throws
// FatalError from the load.
[[nodiscard]] bool LoadOnScreen(Story& story, Screen& screen, KeySource& keys, const std::string& directory);

// The save dialogue: the question, with a warning when the story has
// problems that would make the next start refuse it, and on yes the saving
// line, shown before the file is written, then the save. With either answer
// the cursor ends at row 8, column 1 of the window rows 7 to 20, and the
// result is true. Esc gives false at once: nothing is written, and the
// caller goes back to the editor. A failed save throws FatalError with its
// message and rescue file.
[[nodiscard]] bool SaveDialogue(const Story& story, Screen& screen, KeySource& keys,
                                const std::string& directory);

// The same for the run's story file: after the yes, when story.ini changed
// on disk since the run found it, the question whether to save anyway; no
// saves the story to a rescue file and shows its path, which leaves the
// cursor on row 9. A failed save or rescue throws FatalError. Esc at the
// first question gives false, as above.
[[nodiscard]] bool SaveDialogue(const Story& story, Screen& screen, KeySource& keys, StoryFile& file,
                                SaveBuffers& buffers);

// The farewell screen: window rows 1 to 24 cleared, the farewell line on row
// 12 without a line end.
void ShowFarewell(Screen& screen);

// The fatal stop on its own: the message, "Seikkailu on tallessa: PATH" when
// a rescue file holds the story, "Hit any key to return to system", one key,
// status 255.
// With nothingSaved (a failed save) and no rescue file, "Mitään ei
// tallennettu." takes the rescue line's place.
int FatalStop(Screen& screen, KeySource& keys, const std::string& message,
              const std::string& rescuePath = "", bool nothingSaved = false);

#endif  // SEIKKAILU_APP_RUN_PROGRAM_H_
