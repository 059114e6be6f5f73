/*
 * Writes the Finnish texts of the load, the check and the save to a Screen, and uses a KeySource
 * to ring, show or wait. The questions all end in AskAnswer, which loops until it gets a key it
 * accepts; the functions around it differ in whether they clear the window before the question,
 * after the answer or not at all. Letters outside ASCII are single bytes, \x84 for ä and \x94 for
 * ö.
 */
#include "app/dialogs.h"

#include <string>

void ShowLoadingLine(Screen& screen, KeySource& keys) {
  WriteText(screen, "Odotas. M\x84 testailen ja latailen alku systeemei...", true);
  keys.ShowScreen();
}

void ShowLoadRefusal(const Story& story, const LoadOutcome& outcome, Screen& screen, KeySource& keys) {
  // Each piece is written on its own because one that does not fit in the rest of the row moves
  // whole to the next.
  for (const MessagePiece& piece : LimitMessage(story, outcome)) WriteText(screen, piece.text, piece.lineEnd);
  keys.Bell();
}

void ShowCheckRefusal(const Story& story, const CheckOutcome& outcome, Screen& screen, KeySource& keys) {
  // Anything but Duplicate is told as an unknown target, and only that path reads outcome.choice.
  if (outcome.finding == CheckFinding::Duplicate) {
    WriteText(screen, "Virrhe!", true);
    WriteText(screen, "Kahta saman nimist\x84 mestaa ei saa olla! Vaihda nimi\x84!", true);
    WriteText(screen, "Sulla on ainakin kaksi sen nimist\x84 mestaa kuins", true);
    WriteText(screen, PlaceAt(story, outcome.slot).name, true);
    keys.Bell();
    return;
  }
  // The bell comes between the two lines.
  WriteText(screen, "Tsekkaas systeemis et mist\x84 minne menn\x84\x84n. Jotain mestaa ei ookkaan olemas.",
            true);
  keys.Bell();
  // Three pieces make up one line; an empty target leaves two apostrophes side by side.
  WriteText(screen, "Se mesta taitaapi olla: '", false);
  WriteText(screen, ChoiceAt(PlaceAt(story, outcome.slot), outcome.choice).target, false);
  WriteText(screen, "'. Checkaas tiedosto.", true);
}

Answer AskAnswer(Screen& screen, KeySource& keys, std::string_view question, bool escGoesBack) {
  WriteText(screen, question, true);
  for (;;) {
    const std::string key = keys.WaitKey();
    // Only the first byte is compared for k and e. An empty key reads as a zero byte and is
    // ignored.
    switch (key[0]) {
      case 'k':
      case 'K': return Answer::Yes;
      case 'e':
      case 'E': return Answer::No;
      default:
        if (escGoesBack && key == KeyEsc) return Answer::Back;
        break;
    }
  }
}

bool AskYesNo(Screen& screen, KeySource& keys, std::string_view question) {
  // Without Esc, Back cannot come, so anything but Yes is a No.
  return AskAnswer(screen, keys, question, false) == Answer::Yes;
}

Answer AskSave(Screen& screen, KeySource& keys, int problems) {
  ClearWindow(screen);
  if (problems > 0) {
    // Below the question, which leaves the cursor on the row between.
    MoveCursor(screen, 9, 1);
    WriteText(screen,
              "Huom! Ongelmia " + std::to_string(problems) +
                  ": tarina ei aukee ens kerralla. Esc, sitten F8 n\x84ytt\x84\x84 ne.",
              false);
    // Without this step the question would follow the warning on row 9.
    MoveCursor(screen, 7, 1);
  }
  return AskAnswer(screen, keys, "Tallennetaaks? (k/e)", true);
}

void ShowSavingLine(Screen& screen, KeySource& keys) {
  ClearWindow(screen);
  WriteText(screen, "Odota. Tallennan seikkailua...", true);
  keys.ShowScreen();
}

bool AskPlay(Screen& screen, KeySource& keys) { return AskYesNo(screen, keys, "Ajetaanks seikkailu??? (k/e)"); }

bool AskOpenAnyway(Screen& screen, KeySource& keys) {
  const bool yes =
      AskYesNo(screen, keys, "Toi tarina on jo auki toisessa ikkunassa. Avataanks silti? (k/e)");
  ClearWindow(screen);
  return yes;
}

bool AskRecover(Screen& screen, KeySource& keys, std::string_view when) {
  // A hex escape takes in every hex digit after it, so a letter from a to f right behind \x84
  // would need a split literal.
  const bool yes = AskYesNo(screen, keys,
                            "L\x94yty tallentamattomia muutoksia (" + std::string(when) +
                                "). Otetaanks k\x84ytt\x94\x94n? (k/e)");
  ClearWindow(screen);
  return yes;
}

bool AskSaveAnyway(Screen& screen, KeySource& keys) {
  ClearWindow(screen);
  return AskYesNo(screen, keys, "story.ini on muuttunu latauksen j\x84lkeen. Tallennetaaks silti? (k/e)");
}

void ShowRescued(Screen& screen, std::string_view path) {
  ClearWindow(screen);
  WriteText(screen, "Seikkailu on tallessa: " + std::string(path), true);
  WriteText(screen, "", true);
}
