// The note row: a short message that an action leaves for the one pass after
// it. The pass draws the form as always, then the note on row 20 from column
// 2, and forgets it; the pass after that draws the form without it.
#ifndef SEIKKAILU_EDITOR_NOTE_ROW_H_
#define SEIKKAILU_EDITOR_NOTE_ROW_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "console/screen.h"

constexpr int NoteRow = 20;
constexpr int NoteColumn = 2;
constexpr size_t MaxNoteLength = 78;

// Writes note on row 20 from column 2 without a line end, cut to 78 bytes.
// Every byte is shown as its glyph. An empty note writes nothing.
void DrawNote(Screen& screen, std::string_view note);

// before + text + after, with text cut at its end so that the whole note
// holds at most 78 bytes ("Uus mesta 3: '" + name + "'.").
std::string NoteWithText(std::string_view before, std::string_view text, std::string_view after);

#endif  // SEIKKAILU_EDITOR_NOTE_ROW_H_
