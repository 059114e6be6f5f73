// The story as Twine passages, and those passages as Twee 3 text: one
// passage per named slot in slot order, its body the description, a blank
// line and one link per choice ("[[text->target]]"); a choice with a notice
// leads through a passage of its own, tagged "notice", whose body is the
// notice, a blank line and "[[Jatketaan->target]]". Texts are UTF-8,
// converted from code page 437 as the web page converts them.
//
// Whatever the passages cannot carry so that the import gives it back is a
// finding: a choice left out (an empty target, or one that names no place),
// a text the link syntax cannot carry, Harlowe markup, and the rest listed
// with TweeFinding below.
#ifndef SEIKKAILU_REPORT_TWEE_EXPORT_H_
#define SEIKKAILU_REPORT_TWEE_EXPORT_H_

#include <string>
#include <unordered_set>
#include <vector>

#include "report/story_input.h"
#include "story/name_index.h"
#include "story/story.h"

struct TweePassage {
  std::string name;  // as Twine shows it, unescaped
  std::string text;  // lines ended by "\n", the last one not
  bool notice = false;
  int slot = 0;      // its place; for a notice passage the place of its choice
  int choice = 0;    // notice passages: the choice they belong to
};

struct TweeFinding {
  int slot = 0;
  int choice = 0;    // 0: about the place, at its name's line; else at the choice's target
  std::string text;  // English, story texts in QuotedText form
  // The import will not give this back as it was (markup, for one, it
  // will); a story without such a finding comes back byte for byte.
  bool lossy = true;
};

struct TweeStory {
  std::vector<TweePassage> passages;  // pid = index + 1
  std::vector<TweeFinding> warnings;
  bool startNamed = false;            // place 1 has a name
};

// The link text of a notice passage: "Jatketaan" (let's go on).
inline constexpr char NoticeLinkText[] = "Jatketaan";

TweeStory BuildTweeStory(const Story& story);

// The rules BuildTweeStory lays the passages out by, for a writer that
// walks the story itself: a choice is carried by a link when its target
// names a place; the UTF-8 names of the named places; and the name of the
// passage of choice c's notice in place p, "Ilmoitus P.C", with " (2)",
// " (3)" ... after it while a place has that name.
bool ChoiceExported(const NameIndex& names, const Choice& choice);
std::unordered_set<std::string> PlaceNamesUtf8(const Story& story);
std::string NoticePassageName(int p, int c, const std::unordered_set<std::string>& placeNames);

// The story's IFID: an upper-case UUID of version-4 form made from a hash of
// the file's canonical path and the title, so every export of the same file
// under the same title has the same one.
std::string StoryIfid(const std::string& canonicalPath, const std::string& title);

// The whole Twee 3 file: StoryTitle, StoryData (ifid, format Harlowe 3.3.9,
// start: place 1's name), then the passages. REQUIRES: twee.startNamed.
std::string TweeText(const TweeStory& twee, const std::string& title, const std::string& ifid);

// The findings as "FILE:LINE: warning: TEXT" lines, with the lines of the
// story file.
std::vector<std::string> TweeFindingLines(const TweeStory& twee, const StoryInput& input,
                                          const std::string& fileName);

#endif  // SEIKKAILU_REPORT_TWEE_EXPORT_H_
