#include "report/web_page.h"

#include "report/page_text.h"
#include "report/sha256.h"
#include "story/name_index.h"

namespace {

// Light grey on black in a monospace font, at most 80 columns; every text
// keeps its blanks and wraps anywhere, so nothing scrolls sideways on a
// phone. Each block is followed by one blank row, as on the console.
const char PageStyle[] = R"css(
:root { color-scheme: dark; }
html, body { margin: 0; background: #000; color: #aaa; }
body { font-family: "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace; font-size: 1rem; line-height: 1.25; }
main { box-sizing: border-box; max-width: calc(80ch + 2ch); margin: 0 auto; padding: 1.25em 1ch; }
h1, p, ol { margin: 0 0 1.25em; padding: 0; font: inherit; min-height: 1.25em; }
h1, p, button { white-space: pre-wrap; overflow-wrap: anywhere; }
h1 { display: flex; align-items: last baseline; }
h1:focus { outline: none; }
h1 .name { flex: 0 1 auto; min-width: 0; }
h1 .rule { flex: 1 1 0; min-width: 0; overflow: hidden; white-space: nowrap; }
ol { list-style: none; }
button { display: block; width: 100%; margin: 0; padding: 0; border: 0; border-radius: 0; background: none; color: inherit; font: inherit; text-align: left; cursor: pointer; }
button:hover, button:focus-visible { background: #aaa; color: #000; outline: none; }
button[aria-disabled="true"] { cursor: default; }
button[aria-disabled="true"]:hover { background: none; color: inherit; }
)css";

// Plays the story in the JSON element "story": {"places": [slot 1, slot 2,
// ...]}, each {name, description, choices: [{text, target, notice, to}]},
// where "to" is the slot the target names, or 0 for none. Slots past the
// list are empty places.
const char PageScript[] = R"js(
(function () {
  'use strict';
  var story = JSON.parse(document.getElementById('story').textContent);
  var MaxPlaces = 500, NameWidth = 74, HeadingWidth = 79;
  var GoOnText = 'Paina jotain nappia...';
  var placeBox = document.getElementById('place');
  var promptBox = document.getElementById('prompt');
  var EmptyPlace = { name: '', description: '', choices: [] };
  var current = 0;
  var goOn = null;     // while a notice, a message or an ending waits: what comes next
  var heldKey = null;  // a key already acted on, until it is released
  // Keys that are no key stroke of their own, and keys the browser keeps.
  var PassiveKeys = /^(Shift|Control|Alt|AltGraph|Meta|OS|Super|Hyper|Fn|FnLock|CapsLock|NumLock|ScrollLock|Dead|Process|Unidentified|ContextMenu|F[0-9]+)$/;

  function placeAt(n) { return story.places[n - 1] || EmptyPlace; }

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
  function heading(name) {
    var shown = name.slice(0, NameWidth);
    var h = element('h1');
    h.tabIndex = -1;
    h.appendChild(element('span', 'name', '-- ' + shown + ' '));
    var rule = element('span', 'rule', '-'.repeat(HeadingWidth - 4 - shown.length));
    rule.setAttribute('aria-hidden', 'true');
    h.appendChild(rule);
    return h;
  }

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
    current = n;
    goOn = null;
    var place = placeAt(n);
    var h = heading(place.name);
    var rows = [h, element('p', 'description', place.description)];
    var count = place.choices.length;
    if (count > 0) {
      var list = element('ol', 'choices');
      place.choices.forEach(function (choice, i) {
        var b = button('choice', ' ' + (i + 1) + ') ' + choice.text);
        b.dataset.choice = String(i + 1);
        var item = element('li');
        item.appendChild(b);
        list.appendChild(item);
      });
      rows.push(list);
    }
    placeBox.replaceChildren.apply(placeBox, rows);
    document.title = place.name || 'Seikkailu';
    if (count > 0) {
      promptBox.replaceChildren(element('p', 'prompt',
          'Mit\u00e4s tehd\u00e4\u00e4n? Paina ' + (count === 1 ? '1' : '1-' + count) + ' (Esc lopettaa).'));
    } else {
      wait([], 'LOPPU. ' + GoOnText, function () { go(1); });
    }
    h.focus();
  }

  // A new place is a new step in the history; the same place is shown again.
  function go(n) {
    if (location.hash !== '#' + n) location.hash = '#' + n;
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
      wait(["No voi Saasta. Tota mestaa ei oo: '" + choice.target + "'"], GoOnText,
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

  window.addEventListener('hashchange', showAddressedPlace);
  showAddressedPlace();
})();
)js";

bool IsEmptySlot(const Place& place) {
  return place.name.empty() && place.description.empty() && ChoicesOf(place) == 0;
}

std::string JsonField(const char* name, std::string_view cp437) {
  return std::string("\"") + name + "\":" + ScriptJsonString(Cp437ToUtf8(cp437));
}

// The story as the page's data: every slot up to the last one in use, each
// choice with the slot its target names.
std::string StoryJson(const Story& story) {
  const NameIndex slots = IndexNames(story, MaxPlaces);
  int last = MaxPlaces;
  while (last > 0 && IsEmptySlot(PlaceAt(story, last))) --last;
  std::string json = "{\"places\":[";
  for (int p = 1; p <= last; ++p) {
    const Place& place = PlaceAt(story, p);
    json += p > 1 ? ",\n{" : "\n{";
    json += JsonField("name", place.name) + "," + JsonField("description", place.description);
    json += ",\"choices\":[";
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      if (c > 1) json += ",";
      json += "{" + JsonField("text", choice.text) + "," + JsonField("target", choice.target) + "," +
              JsonField("notice", choice.notice) +
              ",\"to\":" + std::to_string(FirstSlotNamed(slots, choice.target)) + "}";
    }
    json += "]}";
  }
  json += "\n]}";
  return json;
}

std::string PageTitle(const Story& story) {
  const StoryText& name = PlaceAt(story, 1).name;
  return name.empty() ? "Seikkailu" : HtmlText(Cp437ToUtf8(name));
}

}  // namespace

std::string WebPage(const Story& story) {
  const std::string policy = "default-src 'none'; script-src '" + CspHashSource(PageScript) +
                             "'; style-src '" + CspHashSource(PageStyle) +
                             "'; img-src data:; base-uri 'none'; form-action 'none'";
  std::string page =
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
      "<main>\n"
      "<div id=\"place\"></div>\n"
      "<div id=\"prompt\" aria-live=\"polite\"></div>\n"
      "<noscript><p>T\xc3\xa4\xc3\xa4 seikkailu tarttee JavaScriptin.</p></noscript>\n"
      "</main>\n"
      "<script type=\"application/json\" id=\"story\">" + StoryJson(story) + "</script>\n"
      "<script>" + PageScript + "</script>\n"
      "</body>\n"
      "</html>\n";
  return page;
}
