// Any bytes, twice. As "story.ini": whatever loads and has no lossy finding
// of the Twee export must come back from "twee | import -" as the bytes of
// its save. As a Twee file: the import must end, name only lines the input
// has, and write a story file that loads as 500 slots unless it said that a
// name cannot be held by the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/story_input.h"
#include "report/twee_export.h"
#include "report/twee_import.h"
#include "story/file_reading.h"
#include "story/save_story.h"

namespace {

int LineCount(std::string_view bytes) {
  int lines = 1;
  for (char ch : bytes) lines += ch == '\n';
  return lines;
}

// The LINE of "FILE:LINE: ...".
int LineOf(const std::string& finding, const std::string& file) {
  return std::atoi(finding.c_str() + file.size() + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  StoryInput input = StoryInputFromBytes(FileBytesOf(bytes));
  if (input.outcome == InputOutcome::Loaded) {
    const TweeStory twee = BuildTweeStory(*input.story);
    bool lossy = !twee.startNamed;
    for (const TweeFinding& finding : twee.warnings) lossy = lossy || finding.lossy;
    if (!lossy) {
      const TweeImport back = ImportTwee(TweeText(twee, "T", StoryIfid("/f/story.ini", "T")), "t.twee");
      if (back.storyBytes != StoryFileBytes(*input.story)) abort();
    }
  }

  const TweeImport imported = ImportTwee(bytes, "in.twee");
  if (imported.isTwee) {
    const int lines = LineCount(bytes);
    for (const std::string& finding : imported.lines) {
      const int line = LineOf(finding, "in.twee");
      if (line < 1 || line > lines) abort();
    }
    // Unless a name was found that the file cannot hold, the story loads.
    bool unreadableName = false;
    for (const std::string& finding : imported.lines) {
      unreadableName = unreadableName || finding.find("will not read back") != std::string::npos;
    }
    StoryInput again = StoryInputFromBytes(FileBytesOf(imported.storyBytes));
    if (!unreadableName && (again.outcome != InputOutcome::Loaded || again.story->PlaceCount != 500)) abort();
  }
  return 0;
}
