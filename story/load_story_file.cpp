/*
 * Fills a story's slots record by record from bytes in memory or a file, handing a broken limit
 * back as message text while read failures pass through as exceptions.
 */
#include "story/load_story_file.h"

#include "story/file_access.h"
#include "story/story_file.h"
#include "text/text_routines.h"

namespace {

std::string ReadMappedLine(StoryFileReader& reader) {
  std::string text = ReadWholeLine(reader);
  MapFinnishLetters(text);
  return text;
}

}  // namespace

std::string LoadStoryBytes(Story& story, std::string_view bytes) {
  StoryFileReader reader(bytes);
  int p = 0;
  while (!AtEndOfFile(reader)) {
    ++p;
    // Tested before the record is read: a 501st record is never read.
    if (p > MaxPlaces) {
      // NumberText brings the blank of its sign, which is why the words before it end without one.
      return "No voi SAASTA! Sul on liikaa niit mestoi. T\x84s systeemoinniss maksimi on" +
             NumberText(MaxPlaces) + ". Sull niit oli siis jopas" + NumberText(p) + ".";
    }
    Place& place = PlaceAt(story, p);
    place.name = ReadTextItem(reader);
    // Mapped like the choice targets, so a target spelled as a name still equals it.
    MapFinnishLetters(place.name);
    place.description = ReadMappedLine(reader);
    place.choiceCount = ReadNumberItem(reader);
    // A count of 6 returns here, before any choice is read into the five slots.
    if (place.choiceCount > MaxChoices) {
      return "Liikaa valintoja mestassa '" + place.name + "'. Maksimi on" + NumberText(MaxChoices) +
             ". Sul on" + NumberText(place.choiceCount) + ".";
    }
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      Choice& choice = ChoiceAt(place, c);
      choice.text = ReadMappedLine(reader);
      choice.target = ReadMappedLine(reader);
      choice.notice = ReadMappedLine(reader);
    }
  }
  // Reached only at the end of the file: after a broken limit or a throw, slots are already
  // overwritten but PlaceCount keeps its old value.
  story.PlaceCount = p;
  return "";
}

std::string LoadStoryFile(Story& story, const std::string& path) {
  const FileBytes bytes = ReadFileBytes(path);
  return LoadStoryBytes(story, bytes.View());
}
