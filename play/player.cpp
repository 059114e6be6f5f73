#include "play/player.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "play/player_texts.h"
#include "play/wrap_text.h"
#include "story/name_index.h"

namespace {

constexpr int LastRow = 24;       // the window's bottom row; row 25 stays blank
constexpr int TextRoom = 79;      // heading, description, notices
constexpr int ChoiceRoom = 75;    // a choice text after " 1) "
constexpr size_t NameRoom = 74;   // "-- " + name + " " + at least one hyphen
constexpr int MessageTop = 3;     // a long notice may start this high
constexpr int MaxMessageRows = LastRow - MessageTop + 1 - 2;  // less blank row and "Paina"

const std::string CutMark = "...";

std::string Heading(std::string_view name) {
  std::string heading = "-- ";
  heading.append(name.substr(0, NameRoom));
  heading.push_back(' ');
  heading.resize(TextRoom, '-');
  return heading;
}

std::string Prompt(int count) {
  std::string range = count == 1 ? "1" : "1-" + std::to_string(count);
  return std::string(PromptStart) + range + std::string(PromptEnd);
}

// Keeps the first `keep` rows; when rows are dropped, the last kept row ends
// in the cut mark.
void CutRows(std::vector<std::string>& rows, size_t keep, int room) {
  if (rows.size() <= keep) return;
  rows.resize(keep);
  std::string& last = rows.back();
  last.resize(std::min(last.size(), static_cast<size_t>(room) - CutMark.size()));
  last += CutMark;
}

// Shares `budget` rows among texts of the given heights: each gets one row,
// then one more in turn, first to last, while it still needs rows.
std::vector<size_t> ShareRows(const std::vector<size_t>& heights, size_t budget) {
  std::vector<size_t> share(heights.size(), 1);
  size_t used = heights.size();
  bool gave = true;
  while (used < budget && gave) {
    gave = false;
    for (size_t i = 0; i < heights.size() && used < budget; ++i) {
      if (share[i] < heights[i]) {
        ++share[i];
        ++used;
        gave = true;
      }
    }
  }
  return share;
}

// Row r from column 1: first blanked across all 80 columns, then the text.
void PutRow(Screen& screen, int row, const std::string& text) {
  MoveCursor(screen, row, 1);
  WriteGlyphs(screen, std::string(ScreenColumns, ' '));
  MoveCursor(screen, row, 1);
  WriteGlyphs(screen, text);
}

// Draws the place screen and gives the prompt row.
int DrawPlace(Screen& screen, const Place& place) {
  const int count = ChoicesOf(place);
  std::vector<std::string> description = WrapText(place.description, TextRoom);
  std::vector<std::vector<std::string>> choices;
  for (int c = 1; c <= count; ++c) choices.push_back(WrapText(ChoiceAt(place, c).text, ChoiceRoom));

  // Heading, blank, blank before the prompt, prompt; one more blank before
  // the choices.
  const size_t fixedRows = count > 0 ? 5 : 4;
  std::vector<size_t> heights{description.size()};
  size_t total = description.size();
  for (const auto& rows : choices) {
    heights.push_back(rows.size());
    total += rows.size();
  }
  if (total > LastRow - fixedRows) {
    std::vector<size_t> share = ShareRows(heights, LastRow - fixedRows);
    CutRows(description, share[0], TextRoom);
    for (size_t c = 0; c < choices.size(); ++c) CutRows(choices[c], share[c + 1], ChoiceRoom);
  }

  std::vector<std::string> lines{Heading(place.name), ""};
  lines.insert(lines.end(), description.begin(), description.end());
  for (size_t c = 0; c < choices.size(); ++c) {
    if (c == 0) lines.push_back("");
    for (size_t r = 0; r < choices[c].size(); ++r) {
      std::string lead = r == 0 ? " " + std::to_string(c + 1) + ") " : "    ";
      lines.push_back(lead + choices[c][r]);
    }
  }
  lines.push_back("");
  lines.push_back(count > 0 ? Prompt(count) : std::string(EndingPrompt));

  SetWindow(screen, 1, LastRow);
  ClearWindow(screen);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty()) PutRow(screen, static_cast<int>(i) + 1, lines[i]);
  }
  return static_cast<int>(lines.size());
}

// Replaces the prompt row and the rows below it by the text, wrapped, then a
// blank row and "Paina jotain nappia...", and waits for one key. With
// ringBell the bell sounds once the text is shown and before the last line.
void ShowMessage(Screen& screen, KeySource& keys, int promptRow, std::string_view text,
                 bool ringBell) {
  std::vector<std::string> rows = WrapText(text, TextRoom);
  CutRows(rows, MaxMessageRows, TextRoom);
  const int needed = static_cast<int>(rows.size()) + 2;
  const int top = std::min(promptRow, LastRow - needed + 1);
  for (int r = top; r <= LastRow; ++r) PutRow(screen, r, "");
  for (size_t i = 0; i < rows.size(); ++i) PutRow(screen, top + static_cast<int>(i), rows[i]);
  if (ringBell) keys.Bell();
  PutRow(screen, top + needed - 1, std::string(AnyKeyLine));
  keys.WaitKey();
}

// The choice a key takes on a place of count choices: 1..count, or 0.
int ChoiceOfKey(const std::string& key, int count) {
  if (key.size() != 1 || key[0] < '1' || key[0] > '0' + count) return 0;
  return key[0] - '0';
}

}  // namespace


void PlayStory(const Story& story, int startPlace, Screen& screen, KeySource& keys) {
  ShowCursor(screen, false);
  // The story does not change while it is played: its names are indexed once.
  const NameIndex names = IndexNames(story, MaxPlaces);
  int current = startPlace;
  for (;;) {
    const Place& place = PlaceAt(story, current);
    const int count = ChoicesOf(place);
    const int promptRow = DrawPlace(screen, place);
    if (count == 0) {
      keys.WaitKey();
      return;
    }
    int taken = 0;
    while (taken == 0) {
      std::string key = keys.WaitKey();
      if (key == KeyEsc) return;
      taken = ChoiceOfKey(key, count);
    }
    const Choice& choice = ChoiceAt(place, taken);
    if (!choice.notice.empty()) ShowMessage(screen, keys, promptRow, choice.notice, false);
    if (int next = FirstSlotNamed(names, choice.target)) {
      current = next;
    } else {
      // A long notice may have started above the prompt row: the message
      // goes onto the place screen as it was drawn.
      if (!choice.notice.empty()) DrawPlace(screen, place);
      ShowMessage(screen, keys, promptRow,
                  std::string(UnknownTargetStart) + choice.target.str() + std::string(UnknownTargetEnd), true);
    }
  }
}
