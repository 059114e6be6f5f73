// The list view: a view of the text window (rows 7 to 20) in place of the
// form, with a heading and one entry per row, used by the search and by
// "who leads here".
#ifndef SEIKKAILU_EDITOR_LIST_VIEW_H_
#define SEIKKAILU_EDITOR_LIST_VIEW_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "console/screen.h"
#include "editor/position.h"
#include "story/story.h"

constexpr int ListHeadingRow = 7;
constexpr int ListFirstRow = 8;
constexpr int ListRows = 13;

// One entry: where Enter goes, and the text shown after the place's number
// and name: lead (such as "2) ") and then text. Both are views: text into
// the story, lead into a string that outlives the list.
struct ListEntry {
  Position goes;
  std::string_view lead;
  std::string_view text;
};

struct ListView {
  std::string heading;
  std::vector<ListEntry> entries;
  size_t marked = 0;  // the entry with the marker
  size_t top = 0;     // the entry on row 8
};

// Marks entry, scrolled so that it stands as high as the list lets it.
void MarkEntry(ListView& list, size_t entry);

// Draws the list from nothing: clears the window, the title line on row 25,
// the heading on row 7 from column 2, then from row 8 up to 13 entries from
// list.top: "*" in column 1 on the marked one, the place number right-aligned
// in columns 2 to 4, a blank, the place name, ": ", the lead and the text;
// each row cut at column 79. Every byte shows as its glyph, but tab, line
// feed and carriage return as a blank. The visible cursor stays hidden.
void DrawListView(Screen& screen, const Story& story, const ListView& list);

// Shows the list and takes keys until Enter or Esc: Up and Down move the
// marker without wrapping and the list scrolls to keep it in view; every
// other key only draws the list again. The entry chosen with Enter, or none
// after Esc. REQUIRES: list.entries not empty, the story unchanged meanwhile.
std::optional<size_t> RunListView(Screen& screen, KeySource& keys, const Story& story, ListView& list);

#endif  // SEIKKAILU_EDITOR_LIST_VIEW_H_
