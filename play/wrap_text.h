// Word wrap for the player's texts: one rule, shared by every place screen,
// notice and message (and by anything else that must break a text the same
// way).
#ifndef SEIKKAILU_PLAY_WRAP_TEXT_H_
#define SEIKKAILU_PLAY_WRAP_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

// Breaks text into rows of at most room bytes. While the rest of the text is
// longer than room, the row ends at the last blank (byte 32) among the first
// room + 1 bytes of the rest; that blank is dropped and the next row starts
// after it. With no such blank the row ends after room bytes. The rest, once
// it fits, is the last row. No other byte is special; nothing is trimmed, so
// two blanks at a break leave a row that starts with a blank.
// Always gives at least one row: the empty text gives one empty row.
// REQUIRES: room >= 1.
std::vector<std::string> WrapText(std::string_view text, int room);

#endif  // SEIKKAILU_PLAY_WRAP_TEXT_H_
