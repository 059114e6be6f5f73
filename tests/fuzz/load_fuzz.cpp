// Feeds arbitrary bytes as "story.ini" to a whole headless run. A run may end
// only in the farewell (loaded and checked), a refusal message or a fatal
// stop with its message: never a crash, a hang or a sanitizer report.
// The same bytes are also loaded in parts of a few bytes (the size taken
// from the first byte): the load must come out exactly as from one part.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/run_program.h"
#include "console/fatal_error.h"
#include "console/scripted_keys.h"
#include "story/load_story.h"

namespace {

const std::string& Directory() {
  static const std::string dir = [] {
    char templ[] = "/tmp/seikkailu-fuzz-XXXXXX";
    if (!mkdtemp(templ)) abort();
    return std::string(templ);
  }();
  return dir;
}

bool Shows(const Screen& screen, const std::string& text) {
  return ScreenText(screen).find(text) != std::string::npos;
}

// Everything a load leaves behind: the outcome or failure, with the limit's
// message, and every loaded slot.
std::string EverythingLoaded(size_t smallestPart, size_t largestPart) {
  auto story = std::make_unique<Story>();
  std::string outcome;
  try {
    const LoadOutcome loaded = LoadStoryInParts(*story, Directory(), smallestPart, largestPart);
    outcome = std::to_string(static_cast<int>(loaded.end)) + " " + std::to_string(loaded.record);
    if (loaded.end != LoadEnd::Loaded) {
      for (const MessagePiece& piece : LimitMessage(*story, loaded)) outcome += piece.text + (piece.lineEnd ? "\n" : "");
    }
  } catch (const FatalError& failure) {
    outcome = failure.message;
  }
  outcome += "|" + std::to_string(story->PlaceCount);
  for (int p = 1; p <= MaxPlaces && (p <= story->PlaceCount || p == 1); ++p) {
    const Place& place = PlaceAt(*story, p);
    outcome += "|" + place.name.str() + "|" + place.description.str() + "|" + std::to_string(place.choiceCount);
    for (const Choice& choice : place.choices) {
      outcome += "|" + choice.text.str() + "|" + choice.target.str() + "|" + choice.notice.str();
    }
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Directory() + "/story.ini";
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) abort();
  if (size && fwrite(data, 1, size, file) != size) abort();
  fclose(file);

  Screen screen;
  ScriptedKeys keys({KeyEsc, "e", "e"});  // no save, no play
  int status = RunProgram(screen, keys, Directory());
  if (status == FatalStopStatus) {
    bool known = Shows(screen, "Input past end of file") || Shows(screen, "Overflow") ||
                 Shows(screen, "Out of memory");
    if (!known || !Shows(screen, "Hit any key to return to system")) abort();
  } else if (status != OrderlyEndStatus) {
    abort();
  }

  const size_t part = size ? data[0] % 7 + 1 : 1;
  if (EverythingLoaded(part, part * 3) != EverythingLoaded(1 << 20, 1 << 20)) abort();
  return 0;
}
