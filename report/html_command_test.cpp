#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "app/command_output.h"
#include "report/exit_status.h"
#include "report/report_commands.h"
#include "report/web_page.h"
#include "tests/story_dir.h"

namespace {

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  size_t start = text.find(from);
  if (start == std::string::npos) return "";
  start += from.size();
  return text.substr(start, text.find(to, start) - start);
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// finish(out, err) writing its output to a full disk: it fails with status 2
// and the one error line.
void ExpectAFailedWrite(const std::function<int(int, int)>& finish) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  EXPECT_EQ(finish(full, pipeFds[1]), CannotRunStatus);
  close(pipeFds[1]);
  char buffer[100] = {};
  ssize_t n = read(pipeFds[0], buffer, sizeof buffer - 1);
  EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "seikkailu: standard output: write failed\n");
  close(pipeFds[0]);
  close(full);
}

TEST(HtmlCommandTest, WritesThePageOrOneErrorLineWithStatus2) {
  StoryDir dir;
  dir.Write("A\r\n\r\n 0 \r\n", "good.ini");
  dir.Write("A\r\nno count line\r\n", "short.ini");
  dir.Write("A\r\n\r\n 99999 \r\n", "overflow.ini");
  dir.Write("P\xe4\xe4\r\n\r\n 6 \r\n", "choices.ini");
  dir.Write(Repeat("\r\n\r\n 0 \r\n", 500) + "\r\n", "places.ini");
  struct Case {
    std::string file, error;
  } cases[] = {
      {dir.File("good.ini"), ""},
      {dir.File("missing.ini"), "File not found"},
      {dir.path, "Path/File access error"},
      {dir.File("good.ini") + "/x", "Path not found"},
      {dir.File("short.ini"), "Input past end of file"},
      {dir.File("overflow.ini"), "Overflow"},
      {dir.File("choices.ini"), "Liikaa valintoja mestassa 'P\xc3\xa4\xc3\xa4'. Maksimi on 5. Sul on 6."},
      {dir.File("places.ini"),
       "No voi SAASTA! Sul on liikaa niit mestoi. T\xc3\xa4s systeemoinniss maksimi on 500. "
       "Sull niit oli siis jopas 501."},
  };
  for (const Case& c : cases) {
    const CommandOutput output = HtmlCommand(c.file);
    if (c.error.empty()) {
      EXPECT_EQ(output.status, CleanStatus);
      EXPECT_EQ(output.out.rfind("<!DOCTYPE html>\n", 0), 0u);
      EXPECT_EQ(output.err, "");
    } else {
      EXPECT_EQ(output.status, CannotRunStatus) << c.file;
      EXPECT_EQ(output.out, "") << c.file;
      EXPECT_EQ(output.err, "seikkailu: " + c.file + ": " + c.error + "\n");
    }
  }
}

// A command whose output cannot be written has failed, whatever it found.
TEST(CommandOutputTest, AFailedWriteOfTheOutputIsAFailure) {
  ExpectAFailedWrite([](int out, int err) { return FinishCommand({"page", "", CleanStatus}, out, err); });
}

// The page streamed to standard output: the same bytes as the page made
// whole, and a failed write of any piece fails the command.
TEST(HtmlCommandTest, TheStreamedPageIsThePageAndAFailedWriteFailsIt) {
  StoryDir dir;
  std::string story;
  for (int p = 1; p <= 30; ++p) {
    story += "Paikka " + std::to_string(p) + "\r\n" + std::string(9000, 'a') + "\r\n 1 \r\nx\r\nPaikka 1\r\n\r\n";
  }
  dir.Write(story, "big.ini");
  const CommandOutput whole = HtmlCommand(dir.File("big.ini"));
  ASSERT_EQ(whole.status, CleanStatus);
  std::string streamed;
  size_t pieces = 0;
  const CommandOutput output = HtmlCommand(dir.File("big.ini"), "", [&](std::string_view piece) {
    streamed += piece;
    ++pieces;
    return true;
  });
  EXPECT_EQ(output.out, "");
  EXPECT_FALSE(output.outFailed);
  EXPECT_EQ(streamed, whole.out);
  EXPECT_GT(pieces, 1u);

  const std::string file = dir.File("big.ini");
  ExpectAFailedWrite([&](int out, int err) {
    return FinishStreamedCommand([&](const PageSink& page) { return HtmlCommand(file, "", page); }, out, err);
  });
}

struct SmallStory {
  SmallStory() {
    PlaceAt(*story, 1).name = "Piha";
    PlaceAt(*story, 2).name = "piha";
    PlaceAt(*story, 3).name = "Piha ";
    PlaceAt(*story, 4).name = "Piha";  // a duplicate: the first one counts
    Place& place = PlaceAt(*story, 1);
    place.choiceCount = 5;
    const char* targets[] = {"Piha ", "Piha", "Kellari", "", "piha"};
    for (int c = 1; c <= 5; ++c) ChoiceAt(place, c).target = targets[c - 1];
    ChoiceAt(PlaceAt(*story, 4), 1).text = "above the count: never shown";
  }
  std::unique_ptr<Story> story = std::make_unique<Story>();
};

TEST(WebPageTest, WhatNoPassageCarriesStandsBesideThePassagesOnce) {
  SmallStory s;
  const std::string page = WebPage(*s.story, "Tarina", "X");
  const std::string json = Between(page, "<script type=\"application/json\" id=\"player\">", "</script>");
  // The Twee passages leave out the choices to "Kellari" and "": place 1
  // gives all five beside its passage, byte for byte (letter case and a
  // trailing blank count); the page's script resolves each target to the
  // first slot of that name, as the player does.
  for (const char* target : {"\"Piha \"", "\"Piha\"", "\"Kellari\"", "\"\"", "\"piha\""}) {
    EXPECT_NE(json.find(std::string("\"target\":") + target + ",\"notice\":\"\"}"), std::string::npos) << target;
  }
  // Slots 1 to 4 only: the last used one ends the list; the others are read
  // from their passages alone. Choices above the count stay out.
  EXPECT_NE(json.find("\"places\":[\n{\"p\":1,\"choices\":["), std::string::npos);
  EXPECT_NE(json.find("]},\n2,\n3,\n4\n]}"), std::string::npos);
  EXPECT_EQ(page.find("above the count"), std::string::npos);
  EXPECT_EQ(Count(page, "<tw-passagedata "), 4u);
}

TEST(WebPageTest, NoStoryTextEndsAnElementOfThePage) {
  auto story = std::make_unique<Story>();
  const std::string hostile = "</script><script>x()</script></title><!-- <style>]]>\x01";
  Place& place = PlaceAt(*story, 1);
  place.name = hostile;
  place.description = hostile;
  place.choiceCount = 1;
  ChoiceAt(place, 1) = {hostile, hostile, hostile};
  const std::string page = WebPage(*story, hostile, "X");
  EXPECT_EQ(Count(page, "<script"), 2u);
  EXPECT_EQ(Count(page, "</script"), 2u);
  EXPECT_EQ(Count(page, "</title"), 1u);
  EXPECT_EQ(Count(page, "<style"), 1u);
  EXPECT_EQ(Count(page, "</tw-passagedata"), 2u);  // the place and the notice of its choice
  EXPECT_EQ(Count(page, "<!--"), 0u);
  EXPECT_EQ(Between(page, "<title>", "</title>"),
            "&lt;/script&gt;&lt;script&gt;x()&lt;/script&gt;&lt;/title&gt;&lt;!-- "
            "&lt;style&gt;]]&gt;\xe2\x98\xba");
}

}  // namespace
