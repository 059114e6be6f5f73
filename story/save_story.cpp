#include "story/save_story.h"

#include "story/file_access.h"
#include "story/story_file.h"

namespace {

// The whole story in file form: all slots, used or not, and of each place
// only the choices up to its count.
std::string StoryFileBytes(const Story& story) {
  StoryFileWriter writer;
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& place = PlaceAt(story, p);
    WriteNameLine(writer, place.name);
    WriteTextLine(writer, place.description);
    WriteNumberLine(writer, place.choiceCount);
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      WriteTextLine(writer, choice.text);
      WriteTextLine(writer, choice.target);
      WriteTextLine(writer, choice.notice);
    }
  }
  return std::move(writer.bytes);
}

}  // namespace

void SaveStory(const Story& story, Screen& screen, KeySource& keys, const std::string& directory) {
  ClearWindow(screen);
  WriteText(screen, "Tallennetaaks? (k/e)", true);
  char key;
  do {
    key = ReadKey(keys);
  } while (key != 'k' && key != 'K' && key != 'e' && key != 'E');
  if (key == 'e' || key == 'E') return;

  ClearWindow(screen);
  WriteText(screen, "Odota. Tallennan seikkailua...", true);
  ReplaceStoryFile(directory, StoryFileBytes(story));
}
