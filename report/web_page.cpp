#include "report/web_page.h"

#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "play/player_texts.h"
#include "report/page_text.h"
#include "report/sha256.h"
#include "report/twee_export.h"
#include "report/twee_syntax.h"

namespace {

// A monospace font, at most 80 columns, dark on light or light on dark as
// the reader's system prefers; every text keeps its blanks and wraps
// anywhere, so nothing scrolls sideways on a phone. Each block is followed
// by one blank row, as on the console. The focused choice is outlined;
// nothing ever moves, so reduced motion has nothing to stop but says so.
const char PageStyle[] = R"css(
:root { color-scheme: light dark; --fg: #1a1a1a; --bg: #f4f4f0; --focus: #0b57d0; }
@media (prefers-color-scheme: dark) { :root { --fg: #aaa; --bg: #000; --focus: #8ab4f8; } }
html, body { margin: 0; background: var(--bg); color: var(--fg); }
body { font-family: "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace; font-size: 1rem; line-height: 1.25; }
main { box-sizing: border-box; max-width: calc(80ch + 2ch); margin: 0 auto; padding: 1.25em 1ch; }
h1, p, ol { margin: 0 0 1.25em; padding: 0; font: inherit; min-height: 1.25em; }
h1, p, button { white-space: pre-wrap; overflow-wrap: anywhere; }
h1 { display: flex; align-items: last baseline; }
h1:focus { outline: none; }
h1 .name { flex: 0 1 auto; min-width: 0; }
h1 .rule { flex: 1 1 0; min-width: 0; overflow: hidden; white-space: nowrap; }
ol { list-style: none; }
button { display: block; width: 100%; min-height: 1.5rem; margin: 0 0 0.25em; padding: 0.125em 0; border: 0; border-radius: 0; background: none; color: inherit; font: inherit; text-align: left; cursor: pointer; }
button:hover { background: var(--fg); color: var(--bg); }
button:focus-visible { outline: 3px solid var(--focus); outline-offset: 2px; background: var(--fg); color: var(--bg); }
button[aria-disabled="true"] { cursor: default; }
button[aria-disabled="true"]:hover { background: none; color: inherit; }
@media (prefers-reduced-motion: reduce) { *, *::before, *::after { animation: none !important; transition: none !important; scroll-behavior: auto !important; } }
)css";

// Plays the story held in the Twine data <tw-storydata>: each slot of the
// JSON element "player" ({"texts": {...}, "places": [slot 1, slot 2, ...]})
// is the pid of its passage, or an object {p, description, choices} that
// gives what the passage cannot carry exactly (p 0: no passage). A passage
// is read by Twine's link rules: its prose is the description, its links
// the choices, and a link to a passage tagged notice is a choice with that
// notice, leading where the notice passage's link leads. A choice's slot is
// the first slot its target names. Slots past the list are empty places.
// Place 1's screen may come written with the page: then the script takes
// its nodes over, and reads the story only once that screen is painted (or
// when a key or a click needs it first).
const char PageScript[] = R"js(
(function () {
  'use strict';
  var MaxPlaces = 500, NameWidth = 74, HeadingWidth = 79;
  var texts, GoOnText, passages, byName, givenOf, names, slotOf;
  var EmptyPlace = { name: '', description: '', choices: [] };
  var places = [];  // each place read from its passage once it is wanted

  // The player's data and the passages' names; a passage's text is read
  // when its place is first shown.
  function ready() {
    if (texts) return;
    var data = JSON.parse(document.getElementById('player').textContent);
    texts = data.texts;
    GoOnText = texts.goOn;
    passages = Object.create(null);
    byName = Object.create(null);
    document.querySelectorAll('tw-storydata > tw-passagedata').forEach(function (e) {
      var p = { name: e.getAttribute('name') || '', element: e, body: null,
                notice: (' ' + (e.getAttribute('tags') || '') + ' ').indexOf(' notice ') >= 0 };
      passages[e.getAttribute('pid')] = p;
      if (!(p.name in byName)) byName[p.name] = p;
    });
    givenOf = data.places.map(function (entry) { return typeof entry === 'number' ? { p: entry } : entry; });
    names = givenOf.map(function (given) {
      var passage = passages[String(given.p)];
      return passage ? passage.name : '';
    });
    slotOf = Object.create(null);
    for (var n = MaxPlaces; n >= 1; n--) slotOf[' ' + (n <= names.length ? names[n - 1] : '')] = n;
  }

  function textOf(p) {
    if (p.body === null) p.body = p.element.textContent;
    return p.body;
  }

  function links(text) {
    var found = [];
    text.split('\n').forEach(function (line) {
      var from = 0, open, close;
      while ((open = line.indexOf('[[', from)) >= 0 && (close = line.indexOf(']]', open + 2)) >= 0) {
        var inside = line.slice(open + 2, close), setter = inside.indexOf('][');
        if (setter >= 0) inside = inside.slice(0, setter);
        var at = inside.lastIndexOf('->'), left = inside.indexOf('<-'), bar = inside.lastIndexOf('|');
        if (at >= 0 && at + 2 < inside.length) found.push({ text: inside.slice(0, at), target: inside.slice(at + 2) });
        else if (left > 0) found.push({ text: inside.slice(left + 2), target: inside.slice(0, left) });
        else if (bar >= 0 && bar + 1 < inside.length) found.push({ text: inside.slice(0, bar), target: inside.slice(bar + 1) });
        else found.push({ text: inside, target: inside });
        from = close + 2;
      }
    });
    return found;
  }

  function prose(text) {
    var kept = [];
    text.split('\n').forEach(function (line) {
      var out = '', from = 0, open, close;
      while ((open = line.indexOf('[[', from)) >= 0 && (close = line.indexOf(']]', open + 2)) >= 0) {
        out += line.slice(from, open);
        from = close + 2;
      }
      out += line.slice(from);
      if (/[^ \t]/.test(out)) kept.push(out);
    });
    return kept.join(' ').replace(/^[ \t]+|[ \t]+$/g, '');
  }

  function choicesOf(passage) {
    return links(textOf(passage)).map(function (link) {
      var to = byName[link.target];
      if (to && to.notice) {
        return { text: link.text, target: links(textOf(to))[0].target, notice: prose(textOf(to)) };
      }
      return { text: link.text, target: link.target, notice: '' };
    });
  }

  var placeBox = document.getElementById('place');
  var promptBox = document.getElementById('prompt');
  var current = 0;
  var goOn = null;     // while a notice, a message or an ending waits: what comes next
  var heldKey = null;  // a key already acted on, until it is released
  // Keys that are no key stroke of their own, and keys the browser keeps.
  var PassiveKeys = /^(Shift|Control|Alt|AltGraph|Meta|OS|Super|Hyper|Fn|FnLock|CapsLock|NumLock|ScrollLock|Dead|Process|Unidentified|ContextMenu|F[0-9]+)$/;

  function placeAt(n) {
    ready();
    if (n < 1 || n > givenOf.length) return EmptyPlace;
    if (!places[n - 1]) {
      var given = givenOf[n - 1], passage = passages[String(given.p)];
      var place = {
        name: names[n - 1],
        description: 'description' in given ? given.description : passage ? prose(textOf(passage)) : '',
        choices: given.choices || (passage ? choicesOf(passage) : [])
      };
      place.choices.forEach(function (choice) { choice.to = slotOf[' ' + choice.target] || 0; });
      places[n - 1] = place;
    }
    return places[n - 1];
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function button(className, text) {
    var b = element('button', className, text);
    b.type = 'button';
    return b;
  }

  // "-- name " and hyphens up to 79 characters; past the width of a phone
  // the hyphens are cut off, the name wraps.
  function heading() {
    var h = element('h1');
    h.tabIndex = -1;
    h.appendChild(element('span', 'name'));
    var rule = element('span', 'rule');
    rule.setAttribute('aria-hidden', 'true');
    h.appendChild(rule);
    return h;
  }

  function setHeading(h, name) {
    var shown = name.slice(0, NameWidth);
    h.firstChild.textContent = '-- ' + shown + ' ';
    h.lastChild.textContent = '-'.repeat(HeadingWidth - 4 - shown.length);
  }

  // The place screen's nodes are made once and filled anew for each place.
  // Two headings take turns, so that each new place moves the focus to a
  // heading of its own and a screen reader reads it out.
  var headings = [heading(), heading()], headingShown = 1;
  var descriptionRow = element('p', 'description');
  var choiceList = element('ol', 'choices');
  var choiceItems = [];
  function choiceItem(i) {
    while (choiceItems.length <= i) {
      var b = button('choice');
      b.dataset.choice = String(choiceItems.length + 1);
      var item = element('li');
      item.appendChild(b);
      choiceItems.push(item);
    }
    return choiceItems[i];
  }
  // Whether the reader has scrolled: the heading stands at the top of the
  // page, so only then does its focus have to bring it into view.
  var scrolled = false;
  window.addEventListener('scroll', function () { scrolled = window.scrollY > 0; }, { passive: true });

  function setChoicesWaiting(waiting) {
    placeBox.querySelectorAll('button.choice').forEach(function (b) {
      if (waiting) b.setAttribute('aria-disabled', 'true'); else b.removeAttribute('aria-disabled');
    });
  }

  // The prompt row gives way to lines and a row to go on with; the next key
  // or click runs next.
  function wait(lines, goOnText, next) {
    var rows = lines.map(function (text) { return element('p', null, text); });
    var b = button('go-on', goOnText);
    var row = element('p');
    row.appendChild(b);
    rows.push(row);
    promptBox.replaceChildren.apply(promptBox, rows);
    setChoicesWaiting(true);
    goOn = next;
    return b;
  }

  function goOnNow() {
    var next = goOn;
    goOn = null;
    next();
  }

  function show(n) {
    ready();
    current = n;
    goOn = null;
    var place = placeAt(n);
    var old = headings[headingShown];
    headingShown ^= 1;
    var h = headings[headingShown];
    setHeading(h, place.name);
    descriptionRow.textContent = place.description;
    var count = place.choices.length;
    place.choices.forEach(function (choice, i) {
      var item = choiceItem(i), b = item.firstChild;
      b.textContent = ' ' + (i + 1) + ') ' + choice.text;
      b.removeAttribute('aria-disabled');
      if (item.parentNode !== choiceList) choiceList.appendChild(item);
    });
    while (choiceList.childNodes.length > count) choiceList.removeChild(choiceList.lastChild);
    if (old.parentNode === placeBox) {
      placeBox.replaceChild(h, old);
      if (count === 0 && choiceList.parentNode === placeBox) placeBox.removeChild(choiceList);
      else if (count > 0 && choiceList.parentNode !== placeBox) placeBox.appendChild(choiceList);
    } else if (count > 0) {
      placeBox.replaceChildren(h, descriptionRow, choiceList);
    } else {
      placeBox.replaceChildren(h, descriptionRow);
    }
    document.title = place.name || 'Seikkailu';
    if (count > 0) {
      promptBox.replaceChildren(element('p', 'prompt',
          texts.promptStart + (count === 1 ? '1' : '1-' + count) + texts.promptEnd));
    } else {
      wait([], texts.ending, function () { go(1); });
    }
    h.focus({ preventScroll: !scrolled });
  }

  // A new place is a new step in the history; the same place is shown again.
  function go(n) {
    if (location.hash !== '#' + n) {
      try { history.pushState(null, '', '#' + n); } catch (e) { location.hash = '#' + n; }
    }
    show(n);
  }

  function take(c) {
    var choice = placeAt(current).choices[c - 1];
    if (choice.notice !== '') {
      wait([choice.notice], GoOnText, function () { follow(choice); }).focus();
    } else {
      follow(choice);
    }
  }

  function follow(choice) {
    if (choice.to > 0) {
      go(choice.to);
    } else {
      wait([texts.unknownTargetStart + choice.target + texts.unknownTargetEnd], GoOnText,
           function () { show(current); }).focus();
    }
  }

  // #12 is place 12; anything else is place 1, and the address says so.
  function showAddressedPlace() {
    var m = /^#0*([1-9][0-9]{0,2})$/.exec(location.hash);
    var n = m && Number(m[1]) <= MaxPlaces ? Number(m[1]) : 1;
    if (location.hash !== '#' + n) {
      try { history.replaceState(null, '', '#' + n); } catch (e) { location.replace('#' + n); }
    }
    if (n !== current) show(n);
  }

  document.addEventListener('keydown', function (e) {
    if (e.ctrlKey || e.altKey || e.metaKey || e.isComposing || PassiveKeys.test(e.key)) return;
    if (goOn) {
      e.preventDefault();
      if (e.repeat) return;
      heldKey = e.code;
      goOnNow();
      return;
    }
    if (e.repeat) return;
    var c = /^[1-5]$/.test(e.key) ? Number(e.key) : 0;
    if (e.key === 'Escape') {
      e.preventDefault();
      heldKey = e.code;
      go(1);
    } else if (c >= 1 && c <= placeAt(current).choices.length) {
      e.preventDefault();
      heldKey = e.code;
      take(c);
    }
  });

  // Releasing a key that was acted on must not also press the button that
  // has the focus by then.
  document.addEventListener('keyup', function (e) {
    if (heldKey !== null && e.code === heldKey) {
      e.preventDefault();
      setTimeout(function () { heldKey = null; }, 0);
    }
  });

  document.addEventListener('click', function (e) {
    if (e.detail === 0 && heldKey !== null) return;
    if (goOn) {
      var selection = window.getSelection();
      if (e.button !== 0 || (selection && !selection.isCollapsed)) return;
      goOnNow();
      return;
    }
    var b = e.target.closest ? e.target.closest('button.choice') : null;
    if (b) take(Number(b.dataset.choice));
  });

  // Place 1's screen as the page wrote it: its nodes are those show() fills.
  var written = placeBox.querySelector('h1');
  if (written) {
    headings[0] = written;
    headingShown = 0;
    descriptionRow = placeBox.querySelector('p.description');
    choiceList = placeBox.querySelector('ol.choices');
    choiceItems = Array.prototype.slice.call(choiceList.children);
    current = 1;
  }
  window.addEventListener('hashchange', showAddressedPlace);
  showAddressedPlace();
  if (written && headings[headingShown] === written) written.focus({ preventScroll: !scrolled });
  // The frame after the first is painted.
  requestAnimationFrame(function () { setTimeout(ready, 0); });
})();
)js";

// The script's NameWidth: the characters of a name its heading shows.
constexpr size_t FirstScreenNameWidth = 74;

bool IsEmptySlot(const Place& place) {
  return place.name.empty() && place.description.empty() && ChoicesOf(place) == 0;
}

// The page's bytes on their way to the sink: gathered in a buffer and handed
// on in pieces of about 64 kB, story texts converted straight into it.
class PageWriter {
 public:
  explicit PageWriter(const PageSink& sink) : sink_(sink), buffer_(new char[Capacity]) {}

  void Put(std::string_view bytes) {
    if (used_ + bytes.size() > Capacity) Flush();
    if (bytes.size() > Capacity) {
      Hand(bytes);
      return;
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    if (used_ >= FlushAt) Flush();
  }

  // Code page 437 text as HTML text, or as a JSON string with its quotes.
  void Html(std::string_view cp437) { Convert(cp437, WriteCp437Html); }
  void Json(std::string_view cp437) {
    Put("\"");
    Convert(cp437, WriteCp437Json);
    Put("\"");
  }

  bool Finish() {
    Flush();
    return !failed_;
  }

 private:
  static constexpr size_t FlushAt = 64 * 1024;
  static constexpr size_t Piece = 8 * 1024;  // of a text converted at once
  static constexpr size_t Capacity = FlushAt + MaxPageBytesPerByte * Piece + 8;

  void Convert(std::string_view cp437, char* (*write)(char*, std::string_view)) {
    while (!cp437.empty()) {
      const std::string_view piece = cp437.substr(0, Piece);
      cp437.remove_prefix(piece.size());
      if (used_ + MaxPageBytesPerByte * piece.size() + 8 > Capacity) Flush();
      used_ = static_cast<size_t>(write(buffer_.get() + used_, piece) - buffer_.get());
      if (used_ >= FlushAt) Flush();
    }
  }

  void Flush() {
    Hand({buffer_.get(), used_});
    used_ = 0;
  }

  // Once the sink has refused a piece, the rest is dropped.
  void Hand(std::string_view bytes) {
    if (!failed_ && !bytes.empty()) failed_ = !sink_(bytes);
  }

  const PageSink& sink_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

// A choice of a place that its passage carries as a link: to its target, or
// through the passage of its notice.
struct LinkedChoice {
  int choice = 0;
  std::string noticeName;  // empty: no notice
};

// A named place's passage and the passages of its notices after it, as the
// Twee export lays them out; pid is the place passage's.
struct PlacePassages {
  int slot = 0;
  int pid = 0;
  std::vector<LinkedChoice> links;
};

std::vector<PlacePassages> LayOutPassages(const Story& story) {
  const NameIndex names = IndexNames(story, MaxPlaces);
  const std::unordered_set<std::string> placeNames = PlaceNamesUtf8(story);
  std::vector<PlacePassages> layout;
  int pid = 1;
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& place = PlaceAt(story, p);
    if (place.name.empty()) continue;
    PlacePassages passages{p, pid++, {}};
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      if (!ChoiceExported(names, choice)) continue;
      LinkedChoice link{c, ""};
      if (!choice.notice.empty()) {
        link.noticeName = NoticePassageName(p, c, placeNames);
        ++pid;
      }
      passages.links.push_back(std::move(link));
    }
    layout.push_back(std::move(passages));
  }
  return layout;
}

// The passage texts in UTF-8, as the Twee export writes them.
std::string LinkMarkup(const Choice& choice, const LinkedChoice& link) {
  return TwineLinkMarkup(Cp437ToUtf8(choice.text),
                         link.noticeName.empty() ? Cp437ToUtf8(choice.target) : link.noticeName);
}

std::string PlacePassageText(const Place& place, const PlacePassages& passages) {
  std::string text = Cp437ToUtf8(place.description);
  if (!passages.links.empty()) {
    if (!text.empty()) text += "\n\n";
    for (size_t i = 0; i < passages.links.size(); ++i) {
      text += (i > 0 ? "\n" : "") + LinkMarkup(ChoiceAt(place, passages.links[i].choice), passages.links[i]);
    }
  }
  return text;
}

std::string NoticePassageText(const Choice& choice) {
  return Cp437ToUtf8(choice.notice) + "\n\n" + TwineLinkMarkup(NoticeLinkText, Cp437ToUtf8(choice.target));
}

// The same texts, written to the page as HTML text without being built.
void WriteLink(PageWriter& page, const Choice& choice, const LinkedChoice& link) {
  if (choice.text.empty()) {
    page.Put(HtmlText(LinkMarkup(choice, link)));
    return;
  }
  page.Put("[[");
  page.Html(choice.text);
  page.Put("-&gt;");
  if (link.noticeName.empty()) {
    page.Html(choice.target);
  } else {
    page.Put(HtmlText(link.noticeName));
  }
  page.Put("]]");
}

// "<tw-passagedata pid=... name="; then, after the name, its other
// attributes: its tags, and its tile laid out ten to a row.
void StartPassageData(PageWriter& page, int pid) {
  page.Put("<tw-passagedata pid=\"" + std::to_string(pid) + "\" name=\"");
}

void EndPassageAttributes(PageWriter& page, int pid, bool notice) {
  const int k = pid - 1, column = k % 10, row = k / 10;
  page.Put(std::string("\" tags=\"") + (notice ? "notice" : "") + "\" position=\"" +
           std::to_string(100 + 150 * column) + "," + std::to_string(100 + 150 * row) + "\" size=\"100,100\">");
}

// The passages as Twine 2 HTML output: hidden, so only the player shows.
// The story has no stylesheet or script of its own, so their elements are
// left out (an empty inline style would still be checked by the policy).
void WriteStoryData(PageWriter& page, const Story& story, const std::vector<PlacePassages>& layout,
                    const std::string& title, const std::string& ifid) {
  // Place 1 is the first passage; without a name it has none, and the
  // story no start.
  const bool startNamed = !PlaceAt(story, 1).name.empty();
  page.Put("<tw-storydata name=\"" + HtmlText(title) + "\"" + (startNamed ? " startnode=\"1\"" : "") +
           " creator=\"seikkailu\" ifid=\"" + ifid +
           "\" zoom=\"1\" format=\"Harlowe\" format-version=\"3.3.9\" options=\"\" tags=\"\" hidden>\n");
  for (const PlacePassages& passages : layout) {
    const Place& place = PlaceAt(story, passages.slot);
    StartPassageData(page, passages.pid);
    page.Html(place.name);
    EndPassageAttributes(page, passages.pid, false);
    page.Html(place.description);
    if (!passages.links.empty()) {
      if (!place.description.empty()) page.Put("\n\n");
      for (size_t i = 0; i < passages.links.size(); ++i) {
        if (i > 0) page.Put("\n");
        WriteLink(page, ChoiceAt(place, passages.links[i].choice), passages.links[i]);
      }
    }
    page.Put("</tw-passagedata>\n");
    int pid = passages.pid;
    for (const LinkedChoice& link : passages.links) {
      if (link.noticeName.empty()) continue;
      const Choice& choice = ChoiceAt(place, link.choice);
      StartPassageData(page, ++pid);
      page.Put(HtmlText(link.noticeName));
      EndPassageAttributes(page, pid, true);
      page.Html(choice.notice);
      page.Put("\n\n[[" + HtmlText(NoticeLinkText) + "-&gt;");
      page.Html(choice.target);
      page.Put("]]</tw-passagedata>\n");
    }
  }
  page.Put("</tw-storydata>\n");
}

struct ReadChoice {
  std::string text, target, notice;
  bool operator==(const ReadChoice&) const = default;
};

// The UTF-8 text of the notice passage of that name, if one has it.
using NoticeTexts = std::function<std::optional<std::string>(const std::string& name)>;

// The choices the page's script reads from a place's passage.
std::vector<ReadChoice> ChoicesRead(const std::string& passageText, const NoticeTexts& notices) {
  std::vector<ReadChoice> choices;
  for (const TwineLink& link : FindTwineLinks(passageText)) {
    if (const std::optional<std::string> notice = notices(link.target)) {
      const std::vector<TwineLink> on = FindTwineLinks(*notice);
      choices.push_back({link.text, on.empty() ? "" : on.front().target, PassageProse(*notice)});
    } else {
      choices.push_back({link.text, link.target, ""});
    }
  }
  return choices;
}

// Whether the script reads the description and the choices from the passage
// as they are.
struct PassageRead {
  bool description = false;
  bool choices = false;
};

// Whether a text holds any of [ ] | < > (or ~, which shares a test with
// them): without these no text of a place can hold or end a link, or split
// one other than where its markup does.
bool MayHoldLinkSyntax(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    constexpr uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
    auto zero = [](uint64_t v) { return (v - Ones) & ~v & Highs; };
    if (zero(w ^ 0x5b * Ones) | zero(w ^ 0x5d * Ones) | zero((w ^ 0x3c * Ones) & 0xbd * Ones)) return true;
  }
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '[' || ch == ']' || ch == '|' || ch == '<' || ch == '>' || ch == '~') return true;
  }
  return false;
}

bool BlankAtEitherEnd(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

// Where no text of the place holds link syntax (and code page 437 turns
// every control byte, tab and line break included, into a glyph), the
// passage is its description, its links each alone on a line, and the
// notices' passages their notice and one link: the script reads back each
// text but for the blanks that prose loses at either end, and a choice that
// has no text or no link.
std::optional<PassageRead> PlainPassageRead(const Place& place, const PlacePassages& passages) {
  if (MayHoldLinkSyntax(place.description)) return std::nullopt;
  PassageRead read{!BlankAtEitherEnd(place.description),
                   static_cast<int>(passages.links.size()) == ChoicesOf(place)};
  for (int c = 1; c <= ChoicesOf(place); ++c) {
    const Choice& choice = ChoiceAt(place, c);
    if (MayHoldLinkSyntax(choice.text) || MayHoldLinkSyntax(choice.target) || MayHoldLinkSyntax(choice.notice)) {
      return std::nullopt;
    }
    if (choice.text.empty() || BlankAtEitherEnd(choice.notice)) read.choices = false;
  }
  return read;
}

// The page's data: the player's texts, and per slot the pid of its passage,
// or what the passage cannot carry exactly beside it.
void WritePlayerJson(PageWriter& page, const Story& story, const std::vector<PlacePassages>& layout) {
  std::string json = "{\"texts\":{";
  for (size_t i = 0; i < PlayerTextTable.size(); ++i) {
    if (i > 0) json += ",";
    json += ScriptJsonString(std::string(PlayerTextTable[i].key)) + ":" +
            ScriptJsonString(Cp437ToUtf8(PlayerTextTable[i].cp437));
  }
  json += "},\"places\":[";
  page.Put(json);
  std::vector<const PlacePassages*> ofSlot(MaxPlaces + 1, nullptr);
  for (const PlacePassages& passages : layout) ofSlot[passages.slot] = &passages;
  // The notice passages by name, made when a passage that is not plain
  // needs them.
  std::unordered_map<std::string, const Choice*> noticeChoices;
  const NoticeTexts noticeText = [&](const std::string& name) -> std::optional<std::string> {
    if (noticeChoices.empty()) {
      for (const PlacePassages& passages : layout) {
        for (const LinkedChoice& link : passages.links) {
          if (!link.noticeName.empty()) {
            noticeChoices.emplace(link.noticeName, &ChoiceAt(PlaceAt(story, passages.slot), link.choice));
          }
        }
      }
    }
    const auto found = noticeChoices.find(name);
    if (found == noticeChoices.end()) return std::nullopt;
    return NoticePassageText(*found->second);
  };
  int last = MaxPlaces;
  while (last > 0 && IsEmptySlot(PlaceAt(story, last))) --last;
  for (int p = 1; p <= last; ++p) {
    const Place& place = PlaceAt(story, p);
    const PlacePassages* passages = ofSlot[p];
    const int pid = passages ? passages->pid : 0;
    PassageRead read;
    if (!passages) {
      read = {place.description.empty(), ChoicesOf(place) == 0};
    } else if (const std::optional<PassageRead> plain = PlainPassageRead(place, *passages)) {
      read = *plain;
    } else {
      const std::string text = PlacePassageText(place, *passages);
      std::vector<ReadChoice> wanted;
      for (int c = 1; c <= ChoicesOf(place); ++c) {
        const Choice& choice = ChoiceAt(place, c);
        wanted.push_back({Cp437ToUtf8(choice.text), Cp437ToUtf8(choice.target), Cp437ToUtf8(choice.notice)});
      }
      read = {PassageProse(text) == Cp437ToUtf8(place.description), ChoicesRead(text, noticeText) == wanted};
    }
    page.Put(p > 1 ? ",\n" : "\n");
    if (read.description && read.choices) {
      page.Put(std::to_string(pid));
      continue;
    }
    page.Put("{\"p\":" + std::to_string(pid));
    if (!read.description) {
      page.Put(",\"description\":");
      page.Json(place.description);
    }
    if (!read.choices) {
      page.Put(",\"choices\":[");
      for (int c = 1; c <= ChoicesOf(place); ++c) {
        const Choice& choice = ChoiceAt(place, c);
        page.Put(c > 1 ? ",{\"text\":" : "{\"text\":");
        page.Json(choice.text);
        page.Put(",\"target\":");
        page.Json(choice.target);
        page.Put(",\"notice\":");
        page.Json(choice.notice);
        page.Put("}");
      }
      page.Put("]");
    }
    page.Put("}");
  }
  page.Put("\n]}");
}

// Place 1's screen as the script draws it, so that it is painted before the
// story's data is read: its heading, description, choices and prompt. A
// place without choices waits for a key instead, and is left to the script.
void WriteFirstScreen(PageWriter& page, const Story& story) {
  const Place& place = PlaceAt(story, 1);
  const int count = ChoicesOf(place);
  if (count == 0) {
    page.Put("<div id=\"place\"></div>\n<div id=\"prompt\" aria-live=\"polite\"></div>\n");
    return;
  }
  // "-- name " and hyphens up to 79 characters; one glyph a byte.
  const std::string_view name = std::string_view(place.name).substr(0, FirstScreenNameWidth);
  page.Put("<div id=\"place\"><h1 tabindex=\"-1\"><span class=\"name\">-- ");
  page.Html(name);
  page.Put(" </span><span class=\"rule\" aria-hidden=\"true\">" + std::string(75 - name.size(), '-') +
           "</span></h1><p class=\"description\">");
  page.Html(place.description);
  page.Put("</p><ol class=\"choices\">");
  for (int c = 1; c <= count; ++c) {
    page.Put("<li><button class=\"choice\" type=\"button\" data-choice=\"" + std::to_string(c) + "\"> " +
             std::to_string(c) + ") ");
    page.Html(ChoiceAt(place, c).text);
    page.Put("</button></li>");
  }
  page.Put("</ol></div>\n<div id=\"prompt\" aria-live=\"polite\"><p class=\"prompt\">");
  page.Html(PagePromptStart);
  page.Put(count == 1 ? "1" : "1-" + std::to_string(count));
  page.Html(PagePromptEnd);
  page.Put("</p></div>\n");
}

std::string PageTitle(const Story& story) {
  const StoryText& name = PlaceAt(story, 1).name;
  return name.empty() ? "Seikkailu" : HtmlText(Cp437ToUtf8(name));
}

}  // namespace

bool WriteWebPage(const Story& story, const std::string& title, const std::string& ifid, const PageSink& sink) {
  const std::vector<PlacePassages> layout = LayOutPassages(story);
  const std::string policy = "default-src 'none'; script-src '" + CspHashSource(PageScript) +
                             "'; style-src '" + CspHashSource(PageStyle) +
                             "'; img-src data:; base-uri 'none'; form-action 'none'";
  PageWriter page(sink);
  page.Put(
      "<!DOCTYPE html>\n"
      "<html lang=\"fi\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"seikkailu\">\n"
      "<title>" + PageTitle(story) + "</title>\n"
      "<link rel=\"icon\" href=\"data:,\">\n"
      "<style>" + PageStyle + "</style>\n"
      "</head>\n"
      "<body>\n"
      "<main>\n");
  WriteFirstScreen(page, story);
  page.Put("<noscript><p>" + HtmlText(Cp437ToUtf8(PageNoScript)) + "</p></noscript>\n"
           "</main>\n");
  WriteStoryData(page, story, layout, title, ifid);
  page.Put("<script type=\"application/json\" id=\"player\">");
  WritePlayerJson(page, story, layout);
  page.Put("</script>\n"
           "<script>" + std::string(PageScript) + "</script>\n"
           "</body>\n"
           "</html>\n");
  return page.Finish();
}

std::string WebPage(const Story& story, const std::string& title, const std::string& ifid) {
  std::string page;
  WriteWebPage(story, title, ifid, [&page](std::string_view piece) {
    page += piece;
    return true;
  });
  return page;
}
