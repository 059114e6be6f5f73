// A Twee 3 file read into a story, given as the exact bytes a save writes
// (code page 437, CR LF, all 500 records), with every finding on the way.
//
// Places: the start passage (StoryData "start", else "Start") is place 1,
// the other story passages follow in file order. StoryTitle, StoryData,
// passages tagged script or stylesheet, and the story formats' special
// passages (StoryInit, PassageHeader, ...) are no places. A passage tagged
// notice that exactly one link of a place leads to, and that leads on by
// exactly one link, is that choice's notice; any other is a place.
// A description is the passage's prose (PassageProse); the choices are its
// links in order, by Twine's link rules.
//
// Findings are "TWEE:LINE: error: TEXT" or "warning: TEXT", LINE the line
// of the passage's header, or of the link a finding is about. Errors leave
// part of the story out: passages past 500, links past 5, no start passage.
#ifndef SEIKKAILU_REPORT_TWEE_IMPORT_H_
#define SEIKKAILU_REPORT_TWEE_IMPORT_H_

#include <string>
#include <string_view>
#include <vector>

struct TweeImport {
  bool isTwee = false;             // some line starts with "::"; else nothing else is set
  std::string storyBytes;          // what a save of the story writes
  std::vector<std::string> lines;  // the findings: the file's, then each place's in place order
  int errors = 0;
  int warnings = 0;
};

// fileName is shown as given in the findings.
TweeImport ImportTwee(std::string_view utf8, const std::string& fileName);

#endif  // SEIKKAILU_REPORT_TWEE_IMPORT_H_
