#include "text/line_edit.h"

// Placeholder until the editor lands.
void LineEdit(Screen&, KeySource&, int, int, int, std::string&) {}
