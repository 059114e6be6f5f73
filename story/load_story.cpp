#include "story/load_story.h"

#include <algorithm>
#include <span>

#include "console/fatal_error.h"
#include "story/file_access.h"
#include "story/story_file.h"
#include "text/text_routines.h"

// The file is read in parts, and each record is read as soon as its bytes
// are in: a file that breaks a limit is refused without reading the rest of
// it. Each part is mapped to code page 437 in place as it comes in; no byte
// the mapping touches means anything to the reader, and the count line never
// holds one that a number could use, so mapping the bytes is the same as
// mapping every text read from them. Bytes of records already read are given
// back, so the file and the story tables built from it are never both held
// whole.

namespace {

const std::string WaitingLine = "Odotas. M\x84 testailen ja latailen alku systeemei...";

struct StoryInput {
  FileBytes file;
  StoryFileReader reader = PartialFileReader();
  size_t smallestPart, largestPart;
  size_t longestRecord = 0;  // bytes of the longest record read so far
};

// Reads up to `most` more bytes of the file and hands them to the reader, mapped.
void ReadPart(StoryInput& input, size_t most) {
  StoryFileReader& reader = input.reader;
  const size_t from = reader.bytes.size();
  ReadMoreOfStoryFile(input.file, most);
  ExtendFileBytes(reader, input.file.View(), input.file.atEnd);
  MapFinnishLetters(std::span<char>(input.file.data + from, reader.bytes.size() - from));
}

// Parts of many records each, so that few records straddle two parts and are
// read twice, and few system calls move pages; small enough that their pages
// stay few.
size_t PartSize(const StoryInput& input) {
  return std::clamp(32 * input.longestRecord, input.smallestPart, input.largestPart);
}

enum class RecordEnd { Read, TooManyChoices, Unsettled };

// One record into the slot. Unsettled: the bytes so far do not decide it
// (it runs past them, or a read failed at their end).
RecordEnd ReadRecord(StoryFileReader& reader, Place& place) {
  try {
    place.name = ReadTextItem(reader);
    place.description = ReadWholeLine(reader);
    place.choiceCount = ReadNumberItem(reader);
    if (place.choiceCount > MaxChoices) {
      return ReadsSettled(reader) ? RecordEnd::TooManyChoices : RecordEnd::Unsettled;
    }
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      Choice& choice = ChoiceAt(place, c);
      choice.text = ReadWholeLine(reader);
      choice.target = ReadWholeLine(reader);
      choice.notice = ReadWholeLine(reader);
    }
  } catch (const FatalError&) {
    if (ReadsSettled(reader)) throw;
    return RecordEnd::Unsettled;
  }
  return ReadsSettled(reader) ? RecordEnd::Read : RecordEnd::Unsettled;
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
  return LoadStoryInParts(story, screen, keys, directory, 256 << 10, 4 << 20);
}

bool LoadStoryInParts(Story& story, Screen& screen, KeySource& keys, const std::string& directory,
                      size_t smallestPart, size_t largestPart) {
  WriteText(screen, WaitingLine, true);
  StoryInput input{OpenStoryFile(directory), PartialFileReader(), smallestPart, largestPart};
  StoryFileReader& reader = input.reader;
  int p = 0;
  for (;;) {
    while (!reader.complete && reader.position >= reader.bytes.size()) ReadPart(input, PartSize(input));
    if (AtEndOfFile(reader)) break;
    ++p;
    // Tested before the record is read: a 501st record is never read.
    if (p > MaxPlaces) {
      ReportTooManyPlaces(screen, p);
      keys.Bell();
      return false;
    }
    Place& place = PlaceAt(story, p);
    const size_t start = reader.position;
    RecordEnd end;
    while ((end = ReadRecord(reader, place)) == RecordEnd::Unsettled) {
      // Again from the record's start, with at least as many bytes more as
      // it has taken so far: a long record is read a few times, not once a part.
      EmptyPlace(place);
      reader.position = start;
      ReadPart(input, std::max(PartSize(input), reader.bytes.size() - start));
    }
    if (end == RecordEnd::TooManyChoices) {
      ReportTooManyChoices(screen, place);
      keys.Bell();
      return false;
    }
    input.longestRecord = std::max(input.longestRecord, reader.position - start);
    ReleaseStoryFileBytes(input.file, reader.position);
  }
  story.PlaceCount = p;
  return true;
}
