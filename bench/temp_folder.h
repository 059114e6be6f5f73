// A fresh folder under the system's temporary directory for a benchmark's
// story files, removed with everything in it when the object goes.
#ifndef SEIKKAILU_BENCH_TEMP_FOLDER_H_
#define SEIKKAILU_BENCH_TEMP_FOLDER_H_

#include <stdlib.h>

#include <filesystem>
#include <string>

struct TempFolder {
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "seikkailu-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

#endif  // SEIKKAILU_BENCH_TEMP_FOLDER_H_
