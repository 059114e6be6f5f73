// Helpers for the story tests: a temporary directory holding a story.ini, and
// a headless run of the whole program in it.
#ifndef SEIKKAILU_TESTS_STORY_DIR_H_
#define SEIKKAILU_TESTS_STORY_DIR_H_

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "app/run_program.h"
#include "console/scripted_keys.h"

// The record of an unused slot, as the editor saves it.
inline const std::string EmptyRecord = "\r\n\r\n 0 \r\n";

// piece, times times over.
inline std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Every byte of the file at path ("" when it cannot be read).
inline std::string ReadFileBytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bundled example story's bytes.
inline std::string Example() { return ReadFileBytesOf(SEIKKAILU_SOURCE_DIR "/examples/story.ini"); }

// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes.
struct StoryDir {
  StoryDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "seikkailu-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~StoryDir() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  std::string File(const std::string& name = "story.ini") const { return path + "/" + name; }
  void Write(const std::string& bytes, const std::string& name = "story.ini") const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name = "story.ini") const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the directory, sorted, one per line.
  std::string Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names) text += n + "\n";
    return text;
  }

  std::string path;
};

// One headless run of the program (of seikkailu fix with StartCheck::Skip):
// the screen and keys as they were at the end.
struct HeadlessRun {
  HeadlessRun(const std::string& directory, std::deque<std::string> script,
              StartCheck start = StartCheck::Refuse)
      : keys(std::move(script), &screen), status(RunProgram(screen, keys, directory, start)) {}

  // Row r without its trailing blanks.
  std::string Row(int r) const {
    std::string text = RowText(screen, r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  Screen screen;
  ScriptedKeys keys;
  int status;
};

// Runs body in a forked child and gives back its exit code (or -1 when it
// did not exit normally), for tests that change limits or users.
inline int InChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The user nobody, to see what a user without rights sees; false when the
// switch is not possible (not root).
inline bool BecomeNobody() {
  if (geteuid() != 0) return false;
  return setgid(65534) == 0 && setuid(65534) == 0;
}

#endif  // SEIKKAILU_TESTS_STORY_DIR_H_
