// The search of the story's texts: pure, over the tables as they are.
#ifndef SEIKKAILU_EDITOR_SEARCH_H_
#define SEIKKAILU_EDITOR_SEARCH_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "editor/position.h"
#include "story/story.h"

// One field that holds the text searched for, and where the first match in
// it starts.
struct SearchHit {
  Position position;
  size_t at = 0;
};

// Every field that holds text, letters compared regardless of case
// (text/letter_case.h), in the order of positions: every slot 1 to 500 with
// a non-empty name, its name, its description, then for each choice 1 to
// the count its text, target and notice. Nothing for an empty text.
std::vector<SearchHit> SearchStory(const Story& story, std::string_view text);
// The same into hits, whose room is kept for the next search.
void SearchStory(const Story& story, std::string_view text, std::vector<SearchHit>& hits);

// The index of the first hit at position or after it, or with strictlyAfter
// of the first one after it; from the last position the search wraps to
// the first hit. REQUIRES: hits not empty, in the order of positions.
size_t NextHit(const std::vector<SearchHit>& hits, const Position& position, bool strictlyAfter);

#endif  // SEIKKAILU_EDITOR_SEARCH_H_
