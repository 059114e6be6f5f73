// Feeds arbitrary terminal byte streams through the key decoder into a whole
// headless run over the example story: no crash, no hang, and (with the
// bounds-checked standard library of the fuzz build) every table index in
// range. Each input is chunks of bytes: a length byte, a pause byte (in
// units of 10 ms, so lone Esc and split sequences both occur), then bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/run_program.h"
#include "console/key_decoder.h"
#include "console/scripted_keys.h"

#ifndef SEIKKAILU_SOURCE_DIR
#define SEIKKAILU_SOURCE_DIR "."
#endif

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string& Directory() {
  static const std::string dir = [] {
    char templ[] = "/tmp/seikkailu-keys-fuzz-XXXXXX";
    if (!mkdtemp(templ)) abort();
    return std::string(templ);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string example = ReadFile(SEIKKAILU_SOURCE_DIR "/examples/story.ini");
  if (example.empty()) abort();
  {
    std::ofstream out(Directory() + "/story.ini", std::ios::binary | std::ios::trunc);
    out << example;
  }

  KeyDecoder decoder;
  std::vector<std::string> decoded;
  auto now = KeyClock::time_point{};
  size_t at = 0;
  while (at + 2 <= size) {
    size_t length = data[at];
    now += std::chrono::milliseconds(10 * data[at + 1]);
    at += 2;
    length = std::min(length, size - at);
    DecodeKeys(decoder, std::string_view(reinterpret_cast<const char*>(data + at), length), now,
               decoded);
    at += length;
  }
  ExpireKeys(decoder, now + SequenceDelay + SequenceDelay, decoded);

  std::deque<std::string> script(decoded.begin(), decoded.end());
  for (const std::string& key : script) {
    if (IsPaste(key)) continue;
    if (key.empty() || key.size() > 2 || (key.size() == 2 && key[0] != '\0')) abort();
  }
  // Whatever the keys did, these leave any line editor, play or notice and
  // the editor, and answer no at the save question (where Esc goes back to
  // the editor) and at the offer to play.
  for (const char* key : {"\x1b", "\x1b", "\x1b", "e", "\x1b", "e", "e"}) script.push_back(key);

  Screen screen;
  ScriptedKeys keys(std::move(script), &screen);
  keys.pollSeesKeys = size > 0 && (data[0] & 1);
  int status = RunProgram(screen, keys, Directory());
  if (status != OrderlyEndStatus && status != TerminalLostStatus) abort();
  // A run that lost its keys with edits made leaves a rescue file: not kept.
  for (const auto& entry : std::filesystem::directory_iterator(Directory())) {
    if (entry.path().filename().string().rfind("story.ini.rescue-", 0) == 0) {
      std::filesystem::remove(entry.path());
    }
  }
  if (screen.row < 1 || screen.row > ScreenRows || screen.column < 1 ||
      screen.column > PastEndColumn) {
    abort();
  }
  return 0;
}
