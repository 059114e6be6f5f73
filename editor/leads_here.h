// Who leads here: the choices whose target is a place's name.
#ifndef SEIKKAILU_EDITOR_LEADS_HERE_H_
#define SEIKKAILU_EDITOR_LEADS_HERE_H_

#include <vector>

#include "editor/position.h"
#include "story/story.h"

// The target field of every choice, 1 to the count, of every slot 1 to 500
// whose target equals the name of place, byte for byte; in place, then
// choice order.
std::vector<Position> WhoLeadsHere(const Story& story, int place);

#endif  // SEIKKAILU_EDITOR_LEADS_HERE_H_
