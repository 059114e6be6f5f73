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

// One piece of a limit message on the screen, and in the trace's one-line
// copy, where each line is followed by one blank.
void Say(Screen& screen, LoadTrace* trace, std::string_view text, bool lineEnd) {
  WriteText(screen, text, lineEnd);
  if (!trace) return;
  trace->refusal.append(text);
  if (lineEnd) trace->refusal.push_back(' ');
}

void ReportTooManyPlaces(Screen& screen, LoadTrace* trace, int count) {
  Say(screen, trace, "No voi SAASTA! Sul on liikaa niit mestoi. T\x84s systeemoinniss maksimi on", false);
  Say(screen, trace, NumberText(MaxPlaces), false);
  Say(screen, trace, ".", true);
  Say(screen, trace, "Sull niit oli siis jopas", false);
  Say(screen, trace, NumberText(count), false);
  Say(screen, trace, ".", true);
}

void ReportTooManyChoices(Screen& screen, LoadTrace* trace, const Place& place) {
  Say(screen, trace, "Liikaa valintoja mestassa '", false);
  Say(screen, trace, place.name, false);
  Say(screen, trace, "'. Maksimi on", false);
  Say(screen, trace, NumberText(MaxChoices), false);
  Say(screen, trace, ". Sul on", false);
  Say(screen, trace, NumberText(place.choiceCount), false);
  Say(screen, trace, ".", true);
}

}  // namespace

bool LoadStory(Story& story, Screen& screen, KeySource& keys, const std::string& directory) {
  WriteText(screen, WaitingLine, true);
  keys.ShowScreen();
  const FileBytes bytes = ReadStoryFile(directory);
  return LoadStoryBytes(story, screen, keys, bytes.View());
}

bool LoadStoryBytes(Story& story, Screen& screen, KeySource& keys, std::string_view bytes,
                    LoadTrace* trace) {
  StoryFileReader reader(bytes);
  // Notes where the next read begins; only with a trace.
  auto mark = [&] {
    if (trace) trace->stopAt = reader.position;
  };
  int p = 0;
  while (!AtEndOfFile(reader)) {
    ++p;
    mark();
    // Tested before the record is read: a 501st record is never read.
    if (p > MaxPlaces) {
      ReportTooManyPlaces(screen, trace, p);
      keys.Bell();
      return false;
    }
    if (trace) {
      trace->nameAt.push_back(reader.position);
      trace->targetAt.emplace_back();
    }
    Place& place = PlaceAt(story, p);
    place.name = ReadTextItem(reader);
    MapFinnishLetters(place.name);
    mark();
    place.description = ReadMappedLine(reader);
    mark();
    place.choiceCount = ReadNumberItem(reader);
    if (place.choiceCount > MaxChoices) {
      ReportTooManyChoices(screen, trace, place);
      keys.Bell();
      return false;
    }
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      Choice& choice = ChoiceAt(place, c);
      mark();
      choice.text = ReadMappedLine(reader);
      mark();
      if (trace) trace->targetAt.back()[c - 1] = reader.position;
      choice.target = ReadMappedLine(reader);
      mark();
      choice.notice = ReadMappedLine(reader);
    }
  }
  story.PlaceCount = p;
  return true;
}
