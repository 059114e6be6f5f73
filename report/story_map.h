// The map: a loaded story as a Graphviz DOT graph, for
// "seikkailu map | dot -Tsvg -o map.svg".
//
// Only the loaded slots, 1 to PlaceCount, are drawn, as the start-up check
// sees them. One box per place in use (named, or with choices, or led to), labelled
// with its number and name; an arrow from a point marks place 1 as the
// start; endings (no choices) have a double border; places that no chain of
// choices from place 1 reaches are dashed and grey. One edge per choice,
// labelled with its text cut to 30 characters. A target that no place has
// is a red dashed box of its own, one per distinct target. Every text is
// shown as VisibleText and quoted for DOT, so no story can end a string,
// add an attribute or reach dot as a control byte.
#ifndef SEIKKAILU_REPORT_STORY_MAP_H_
#define SEIKKAILU_REPORT_STORY_MAP_H_

#include <string>
#include <string_view>

#include "story/story.h"

std::string StoryMap(const Story& story);

// A DOT double-quoted string holding text (UTF-8) as it is: quotes and
// backslashes escaped, nothing else is special inside one.
std::string DotString(std::string_view text);

#endif  // SEIKKAILU_REPORT_STORY_MAP_H_
