/*
 * Finds and writes Twine links, and applies the neighbouring text rules for names, prose and
 * markup. FindTwineLinks is the only link parser here: the functions that write a link run their
 * result back through it, and PassageProse uses the offsets it reports to cut links out of a line.
 * The functions keep no state, and the links they return own copies of their texts.
 */
#include "report/twee_syntax.h"

namespace {

// Bytes from 0x80 up count as word bytes, so a UTF-8 letter such as ä counts without being
// decoded. The cast matters where char is signed: such bytes would be negative and fail the
// comparison.
bool IsWordByte(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '_' || byte >= 0x80;
}

bool IsAsciiWordByte(char ch) { return IsWordByte(ch) && static_cast<unsigned char>(ch) < 0x80; }

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The result is a view into the caller's bytes and lives only as long as they do.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Text and target of a link's inside, by the rules in the header.
void SplitLink(std::string_view inside, TwineLink& link) {
  // Only the last "->" is tried, and it needs something after it to be the target. "a->b->c" gives
  // text "a->b" and target "c", while "a->" falls through and ends up whole as both text and
  // target.
  if (size_t at = inside.rfind("->"); at != std::string_view::npos && at + 2 < inside.size()) {
    link.text = inside.substr(0, at);
    link.target = inside.substr(at + 2);
  } else if (size_t left = inside.find("<-"); left != std::string_view::npos && left > 0) {
    // The target stands before the arrow here, so that side must not be empty: "B<-Taakse" leads
    // to B.
    link.target = inside.substr(0, left);
    link.text = inside.substr(left + 2);
  } else if (size_t bar = inside.rfind('|'); bar != std::string_view::npos && bar + 1 < inside.size()) {
    link.text = inside.substr(0, bar);
    link.target = inside.substr(bar + 1);
  } else {
    link.text = inside;
    link.target = inside;
  }
}

}  // namespace

std::vector<TwineLink> FindTwineLinks(std::string_view line) {
  std::vector<TwineLink> links;
  size_t from = 0;
  for (;;) {
    const size_t open = line.find("[[", from);
    if (open == std::string_view::npos) break;
    // The search starts after the opening brackets. A "[[" with no "]]" after it ends the scan,
    // and the rest of the line stays plain text.
    const size_t close = line.find("]]", open + 2);
    if (close == std::string_view::npos) break;
    TwineLink link;
    link.begin = open;
    link.end = close + 2;
    std::string_view inside = line.substr(open + 2, close - open - 2);
    // The setter has to go before the split, or an arrow inside it would win as the rightmost:
    // "Go->B][x->y" must lead to B. The end offset still covers the whole markup.
    if (size_t setter = inside.find("]["); setter != std::string_view::npos) {
      inside = inside.substr(0, setter);
      link.setter = true;
    }
    SplitLink(inside, link);
    links.push_back(std::move(link));
    from = close + 2;
  }
  return links;
}

namespace {

// The link must span the whole markup, which catches a "]]" within a text: "[[a]]b->T]]" closes
// after "a", short of the end.
bool ReadsAs(const std::string& markup, std::string_view text, std::string_view target) {
  const std::vector<TwineLink> back = FindTwineLinks(markup);
  return back.size() == 1 && !back[0].setter && back[0].begin == 0 && back[0].end == markup.size() &&
         back[0].target == target && back[0].text == text;
}

std::string ArrowLink(std::string_view text, std::string_view target) {
  return "[[" + std::string(text) + "->" + std::string(target) + "]]";
}

}  // namespace

std::string TwineLinkMarkup(std::string_view text, std::string_view target) {
  if (!text.empty()) return ArrowLink(text, target);
  // An empty text reads back as the target whichever form carries it.
  std::string plain = "[[" + std::string(target) + "]]";
  // For the target "B<-C|D" the plain form would lead to "B", so the target is written on both
  // sides of an arrow. That does not save every target, and LinkCarries tells which ones fail.
  return ReadsAs(plain, target, target) ? plain : ArrowLink(target, target);
}

bool LinkCarries(std::string_view text, std::string_view target) {
  // The target "a->b" is not carried: whichever form is used, the last arrow leaves only "b" as
  // the target.
  return ReadsAs(TwineLinkMarkup(text, target), text.empty() ? target : text, target);
}

bool IsExternalTarget(std::string_view target) {
  size_t i = 0;
  while (i < target.size() && IsAsciiWordByte(target[i])) ++i;
  // At least one ASCII word byte must come before "://". When the target ends there, substr gives
  // an empty view and the comparison fails.
  if (i == 0 || target.substr(i, 3) != "://") return false;
  i += 3;
  if (i < target.size() && target[i] == '/') ++i;
  return i < target.size() && IsAsciiWordByte(target[i]);
}

std::string EscapeTweeName(std::string_view name) {
  // These bound the part between the outer blanks; blanks inside it stay unescaped. In a name of
  // blanks only, lead reaches the end and each blank is escaped.
  size_t lead = 0, trail = name.size();
  while (lead < name.size() && name[lead] == ' ') ++lead;
  while (trail > lead && name[trail - 1] == ' ') --trail;
  std::string escaped;
  for (size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    if (ch == '[' || ch == ']' || ch == '{' || ch == '}' || ch == '\\' || (ch == ' ' && (i < lead || i >= trail))) {
      escaped += '\\';
    }
    escaped += ch;
  }
  return escaped;
}

std::string PassageProse(std::string_view text) {
  std::string prose;
  size_t start = 0;
  // The "<=" lets a last line without a line end through; start then moves past the size and the
  // loop stops.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string kept;
    size_t at = 0;
    for (const TwineLink& link : FindTwineLinks(line)) {
      kept.append(line.substr(at, link.begin - at));
      at = link.end;
    }
    kept.append(line.substr(at));
    // Trimming only decides whether the line is dropped. The line is added untrimmed, so its own
    // blanks stay within the prose.
    if (!TrimBlanks(kept).empty()) {
      if (!prose.empty()) prose += ' ';
      prose += kept;
    }
    start = end + 1;
  }
  return std::string(TrimBlanks(prose));
}

std::string HarloweMarkup(std::string_view text) {
  // The pairs are sought through the whole text first, so one of them is returned even if a single
  // mark stands before it.
  static const char* const Pairs[] = {"''", "//", "**", "^^", "~~"};
  for (const char* pair : Pairs) {
    if (text.find(pair) != std::string_view::npos) return pair;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '[' || ch == ']' || ch == '<' || ch == '>' || ch == '`') return std::string(1, ch);
    // An underscore counts only where a word starts, so "a_b" is plain text, while "$" counts in
    // mid-word too.
    const bool wordStart = i == 0 || !IsWordByte(text[i - 1]);
    if ((ch == '$' || (ch == '_' && wordStart)) && i + 1 < text.size() && IsWordByte(text[i + 1]) &&
        text[i + 1] != '_') {
      return std::string(1, ch) + "name";
    }
    if (ch == '(') {
      // A macro needs a name of word bytes or hyphens and a colon right after it: "(set: "
      // matches, "(a b:" does not.
      size_t j = i + 1;
      while (j < text.size() && (IsWordByte(text[j]) || text[j] == '-')) ++j;
      if (j > i + 1 && j < text.size() && text[j] == ':') return "(name:";
    }
  }
  return "";
}

bool IsSpecialPassageName(std::string_view name) {
  static const char* const Names[] = {"StoryTitle",    "StoryData",   "StoryInit",     "StoryMenu",
                                      "StoryCaption",  "StoryBanner", "StorySubtitle", "StoryAuthor",
                                      "StoryInterface", "PassageReady", "PassageDone",  "PassageHeader",
                                      "PassageFooter"};
  // The comparison is exact, so a name in other letter case is not special.
  for (const char* special : Names) {
    if (name == special) return true;
  }
  return false;
}
