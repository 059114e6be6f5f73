#include "story/save_story.h"

#include <functional>
#include <string_view>

#include "console/fatal_error.h"
#include "story/file_access.h"
#include "story/story_file.h"

namespace {

void WriteRecord(StoryFileWriter& writer, const Place& place) {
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

}  // namespace

std::string StoryFileBytes(const Story& story) {
  StoryFileWriter writer;
  for (int p = 1; p <= MaxPlaces; ++p) WriteRecord(writer, PlaceAt(story, p));
  return std::move(writer.bytes);
}

uint64_t StoryFingerprint(const Story& story) {
  uint64_t fingerprint = 14695981039346656037ull;
  StoryFileWriter writer;
  for (int p = 1; p <= MaxPlaces; ++p) {
    writer.bytes.clear();
    WriteRecord(writer, PlaceAt(story, p));
    // Each record's length goes in too, so bytes moved from one record to
    // the next change the fingerprint.
    const uint64_t record = std::hash<std::string_view>{}(writer.bytes);
    fingerprint = (fingerprint ^ record) * 1099511628211ull;
    fingerprint = (fingerprint ^ writer.bytes.size()) * 1099511628211ull;
  }
  return fingerprint;
}

SaveOutcome SaveStory(const Story& story, const std::string& directory) {
  const std::string bytes = StoryFileBytes(story);
  try {
    ReplaceStoryFile(directory, bytes);
  } catch (const FatalError& failure) {
    return {false, failure.message, WriteRescueFile(directory, bytes)};
  }
  return {};
}
