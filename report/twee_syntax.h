// The text rules of Twee 3 and of Twine's links, shared by the Twee export,
// the import and the page's Twine data. All texts here are UTF-8.
//
// Links follow Twine 2's own rules: a link is "[[" up to the next "]]" on the
// same line; a setter ("][" and after) is cut off; then the rightmost "->"
// parts text from target, else the leftmost "<-" (target first), else the
// rightmost "|", else the whole link is both text and target.
#ifndef SEIKKAILU_REPORT_TWEE_SYNTAX_H_
#define SEIKKAILU_REPORT_TWEE_SYNTAX_H_

#include <string>
#include <string_view>
#include <vector>

struct TwineLink {
  std::string text;
  std::string target;
  size_t begin = 0, end = 0;  // the bytes of "[[...]]" within the line
  bool setter = false;        // a "][" setter was cut off
};

// The links of one line, in order. A link with nothing between its
// brackets is kept, with an empty target.
std::vector<TwineLink> FindTwineLinks(std::string_view line);

// "[[text->target]]", or for an empty text "[[target]]" (or, where that
// would read back as another target, "[[target->target]]").
std::string TwineLinkMarkup(std::string_view text, std::string_view target);

// True when the link markup of the pair reads back as the same text and
// target (an empty text reads back as the target, and counts as carried).
bool LinkCarries(std::string_view text, std::string_view target);

// A target that starts with a scheme and "://" (https://...), as Twine
// tells a link out of the story.
bool IsExternalTarget(std::string_view target);

// A passage name in a Twee header: \ before [ ] { } and \, and before a
// blank at either end.
std::string EscapeTweeName(std::string_view name);

// A passage's text as prose: each line without its links, lines left blank
// dropped, the rest joined by single blanks, then blanks at either end
// trimmed.
std::string PassageProse(std::string_view text);

// StoryTitle, StoryData, and the names story formats give a meaning of
// their own (StoryInit, StoryMenu, PassageHeader, ...): never a place.
bool IsSpecialPassageName(std::string_view name);

// The first mark of Harlowe markup in a text ("''", "//", "**", "^^", "~~",
// "(name:", "$name", "_name", "[", "]", "<", ">", "`"), or "" when none.
std::string HarloweMarkup(std::string_view text);

#endif  // SEIKKAILU_REPORT_TWEE_SYNTAX_H_
