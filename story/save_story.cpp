/*
 * Turns a story into file bytes, record by record, and passes them on to be saved. WriteRecord
 * alone defines a record's form, so the whole string, the fingerprint and the stream agree on it.
 * SaveStory opens the file, prepares buffers and calls SaveStoryTo, which turns to RescueStory
 * when the write fails. The buffers are made before the save because the rescue needs them after
 * it.
 */
#include "story/save_story.h"

#include <cerrno>
#include <functional>
#include <string_view>

#include "console/fatal_error.h"
#include "story/file_reading.h"
#include "story/file_saving.h"
#include "story/story_file.h"

namespace {

void WriteRecord(StoryFileWriter& writer, const Place& place) {
  WriteNameLine(writer, place.name);
  WriteTextLine(writer, place.description);
  WriteNumberLine(writer, place.choiceCount);
  // The count above is written as it stands, while ChoicesOf bounds the loop: a count of -1 gives
  // the line "-1" and no choices.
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
  // A member is not moved by a plain return, so without std::move the bytes would be copied.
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

// The result points to the stream, which must outlive it. Rewinding sets the slot back to 1, so
// the story can be read again.
ByteStream StreamOf(StoryStream& stream) {
  ByteStream bytes;
  bytes.context = &stream;
  bytes.rewind = [](void* context) { static_cast<StoryStream*>(context)->next = 1; };
  bytes.next = [](void* context, std::string& piece) {
    StoryStream& s = *static_cast<StoryStream*>(context);
    if (s.next > MaxPlaces) return false;
    // The writer takes the piece's buffer for the record and gives it back:
    // no copy, and no allocation once the buffer is large enough.
    StoryFileWriter writer;
    writer.bytes.swap(piece);
    WriteRecord(writer, PlaceAt(*s.story, s.next++));
    piece.swap(writer.bytes);
    return true;
  };
  return bytes;
}

SaveBuffers PrepareSave(const StoryFile& file) {
  SaveBuffers buffers;
  buffers.piece.reserve(2 * SavePiece);
  buffers.rescue = PlanRescue(file);
  return buffers;
}

std::string RescueStory(const Story& story, SaveBuffers& buffers) {
  // A new stream starts at slot 1, however far the failed save had read.
  StoryStream stream{&story};
  const int written = WriteRescue(buffers.rescue, StreamOf(stream), buffers.piece);
  return written < 0 ? std::string() : buffers.rescue.paths[static_cast<size_t>(written)];
}

SaveOutcome SaveStoryTo(const Story& story, StoryFile& file, SaveBuffers& buffers) {
  StoryStream stream{&story};
  SaveOutcome outcome;
  if (int error = SaveStoryFile(file, StreamOf(stream), buffers.piece, &outcome.wrote)) {
    outcome.saved = false;
    outcome.message = FileFailureMessage(error);
    outcome.rescuePath = RescueStory(story, buffers);
  }
  return outcome;
}

SaveOutcome SaveStory(const Story& story, const std::string& directory) {
  StoryFile file;
  // ENOENT with the folder open means only story.ini is absent, so the save goes on and can create
  // it.
  if (int error = OpenStory(directory, file); error != 0 && !(error == ENOENT && file.folderFd.fd >= 0)) {
    SaveOutcome outcome;
    outcome.saved = false;
    outcome.message = FileFailureMessage(error);
    // The open failed, so the rescue works from the directory and the whole story's bytes instead
    // of prepared buffers.
    outcome.rescuePath = WriteRescueFile(directory, StoryFileBytes(story));
    return outcome;
  }
  SaveBuffers buffers = PrepareSave(file);
  return SaveStoryTo(story, file, buffers);
}
