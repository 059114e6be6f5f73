// The crash journal's cost per change in the editor, for a maximal story
// (500 places, every field at its full width, five choices each): the
// change check (StoryFingerprint) and WriteJournal, against the floor of a
// plain write + fsync + rename of the same bytes in the same folder. The
// two are run interleaved, so that the disk's moods fall on both alike, and
// the medians are compared. Run it on the file system the stories live on
// (TMPDIR), not on a tmpfs, where fsync costs nothing.
//
//   build/journal_bench [runs]   (101 runs of each by default)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "story/field_widths.h"
#include "story/file_identity.h"
#include "story/journal.h"
#include "story/save_story.h"
#include "temp_folder.h"

namespace {

std::unique_ptr<Story> MaximalStory(std::vector<std::string>& texts) {
  auto story = std::make_unique<Story>();
  texts.reserve(MaxPlaces * (2 + 3 * MaxChoices));
  auto Text = [&](int width, int p, char letter) -> const std::string& {
    std::string text(static_cast<size_t>(width), letter);
    std::string number = std::to_string(p);
    text.replace(0, number.size(), number);
    texts.push_back(text);
    return texts.back();
  };
  for (int p = 1; p <= MaxPlaces; ++p) {
    Place& place = PlaceAt(*story, p);
    place.name = Text(NameWidth, p, 'n');
    place.description = Text(DescriptionWidth, p, 'd');
    place.choiceCount = MaxChoices;
    for (int c = 1; c <= MaxChoices; ++c) {
      ChoiceAt(place, c) = {Text(ChoiceTextWidth, p, 't'), Text(TargetWidth, p % MaxPlaces + 1, 'n'),
                            Text(NoticeWidth, p, 'o')};
    }
  }
  return story;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 101;
  TempFolder folder;
  const std::string story_ini = folder.path + "/story.ini";
  std::vector<std::string> texts;
  auto story = MaximalStory(texts);
  const std::string bytes = StoryFileBytes(*story);
  FILE* out = fopen(story_ini.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);

  StoryFile file;
  if (OpenStory(folder.path, file) != 0) return 1;
  Journal journal;
  std::string piece;
  piece.reserve(2 * SavePiece);
  std::vector<double> journalTimes, floorTimes;
  for (int run = 0; run < runs; ++run) {
    // One changed byte a run, as an edit would change it.
    auto& name = texts[static_cast<size_t>(run % 100) * (2 + 3 * MaxChoices)];
    name[NameWidth - 1] = static_cast<char>('a' + run % 26);
    PlaceAt(*story, run % 100 + 1).name = name;
    auto start = std::chrono::steady_clock::now();
    volatile uint64_t print = StoryFingerprint(*story);
    (void)print;
    StoryStream stream{story.get()};
    if (WriteJournal(journal, file, StreamOf(stream), piece) != 0) return 1;
    journalTimes.push_back(Seconds(std::chrono::steady_clock::now() - start));

    const std::string same = StoryFileBytes(*story);
    start = std::chrono::steady_clock::now();
    const std::string temporary = folder.path + "/floor.tmp", target = folder.path + "/floor";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, same.data(), same.size()) != static_cast<ssize_t>(same.size()) || fsync(fd) != 0) {
      return 1;
    }
    close(fd);
    if (rename(temporary.c_str(), target.c_str()) != 0) return 1;
    floorTimes.push_back(Seconds(std::chrono::steady_clock::now() - start));
  }
  RemoveJournal(journal);
  const double j = Median(journalTimes), f = Median(floorTimes);
  printf("story of %zu bytes, %d interleaved runs in %s\n", bytes.size(), runs, folder.path.c_str());
  printf("journal per change (fingerprint + WriteJournal): median %.3f ms\n", j * 1000);
  printf("floor (write + fsync + rename):                  median %.3f ms\n", f * 1000);
  printf("ratio: %.2fx\n", j / f);
  return 0;
}
