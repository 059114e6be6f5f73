// The offer to play after the save dialogue, in whole headless runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/editor_session.h"
#include "tests/story_dir.h"

namespace {

const std::string Question = "Ajetaanks seikkailu??? (k/e)";
const std::string Farewell = "     T\x84nks foor jiyysing da tes prougram! Pliis bii b\x84k suun, rait?";

// Scripted keys where the entry Meddle runs `meddle` and types nothing: the
// file changes while the question waits, as another program could do it.
const std::string Meddle = "\x01meddle";
class MeddlingKeys : public ScriptedKeys {
 public:
  MeddlingKeys(std::deque<std::string> script, const Screen& screen, std::function<void()> meddle)
      : ScriptedKeys(std::move(script), &screen), meddle_(std::move(meddle)) {}
  std::string WaitKey() override {
    if (!keys.empty() && keys.front() == Meddle) {
      keys.pop_front();
      meddle_();
    }
    return ScriptedKeys::WaitKey();
  }

 private:
  std::function<void()> meddle_;
};

// The name of place 1 edited to "Mökin pihax", then Esc and the save answer.
std::deque<std::string> EditThenAnswer(const std::string& save) {
  return {KeyEnter, "x", KeyEnter, KeyEsc, save};
}

TEST(PlayOfferTest, DecliningGoesToTheFarewell) {
  for (std::string no : {"e", "E"}) {
    StoryDir dir;
    dir.Write(Example());
    HeadlessRun run(dir.path, {KeyEsc, "e", Checkpoint("offer"), KeyEsc, "x", KeyEnter, KeyUp,
                               Checkpoint("still"), no});
    const SeenScreen& offer = run.keys.At("offer");
    EXPECT_EQ(RowOf(offer.text, 7), Padded("Tallennetaaks? (k/e)"));
    EXPECT_EQ(RowOf(offer.text, 8), Padded(Question));
    EXPECT_EQ(RowOf(offer.text, 1), RowOf(run.keys.screensAtWait.at(0), 1));  // the frame stays
    EXPECT_EQ(offer.row, 9);
    EXPECT_EQ(run.keys.At("still").text, offer.text);
    EXPECT_EQ(run.status, OrderlyEndStatus);
    EXPECT_EQ(run.Row(12), Farewell);
    EXPECT_EQ(run.keys.keys.size(), 0u);
  }
}

TEST(PlayOfferTest, PlaysWhatTheFileHolds) {
  // Not saved: the old name is played. Saved: the new one.
  for (std::string save : {"e", "k"}) {
    SCOPED_TRACE(save);
    StoryDir dir;
    dir.Write(Example());
    std::deque<std::string> script = EditThenAnswer(save);
    script.insert(script.end(), {"K", Checkpoint("played"), KeyEsc});
    HeadlessRun run(dir.path, script);
    const SeenScreen& played = run.keys.At("played");
    const std::string name = save == "k" ? "M\x94kin pihax" : "M\x94kin piha";
    EXPECT_EQ(RowOf(played.text, 1).substr(0, name.size() + 5), "-- " + name + " -");
    EXPECT_EQ(RowOf(played.text, 9), Padded("Mit\x84s tehd\x84\x84n? Paina 1-3 (Esc lopettaa)."));
    EXPECT_EQ(RowOf(played.text, 25), Padded(""));
    EXPECT_FALSE(played.cursorVisible);
    EXPECT_EQ(run.status, OrderlyEndStatus);
    EXPECT_EQ(run.Row(12), Farewell);
    EXPECT_TRUE(run.screen.cursorVisible);
  }
}

TEST(PlayOfferTest, TheFileIsReadAgainWithItsLimits) {
  StoryDir dir;
  auto rewrite = [&dir](std::string bytes) { return [&dir, bytes] { dir.Write(bytes); }; };
  {
    dir.Write(Example());
    Screen screen;
    MeddlingKeys keys({KeyEsc, "e", Meddle, "k", Checkpoint("played"), KeyEsc}, screen,
                      rewrite("Uusi\r\nUusi mesta.\r\n 0 \r\n"));
    EXPECT_EQ(RunProgram(screen, keys, dir.path), OrderlyEndStatus);
    EXPECT_EQ(RowOf(keys.At("played").text, 3), Padded("Uusi mesta."));
    EXPECT_EQ(RowOf(keys.At("played").text, 5), Padded("LOPPU. Paina jotain nappia..."));
  }
  {
    // A broken limit ends the program as at start: the loading line and the
    // message stay, one bell, status 0, no farewell.
    dir.Write(Example());
    Screen screen;
    MeddlingKeys keys({KeyEsc, "e", Meddle, "k"}, screen, rewrite("Iso\r\n\r\n 6 \r\n"));
    EXPECT_EQ(RunProgram(screen, keys, dir.path), OrderlyEndStatus);
    EXPECT_EQ(RowText(screen, 1), Padded("Odotas. M\x84 testailen ja latailen alku systeemei..."));
    EXPECT_EQ(RowText(screen, 2), Padded("Liikaa valintoja mestassa 'Iso'. Maksimi on 5. Sul on 6."));
    EXPECT_EQ(RowText(screen, 12), Padded(""));
    EXPECT_EQ(keys.bells, 1);
    EXPECT_EQ(keys.keys.size(), 0u);
  }
  {
    // A file gone by then: the fatal stop under the loading line.
    dir.Write(Example());
    Screen screen;
    MeddlingKeys keys({KeyEsc, "e", Meddle, "k", "x"}, screen,
                      [&dir] { std::filesystem::remove(dir.File()); });
    EXPECT_EQ(RunProgram(screen, keys, dir.path), FatalStopStatus);
    EXPECT_EQ(RowText(screen, 2), Padded("File not found"));
    EXPECT_EQ(RowText(screen, 4), Padded("Hit any key to return to system"));
  }
}

}  // namespace
