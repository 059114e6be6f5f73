#include "report/story_input.h"

#include "console/fatal_error.h"
#include "console/quoted_text.h"
#include "report/file_hints.h"
#include "story/load_story.h"

namespace {

// A limit's message on one line: its lines joined by a blank.
std::string OneLine(const std::vector<MessagePiece>& pieces) {
  std::string line;
  for (const MessagePiece& piece : pieces) {
    line += piece.text;
    if (piece.lineEnd) line += ' ';
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A line past the last line end is no line of the file: the end of a file
// whose last line is ended belongs to that last line.
int ClampedStopLine(std::string_view bytes, size_t offset, int line) {
  if (offset >= bytes.size() && !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) {
    return line > 1 ? line - 1 : 1;
  }
  return line;
}

}  // namespace

namespace {

StoryInput InputOf(const std::string& path, FileBytes (*read)(const std::string&)) {
  FileBytes bytes;
  try {
    bytes = read(path);
  } catch (const FatalError& failure) {
    StoryInput input;
    input.outcome = InputOutcome::Unreadable;
    input.message = failure.message;
    return input;
  }
  return StoryInputFromBytes(std::move(bytes));
}

}  // namespace

StoryInput ReadStoryInput(const std::string& path) { return InputOf(path, ReadFileBytes); }

StoryInput MapStoryInput(const std::string& path) { return InputOf(path, MapFileBytes); }

StoryInput StoryInputFromBytes(FileBytes fileBytes) {
  StoryInput input;
  // The bytes stay where they are when the story takes the file.
  const std::string_view bytes = fileBytes.View();
  input.onlyLineFeeds = HasOnlyLineFeeds(bytes);
  const size_t letter = Utf8LetterAt(bytes);
  if (letter != std::string_view::npos) input.utf8LetterLine = LineOfOffset(bytes, letter);
  LoadTrace trace;
  bool loaded = false;
  try {
    const LoadOutcome outcome = LoadFileBytes(*input.story, std::move(fileBytes), &trace);
    loaded = outcome.end == LoadEnd::Loaded;
    if (!loaded) input.message = OneLine(LimitMessage(*input.story, outcome));
  } catch (const FatalError& failure) {
    input.message = failure.message;
  }

  if (!loaded) {
    input.outcome = InputOutcome::LoadFailed;
    input.stopLine = ClampedStopLine(bytes, trace.stopAt, trace.stopLine);
    return input;
  }
  input.outcome = InputOutcome::Loaded;
  input.mappedLetter = std::move(trace.mappedLetter);
  input.strayByte = std::move(trace.strayByte);
  input.nameLine = std::move(trace.nameLine);
  input.targetLine = std::move(trace.targetLine);
  return input;
}

std::string UnreadableFileLine(const std::string& path, const std::string& message) {
  return "seikkailu: " + VisibleArgument(path) + ": " + VisibleText(message) + "\n";
}
