// The story's statistics as one table of plain text: places, choices,
// endings and unreachable places; words in names, descriptions, choice
// texts and notices, and in all; the shortest route from place 1 to an
// ending and the farthest ending (the longest of the shortest routes to each
// reachable ending), in choices; and the place most choices lead into.
//
// A word is a run of characters between blanks: any byte but a blank, a
// control byte (0..31, 127) or 255 (shown blank) belongs to a word. Counting
// is one pass over the texts, and the routes one breadth-first search, so
// the whole is linear in the size of the story.
#ifndef SEIKKAILU_REPORT_STORY_STATS_H_
#define SEIKKAILU_REPORT_STORY_STATS_H_

#include <string>
#include <string_view>

#include "story/story.h"

// The words of a code page 437 text, as counted above.
long CountWords(std::string_view cp437);

// The table, UTF-8, each row "label" padded to one column, then the figure.
// The loaded slots (1 to PlaceCount) count, as in the check.
std::string StoryStats(const Story& story);

#endif  // SEIKKAILU_REPORT_STORY_STATS_H_
