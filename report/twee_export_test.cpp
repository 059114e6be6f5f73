/*
 * Checks the Twee export from both ends: findings with their line numbers, the exact Twee text,
 * and the command with its exit status. Its second half checks the proof text and the statistics,
 * on the example story and on a small one built for its routes. Most stories are given as bytes in
 * memory, in the story file's own layout; the command test writes real files instead.
 */
#include "report/twee_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "report/proof_text.h"
#include "report/report_commands.h"
#include "report/story_input.h"
#include "report/story_stats.h"
#include "story/file_reading.h"

namespace {

// Runs the whole way from file bytes to finding lines, so the line numbers come from the real
// reader.
std::vector<std::string> Findings(const std::string& file) {
  StoryInput input = StoryInputFromBytes(FileBytesOf(file));
  return TweeFindingLines(BuildTweeStory(*input.story), input, "s.ini");
}

TEST(TweeExportTest, EachTextThePassagesCannotGiveBackIsAWarningAtItsLine) {
  struct Case {
    std::string file;
    // Only the beginnings of the expected lines, so the tail of a message may be reworded without
    // touching the test.
    std::vector<std::string> starts;
  };
  const std::vector<Case> cases = {
      {"A\r\n d \r\n 2 \r\n\r\nA\r\n\r\nt\r\nKellari\r\n\r\n",
       {"s.ini:1: warning: the description of place 1 \"A\" does not read back from Twee as it is: blanks",
        "s.ini:5: warning: choice 1 of place 1 \"A\" has an empty text",
        "s.ini:8: warning: choice 2 of place 1 \"A\" leads to \"Kellari\", which no place has; it is left out"}},
      {"A\r\n::x [[y]]\r\n -1 \r\nA\r\n\r\n 0 \r\n",
       {"s.ini:1: warning: place 1 \"A\" has a choice count of -1",
        "s.ini:1: warning: the description of place 1 \"A\" starts with \"::\"",
        "s.ini:1: warning: the description of place 1 \"A\" holds \"[\", which Harlowe reads as markup",
        "s.ini:4: warning: place 2 \"A\" has the same name as place 1"}},
      {"A\r\n''x'' $y\r\n 2 \r\na]]b\r\nA\r\n\r\nt\r\nB->C\r\n\r\nB->C\r\n\r\n 0 \r\n",
       {"s.ini:1: warning: the description of place 1 \"A\" holds \"''\", which Harlowe reads as markup",
        "s.ini:5: warning: the text of choice 1 of place 1 \"A\" holds \"]\"",
        "s.ini:5: warning: choice 1 of place 1 \"A\" cannot be carried by a Twine link",
        "s.ini:8: warning: choice 2 of place 1 \"A\" cannot be carried by a Twine link"}},
      {"A\r\n\r\n 1 \r\na->b\r\nA\r\n\r\n",
       {"s.ini:5: warning: the text of choice 1 of place 1 \"A\" holds \">\"",
        "s.ini:5: warning: choice 1 of place 1 \"A\" holds \"->\", \"<-\" or \"|\"; it is written [[a->b->A]], which "
        "reads back as the same choice"}},
      {"A\r\n\r\n 0 \r\n\r\n\r\n 0 \r\nB\r\n\r\n 0 \r\n",
       {"s.ini:4: warning: place 2 is empty but a later place is used"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Findings(c.file);
    SCOPED_TRACE(c.file);
    // Sizes must match before the loop, which indexes both lists; an extra finding fails here too.
    ASSERT_EQ(lines.size(), c.starts.size());
    // rfind from position 0 can match only at the very start, which makes it a prefix test.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.starts[i], 0), 0u) << lines[i];
  }
}

TEST(TweeExportTest, StoryDataEscapedNamesAndNoticePassagesThatClashWithNoPlace) {
  // The first name is quoted in the file so that its trailing blank is kept. The second place has
  // the very name that the first place's notice would get, which forces the " (2)".
  StoryInput input = StoryInputFromBytes(
      FileBytesOf("\"[A] {b} \\c \"\r\nKuvaus.\r\n 1 \r\nMene\r\nIlmoitus 1.1\r\nHei!\r\nIlmoitus 1.1\r\n\r\n 0 \r\n"));
  const TweeStory twee = BuildTweeStory(*input.story);
  const std::string ifid = StoryIfid("/a/story.ini", "T");
  // The identifier must repeat for the same path and title and change when either of them does.
  EXPECT_EQ(ifid, StoryIfid("/a/story.ini", "T"));
  EXPECT_NE(ifid, StoryIfid("/b/story.ini", "T"));
  EXPECT_NE(ifid, StoryIfid("/a/story.ini", "U"));
  // Two groups of 8 and 4 digits with their dashes take 14 characters, so index 14 is the version
  // digit.
  EXPECT_EQ(ifid[14], '4');
  // The same name appears in two escapings: in the JSON start only the backslash is changed, while
  // the passage header escapes brackets, braces, backslash and the last blank. Link targets carry
  // the names unescaped.
  EXPECT_EQ(TweeText(twee, "T", ifid),
            ":: StoryTitle\nT\n\n:: StoryData\n{\n  \"ifid\": \"" + ifid +
                "\",\n  \"format\": \"Harlowe\",\n  \"format-version\": \"3.3.9\",\n  \"start\": \"[A] {b} \\u005cc \"\n}\n"
                "\n:: \\[A\\] \\{b\\} \\\\c\\ \nKuvaus.\n\n[[Mene->Ilmoitus 1.1 (2)]]\n"
                "\n:: Ilmoitus 1.1 (2) [notice]\nHei!\n\n[[Jatketaan->Ilmoitus 1.1]]\n"
                "\n:: Ilmoitus 1.1\n");
}

TEST(TweeExportTest, PlaceOneWithoutANameCannotBeExported) {
  char dir[] = "/tmp/twee-export-XXXXXX";
  // mkdtemp replaces the X's in dir with the name of the directory it made, so the path must be
  // built afterwards.
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/story.ini";
  // The unnamed stream is closed at the end of the statement, so the bytes are on disk before the
  // command reads them.
  std::ofstream(path, std::ios::binary) << "\r\n\r\n 0 \r\nB\r\n\r\n 0 \r\n";
  const CommandOutput output = TweeCommand(path, "");
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err, path + ":1: error: place 1 has no name, and Twee needs a start passage; the story cannot "
                               "be exported\n");
  EXPECT_EQ(output.status, 1);
  // Opening without append empties the file first, so the named story replaces the unnamed one.
  std::ofstream(path, std::ios::binary) << "A\r\n\r\n 0 \r\n";
  const CommandOutput fine = TweeCommand(path, "");
  EXPECT_EQ(fine.status, 0);
  // Without a title given, the directory's name is used; substr(5) takes "/tmp/" off the path.
  EXPECT_NE(fine.out.find(":: StoryTitle\n" + std::string(dir).substr(5) + "\n"), std::string::npos);
  // A file that cannot be read gives status 2, unlike status 1 for a story that was read but
  // cannot be exported.
  EXPECT_EQ(TweeCommand(std::string(dir) + "/none.ini", "").status, 2);
  // rmdir removes only an empty directory, so the file goes first.
  std::remove(path.c_str());
  rmdir(dir);
}

// Reads in binary so that line ends reach the story reader as they stand in the file.
std::string Example() {
  std::ifstream in(std::string(SEIKKAILU_SOURCE_DIR) + "/examples/story.ini", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ProofAndStatsTest, TheExampleStory) {
  StoryInput input = StoryInputFromBytes(FileBytesOf(Example()));
  EXPECT_EQ(ProofText(*input.story),
            "1. M\xc3\xb6kin piha\nSeisot m\xc3\xb6kin pihalla. J\xc3\xa4rvi kimmelt\xc3\xa4\xc3\xa4 ja mets\xc3\xa4st\xc3\xa4 "
            "kuuluu risahdus.\n  1) Mene saunaan -> Sauna\n     L\xc3\xb6ylyt odottaa.\n  2) K\xc3\xa4vele rantaan -> "
            "Ranta\n     Laituri narisee jalkojen alla.\n  3) L\xc3\xa4hde mets\xc3\xa4\xc3\xa4n -> Mets\xc3\xa4\n     "
            "Polku katoaa kuusikkoon.\n\n"
            "2. Sauna\nKiuas hehkuu. Lauteilla istuu naapurin Pena ja vihta tuoksuu.\n  1) Heit\xc3\xa4 l\xc3\xb6yly\xc3\xa4 "
            "-> Sauna\n     Sihahtaa! Pena huokaa tyytyv\xc3\xa4isen\xc3\xa4.\n  2) Palaa pihalle -> M\xc3\xb6kin piha\n\n"
            "3. Ranta\nVeneen pohjalla on m\xc3\xa4rk\xc3\xa4 ja vanha kartta. Jossain kaukana on saari.\n  1) Ota kartta "
            "ja souda -> Saari\n     Soudat kohti saarta.\n  2) Palaa pihalle -> M\xc3\xb6kin piha\n\n"
            "4. Mets\xc3\xa4\nPuiden v\xc3\xa4liss\xc3\xa4 h\xc3\xa4\xc3\xa4m\xc3\xb6tt\xc3\xa4\xc3\xa4 karhun pes\xc3\xa4. "
            "Joku murisee.\n  1) Juokse takaisin -> M\xc3\xb6kin piha\n     Huh, pelotti!\n\n"
            "5. Saari\nPieni saari, jonka keskell\xc3\xa4 on aarrearkku. Seikkailu p\xc3\xa4\xc3\xa4ttyy t\xc3\xa4h\xc3\xa4n.\n\n");
  // The four word counts must add up: 6 + 45 + 18 + 18 = 87. The only ending, Saari, is two
  // choices away through Ranta, so it is both the shortest and the farthest. Sauna, Ranta and
  // Metsä each have one choice back to place 1.
  EXPECT_EQ(StoryStats(*input.story),
            "places:                         5\n"
            "choices:                        8\n"
            "endings:                        1\n"
            "unreachable places:             0\n"
            "words in names:                 6\n"
            "words in descriptions:          45\n"
            "words in choice texts:          18\n"
            "words in notices:               18\n"
            "words in all:                   87\n"
            "shortest route to an ending:    2 choices\n"
            "farthest ending:                2 choices, place 5 \"Saari\"\n"
            "most choices leading in:        place 1 \"M\xc3\xb6kin piha\", 3 choices\n");
}

TEST(ProofAndStatsTest, WordsAreRunsBetweenBlanksAndRoutesAreShortest) {
  EXPECT_EQ(CountWords(""), 0);
  // The tab separates words but the hyphen does not, and the byte \x84 belongs to its word, which
  // gives three.
  EXPECT_EQ(CountWords("  yksi\tkaksi  kolme-nelj\x84 "), 3);
  // 1 -> 2 -> 3 (ending) and 1 -> 4 (ending): shortest 1, farthest 2.
  StoryInput input = StoryInputFromBytes(FileBytesOf(
      "A\r\n\r\n 2 \r\n\r\nB\r\n\r\n\r\nD\r\n\r\nB\r\n\r\n 1 \r\n\r\nC\r\n\r\nC\r\n\r\n 0 \r\nD\r\n\r\n 0 \r\n"
      "E\r\n\r\n 1 \r\n\r\nC\r\n\r\n"));
  // Place 5 is reached by nothing, yet its choice still counts as leading into C, which is why C
  // has two and B and D one each.
  const std::string stats = StoryStats(*input.story);
  EXPECT_NE(stats.find("unreachable places:             1\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("shortest route to an ending:    1 choice\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("farthest ending:                2 choices, place 3 \"C\"\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("most choices leading in:        place 3 \"C\", 2 choices\n"), std::string::npos) << stats;
}

}  // namespace
