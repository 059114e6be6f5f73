// The key help (F1 or ? on the form): every key of the form, one to a row,
// with a few words on what it does. The rows are one table, in the order
// shown; a new key of the form adds its row there.
#ifndef SEIKKAILU_EDITOR_KEY_HELP_H_
#define SEIKKAILU_EDITOR_KEY_HELP_H_

#include <span>
#include <string>
#include <string_view>

#include "console/key_source.h"
#include "console/screen.h"

struct KeyHelpRow {
  std::string_view key;     // the key, and the line it acts on, if only one
  std::string_view effect;  // what it does there
};

extern const std::span<const KeyHelpRow> KeyHelpRows;

// The key's text starts in column 2, its effect in this column.
constexpr int KeyHelpEffectColumn = 34;

// The row as shown: a blank, the key padded to the effect column, the effect.
std::string KeyHelpLine(const KeyHelpRow& row);

// Clears the window and shows the rows a page at a time from its top row,
// each page ending, after a blank row, with "Paina jotain nappia..."; a key
// shows the next page. Esc on any page, or a key after the last page,
// returns; Ctrl+L (the terminal has repainted) waits again on the same page.
// The form is not drawn back: the caller's next pass does that.
// REQUIRES: a window of at least 3 rows.
void ShowKeyHelp(Screen& screen, KeySource& keys);

#endif  // SEIKKAILU_EDITOR_KEY_HELP_H_
