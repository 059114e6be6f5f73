/*
 * Reads Twee text and builds the bytes of a story file from it, with a finding line for what is
 * dropped or changed. ImportTwee works in passes that need their order: it splits the text into
 * passages, sorts them by kind and collects links, counts incoming links to pick out notices,
 * numbers the places, and only then fills the story. Passages refer to each other by name through
 * one map that keeps the first of each name. Findings of each pass go through one Importer, which
 * also keeps the counts of errors and warnings.
 */
#include "report/twee_import.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "console/cp437.h"
#include "console/quoted_text.h"
#include "report/story_input.h"
#include "report/twee_export.h"
#include "report/twee_syntax.h"
#include "story/save_story.h"
#include "story/field_widths.h"
#include "story/story.h"

namespace {




// The text is a view into the caller's input and is valid only as long as that is.
struct Line {
  std::string_view text;
  int number;
};

// One passage as the passes build it up: the header and body first, then kind and links, then the
// incoming count, and last the place number.
struct Passage {
  int line = 0;  // of the header
  std::string name;
  std::vector<std::string> tags;
  bool hasMetadata = false;
  std::vector<Line> body;
  std::string text;  // the body joined by "\n"
  // Each passage starts as a Place and is moved to another kind by what is found out later.
  enum Kind { Place, Title, Data, Special, Notice } kind = Place;
  std::vector<TwineLink> links;
  // Runs parallel to links: entry n is the file line of link n.
  std::vector<int> linkLines;
  int incoming = 0;        // links from places that lead here
  // Stays 0 for a passage that is no place or lies past the limit, and the check of link targets
  // relies on that.
  int place = 0;           // its place number once numbered
};

bool HasTag(const Passage& p, std::string_view tag) {
  for (const std::string& t : p.tags) {
    if (t == tag) return true;
  }
  return false;
}

// "::" then the name up to an unescaped "[" or "{", then the tag block and
// the metadata block. Escapes give the character after the backslash.
void ReadHeader(std::string_view header, Passage& p) {
  // The caller has already seen the "::", so reading starts after it.
  size_t i = 2;
  while (i < header.size() && (header[i] == ' ' || header[i] == '\t')) ++i;
  std::string name;
  size_t keep = 0;  // name bytes up to the last one that is not a trailing blank
  for (; i < header.size(); ++i) {
    const char ch = header[i];
    if (ch == '\\' && i + 1 < header.size()) {
      name += header[++i];
      // An escaped character counts as kept even if it is a blank, so a name ending in a backslash
      // and a blank keeps that blank, while plain trailing blanks are cut by the resize below.
      keep = name.size();
    } else if (ch == '[' || ch == '{') {
      break;
    } else {
      name += ch;
      if (ch != ' ' && ch != '\t') keep = name.size();
    }
  }
  name.resize(keep);
  p.name = std::move(name);
  if (i < header.size() && header[i] == '[') {
    size_t close = i + 1;
    std::string tag;
    // Tags end at a blank or at the closing bracket, and a backslash makes either of them part of
    // the tag. Without a closing bracket the rest of the line is read as tags.
    for (; close < header.size() && header[close] != ']'; ++close) {
      char ch = header[close];
      if (ch == '\\' && close + 1 < header.size()) {
        tag += header[++close];
      } else if (ch == ' ' || ch == '\t') {
        if (!tag.empty()) p.tags.push_back(std::move(tag));
        // Puts the string back into a known empty state after the move.
        tag.clear();
      } else {
        tag += ch;
      }
    }
    if (!tag.empty()) p.tags.push_back(std::move(tag));
    i = close + 1;
  }
  // A missing "]" leaves i one past the end, so it is held to the header's size. The block itself
  // is not read: the import only reports that it was there.
  if (header.find('{', i < header.size() ? i : header.size()) != std::string_view::npos) p.hasMetadata = true;
}

// The string member "start" of a JSON object, or "" with ok false when the
// text is no JSON object.
struct JsonReader {
  std::string_view s;
  size_t i = 0;
  // Once false it stays false; the loops test it, so a broken text stops the reading early.
  bool ok = true;

  void Blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  // Blanks are skipped even when the character does not match, so afterwards i stands at the next
  // real character.
  bool Eat(char ch) {
    Blanks();
    if (i < s.size() && s[i] == ch) {
      ++i;
      return true;
    }
    return false;
  }
  // Writes a code point as one to four bytes: 0xe4 (ä) takes the second branch and becomes c3 a4.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xc0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xe0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    }
  }
  // Takes exactly four hexadecimal digits; a short or wrong run clears ok.
  unsigned Hex4() {
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      if (i >= s.size()) { ok = false; return 0; }
      const char c = s[i++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else ok = false;
    }
    return v;
  }
  // Reads a quoted string with its escapes resolved. The loop also stops at the end of the text,
  // where the missing closing quote then clears ok.
  std::string String() {
    std::string out;
    if (!Eat('"')) { ok = false; return out; }
    while (ok && i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c != '\\') { out += c; continue; }
      // A backslash as the last character has nothing to escape; leaving the loop lets the check
      // for the closing quote fail.
      if (i >= s.size()) break;
      c = s[i++];
      switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned cp = Hex4();
          // Characters above 0xffff come as two escapes. With d83d and de00 the sum is 0x10000 +
          // (0x3d << 10) + 0x200 = 0x1f600.
          if (cp >= 0xd800 && cp < 0xdc00 && s.substr(i, 2) == "\\u") {
            i += 2;
            const unsigned low = Hex4();
            if (low >= 0xdc00 && low < 0xe000) cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
          }
          AppendUtf8(out, cp);
          break;
        }
        // Quote, backslash and slash stand for themselves, and so does any other letter after a
        // backslash.
        default: out += c;
      }
    }
    if (!Eat('"')) ok = false;
    return out;
  }
  // Steps over one value without keeping it. The depth limit bounds the recursion, so heavily
  // nested input is turned down instead of using up the stack.
  void Value(int depth) {
    Blanks();
    if (i >= s.size() || depth > 64) { ok = false; return; }
    if (s[i] == '"') { String(); return; }
    if (s[i] == '{' || s[i] == '[') {
      const char close = s[i] == '{' ? '}' : ']';
      const bool object = s[i] == '{';
      ++i;
      // An empty object or array is handled first because the loop below demands at least one
      // member.
      if (Eat(close)) return;
      do {
        if (object) {
          String();
          if (!Eat(':')) { ok = false; return; }
        }
        Value(depth + 1);
      } while (ok && Eat(','));
      if (!Eat(close)) ok = false;
      return;
    }
    // Numbers, true, false and null are taken as a run up to the next separator, without checking
    // their spelling. An empty run, such as a comma where a value belongs, clears ok.
    const size_t from = i;
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n' &&
           s[i] != '\r' && s[i] != '\t') ++i;
    if (i == from) ok = false;
  }
  // The top-level string member of that name, if any.
  std::string Member(std::string_view wanted, bool& found) {
    found = false;
    std::string value;
    if (!Eat('{')) { ok = false; return value; }
    if (Eat('}')) return value;
    do {
      const std::string key = String();
      if (!Eat(':')) { ok = false; return value; }
      Blanks();
      // A member of the wanted name whose value is not a string is stepped over like any other, so
      // found stays false.
      if (key == wanted && i < s.size() && s[i] == '"') {
        value = String();
        found = true;
      } else {
        Value(1);
      }
    } while (ok && Eat(','));
    if (!Eat('}')) ok = false;
    Blanks();
    // Only blanks may follow the closing brace.
    if (i != s.size()) ok = false;
    return value;
  }
};

// UTF-8 to code page 437, one character at a time; a character the code
// page lacks, a control character or a broken byte becomes "?".
std::string ToCp437(std::string_view utf8, bool& lost) {
  std::string out, one;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The first byte tells the length. Stray continuation bytes also land in the last case and are
    // sorted out below.
    size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    // A character cut off by the end of the text must not be read past it.
    if (length > utf8.size() - i) length = utf8.size() - i;
    if (lead < 0x20 || lead == 0x7f) {
      // A control character would act in the story file (a line end, the
      // Ctrl-Z that ends it) or on a screen.
      out += '?';
      lost = true;
    } else if (lead < 0x80) {
      out += static_cast<char>(lead);
    } else if (Utf8ToCp437(utf8.substr(i, length), one) && one.size() == 1) {
      out += one;
    } else {
      out += '?';
      lost = true;
      // A whole character that the code page lacks, such as the three bytes of the euro sign, is
      // passed over with one "?". After a byte that can start no character only that byte is
      // skipped, so the next one is read afresh.
      if (lead < 0xc2 || lead > 0xf4) length = 1;  // a stray byte: one "?" for it
    }
    i += length;
  }
  return out;
}

// A name the story file's reader would not give back: the writer quotes a
// name with a comma or blanks at either end, which a double quote in it
// defeats, and a leading double quote is always read as a quote.
bool NameWillNotReadBack(std::string_view name) {
  if (name.empty()) return false;
  if (name.front() == '"') return true;
  const bool needsQuotes = name.find(',') != std::string_view::npos || name.front() == ' ' ||
                           name.front() == '\t' || name.back() == ' ';
  // A name like a, "b" needs quotes for its comma and holds quotes itself, so it fails; a "b"
  // without the comma needs none and passes.
  return needsQuotes && name.find('"') != std::string_view::npos;
}

struct Importer {
  std::string fileName;
  TweeImport result;

  // Writes the finding and raises the matching count in one place, so lines and counts cannot
  // drift apart. An error does not stop the import.
  void Add(int line, bool error, const std::string& text) {
    result.lines.push_back(fileName + ":" + std::to_string(line) + (error ? ": error: " : ": warning: ") + text);
    ++(error ? result.errors : result.warnings);
  }

  // Converts a text and reports what the story cannot show well. The width is checked after the
  // conversion, where each character is one byte, so "ä" counts once and not as its two UTF-8
  // bytes. A text that is too long is reported but kept whole.
  StoryText Text(const std::string& utf8, int line, const std::string& what, int width) {
    bool lost = false;
    std::string cp437 = ToCp437(utf8, lost);
    if (lost) Add(line, false, what + " holds characters that code page 437 lacks; they are written as \"?\"");
    if (cp437.size() > static_cast<size_t>(width)) {
      Add(line, false,
          what + " is " + std::to_string(cp437.size()) + " characters long; the editor's line editor holds " +
              std::to_string(width));
    }
    return StoryText(cp437);
  }

  void Markup(const std::string& utf8, int line, const std::string& what) {
    const std::string mark = HarloweMarkup(utf8);
    if (!mark.empty()) {
      Add(line, false, what + " holds \"" + mark + "\", story format markup, which is kept as plain text");
    }
  }
};

// A text of the Twee file (UTF-8) in a finding: in double quotes, escaped.
std::string Quoted(const std::string& utf8) { return EscapedText(utf8, TextBytes::Kept, '"'); }

}  // namespace

// Input without a single "::" line comes back with isTwee not set and no story bytes. Otherwise
// the bytes are made even when errors were counted, so a caller that wants to refuse such a story
// must look at errors.
TweeImport ImportTwee(std::string_view utf8, const std::string& fileName) {
  Importer im;
  im.fileName = VisibleArgument(fileName);
  // A byte order mark would hide a "::" at the very start of the text.
  if (utf8.substr(0, 3) == "\xef\xbb\xbf") utf8.remove_prefix(3);

  // Lines, and passages at each line that starts with "::".
  std::vector<Passage> passages;
  std::vector<Line> before;
  int number = 0;
  // The test for 0 lets an empty text through once, as one empty line. A final line feed leaves
  // start at the size, so it adds no extra line.
  for (size_t start = 0; start < utf8.size() || start == 0;) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view text = utf8.substr(start, end - start);
    // Lines ended by CR LF lose the CR here, so names, tags and texts never carry it.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    ++number;
    if (text.substr(0, 2) == "::") {
      passages.emplace_back();
      passages.back().line = number;
      ReadHeader(text, passages.back());
    } else if (passages.empty()) {
      before.push_back({text, number});
    } else {
      passages.back().body.push_back({text, number});
    }
    start = end + 1;
    if (end == utf8.size()) break;
  }
  if (passages.empty()) return im.result;
  im.result.isTwee = true;
  for (const Line& line : before) {
    if (line.text.find_first_not_of(" \t") != std::string_view::npos) {
      im.Add(line.number, false, "text before the first passage is left out");
      // One finding is enough for the whole stretch, at its first line with text.
      break;
    }
  }

  // Kinds, the start, and the links of every passage.
  std::string start = "Start";
  bool startGiven = false;
  // Holds indexes into passages. It must be complete before links are followed, as a link may lead
  // to a later passage.
  std::unordered_map<std::string, size_t> byName;
  for (size_t k = 0; k < passages.size(); ++k) {
    Passage& p = passages[k];
    // The empty lines that separate a passage from the next header are not part of its text.
    while (!p.body.empty() && p.body.back().text.find_first_not_of(" \t") == std::string_view::npos) {
      p.body.pop_back();
    }
    for (size_t l = 0; l < p.body.size(); ++l) {
      if (l > 0) p.text += '\n';
      p.text.append(p.body[l].text);
      // Links are looked for line by line, which gives each one its line number; one broken over
      // two lines is not collected.
      for (TwineLink& link : FindTwineLinks(p.body[l].text)) {
        p.links.push_back(std::move(link));
        p.linkLines.push_back(p.body[l].number);
      }
    }
    if (p.name == "StoryTitle") {
      p.kind = Passage::Title;
    } else if (p.name == "StoryData") {
      p.kind = Passage::Data;
      JsonReader json{p.text};
      bool found = false;
      std::string given = json.Member("start", found);
      if (!json.ok) {
        im.Add(p.line, false, "StoryData is not a JSON object; it is left out");
      } else if (found) {
        // Taken only from a StoryData that was read whole; otherwise the name "Start" remains.
        start = given;
        startGiven = true;
      }
    } else if (HasTag(p, "script") || HasTag(p, "stylesheet")) {
      p.kind = Passage::Special;
    } else if (IsSpecialPassageName(p.name)) {
      p.kind = Passage::Special;
    }
    if (p.kind == Passage::Special) {
      im.Add(p.line, false, "passage " + Quoted(p.name) + " is a special passage of Twine or a story format; "
                            "it is left out");
    }
    if (p.name.empty()) im.Add(p.line, false, "a passage has no name");
    // emplace leaves an existing entry alone, so the first passage of a name keeps it, as the
    // finding says.
    auto [at, fresh] = byName.emplace(p.name, k);
    if (!fresh) {
      im.Add(p.line, false, "passage " + Quoted(p.name) + " has the same name as the passage at line " +
                                std::to_string(passages[at->second].line) + "; links lead to the first");
    }
  }

  // Notices: a passage tagged notice, with one link out, that one link from a
  // passage not tagged notice leads to.
  for (Passage& p : passages) {
    if (p.kind != Passage::Place || HasTag(p, "notice")) continue;
    for (const TwineLink& link : p.links) {
      auto to = byName.find(link.target);
      // Counts links, not passages: two links from one place make 2, and the target then stays a
      // place.
      if (to != byName.end()) ++passages[to->second].incoming;
    }
  }
  for (Passage& p : passages) {
    // A notice belongs to a single choice and leads on to a single target, hence exactly one link
    // each way. The start is never a notice, since it must be place 1. This runs after all links
    // are counted, as the count is not final before.
    if (p.kind == Passage::Place && HasTag(p, "notice") && p.incoming == 1 && p.links.size() == 1 &&
        !(p.name == start)) {
      p.kind = Passage::Notice;
    }
  }

  // Numbering: the start first, then the other places in file order.
  std::vector<size_t> order;
  auto startAt = byName.find(start);
  if (startAt != byName.end() && passages[startAt->second].kind == Passage::Place) {
    order.push_back(startAt->second);
  } else {
    // The story is still built; with no usable start, the loop below puts the first story passage
    // in front.
    const int line = startGiven ? passages.front().line : 1;
    im.Add(line, true,
           startGiven ? "the start passage " + Quoted(start) + " named in StoryData is no story passage; the "
                        "first story passage becomes place 1"
                      : "no start passage (StoryData names none, and no passage is named \"Start\"); the first "
                        "story passage becomes place 1");
  }
  for (size_t k = 0; k < passages.size(); ++k) {
    // Leaves out the start passage, which is already at the front.
    if (passages[k].kind == Passage::Place && (order.empty() || order.front() != k)) order.push_back(k);
  }
    auto story = std::make_unique<Story>();
  // Numbers are given to all passages before any place is filled, because a choice may lead to a
  // later one. Passages past the limit keep number 0, so links to them are reported further on.
  for (size_t n = 0; n < order.size(); ++n) {
    Passage& p = passages[order[n]];
    if (n >= static_cast<size_t>(MaxPlaces)) {
      im.Add(p.line, true, "passage " + Quoted(p.name) + " is story passage " + std::to_string(n + 1) +
                               ", past the 500 places a story holds; it is left out");
      continue;
    }
    p.place = static_cast<int>(n) + 1;
  }
  for (size_t n = 0; n < order.size() && n < static_cast<size_t>(MaxPlaces); ++n) {
    const Passage& p = passages[order[n]];
    Place& place = PlaceAt(*story, static_cast<int>(n) + 1);
    const std::string what = "passage " + Quoted(p.name);
    for (const std::string& tag : p.tags) {
      im.Add(p.line, false, what + " has the tag " + Quoted(tag) + ", which is dropped");
    }
    if (p.hasMetadata) im.Add(p.line, false, what + " has metadata, which is dropped");
    place.name = im.Text(p.name, p.line, "the name of " + what, NameWidth);
    // Tested on the converted name, since those are the bytes the story file will hold.
    if (NameWillNotReadBack(place.name)) {
      im.Add(p.line, false, "the name of " + what + " will not read back from the story file as itself: it starts "
                            "with a double quote, or holds one and needs quotes");
    }
    const std::string prose = PassageProse(p.text);
    im.Markup(prose, p.line, "the description of " + what);
    place.description = im.Text(prose, p.line, "the description of " + what, DescriptionWidth);
    // Counts the choices kept, while findings number all links in the passage, so after an empty
    // first link, link 2 becomes choice 1.
    int count = 0;
    for (size_t l = 0; l < p.links.size(); ++l) {
      const TwineLink& link = p.links[l];
      const int line = p.linkLines[l];
      const std::string which = "link " + std::to_string(l + 1) + " of " + what;
      if (link.setter) im.Add(line, false, which + " has a setter (\"][\"), story format markup, which is dropped");
      if (link.target.empty()) {
        im.Add(line, false, which + " is empty; it is left out");
        continue;
      }
      if (IsExternalTarget(link.target)) {
        im.Add(line, false, which + " leads out of the story, to " + Quoted(link.target) + "; it is left out");
        continue;
      }
      // Comes after the tests for empty and outside links, so these do not use up one of the five
      // choices.
      if (count == MaxChoices) {
        im.Add(line, true, which + " is past the 5 choices a place holds; it is left out");
        continue;
      }
      Choice& choice = ChoiceAt(place, ++count);
      // The target by name in UTF-8; for a choice with a notice it is replaced below by the place
      // behind the notice.
      std::string target = link.target;
      auto to = byName.find(link.target);
      // Folds the notice passage into the choice: [[Mene->N]], where N holds "Hei!" and
      // [[Jatketaan->Sauna]], becomes the text "Mene", the target "Sauna" and the notice "Hei!".
      if (to != byName.end() && passages[to->second].kind == Passage::Notice) {
        const Passage& notice = passages[to->second];
        // A passage is a notice only with exactly one link, so front() is there.
        const TwineLink& on = notice.links.front();
        const std::string prose = PassageProse(notice.text);
        const std::string noticeWhat = "the notice passage " + Quoted(notice.name);
        im.Markup(prose, notice.line, noticeWhat);
        choice.notice = im.Text(prose, notice.line, noticeWhat, NoticeWidth);
        // The export's own link text, or a link that shows just its target, loses nothing by being
        // dropped, so neither is reported.
        if (on.text != NoticeLinkText && on.text != on.target) {
          im.Add(notice.linkLines.front(), false,
                 "the link text " + Quoted(on.text) + " of " + noticeWhat + " is dropped");
        }
        target = on.target;
        // Looked up again so that the check below is about the real target and not the notice
        // passage.
        to = byName.find(target);
      }
      im.Markup(link.text, line, "the text of " + which);
      choice.text = im.Text(link.text, line, "the text of " + which, ChoiceTextWidth);
      choice.target = im.Text(target, line, "the target of " + which, TargetWidth);
      // The choice keeps its target even if it leads nowhere; this only reports it. Number 0
      // covers special passages, other notices and places past the limit.
      if (to == byName.end() || passages[to->second].place == 0) {
        const bool known = to != byName.end();
        im.Add(line, false, which + " leads to " + Quoted(target) +
                                (known ? ", which is no place of the story" : ", which no passage has"));
      }
    }
    place.choiceCount = static_cast<int16_t>(count);
  }
  // Notice passages tagged so but not used as notices are places; tell why.
  for (const Passage& p : passages) {
    if (p.kind == Passage::Place && HasTag(p, "notice")) {
      im.Add(p.line, false, "passage " + Quoted(p.name) + " is tagged notice, but not one link leads to it and "
                            "it to one passage; it is a place");
    }
  }
  // order may hold more passages than were numbered, so the count is held to the limit.
  story->PlaceCount = static_cast<int>(std::min(order.size(), static_cast<size_t>(MaxPlaces)));
  im.result.storyBytes = StoryFileBytes(*story);
  return im.result;
}
