// Finding one's way in a story from the form: the search (Ctrl+F, F3), who
// leads here (F4), and back and forward over the jumps made (Backspace,
// Tab).
#ifndef SEIKKAILU_EDITOR_NAVIGATION_H_
#define SEIKKAILU_EDITOR_NAVIGATION_H_

#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "console/screen.h"
#include "editor/editor_state.h"
#include "editor/jump_list.h"
#include "editor/list_view.h"
#include "editor/position.h"
#include "editor/search.h"
#include "story/story.h"

// What the navigation keeps while the editor runs.
struct Navigation {
  JumpList jumps;
  std::string lastSearch;  // empty until the first search
  // The last search's hits and list; their room is kept for the next one,
  // so that F3 after F3 allocates nothing. The list's texts are views into
  // the story, read only while it is shown.
  std::vector<SearchHit> hits;
  ListView list;
};

constexpr int SearchPromptRow = 20;
constexpr int SearchColumn = 8;
constexpr int SearchWidth = 40;

// Acts on a key of the form, after the form and its note are drawn:
// - Ctrl+F: "Etsi: " on row 20 and the line editor on the last search text;
//   Enter with a text lists its hits (Enter on one goes there), or rings the
//   bell with the note "Ei löytyny: 'TEXT'";
// - F3: the next hit of the last search after the current position, with
//   the note "Osuma i/n" (with no search yet, as Ctrl+F);
// - F4: the choices that lead to the current place, as a list (Enter on one
//   goes to its target line), or one bell and a note when none does;
// - Backspace (8 or 127), Tab: back and forward; one bell when there is
//   nowhere to go.
// A search hit and an entry of F4 count as jumps. False for any other key,
// which is left alone.
bool NavigationKey(const Story& story, Screen& screen, KeySource& keys, EditorState& state,
                   Navigation& navigation, const std::string& key);

// Makes list the list view of the hits of a search for text: the heading
// "Löyty N: 'TEXT'", each hit's field from at most 20 bytes before its
// match, the marker on the first hit at current or after it.
// REQUIRES: hits not empty.
void MakeHitList(const Story& story, const std::vector<SearchHit>& hits, std::string_view text,
                 const Position& current, ListView& list);

// A move from `from` to the state's position, remembered as a jump when
// the position changed.
void NoteJump(Navigation& navigation, const Position& from, const EditorState& state);

#endif  // SEIKKAILU_EDITOR_NAVIGATION_H_
