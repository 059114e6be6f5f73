// "seikkailu play [PLACE]" as a headless run over the example story.
#include "app/play_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/run_program.h"
#include "tests/editor_session.h"
#include "tests/story_dir.h"

namespace {

const std::string LoadingLine = "Odotas. M\x84 testailen ja latailen alku systeemei...";

struct PlayCommandRun {
  PlayCommandRun(const std::string& directory, std::optional<std::string> place,
                 std::deque<std::string> script)
      : keys(std::move(script), &screen),
        status(RunPlayCommand(screen, keys, directory, place ? &*place : nullptr, errorLine, endSignal)) {}
  Screen screen;
  ScriptedKeys keys;
  std::string errorLine;
  int endSignal = 0;
  int status;
};

TEST(PlayCommandTest, PlaysFromTheGivenPlaceThenTheFarewell) {
  struct Case {
    std::optional<std::string> place;
    std::string heading;
  };
  const Case cases[] = {
      {std::nullopt, "-- M\x94kin piha -"},
      {"4", "-- Mets\x84 -"},
      {"004", "-- Mets\x84 -"},
      {"Mets\xc3\xa4", "-- Mets\x84 -"},  // UTF-8 ä
      {"Saari", "-- Saari -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place.value_or("(none)"));
    PlayCommandRun run(SEIKKAILU_SOURCE_DIR "/examples", c.place, {Checkpoint("first"), KeyEsc});
    const std::string& first = run.keys.At("first").text;
    EXPECT_EQ(RowOf(first, 1).substr(0, c.heading.size()), c.heading);
    EXPECT_EQ(run.status, OrderlyEndStatus);
    EXPECT_EQ(run.errorLine, "");
    EXPECT_EQ(RowText(run.screen, 12).substr(0, 10), "     T\x84nks");
    EXPECT_TRUE(run.screen.cursorVisible);
  }
}

TEST(PlayCommandTest, APlaceNoSlotHasEndsBeforePlaying) {
  struct Case {
    std::string place;
    std::string errorLine;
  };
  const Case cases[] = {
      {"0", "seikkailu play: no place 0: a place number is 1 to 500"},
      {"501", "seikkailu play: no place 501: a place number is 1 to 500"},
      {"99999999999999999999", "seikkailu play: no place 99999999999999999999: a place number is 1 to 500"},
      // The example has 5 places: the slots after them are empty.
      {"6", "seikkailu play: no place 6: slot 6 is empty"},
      {"0500", "seikkailu play: no place 0500: slot 500 is empty"},
      {"Mets\xc3\xa4n", "seikkailu play: no place named 'Mets\xc3\xa4n'"},
      {"", "seikkailu play: no place named ''"},
      {"-1", "seikkailu play: no place named '-1'"},
      {"Mets\xe4", "seikkailu play: no place named 'Mets\xe4'"},  // not UTF-8
      // Nothing of the argument acts on the terminal, and it reads back
      // unambiguously.
      {"\x1b[31mRed\tO'\\", "seikkailu play: no place named '\\x1b[31mRed\\tO\\'\\\\'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    PlayCommandRun run(SEIKKAILU_SOURCE_DIR "/examples", c.place, {});
    EXPECT_EQ(run.status, BadPlaceStatus);
    EXPECT_EQ(run.errorLine, c.errorLine);
    EXPECT_EQ(run.keys.waits, 0);
    EXPECT_EQ(RowText(run.screen, 1), Padded(LoadingLine));
    EXPECT_EQ(ScreenText(run.screen).substr(81), ScreenText(Screen()).substr(81));
  }

  // An empty record between two places is no place either, though the load
  // counted it.
  StoryDir dir;
  dir.Write("A\r\n\r\n 0 \r\n\r\n\r\n 0 \r\nC\r\n\r\n 0 \r\n");
  PlayCommandRun gap(dir.path, std::string("2"), {});
  EXPECT_EQ(gap.status, BadPlaceStatus);
  EXPECT_EQ(gap.errorLine, "seikkailu play: no place 2: slot 2 is empty");
  PlayCommandRun after(dir.path, std::string("3"), {Checkpoint("first"), KeyEsc});
  EXPECT_EQ(RowOf(after.keys.At("first").text, 1).substr(0, 5), "-- C ");
}

TEST(PlayCommandTest, LoadsAsTheEditorDoesWithoutTheCheck) {
  StoryDir dir;
  // A target no place has passes: there is no check; taking it shows the
  // player's message.
  dir.Write("Piha\r\nPihalla.\r\n 1 \r\nMene\r\nEi oo\r\n\r\n");
  PlayCommandRun run(dir.path, std::nullopt, {"1", Checkpoint("message"), "x", KeyEsc});
  EXPECT_EQ(RowOf(run.keys.At("message").text, 7), Padded("No voi Saasta. Tota mestaa ei oo: 'Ei oo'"));
  EXPECT_EQ(run.status, OrderlyEndStatus);

  // A broken limit: its message, one bell, status 0, nothing played.
  dir.Write("Iso\r\n\r\n 6 \r\n");
  PlayCommandRun limit(dir.path, std::string("Iso"), {});
  EXPECT_EQ(limit.status, OrderlyEndStatus);
  EXPECT_EQ(RowText(limit.screen, 2), Padded("Liikaa valintoja mestassa 'Iso'. Maksimi on 5. Sul on 6."));
  EXPECT_EQ(limit.keys.bells, 1);
  EXPECT_EQ(limit.errorLine, "");

  // No story.ini: the fatal stop.
  StoryDir empty;
  PlayCommandRun missing(empty.path, std::nullopt, {"x"});
  EXPECT_EQ(missing.status, FatalStopStatus);
  EXPECT_EQ(RowText(missing.screen, 2), Padded("File not found"));
}

}  // namespace
