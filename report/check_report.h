// The check report: every problem of a story file at once, one line each in
// the form of compiler messages ("FILE:LINE: error: TEXT", "FILE:LINE:
// warning: TEXT", "FILE:LINE: note: TEXT"): first what concerns the file
// as a whole (how it was written), then the rest in file order, then a
// summary line. Story texts are shown as QuotedText, so nothing of the file
// reaches the terminal raw.
//
// Errors are what stops the editor at its start: a failed load (and then
// nothing else is checked), each name the start-up duplicate scan refuses,
// each choice whose target no loaded place has. Warnings are what the start
// allows but an author will want to know: duplicates the scan misses, places
// and endings out of reach, negative choice counts, texts longer than the
// line editor holds, texts a save would not give back as they are, and a
// file that looks like UTF-8. A file with LF line ends, which cannot load,
// gets a note at line 1 that names a converting command; notes are not
// counted.
#ifndef SEIKKAILU_REPORT_CHECK_REPORT_H_
#define SEIKKAILU_REPORT_CHECK_REPORT_H_

#include <string>
#include <vector>

#include "report/story_input.h"

struct CheckReport {
  std::vector<std::string> lines;  // UTF-8, without line ends; the summary last
  int errors = 0;
  int warnings = 0;
};

// REQUIRES: input.outcome is Loaded or LoadFailed. fileName is shown as given.
CheckReport CheckStoryInput(const StoryInput& input, const std::string& fileName);

// CleanStatus without errors, FindingsStatus with any.
int CheckStatus(const CheckReport& report);

#endif  // SEIKKAILU_REPORT_CHECK_REPORT_H_
