/*
 * Draws a list in the text window and lets the user pick an entry. RunListView repeats one cycle:
 * scroll so that the marker is in view, draw, wait for a key, move the marker. Key handling
 * changes only the marked index, and the scrolling at the start of the next pass brings top into
 * line with it. Rows are built as strings, cut to length while they grow.
 */
#include "editor/list_view.h"

#include <algorithm>

#include "editor/title_screen.h"
#include "text/number_text.h"

namespace {

constexpr size_t RowLength = 79;

void AppendShown(std::string& row, std::string_view text) {
  for (char c : text) {
    if (row.size() == RowLength) return;
    row += (c == 9 || c == 10 || c == 13) ? ' ' : c;
  }
}

std::string EntryRow(const Story& story, const ListEntry& entry, bool marked) {
  std::string row = marked ? "*" : " ";
  std::string number = BareNumber(entry.goes.place);
  // Pads the number to three columns; the min keeps the unsigned subtraction from wrapping if a
  // number were longer.
  row.append(3 - std::min<size_t>(3, number.size()), ' ');
  row += number;
  row += ' ';
  AppendShown(row, PlaceAt(story, entry.goes.place).name);
  AppendShown(row, ": ");
  AppendShown(row, entry.lead);
  AppendShown(row, entry.text);
  return row;
}

// Keeps the marked entry on one of the 13 rows.
void ScrollToMarker(ListView& list) {
  if (list.marked < list.top) list.top = list.marked;
  // With top 0 and the marker on entry 13, top becomes 13 - 12 = 1, which puts the marker on the
  // last row.
  if (list.marked >= list.top + ListRows) list.top = list.marked - (ListRows - 1);
}

}  // namespace

void MarkEntry(ListView& list, size_t entry) {
  list.marked = entry;
  // 20 entries give a last top of 7, so marking entry 14 shows entries 7 to 19 and leaves no row
  // empty.
  const size_t lastTop = list.entries.size() > ListRows ? list.entries.size() - ListRows : 0;
  list.top = std::min(entry, lastTop);
}

void DrawListView(Screen& screen, const Story& story, const ListView& list) {
  ClearWindow(screen);
  MoveCursor(screen, 25, 1);
  WriteText(screen, TitleLine, false);
  std::string heading;
  AppendShown(heading, list.heading);
  MoveCursor(screen, ListHeadingRow, 2);
  // The heading starts in column 2, so 78 characters reach column 79.
  WriteGlyphs(screen, std::string_view(heading).substr(0, RowLength - 1));
  for (size_t i = list.top; i < list.entries.size() && i < list.top + ListRows; ++i) {
    MoveCursor(screen, ListFirstRow + static_cast<int>(i - list.top), 1);
    WriteGlyphs(screen, EntryRow(story, list.entries[i], i == list.marked));
  }
  MoveCursor(screen, ListFirstRow + static_cast<int>(list.marked - list.top), 1);
}

std::optional<size_t> RunListView(Screen& screen, KeySource& keys, const Story& story, ListView& list) {
  for (;;) {
    ScrollToMarker(list);
    DrawListView(screen, story, list);
    const std::string key = keys.WaitKey();
    if (key == KeyEnter) return list.marked;
    if (key == KeyEsc) return std::nullopt;
    if (key == KeyUp && list.marked > 0) --list.marked;
    if (key == KeyDown && list.marked + 1 < list.entries.size()) ++list.marked;
  }
}
