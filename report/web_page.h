// The story as one self-contained web page that plays it by the rules of the
// terminal player: place screens, numbered choices, notices, the message for
// a place that does not exist, and endings that start again from place 1.
//
// The page is HTML5 in UTF-8 and loads nothing. The story is embedded once,
// as Twine 2 HTML output (a hidden <tw-storydata> with one <tw-passagedata>
// per passage of the Twee export), so Twine can import the page; the page's
// own script plays those passages, with a small JSON element beside them
// for the player's texts and whatever a passage cannot carry exactly. Place
// 1's screen is written with the page, ahead of that data, so that it is
// painted before the script reads the story; the script builds every other
// screen with createElement and textContent only.
// Each new place moves the focus to its heading; choices are buttons. A Content-Security-Policy lets only
// that script and the page's style run, by their SHA-256 hashes. The address
// follows the place shown (page.html#12 starts at place 12), so Back and
// Forward step through the play; the title is the name of the place shown.
#ifndef SEIKKAILU_REPORT_WEB_PAGE_H_
#define SEIKKAILU_REPORT_WEB_PAGE_H_

#include <functional>
#include <string>
#include <string_view>

#include "story/story.h"

// Takes the next piece of the page; false when it cannot.
using PageSink = std::function<bool(std::string_view)>;

// The whole page, handed to sink in pieces of about 64 kB as it is made, so
// that it is never held whole; the story's texts are converted straight
// into those pieces. Pure: the same story gives the same bytes. Once sink
// refuses a piece, no more are handed to it, and the result is false.
// title and ifid are those of the Twee export (StoryIfid).
bool WriteWebPage(const Story& story, const std::string& title, const std::string& ifid, const PageSink& sink);

// The same page as one string.
std::string WebPage(const Story& story, const std::string& title, const std::string& ifid);

#endif  // SEIKKAILU_REPORT_WEB_PAGE_H_
