/*
 * Checks the page writer against a second, deliberately plain construction of the same bytes. Each
 * comparison builds the page with WebPage, cuts out its Twine data and its player JSON, and sets
 * them beside strings assembled here from BuildTweeStory's passages. Both sides share the helpers
 * for escaping, link finding and code page conversion, so the tests cover how the writer combines
 * these and not the helpers themselves. Random stories exercise the choice between referring to a
 * passage and spelling a place out, long texts cross piece borders, and a last test checks the
 * contract with the sink.
 */
#include "report/web_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "play/player_texts.h"
#include "report/page_text.h"
#include "report/twee_export.h"
#include "report/twee_syntax.h"

namespace {

// The page's Twine data and player data made the simple way, from the
// passages of the Twee export with their texts built whole: the page's own
// writer, which builds no text, must give the same bytes.
struct ReadChoice {
  std::string text, target, notice;
  // Compares all three fields, so one differing notice or target is enough to make a place's
  // choices count as not carried by its passage.
  bool operator==(const ReadChoice&) const = default;
};

// Reads a passage's choices back from its links, as a player of the page has to. A link that leads
// to a notice passage is followed one step: the notice's prose becomes the choice's notice, and
// the notice's own first link becomes the real target. Any other link is a choice without a
// notice.
std::vector<ReadChoice> ChoicesRead(const TweePassage& passage,
                                    const std::unordered_map<std::string, const TweePassage*>& notices) {
  std::vector<ReadChoice> choices;
  for (const TwineLink& link : FindTwineLinks(passage.text)) {
    auto notice = notices.find(link.target);
    if (notice != notices.end()) {
      const std::vector<TwineLink> on = FindTwineLinks(notice->second->text);
      // A notice passage in which no link can be found gives an empty target; the comparison with
      // the story then fails if the choice had one, and the place is spelled out.
      choices.push_back({link.text, on.empty() ? "" : on.front().target, PassageProse(notice->second->text)});
    } else {
      choices.push_back({link.text, link.target, ""});
    }
  }
  return choices;
}

std::string JsonField(const char* name, std::string_view utf8) {
  return std::string("\"") + name + "\":" + ScriptJsonString(utf8);
}

// Builds the expected player JSON: the texts in table order, then one entry per place. An entry is
// a bare passage number when the passage reads back exactly as the story has it, otherwise an
// object with the parts that do not.
std::string SimplePlayerJson(const Story& story, const TweeStory& twee) {
  std::string json = "{\"texts\":{";
  for (size_t i = 0; i < PlayerTextTable.size(); ++i) {
    if (i > 0) json += ",";
    json += ScriptJsonString(std::string(PlayerTextTable[i].key)) + ":" +
            ScriptJsonString(Cp437ToUtf8(PlayerTextTable[i].cp437));
  }
  json += "},\"places\":[";
  // Indexed by slot directly, hence the extra element; 0 stays for a place that has no passage.
  std::vector<int> pidOfSlot(MaxPlaces + 1, 0);
  std::unordered_map<std::string, const TweePassage*> notices;
  for (size_t k = 0; k < twee.passages.size(); ++k) {
    const TweePassage& passage = twee.passages[k];
    if (passage.notice) {
      notices.emplace(passage.name, &passage);
    } else {
      // Passage numbers count from 1 in export order with notices included, so they can run ahead
      // of the slots. They must agree with the pid attributes in SimpleStoryData.
      pidOfSlot[passage.slot] = static_cast<int>(k) + 1;
    }
  }
  auto isEmpty = [](const Place& place) {
    return place.name.empty() && place.description.empty() && ChoicesOf(place) == 0;
  };
  // Drops only the empty places at the end. It counts down from the highest slot and not from
  // PlaceCount, which these tests never set. An empty place between used ones keeps its entry,
  // because a place is known by its position in the array.
  int last = MaxPlaces;
  while (last > 0 && isEmpty(PlaceAt(story, last))) --last;
  for (int p = 1; p <= last; ++p) {
    const Place& place = PlaceAt(story, p);
    const int pid = pidOfSlot[p];
    std::vector<ReadChoice> wanted;
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      wanted.push_back({Cp437ToUtf8(choice.text), Cp437ToUtf8(choice.target), Cp437ToUtf8(choice.notice)});
    }
    const std::string description = Cp437ToUtf8(place.description);
    const TweePassage* passage = pid > 0 ? &twee.passages[static_cast<size_t>(pid) - 1] : nullptr;
    // Without a passage only an empty description counts as read, so a place with no passage,
    // description or choices is written as plain 0.
    const bool descriptionRead = passage ? PassageProse(passage->text) == description : description.empty();
    const bool choicesRead = passage ? ChoicesRead(*passage, notices) == wanted : wanted.empty();
    json += p > 1 ? ",\n" : "\n";
    if (descriptionRead && choicesRead) {
      json += std::to_string(pid);
      continue;
    }
    json += "{\"p\":" + std::to_string(pid);
    // Only the part that failed to read back is added; a place whose links alone are ambiguous
    // does not repeat its description.
    if (!descriptionRead) json += "," + JsonField("description", description);
    if (!choicesRead) {
      json += ",\"choices\":[";
      for (size_t c = 0; c < wanted.size(); ++c) {
        if (c > 0) json += ",";
        json += "{" + JsonField("text", wanted[c].text) + "," + JsonField("target", wanted[c].target) + "," +
                JsonField("notice", wanted[c].notice) + "}";
      }
      json += "]";
    }
    json += "}";
  }
  json += "\n]}";
  return json;
}

std::string SimpleStoryData(const TweeStory& twee, const std::string& title, const std::string& ifid) {
  std::string html = "<tw-storydata name=\"" + HtmlText(title) + "\"" +
                     (twee.startNamed ? " startnode=\"1\"" : "") + " creator=\"seikkailu\" ifid=\"" + ifid +
                     "\" zoom=\"1\" format=\"Harlowe\" format-version=\"3.3.9\" options=\"\" tags=\"\" hidden>\n";
  for (size_t k = 0; k < twee.passages.size(); ++k) {
    const TweePassage& passage = twee.passages[k];
    // Lays the passages out ten to a row, 150 apart: the passage with k = 12 is in column 2 of row
    // 1, at position 400,250.
    const size_t column = k % 10, row = k / 10;
    html += "<tw-passagedata pid=\"" + std::to_string(k + 1) + "\" name=\"" + HtmlText(passage.name) +
            "\" tags=\"" + (passage.notice ? "notice" : "") + "\" position=\"" + std::to_string(100 + 150 * column) +
            "," + std::to_string(100 + 150 * row) + "\" size=\"100,100\">" + HtmlText(passage.text) +
            "</tw-passagedata>\n";
  }
  html += "</tw-storydata>\n";
  return html;
}

// Gives the text from the first occurrence of from through the end of the next to, both included.
// A missing from gives an empty string, which then fails the comparison.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  size_t start = text.find(from);
  if (start == std::string::npos) return "";
  return text.substr(start, text.find(to, start) + to.size() - start);
}

void ExpectAsSimplyMade(const Story& story, const std::string& what) {
  // The title holds markup characters and a two-byte UTF-8 letter, so its escaping is compared
  // too.
  const std::string page = WebPage(story, "T<i>\xc3\xa4", "ID");
  const TweeStory twee = BuildTweeStory(story);
  EXPECT_EQ(Between(page, "<tw-storydata", "</tw-storydata>\n"), SimpleStoryData(twee, "T<i>\xc3\xa4", "ID"))
      << what;
  EXPECT_EQ(Between(page, "{\"texts\":", "\n]}"), SimplePlayerJson(story, twee)) << what;
}

// Texts made of pieces that matter to links, prose, escapes and code page
// 437, and of plain words.
std::string RandomText(std::mt19937& random, const std::vector<std::string>& names) {
  static const char* const Pieces[] = {"Luola ", "pime\x84", " ", "  ", "[[", "]]", "][", "->", "<-", "|",
                                       "[", "]", "<", ">", "~", "&", "\"", "'", "\\", "\n", "\r", "\t",
                                       "\x01", "\x7f", "\xff", "\xc4", "Ilmoitus 1.1", "x"};
  std::string text;
  // Zero to six pieces, so empty texts occur as well.
  const int pieces = static_cast<int>(random() % 7);
  for (int i = 0; i < pieces; ++i) {
    text += random() % 5 == 0 && !names.empty() ? names[random() % names.size()]
                                                : Pieces[random() % std::size(Pieces)];
  }
  return text;
}

TEST(WebPageTest, WritesWhatThePassagesOfTheTweeExportGiveOnRandomStories) {
  // The fixed seed gives the same stories on every run, so a failing round can be repeated.
  std::mt19937 random(4242);
  for (int round = 0; round < 300; ++round) {
    auto story = std::make_unique<Story>();
    const int places = 1 + static_cast<int>(random() % 12);
    std::vector<std::string> names;
    for (int p = 1; p <= places; ++p) {
      // Mostly plain names, now and then one with link syntax, a blank at
      // an end, a notice's name or none.
      std::string name = "Paikka " + std::to_string(p);
      switch (random() % 8) {
        case 0: name = RandomText(random, {}); break;
        case 1: name = "Ilmoitus 1." + std::to_string(1 + random() % 3); break;
        case 2: name += " "; break;
        default: break;
      }
      names.push_back(name);
    }
    // A second pass, because choices may lead to any place, including later ones whose names must
    // already be drawn.
    for (int p = 1; p <= places; ++p) {
      Place& place = PlaceAt(*story, p);
      place.name = names[static_cast<size_t>(p) - 1];
      // Most places plain: words only, so that both ways of reading a
      // passage are taken.
      const bool plain = random() % 2 == 0;
      auto text = [&]() -> std::string {
        if (!plain) return RandomText(random, names);
        static const char* const Words[] = {"", "Luola on pime\x84", " ovi ", "ja kylm\x84.", "a&b \"c\""};
        return Words[random() % std::size(Words)];
      };
      place.description = text();
      // Gives -1 to 5, so negative counts are tried too. The choice slots are filled regardless of
      // the count, and those beyond it must not reach the page.
      place.choiceCount = static_cast<int16_t>(static_cast<int>(random() % 7) - 1);
      for (int c = 1; c <= MaxChoices; ++c) {
        Choice& choice = ChoiceAt(place, c);
        choice.text = text();
        choice.target = random() % 6 == 0 ? text() : names[random() % names.size()];
        choice.notice = random() % 2 == 0 ? text() : "";
      }
    }
    ExpectAsSimplyMade(*story, "round " + std::to_string(round));
  }
}

// Texts far longer than a piece of the page's buffer, so that each text is
// written in several pieces.
TEST(WebPageTest, WritesLongTextsAsTheyAreSimplyMade) {
  auto story = std::make_unique<Story>();
  std::string words;
  while (words.size() < 70000) words += "Luola on pime\x84 & \"kylm\x84\" <ovi> ";
  for (int p = 1; p <= 3; ++p) {
    Place& place = PlaceAt(*story, p);
    place.name = "Paikka " + std::to_string(p);
    // Lengths of 20007, 40007 and 60007 bytes.
    place.description = words.substr(0, 20000 * p + 7);
    place.choiceCount = 2;
    // The choice text starts inside a word and is close to 70000 bytes or more, longer by itself
    // than a piece of about 64 kB.
    ChoiceAt(place, 1) = {words.substr(3), "Paikka 2", words.substr(0, 9000)};
    ChoiceAt(place, 2) = {"x", "Paikka 1", ""};
  }
  ExpectAsSimplyMade(*story, "long texts");
}

// The sink takes the page in pieces and can refuse one: then it is given no
// more, and the page says it was not written.
TEST(WebPageTest, HandsThePageInPiecesUntilOneIsRefused) {
  auto story = std::make_unique<Story>();
  for (int p = 1; p <= 40; ++p) {
    PlaceAt(*story, p).name = "Paikka " + std::to_string(p);
    // The descriptions alone come to 400000 bytes, enough for more than three pieces.
    PlaceAt(*story, p).description = std::string(10000, 'x');
  }
  const std::string whole = WebPage(*story, "T", "ID");
  std::string joined;
  size_t pieces = 0, largest = 0;
  EXPECT_TRUE(WriteWebPage(*story, "T", "ID", [&](std::string_view piece) {
    joined += piece;
    ++pieces;
    largest = std::max(largest, piece.size());
    return true;
  }));
  EXPECT_EQ(joined, whole);
  EXPECT_GT(pieces, 3u);
  EXPECT_LT(largest, 128u * 1024);
  size_t handed = 0;
  // Accepts the first piece and refuses the second; a further call after the refusal would raise
  // handed to 3.
  EXPECT_FALSE(WriteWebPage(*story, "T", "ID", [&](std::string_view) { return ++handed < 2; }));
  EXPECT_EQ(handed, 2u);
}

}  // namespace
