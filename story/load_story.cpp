#include "story/load_story.h"

#include "story/file_access.h"
#include "story/story_file.h"
#include "text/text_routines.h"

namespace {

const std::string WaitingLine = "Odotas. M\x84 testailen ja latailen alku systeemei...";

std::string ReadMappedLine(StoryFileReader& reader) {
  std::string text = ReadWholeLine(reader);
  MapFinnishLetters(text);
  return text;
}

void ReportTooManyPlaces(Screen& screen, int count) {
  WriteText(screen, "No voi SAASTA! Sul on liikaa niit mestoi. T\x84s systeemoinniss maksimi on", false);
  WriteText(screen, NumberText(MaxPlaces), false);
  WriteText(screen, ".", true);
  WriteText(screen, "Sull niit oli siis jopas", false);
  WriteText(screen, NumberText(count), false);
  WriteText(screen, ".", true);
}

void ReportTooManyChoices(Screen& screen, const Place& place) {
  WriteText(screen, "Liikaa valintoja mestassa '", false);
  WriteText(screen, place.name, false);
  WriteText(screen, "'. Maksimi on", false);
  WriteText(screen, NumberText(MaxChoices), false);
  WriteText(screen, ". Sul on", false);
  WriteText(screen, NumberText(place.choiceCount), false);
  WriteText(screen, ".", true);
}

}  // namespace

bool LoadStory(Story& story, Screen& screen, KeySource& keys, const std::string& directory) {
  WriteText(screen, WaitingLine, true);
  keys.ShowScreen();
  const FileBytes bytes = ReadStoryFile(directory);
  StoryFileReader reader(bytes.View());
  int p = 0;
  while (!AtEndOfFile(reader)) {
    ++p;
    // Tested before the record is read: a 501st record is never read.
    if (p > MaxPlaces) {
      ReportTooManyPlaces(screen, p);
      keys.Bell();
      return false;
    }
    Place& place = PlaceAt(story, p);
    place.name = ReadTextItem(reader);
    MapFinnishLetters(place.name);
    place.description = ReadMappedLine(reader);
    place.choiceCount = ReadNumberItem(reader);
    if (place.choiceCount > MaxChoices) {
      ReportTooManyChoices(screen, place);
      keys.Bell();
      return false;
    }
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      Choice& choice = ChoiceAt(place, c);
      choice.text = ReadMappedLine(reader);
      choice.target = ReadMappedLine(reader);
      choice.notice = ReadMappedLine(reader);
    }
  }
  story.PlaceCount = p;
  return true;
}
