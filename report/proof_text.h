// The story as plain UTF-8 text for reading, proofreading and spell
// checkers: each used slot in slot order as "N. NAME", its description, and
// its choices as "  c) TEXT -> TARGET", each with its notice on the line
// below, indented under the text; a blank line after each place.
#ifndef SEIKKAILU_REPORT_PROOF_TEXT_H_
#define SEIKKAILU_REPORT_PROOF_TEXT_H_

#include <string>

#include "story/story.h"

// Unused slots (no name, no text, no choice) are skipped. Texts are
// converted as the web page converts them, so no byte acts as a control.
std::string ProofText(const Story& story);

#endif  // SEIKKAILU_REPORT_PROOF_TEXT_H_
