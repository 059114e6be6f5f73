/*
 * Turns a story into Twine passages and then writes those as Twee text. BuildTweeStory walks the
 * slots and hands each named one to a Builder, which appends the place's passage, its notice
 * passages and the findings to one TweeStory. TweeText and TweeFindingLines only read that result,
 * so it must be built first. The checks never change a text: they record what the import would not
 * give back, or would give back but other tools may read differently.
 */
#include "report/twee_export.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "report/page_text.h"
#include "report/sha256.h"
#include "console/quoted_text.h"
#include "report/twee_syntax.h"
#include "story/name_index.h"

namespace {

std::string PlaceWhat(const Story& story, int p) {
  return "place " + std::to_string(p) + " " + QuotedText(PlaceAt(story, p).name);
}

std::string ChoiceWhat(const Story& story, int p, int c) {
  return "choice " + std::to_string(c) + " of " + PlaceWhat(story, p);
}

// Looks through the whole choice array, not just the first choiceCount entries, so texts beyond
// the count of an unnamed slot are noticed as well.
bool HasText(const Place& place) {
  if (!place.description.empty() || place.choiceCount != 0) return true;
  for (const Choice& choice : place.choices) {
    if (!choice.text.empty() || !choice.target.empty() || !choice.notice.empty()) return true;
  }
  return false;
}

bool StartsWithMarker(std::string_view utf8) { return utf8.substr(0, 2) == "::"; }

// BuildTweeStory fills these fields by position, so their order matters. The story is held by
// reference and must outlive the Builder.
struct Builder {
  const Story& story;
  NameIndex names;
  TweeStory twee;
  std::unordered_set<std::string> placeNames;  // UTF-8

  // A finding counts as lossy unless the caller says otherwise; pass false only where the import
  // gives the text back unchanged.
  void Warn(int p, int c, std::string text, bool lossy = true) {
    twee.warnings.push_back({p, c, std::move(text), lossy});
  }

  // A text that is the prose of a passage: it must read back as itself.
  void CheckProse(int p, int c, const std::string& utf8, const std::string& what) {
    // The marker is tested first so that a text such as "::x [[y]]" gets one finding about being
    // carried, not two. The markup check below still runs for it.
    if (StartsWithMarker(utf8)) {
      Warn(p, c, what + " starts with \"::\", which Twee reads as a new passage; it cannot be carried");
    } else if (PassageProse(utf8) != utf8) {
      // Prose that changes without holding a link can only have lost blanks at its ends, which is
      // how the reason is chosen: " d " gives the first, "x [[y]]" the second.
      std::string why = FindTwineLinks(utf8).empty() ? "blanks at either end are trimmed"
                                                     : "it holds a link in [[ ]]";
      Warn(p, c, what + " does not read back from Twee as it is: " + why);
    }
    CheckMarkup(p, c, utf8, what);
  }

  void CheckMarkup(int p, int c, const std::string& utf8, const std::string& what) {
    const std::string mark = HarloweMarkup(utf8);
    if (!mark.empty()) {
      Warn(p, c, what + " holds \"" + mark + "\", which Harlowe reads as markup; it is written as it is", false);
    }
  }

  // A link whose text or target holds what the link syntax uses: a warning
  // either way, saying whether the link as written reads back as the choice.
  void CheckLink(int p, int c, const std::string& which, const std::string& text, const std::string& target) {
    auto holdsSyntax = [](std::string_view t) {
      return t.find("]]") != std::string_view::npos || t.find("][") != std::string_view::npos ||
             t.find("->") != std::string_view::npos || t.find("<-") != std::string_view::npos ||
             t.find('|') != std::string_view::npos;
    };
    // Syntax characters do not always spoil a link. The text "a->b" with the target "A" is written
    // [[a->b->A]] and still reads back as the same choice, so it gets a finding that is not lossy.
    if (LinkCarries(text, target)) {
      if (holdsSyntax(text) || holdsSyntax(target)) {
        Warn(p, c, which + " holds \"->\", \"<-\" or \"|\"; it is written " + TwineLinkMarkup(text, target) +
                       ", which reads back as the same choice by Twine's link rules", false);
      }
      return;
    }
    Warn(p, c, which + " cannot be carried by a Twine link (it holds \"]]\" or \"][\", or its target holds "
                       "\"->\" or ends in \"]\"); it is written as it is");
  }

  // Appends the passage of place p and, after it, those of its notices. The method hides the type
  // of the same name inside Builder, which is why the type is written ::Place here.
  void Place(int p) {
    const ::Place& place = PlaceAt(story, p);
    const std::string what = PlaceWhat(story, p);
    const std::string name = Cp437ToUtf8(place.name);
    if (StartsWithMarker(name)) {
      Warn(p, 0, "the name of " + what + " starts with \"::\"; it is written after \":: \", but some Twee tools "
                 "may read it as part of the passage marker", false);
    }
    if (IsSpecialPassageName(name)) {
      Warn(p, 0, "the name of " + what + " is that of a special passage of Twine or a story format; it is no "
                 "place there, and the import leaves it out");
    }
    if (!name.empty() && name.back() == ' ') {
      Warn(p, 0, "the name of " + what + " ends in a blank; it is escaped, but extwee trims it", false);
    }
    if (place.choiceCount < 0) {
      Warn(p, 0, what + " has a choice count of " + std::to_string(place.choiceCount) +
                     ", which the Twee export writes as 0");
    }
    // Place p has a name, so the lookup finds p itself or an earlier slot. Any other number than p
    // therefore means a duplicate, reported at the later place.
    if (const int first = FirstSlotNamed(names, place.name); first != p) {
      Warn(p, 0, what + " has the same name as place " + std::to_string(first) +
                     "; Twine cannot tell the two passages apart");
    }
    const std::string description = Cp437ToUtf8(place.description);
    CheckProse(p, 0, description, "the description of " + what);

    std::vector<std::string> links;
    // Notices are collected apart and appended after the place's own passage, which is finished
    // only when all its links are known.
    std::vector<TweePassage> notices;
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      const std::string which = ChoiceWhat(story, p, c);
      if (!ChoiceExported(names, choice)) {
        Warn(p, c, which + " leads to " + QuotedText(choice.target) +
                       (choice.target.empty() ? ", an empty target" : ", which no place has") +
                       "; it is left out of the Twee export");
        // Skipping here keeps a left-out choice to one finding. The later choices keep their
        // numbers, so a notice of choice 3 is named "P.3" even when choice 2 is missing.
        continue;
      }
      const std::string text = Cp437ToUtf8(choice.text);
      const std::string target = Cp437ToUtf8(choice.target);
      if (text.empty()) {
        Warn(p, c, which + " has an empty text; it is written [[target]] and reads back with the target "
                           "as its text");
      }
      CheckMarkup(p, c, text, "the text of " + which);
      // Where the link of this choice points: straight at the target, or at the notice passage
      // when there is one.
      std::string leadsTo = target;
      if (!choice.notice.empty()) {
        TweePassage notice;
        notice.name = NoticePassageName(p, c, placeNames);
        notice.notice = true;
        notice.slot = p;
        notice.choice = c;
        const std::string noticeText = Cp437ToUtf8(choice.notice);
        CheckProse(p, c, noticeText, "the notice of " + which);
        notice.text = noticeText + "\n\n" + TwineLinkMarkup(NoticeLinkText, target);
        // With a notice the choice is spread over two links. This one carries the real target and
        // is checked here; the link with the choice's text and the notice passage's name is
        // checked below.
        CheckLink(p, c, which, NoticeLinkText, target);
        notices.push_back(std::move(notice));
        // The name is read from the stored element because notice has just been moved from.
        leadsTo = notices.back().name;
      }
      CheckLink(p, c, which, text, leadsTo);
      links.push_back(TwineLinkMarkup(text, leadsTo));
    }

    TweePassage passage;
    passage.name = name;
    passage.slot = p;
    passage.text = description;
    // The blank line goes in only between a description and links, so a place without a
    // description starts with its first link. "Kuvaus." with one choice gives "Kuvaus.", an empty
    // line and the link.
    if (!links.empty()) {
      if (!passage.text.empty()) passage.text += "\n\n";
      for (size_t i = 0; i < links.size(); ++i) passage.text += (i > 0 ? "\n" : "") + links[i];
    }
    twee.passages.push_back(std::move(passage));
    for (TweePassage& notice : notices) twee.passages.push_back(std::move(notice));
  }
};

}  // namespace

// An empty target is turned down before the lookup, so the index is never asked for an empty name.
bool ChoiceExported(const NameIndex& names, const Choice& choice) {
  return !choice.target.empty() && FirstSlotNamed(names, choice.target) != 0;
}

std::unordered_set<std::string> PlaceNamesUtf8(const Story& story) {
  std::unordered_set<std::string> names;
  // All MaxPlaces slots are read, not just the loaded ones, to match the slots BuildTweeStory
  // exports.
  for (int p = 1; p <= MaxPlaces; ++p) {
    const StoryText& name = PlaceAt(story, p).name;
    if (!name.empty()) names.insert(Cp437ToUtf8(name));
  }
  return names;
}

// Tries the plain name first, then numbers from 2 until one is free. With a place called "Ilmoitus
// 1.1" the notice of choice 1 in place 1 becomes "Ilmoitus 1.1 (2)". Names of different choices
// cannot meet, as their "P.C" parts differ.
std::string NoticePassageName(int p, int c, const std::unordered_set<std::string>& placeNames) {
  std::string name = "Ilmoitus " + std::to_string(p) + "." + std::to_string(c);
  std::string unique = name;
  for (int n = 2; placeNames.count(unique); ++n) unique = name + " (" + std::to_string(n) + ")";
  return unique;
}

TweeStory BuildTweeStory(const Story& story) {
  Builder b{story, IndexNames(story, MaxPlaces), {}, PlaceNamesUtf8(story)};
  // The last named slot separates gaps from the unused tail: an empty slot is worth a finding only
  // if a named place follows it.
  int lastNamed = 0;
  for (int p = 1; p <= MaxPlaces; ++p) {
    if (!PlaceAt(story, p).name.empty()) lastNamed = p;
  }
  b.twee.startNamed = !PlaceAt(story, 1).name.empty();
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& place = PlaceAt(story, p);
    if (!place.name.empty()) {
      b.Place(p);
    } else if (HasText(place)) {
      b.Warn(p, 0, "place " + std::to_string(p) + " has no name but holds texts or choices; it is left out of "
                   "the Twee export");
    } else if (p < lastNamed && p > 1) {
      // With A, an empty slot and B, the import makes B place 2 instead of 3. An empty place 1 is
      // not reported here; startNamed tells the caller of it.
      b.Warn(p, 0, "place " + std::to_string(p) + " is empty but a later place is used; the import numbers "
                   "the places after it one lower");
    }
  }
  // A member of a local object is not moved by a plain return, so without std::move the passages
  // and findings would be copied.
  return std::move(b.twee);
}

std::string StoryIfid(const std::string& canonicalPath, const std::string& title) {
  // The line feed keeps path and title apart, so moving characters from one to the other changes
  // the hashed bytes. The first 16 of the 32 digest bytes become the UUID.
  const std::array<uint8_t, 32> digest = Sha256(canonicalPath + '\n' + title);
  std::array<uint8_t, 16> id;
  for (size_t i = 0; i < id.size(); ++i) id[i] = digest[i];
  id[6] = static_cast<uint8_t>((id[6] & 0x0f) | 0x40);  // version 4
  id[8] = static_cast<uint8_t>((id[8] & 0x3f) | 0x80);  // the RFC 4122 variant
  std::string ifid;
  for (size_t i = 0; i < id.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the usual groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) ifid += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", id[i]);
    ifid += hex;
  }
  return ifid;
}

std::string TweeText(const TweeStory& twee, const std::string& title, const std::string& ifid) {
  // Passages are in slot order, so the first one is place 1 only if that place is named. With no
  // passages at all front() would be undefined.
  const std::string& start = twee.passages.front().name;
  std::string text = ":: StoryTitle\n" + title + "\n\n";
  text += ":: StoryData\n{\n  \"ifid\": \"" + ifid + "\",\n  \"format\": \"Harlowe\",\n"
          "  \"format-version\": \"3.3.9\",\n  \"start\": " + ScriptJsonString(start) + "\n}\n";
  for (const TweePassage& passage : twee.passages) {
    text += "\n:: " + EscapeTweeName(passage.name) + (passage.notice ? " [notice]" : "") + "\n";
    if (!passage.text.empty()) text += passage.text + "\n";
  }
  return text;
}

std::vector<std::string> TweeFindingLines(const TweeStory& twee, const StoryInput& input,
                                          const std::string& fileName) {
  std::vector<std::string> lines;
  const std::string shown = VisibleArgument(fileName);
  for (const TweeFinding& finding : twee.warnings) {
    int line = 1;
    if (finding.slot <= static_cast<int>(input.nameLine.size())) {
      line = finding.choice == 0 ? input.nameLine[finding.slot - 1]
                                 : input.targetLine[finding.slot - 1][finding.choice - 1];
    }
    lines.push_back(shown + ":" + std::to_string(line) + ": warning: " + finding.text);
  }
  return lines;
}
