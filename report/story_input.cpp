#include "report/story_input.h"

#include <algorithm>
#include <cstring>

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

// The line ends among the bytes [from, to): each line feed, and each
// carriage return that no line feed follows. Sixteen bytes at a time: each
// lane of the sum counts the ends it saw, up to 255 blocks before it is added up.
size_t LineEndsIn(std::string_view bytes, size_t from, size_t to) {
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  to = std::min(to, bytes.size());
  const char* b = bytes.data();
  size_t count = 0;
  size_t at = from;
  // A block looks at one byte past itself, for the line feed after a carriage return.
  auto blockFits = [&] { return at + sizeof(Bytes16) <= to && at + sizeof(Bytes16) < bytes.size(); };
  while (blockFits()) {
    Bytes16 sum{};
    for (int round = 0; round < 255 && blockFits(); ++round, at += sizeof(Bytes16)) {
      Bytes16 here, next;
      std::memcpy(&here, b + at, sizeof here);
      std::memcpy(&next, b + at + 1, sizeof next);
      sum -= reinterpret_cast<Bytes16>((here == '\n') | ((here == '\r') & (next != '\n')));
    }
    for (size_t lane = 0; lane < sizeof(Bytes16); ++lane) count += sum[lane];
  }
  for (; at < to; ++at) {
    if (b[at] == '\n' || (b[at] == '\r' && (at + 1 >= bytes.size() || b[at + 1] != '\n'))) ++count;
  }
  return count;
}

// The 1-based line of each offset; offsets must come in ascending order.
// One pass over the bytes up to the last offset.
std::vector<int> LinesOf(std::string_view bytes, const std::vector<size_t>& offsets) {
  std::vector<int> lines;
  lines.reserve(offsets.size());
  size_t at = 0;
  size_t line = 1;
  for (size_t offset : offsets) {
    if (offset > at) {
      line += LineEndsIn(bytes, at, offset);
      at = offset;
    }
    lines.push_back(static_cast<int>(line));
  }
  return lines;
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

  // Every offset in file order: per record its name, then its targets; the
  // stop last.
  const size_t records = trace.nameAt.size();
  std::vector<size_t> offsets;
  offsets.reserve(records * (1 + MaxChoices) + 1);
  std::vector<int> choicesSeen(records, 0);
  for (size_t r = 0; r < records; ++r) {
    offsets.push_back(trace.nameAt[r]);
    const int choices = loaded ? ChoicesOf(input.story->places[r]) : 0;
    for (int c = 0; c < choices; ++c) offsets.push_back(trace.targetAt[r][c]);
    choicesSeen[r] = choices;
  }
  offsets.push_back(trace.stopAt);
  const std::vector<int> lines = LinesOf(bytes, offsets);

  if (!loaded) {
    input.outcome = InputOutcome::LoadFailed;
    input.stopLine = ClampedStopLine(bytes, trace.stopAt, lines.back());
    return input;
  }
  input.outcome = InputOutcome::Loaded;
  input.mappedLetter = std::move(trace.mappedLetter);
  size_t k = 0;
  for (size_t r = 0; r < records; ++r) {
    input.nameLine.push_back(lines[k++]);
    input.targetLine.emplace_back();
    for (int c = 0; c < choicesSeen[r]; ++c) input.targetLine.back()[c] = lines[k++];
  }
  return input;
}

std::string UnreadableFileLine(const std::string& path, const std::string& message) {
  return "seikkailu: " + VisibleArgument(path) + ": " + VisibleText(message) + "\n";
}
