/*
 * Acts on the form's search, back, forward and "who leads here" keys. NavigationKey picks the
 * action; searches and F4 gather positions, show them in the list view if needed, and go to the
 * chosen one through Jump. Jump moves the state and then lets NoteJump remember the position left.
 * BackOrForward moves the state without NoteJump, as the jump list has already been updated by the
 * step. Notes are only stored in the state here, not drawn.
 */
#include "editor/navigation.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/leads_here.h"
#include "editor/list_view.h"
#include "editor/note_row.h"
#include "editor/search.h"
#include "text/line_edit.h"
#include "text/number_text.h"

namespace {

// An entry's text starts at most this many bytes before its match.
constexpr size_t LeadIn = 20;

bool SamePosition(const Position& a, const Position& b) {
  return a.place == b.place && FieldOrder(a) == FieldOrder(b);
}

// Goes to a hit or an entry; on a name or a description the current choice
// stays as it was.
void Jump(const Story& story, EditorState& state, Navigation& navigation, Position to) {
  // Taken before GoTo changes the state, as NoteJump compares the old position with the new one.
  const Position from = PositionOf(state);
  if (!IsChoiceField(to.field)) to.choice = state.CurChoice;
  GoTo(story, to, state);
  NoteJump(navigation, from, state);
}

void NoHit(KeySource& keys, EditorState& state, std::string_view text) {
  keys.Bell();
  state.note = NoteWithText("Ei l\x94ytyny: '", text, "'");
}

void ListHits(const Story& story, Screen& screen, KeySource& keys, EditorState& state, Navigation& navigation) {
  // Refills the hits kept in navigation, whose positions and offsets are tied to the text they
  // were found in.
  SearchStory(story, navigation.lastSearch, navigation.hits);
  if (navigation.hits.empty()) return NoHit(keys, state, navigation.lastSearch);
  ListView& list = navigation.list;
  MakeHitList(story, navigation.hits, navigation.lastSearch, PositionOf(state), list);
  if (std::optional<size_t> chosen = RunListView(screen, keys, story, list))
    Jump(story, state, navigation, list.entries[*chosen].goes);
}

void SearchPrompt(const Story& story, Screen& screen, KeySource& keys, EditorState& state,
                  Navigation& navigation) {
  MoveCursor(screen, SearchPromptRow, 1);
  WriteText(screen, std::string(ScreenColumns, ' '), false);
  MoveCursor(screen, SearchPromptRow, 2);
  WriteText(screen, "Etsi: ", false);
  // The line editor works on a copy, so leaving the prompt without Enter keeps the last search
  // text.
  std::string text = navigation.lastSearch;
  if (LineEdit(screen, keys, SearchPromptRow, SearchColumn, SearchWidth, text) != LineEditEnd::Enter) return;
  navigation.lastSearch = text;
  ListHits(story, screen, keys, state, navigation);
}

void NextHitOnForm(const Story& story, KeySource& keys, EditorState& state, Navigation& navigation) {
  // Searched again on each F3, because the story may have been edited since and old hits would
  // point at the wrong text.
  SearchStory(story, navigation.lastSearch, navigation.hits);
  const std::vector<SearchHit>& hits = navigation.hits;
  if (hits.empty()) return NoHit(keys, state, navigation.lastSearch);
  // With true the hit at the current position is passed over, so repeated F3 moves on; MakeHitList
  // passes false, which lets the marker start on that hit.
  const size_t next = NextHit(hits, PositionOf(state), true);
  Jump(story, state, navigation, hits[next].position);
  // The index counts from 0 and the note from 1: next 0 of 8 hits reads "Osuma 1/8".
  state.note = "Osuma " + BareNumber(static_cast<long>(next + 1)) + "/" + BareNumber(static_cast<long>(hits.size()));
}

void LeadsHere(const Story& story, Screen& screen, KeySource& keys, EditorState& state, Navigation& navigation) {
  const std::vector<Position> choices = WhoLeadsHere(story, state.CurPlace);
  const StoryText& name = PlaceAt(story, state.CurPlace).name;
  if (choices.empty()) {
    keys.Bell();
    state.note = state.CurPlace == 1 ? "T\x84nne ei tuu mist\x84\x84n. T\x84\x84 on alku."
                                     : "T\x84nne ei tuu mist\x84\x84n.";
    return;
  }
  ListView list;
  list.heading = NoteWithText("T\x84nne tullaan " + BareNumber(static_cast<long>(choices.size())) +
                                  " valinnalla: '",
                              name, "'");
  for (const Position& choice : choices) {
    // The entries hold views of these leads, so the leads are literals that outlast the list.
    // Choice numbers run from 1, hence the - 1, and the table needs one lead for each possible
    // choice.
    static const std::string_view Leads[MaxChoices] = {"1) ", "2) ", "3) ", "4) ", "5) "};
    list.entries.push_back({choice, Leads[choice.choice - 1],
                            ChoiceAt(PlaceAt(story, choice.place), choice.choice).text});
  }
  MarkEntry(list, 0);
  if (std::optional<size_t> chosen = RunListView(screen, keys, story, list))
    Jump(story, state, navigation, list.entries[*chosen].goes);
}

void BackOrForward(const Story& story, KeySource& keys, EditorState& state, Navigation& navigation,
                   bool back) {
  Position to;
  const Position current = PositionOf(state);
  const bool moved = back ? GoBack(navigation.jumps, current, to) : GoForward(navigation.jumps, current, to);
  if (!moved) return keys.Bell();
  // GoTo and not Jump: remembering this move as a new jump would clear the forward positions and
  // make Tab useless after Backspace.
  GoTo(story, to, state);
}

}  // namespace

void MakeHitList(const Story& story, const std::vector<SearchHit>& hits, std::string_view text,
                 const Position& current, ListView& list) {
  // Clearing keeps the vector's room, so a later search with no more hits than before needs no new
  // memory for entries.
  list.entries.clear();
  list.heading = NoteWithText("L\x94yty " + BareNumber(static_cast<long>(hits.size())) + ": '", text, "'");
  list.entries.reserve(hits.size());
  for (const SearchHit& hit : hits) {
    std::string_view field = PositionText(story, hit.position);
    // A match at byte 30 is shown from byte 10. A match at byte 5 is shown from byte 0, as the min
    // keeps the subtraction from going below zero.
    list.entries.push_back({hit.position, {}, field.substr(hit.at - std::min(hit.at, LeadIn))});
  }
  // This sets top as well as the marker, so the reused list does not keep the scroll position of
  // the search before.
  MarkEntry(list, NextHit(hits, current, false));
}

bool NavigationKey(const Story& story, Screen& screen, KeySource& keys, EditorState& state,
                   Navigation& navigation, const std::string& key) {
  // F3 needs a text to look for; before the first search it opens the prompt instead.
  if (key == KeyCtrlF || (key == KeyF3 && navigation.lastSearch.empty())) {
    SearchPrompt(story, screen, keys, state, navigation);
  } else if (key == KeyF3) {
    NextHitOnForm(story, keys, state, navigation);
  } else if (key == KeyF4) {
    LeadsHere(story, screen, keys, state, navigation);
  } else if (key == KeyBackspace || key == KeyDel) {
    BackOrForward(story, keys, state, navigation, true);
  } else if (key == KeyTab) {
    BackOrForward(story, keys, state, navigation, false);
  } else {
    return false;
  }
  return true;
}

// The caller takes from before it moves the state. An action that ends where it began leaves the
// jump list alone, including its forward positions.
void NoteJump(Navigation& navigation, const Position& from, const EditorState& state) {
  if (!SamePosition(from, PositionOf(state))) RememberJump(navigation.jumps, from);
}
