// Feeds arbitrary terminal byte streams through the key decoder into a
// headless run over the example story: no crash, no hang, and (with the
// bounds-checked standard library of the fuzz build) every table index in
// range. Each input is chunks of bytes: a length byte, a pause byte (in
// units of 10 ms, so lone Esc and split sequences both occur), then bytes.
// Bit 0 of the first byte lets a poll see keys typed ahead. Bit 1 chooses
// the run: clear, the whole program; set, the editor alone, after which the
// history must undo every change back to the loaded tables and redo them
// all to the tables the keys left, byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/run_program.h"
#include "console/key_decoder.h"
#include "console/scripted_keys.h"
#include "editor/editor_loop.h"
#include "editor/title_screen.h"
#include "story/load_story.h"
#include "tests/story_tables.h"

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

// The editor on the example story, then every change undone and redone
// through its history.
void CheckUndoAll(const std::string& example, Screen& screen, ScriptedKeys& keys) {
  auto story = std::make_unique<Story>();
  if (LoadStoryBytes(*story, example).end != LoadEnd::Loaded) abort();
  const std::string loaded = TablesBytes(*story);
  ChangeHistory history;
  uint64_t reported = 0;
  SetUpConsole(screen);
  ClearWindow(screen);
  ShowTitleScreen(screen);
  try {
    RunEditor(*story, screen, keys, history, [&](const Story&) { ++reported; });
  } catch (const TerminalLost&) {
  }
  if (reported != history.applied) abort();
  while (RedoChange(history, *story)) {
  }
  const std::string last = TablesBytes(*story);
  while (UndoChange(history, *story)) {
  }
  if (history.forgotten == 0 && TablesBytes(*story) != loaded) abort();
  while (RedoChange(history, *story)) {
  }
  if (TablesBytes(*story) != last) abort();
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
  if (size > 0 && (data[0] & 2)) {
    CheckUndoAll(example, screen, keys);
    return 0;
  }
  int status = RunProgram(screen, keys, Directory());
  if (status != OrderlyEndStatus && status != TerminalLostStatus) abort();
  // A run leaves backups, and a run that lost its keys a rescue file and a
  // journal, which the next run would offer: none is kept, so every input
  // starts from the example alone.
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(Directory())) {
    if (entry.path().filename() != "story.ini") left.push_back(entry.path());
  }
  for (const auto& path : left) std::filesystem::remove_all(path);
  if (screen.row < 1 || screen.row > ScreenRows || screen.column < 1 ||
      screen.column > PastEndColumn) {
    abort();
  }
  return 0;
}
