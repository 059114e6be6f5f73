// Feeds arbitrary bytes as a story file to the check report and the map.
// Either may find anything, but every line must name a line of the file,
// and no byte below 32 or 127 may reach the output: never a crash, a hang
// or a sanitizer report.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/check_report.h"
#include "report/story_map.h"

namespace {

void Require(bool condition) {
  if (!condition) abort();
}

bool HoldsControl(const std::string& text, bool newlineAllowed) {
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte < 32 && !(newlineAllowed && byte == '\n')) || byte == 127) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FileBytes bytes = FileBytesOf({reinterpret_cast<const char*>(data), size});
  long lines = 1;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'))) ++lines;
  }
  const StoryInput input = StoryInputFromBytes(std::move(bytes));
  Require(input.outcome != InputOutcome::Unreadable);
  const CheckReport report = CheckStoryInput(input, "f");
  Require(!report.lines.empty());
  for (size_t i = 0; i + 1 < report.lines.size(); ++i) {
    const std::string& line = report.lines[i];
    Require(line.rfind("f:", 0) == 0);
    const long at = std::strtol(line.c_str() + 2, nullptr, 10);
    Require(at >= 1 && at <= lines);
    Require(!HoldsControl(line, false));
  }
  if (input.outcome == InputOutcome::Loaded) Require(!HoldsControl(StoryMap(*input.story), true));
  return 0;
}
