#include "story/story.h"

void EmptyPlace(Place& place) { place = Place{}; }
