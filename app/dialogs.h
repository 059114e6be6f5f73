// What the start, the check, the save and the offer to play say on the
// screen: the loading line, the refusals of the load and of the check with
// their bell, the save question, the saving line and the offer. The one
// place where these phases write, ring the bell or wait for a yes or a no.
// Each text is written at the cursor, as the phase before left it.
#ifndef SEIKKAILU_APP_DIALOGS_H_
#define SEIKKAILU_APP_DIALOGS_H_

#include <string_view>

#include "console/key_source.h"
#include "console/screen.h"
#include "story/check_story.h"
#include "story/load_story.h"
#include "story/story.h"

// "Odotas. Mä testailen ja latailen alku systeemei..." with a line end, then
// the screen is shown: reading a big file takes a while.
void ShowLoadingLine(Screen& screen, KeySource& keys);

// The message of a broken limit (LimitMessage), then one bell.
// REQUIRES: outcome.end is not Loaded; story as the load left it.
void ShowLoadRefusal(const Story& story, const LoadOutcome& outcome, Screen& screen, KeySource& keys);

// A duplicate: four lines ending in the shared name, then one bell. An
// unknown target: one line, one bell, then the line that names the target.
// REQUIRES: outcome.finding is not Passed.
void ShowCheckRefusal(const Story& story, const CheckOutcome& outcome, Screen& screen, KeySource& keys);

enum class Answer { Yes, No, Back };

// Writes the question with a line end and waits for k, K, e or E, or with
// escGoesBack also for Esc; every other key is ignored and nothing is
// written meanwhile. Yes for k or K, No for e or E, Back for Esc.
[[nodiscard]] Answer AskAnswer(Screen& screen, KeySource& keys, std::string_view question, bool escGoesBack);

// AskAnswer without Esc: true for k or K.
[[nodiscard]] bool AskYesNo(Screen& screen, KeySource& keys, std::string_view question);

// The window cleared, then "Tallennetaaks? (k/e)"; with problems above 0
// also, on row 9, "Huom! Ongelmia N: tarina ei aukee ens kerralla. Esc,
// sitten F8 näyttää ne." and the cursor back at row 8, column 1.
// Esc gives Back: the caller goes on editing.
[[nodiscard]] Answer AskSave(Screen& screen, KeySource& keys, int problems);

// The window cleared, then "Odota. Tallennan seikkailua..." with a line
// end, then the screen is shown: a save may take a while.
void ShowSavingLine(Screen& screen, KeySource& keys);

// "Toi tarina on jo auki toisessa ikkunassa. Avataanks silti? (k/e)" at the
// cursor, then the window cleared; true for yes.
[[nodiscard]] bool AskOpenAnyway(Screen& screen, KeySource& keys);

// "Löyty tallentamattomia muutoksia (AIKA). Otetaanks käyttöön? (k/e)" at
// the cursor, AIKA being when "YYYY-MM-DD HH:MM", then the window cleared;
// true for yes.
[[nodiscard]] bool AskRecover(Screen& screen, KeySource& keys, std::string_view when);

// The window cleared, then "story.ini on muuttunu latauksen jälkeen.
// Tallennetaaks silti? (k/e)"; true for yes.
[[nodiscard]] bool AskSaveAnyway(Screen& screen, KeySource& keys);

// The window cleared, then "Seikkailu on tallessa: PATH" and an empty line.
void ShowRescued(Screen& screen, std::string_view path);

// "Ajetaanks seikkailu??? (k/e)" at the cursor; true for yes.
[[nodiscard]] bool AskPlay(Screen& screen, KeySource& keys);

#endif  // SEIKKAILU_APP_DIALOGS_H_
