#include "editor/editor_loop.h"

// Placeholder until the editor lands.
void RunEditor(Story&, Screen&, KeySource&) {}
