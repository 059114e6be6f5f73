/*
 * Checks the Twee import from two sides. The round-trip tests export a story to Twee, import that
 * text again and compare the bytes with a save of the same story, so export and import must agree
 * on escapes and link forms. The other tests feed Twee text directly and compare the findings with
 * their line numbers, or the story bytes. The expected line numbers depend on how many lines the
 * helpers put before a test's own text.
 */
#include "report/twee_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "report/story_input.h"
#include "report/twee_export.h"
#include "story/file_reading.h"
#include "story/save_story.h"

namespace {

// What a save of the story file writes.
std::string SavedBytes(const std::string& file) {
  // The yardstick goes through the loader and the save too, so a change that saving itself makes
  // to the input is not counted as a loss on the way through Twee.
  StoryInput input = StoryInputFromBytes(FileBytesOf(file));
  EXPECT_EQ(input.outcome, InputOutcome::Loaded);
  return StoryFileBytes(*input.story);
}

// Story file to Twee text and back, returning the imported bytes. A caller that also wants the
// findings passes result, which gets the whole import.
std::string RoundTrip(const std::string& file, TweeImport* result = nullptr) {
  StoryInput input = StoryInputFromBytes(FileBytesOf(file));
  const TweeStory twee = BuildTweeStory(*input.story);
  const TweeImport back = ImportTwee(TweeText(twee, "T", StoryIfid("/x/story.ini", "T")), "t.twee");
  if (result) *result = back;
  return back.storyBytes;
}

// One place as the story file holds it: name, description, the number of choices with a blank on
// each side, then three lines per choice: text, target, notice. An empty notice still takes its
// line.
std::string Record(const std::string& name, const std::string& description,
                   const std::vector<std::array<std::string, 3>>& choices) {
  std::string r = name + "\r\n" + description + "\r\n " + std::to_string(choices.size()) + " \r\n";
  for (const auto& c : choices) r += c[0] + "\r\n" + c[1] + "\r\n" + c[2] + "\r\n";
  return r;
}

// 500 places of five choices each, every text at the line editor's width,
// each choice with a notice; targets spread over the whole story.
std::string MaximalStory() {
  std::string file;
  auto name = [](int p) {
    // The number comes before the padding, so names stay distinct when filled to 20 bytes: place 1
    // and place 10 differ at the ninth byte.
    std::string n = "Paikka " + std::to_string(p);
    n.resize(20, 'x');
    return n;
  };
  for (int p = 1; p <= 500; ++p) {
    std::vector<std::array<std::string, 3>> choices;
    for (int c = 1; c <= 5; ++c) {
      // The target number stays within 1 to 500, so it names a place this loop writes: place 1
      // leads to 21, 34, 47, 60 and 73. The bytes 0x84 and 0x94 are ä and ö in code page 437, so
      // the notices also exercise the conversion to UTF-8 and back.
      choices.push_back({std::string(66, static_cast<char>('a' + c)), name((p * 7 + c * 13) % 500 + 1),
                         "Ilmoitus \x84\x94 " + std::string(56, 'n')});
    }
    // Place 500 gets no choices, which puts a record with the count 0 into the story as well.
    file += Record(name(p), std::string(69, 'd') + ".", p == 500 ? std::vector<std::array<std::string, 3>>{}
                                                                 : choices);
  }
  return file;
}

TEST(TweeRoundTripTest, TheExampleAndAMaximalStoryComeBackAsTheirSaveByteForByte) {
  std::ifstream in(std::string(SEIKKAILU_SOURCE_DIR) + "/examples/story.ini", std::ios::binary);
  std::stringstream example;
  example << in.rdbuf();
  // Equal bytes are not enough here: the import must also come back without a single finding.
  for (const std::string& file : {example.str(), MaximalStory()}) {
    TweeImport result;
    EXPECT_EQ(RoundTrip(file, &result), SavedBytes(file));
    EXPECT_EQ(result.lines, std::vector<std::string>{});
  }
}

TEST(TweeRoundTripTest, HostileTextsThatTheLinkSyntaxCarriesComeBack) {
  // Texts and names hold the link syntax's own marks. "[[t->u->B<-C|D]]" still parts rightly,
  // since the rightmost "->" is taken before "<-" and "|" are looked at. The description's arrows
  // and "]]" are no link without a "[[" before them.
  const std::string file =
      Record("\" A [b] {c} \\d \"", "x -> y <- z | w ]] ''", {{"t->u", "B<-C|D", ""}, {"e|f", "B<-C|D", "n ]] o"}}) +
      Record("B<-C|D", "", {{"takaisin", " A [b] {c} \\d ", ""}});
  EXPECT_EQ(RoundTrip(file), SavedBytes(file));
}

// One input and all its findings in order; an empty list demands that there are none.
struct ImportCase {
  const char* twee;
  std::vector<std::string> findings;  // each "LINE: error|warning: start of the text"
};

std::string Twee(const std::string& body) {
  return ":: StoryData\n{\"ifid\": \"X\", \"start\": \"A\"}\n\n" + body;
}

TEST(TweeImportTest, EveryFindingWithItsLine) {
  std::string manyPassages = Twee(":: A\n");
  for (int p = 2; p <= 501; ++p) manyPassages += ":: P" + std::to_string(p) + "\n";
  // Line numbers count from the start of the whole text, with the three lines of Twee() included.
  // Lengths are in characters, not UTF-8 bytes: the name reported as 30 long takes 31 bytes.
  const std::vector<ImportCase> cases = {
      // No StoryData and no "Start": the first passage is place 1, with an error.
      {":: A\n[[1->A]] [[2->A]] [[3->A]]\n[[4->A]]\n[[5->A]]\n[[6->A]]\n",
       {"1: error: no start passage", "5: error: link 6 of passage \"A\" is past the 5 choices"}},
      {":: A\n[[Kotisivu->https://example.org/x]]\n", {"5: warning: link 1 of passage \"A\" leads out of the story"}},
      {":: A\n[[B]]\n", {"5: warning: link 1 of passage \"A\" leads to \"B\", which no passage has"}},
      {":: A\nVoil\xc3\xa0 \xe2\x82\xac\n", {"4: warning: the description of passage \"A\" holds characters"}},
      {":: A\n\n:: A\n", {"6: warning: passage \"A\" has the same name as the passage at line 4"}},
      {":: A\n(set: $x to 1)\n", {"4: warning: the description of passage \"A\" holds \"(name:\""}},
      {":: A [kuva iso] {\"position\":\"1,1\"}\n",
       {"4: warning: passage \"A\" has the tag \"kuva\"", "4: warning: passage \"A\" has the tag \"iso\"",
        "4: warning: passage \"A\" has metadata"}},
      {":: A\n[[Kaksikymment\xc3\xa4yksi merkki\xc3\xa4 pitk\xc3\xa4->A]]\n", {}},
      {":: A\n[[x->Nimi joka on aivan liian pitk\xc3\xa4]]\n\n:: Nimi joka on aivan liian pitk\xc3\xa4\n",
       {"5: warning: the target of link 1 of passage \"A\" is 30 characters long",
        "7: warning: the name of passage \"Nimi joka on aivan liian pitk\xc3\xa4\" is 30 characters long"}},
      {":: A\n[[x->N]]\n\n:: N [notice]\nSano.\n[[Eteenp\xc3\xa4in->A]]\n",
       {"9: warning: the link text \"Eteenp\xc3\xa4in\" of the notice passage \"N\" is dropped"}},
      {":: A\n[[x->N]]\n[[y->N]]\n\n:: N [notice]\n[[A]]\n",
       {"8: warning: passage \"N\" has the tag \"notice\"", "8: warning: passage \"N\" is tagged notice"}},
      {":: A\n\n:: StoryInit\n(set: $x to 1)\n\n:: Tyyli [stylesheet]\n",
       {"6: warning: passage \"StoryInit\" is a special passage", "9: warning: passage \"Tyyli\" is a special"}},
  };
  for (const ImportCase& c : cases) {
    // rfind with position 0 is a starts-with test. Only the case without a start passage begins
    // like this, and it must stay unwrapped, since Twee() would give it a StoryData with a start.
    const std::string text = std::string(c.twee).rfind(":: A\n[[1", 0) == 0 ? c.twee : Twee(c.twee);
    const TweeImport result = ImportTwee(text, "t.twee");
    SCOPED_TRACE(text);
    ASSERT_TRUE(result.isTwee);
    // The sizes must match before the loop below indexes both lists, hence an assertion that ends
    // the test.
    ASSERT_EQ(result.lines.size(), c.findings.size());
    for (size_t i = 0; i < c.findings.size(); ++i) {
      // Only the start of each finding is compared, so the rest of its wording can change without
      // breaking the test.
      EXPECT_EQ(result.lines[i].rfind("t.twee:" + c.findings[i], 0), 0u) << result.lines[i];
    }
  }
  const TweeImport many = ImportTwee(manyPassages, "t.twee");
  ASSERT_EQ(many.lines.size(), 1u);
  EXPECT_EQ(many.lines[0].rfind("t.twee:504: error: passage \"P501\" is story passage 501", 0), 0u) << many.lines[0];
  EXPECT_EQ(many.errors, 1);
}

TEST(TweeImportTest, TwineLinkFormsNoticesAndProse) {
  const TweeImport result = ImportTwee(
      "Ohje ennen kaikkea.\n:: StoryTitle\nT\n\n:: Start\nEka rivi  [[Kaakko->B]]\n toka rivi \n\n"
      "[[B<-Taakse]]\n[[Sivu|B]]\n[[B]]\n:: B [notice]\nHuomio!\n[[Jatketaan->Start]]\n",
      "t.twee");
  // B is tagged notice, but four links of Start lead to it, so it becomes a place and keeps its
  // own choice back to Start.
  EXPECT_EQ(result.lines, (std::vector<std::string>{"t.twee:1: warning: text before the first passage is left out",
                                                    "t.twee:12: warning: passage \"B\" has the tag \"notice\", which is dropped",
                                                    "t.twee:12: warning: passage \"B\" is tagged notice, but not "
                                                    "one link leads to it and it to one passage; it is a place"}));
  // The four blanks in the description are kept on purpose: two stood before the cut link, one
  // joins the lines and one began the second line. The four choices show the link forms "->",
  // "<-", "|" and plain.
  const std::string expected = "Start\r\nEka rivi    toka rivi\r\n 4 \r\nKaakko\r\nB\r\n\r\nTaakse\r\nB\r\n\r\n"
                               "Sivu\r\nB\r\n\r\nB\r\nB\r\n\r\nB\r\nHuomio!\r\n 1 \r\nJatketaan\r\nStart\r\n\r\n";
  EXPECT_EQ(result.storyBytes.substr(0, expected.size()), expected);
  // The other 498 records are empty and take 9 bytes each: two bare line ends make 4, and " 0 "
  // with its line end makes 5.
  EXPECT_EQ(result.storyBytes.size(), expected.size() + 498 * 9);
}

TEST(TweeImportTest, NoPassageMarkerIsNoTwee) {
  // A single colon at the start of a line is no passage marker.
  EXPECT_FALSE(ImportTwee("just text\n: not a marker\n", "t").isTwee);
  EXPECT_FALSE(ImportTwee("", "t").isTwee);
}

}  // namespace
