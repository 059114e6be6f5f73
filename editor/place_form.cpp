#include "editor/place_form.h"

#include <string>
#include <string_view>

#include "editor/title_screen.h"
#include "text/text_routines.h"

namespace {

std::string Digits(int n) { return TrimBoth(NumberText(n)); }

// A label without a line end, then its value with one.
void WriteFormLine(Screen& screen, std::string_view label, std::string_view value) {
  WriteText(screen, label, false);
  WriteText(screen, value, true);
}

// A choice label goes out in three pieces, each fitted on its own.
void WriteChoiceLine(Screen& screen, std::string_view head, int choice, std::string_view tail,
                     std::string_view value) {
  WriteText(screen, head, false);
  WriteText(screen, Digits(choice), false);
  WriteFormLine(screen, tail, value);
}

}  // namespace

int FieldRow(int formField, bool hasChoices) {
  if (formField <= DescriptionField) return formField + 7;
  if (formField == DeleteField) return hasChoices ? 16 : 14;
  if (formField == NoticeField && !hasChoices) return 12;
  return formField + 8;
}

void DrawPlaceForm(Screen& screen, const Story& story, const EditorState& state) {
  const Place& place = PlaceAt(story, state.CurPlace);
  const Choice& choice = ChoiceAt(place, state.CurChoice);
  const bool hasChoices = ChoicesOf(place) > 0;

  ClearWindow(screen);
  MoveCursor(screen, 25, 1);
  WriteText(screen, TitleLine, false);
  MoveCursor(screen, 7, 1);

  WriteFormLine(screen, " MestaNro: ", Digits(state.CurPlace));
  WriteFormLine(screen, " (Mestan Nimi): ", place.name);
  WriteFormLine(screen, " Selite: ", place.description);
  WriteText(screen, "", true);
  // The stored count, so a negative one from a hand-written file shows as it
  // will be saved; the lines below treat it as no choices.
  WriteFormLine(screen, " valintoja yht: ", Digits(place.choiceCount));
  if (hasChoices) {
    WriteChoiceLine(screen, " Valinta ", state.CurChoice, ": ", choice.text);
    WriteChoiceLine(screen, " Mesta jonne menn\x84\x84n valinta ", state.CurChoice, ":st\x84: ",
                    choice.target);
  }
  WriteFormLine(screen, " Ilmoitus: ", choice.notice);
  WriteText(screen, "", true);
  WriteText(screen, " Tuhoa mesta", true);

  // The marker rows are fixed: they do not follow lines pushed down by long values.
  MoveCursor(screen, FieldRow(state.FormField, hasChoices), 1);
  WriteText(screen, "*", true);
}
