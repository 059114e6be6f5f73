#include "app/dialogs.h"

void ShowLoadingLine(Screen& screen, KeySource& keys) {
  WriteText(screen, "Odotas. M\x84 testailen ja latailen alku systeemei...", true);
  keys.ShowScreen();
}

void ShowLoadRefusal(const Story& story, const LoadOutcome& outcome, Screen& screen, KeySource& keys) {
  for (const MessagePiece& piece : LimitMessage(story, outcome)) WriteText(screen, piece.text, piece.lineEnd);
  keys.Bell();
}

void ShowCheckRefusal(const Story& story, const CheckOutcome& outcome, Screen& screen, KeySource& keys) {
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
  WriteText(screen, "Se mesta taitaapi olla: '", false);
  WriteText(screen, ChoiceAt(PlaceAt(story, outcome.slot), outcome.choice).target, false);
  WriteText(screen, "'. Checkaas tiedosto.", true);
}

bool AskYesNo(Screen& screen, KeySource& keys, std::string_view question) {
  WriteText(screen, question, true);
  for (;;) {
    switch (ReadKey(keys)) {
      case 'k':
      case 'K': return true;
      case 'e':
      case 'E': return false;
      default: break;
    }
  }
}

bool AskSave(Screen& screen, KeySource& keys) {
  ClearWindow(screen);
  return AskYesNo(screen, keys, "Tallennetaaks? (k/e)");
}

void ShowSavingLine(Screen& screen, KeySource& keys) {
  ClearWindow(screen);
  WriteText(screen, "Odota. Tallennan seikkailua...", true);
  keys.ShowScreen();
}

bool AskPlay(Screen& screen, KeySource& keys) { return AskYesNo(screen, keys, "Ajetaanks seikkailu??? (k/e)"); }
