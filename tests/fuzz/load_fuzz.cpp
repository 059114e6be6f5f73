// Feeds arbitrary bytes as "story.ini" to a whole headless run. A run may end
// only in the farewell (loaded and checked), a refusal message or a fatal
// stop with its message: never a crash, a hang or a sanitizer report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "app/run_program.h"
#include "console/scripted_keys.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Directory() + "/story.ini";
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) abort();
  if (size && fwrite(data, 1, size, file) != size) abort();
  fclose(file);

  Screen screen;
  ScriptedKeys keys({KeyEsc, "e"});
  int status = RunProgram(screen, keys, Directory());
  if (status == FatalStopStatus) {
    bool known = Shows(screen, "Input past end of file") || Shows(screen, "Overflow") ||
                 Shows(screen, "Out of memory");
    if (!known || !Shows(screen, "Hit any key to return to system")) abort();
  } else if (status != OrderlyEndStatus) {
    abort();
  }
  return 0;
}
