/*
 * Draws a one-row note and builds notes whose quoted middle gives way first.
 */
#include "editor/note_row.h"

#include <algorithm>

void DrawNote(Screen& screen, std::string_view note) {
  if (note.empty()) return;
  MoveCursor(screen, NoteRow, NoteColumn);
  WriteGlyphs(screen, note.substr(0, MaxNoteLength));
}

std::string NoteWithText(std::string_view before, std::string_view text, std::string_view after) {
  const size_t frame = before.size() + after.size();
  // Guards the unsigned subtraction from wrapping; a 16-byte frame leaves 62 bytes for text.
  const size_t room = frame < MaxNoteLength ? MaxNoteLength - frame : 0;
  std::string note(before);
  note.append(text.substr(0, std::min(room, text.size())));
  note.append(after);
  return note;
}
