/*
 * Finds and makes the folder for state files, and names and lists the files a story keeps there or
 * beside it. RandomName puts a random tail on a prefix, and SideFilesIn later takes up only
 * entries whose tail passes HasRandomTail. Both rest on NameLetters and RandomLetters, so changing
 * either can leave files already on disk unrecognised.
 */
#include "story/side_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>

namespace {

const std::string NameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The key still gets a mark and a random tail: 200 + 9 for ".journal-" + 6 is 215 bytes, within
// the 255 that common file systems allow a name.
constexpr size_t LongestKey = 200;

}  // namespace

std::string StateFolder() {
  const char* state = getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/seikkailu";
  const char* home = getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/state/seikkailu";
  return "";
}

int MakeStateFolder(std::string& folder) {
  folder = StateFolder();
  if (folder.empty()) return ENOENT;
  // Makes parents before children: for /a/b/c the parts are /a, /a/b and, once find gives npos,
  // the whole path, after which the loop ends.
  for (size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    // EEXIST also comes back for a plain file or a link, so the last part is looked at again
    // below.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) return errno;
  // A folder of another user, or a link, could show the files to them.
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return EACCES;
  return 0;
}

std::string PathKey(const std::string& resolved) {
  std::string key;
  for (char c : resolved) {
    // Escaping '%' as well keeps keys apart: /a gives %2Fa, while a path holding the text %2Fa
    // gives %252Fa.
    if (c == '%') key += "%25";
    else if (c == '/') key += "%2F";
    else key += c;
  }
  if (key.size() <= LongestKey) return key;
  char hashed[40];
  // No escaped key can start with %hash-, since there a '%' is always followed by 25 or 2F.
  snprintf(hashed, sizeof hashed, "%%hash-%016zx", std::hash<std::string>{}(resolved));
  return hashed;
}

std::string RandomName(const std::string& prefix) {
  unsigned char random[RandomLetters] = {};
  if (getentropy(random, sizeof random) != 0) {
    for (size_t i = 0; i < RandomLetters; ++i) random[i] = static_cast<unsigned char>(rand());
  }
  std::string name = prefix;
  for (unsigned char r : random) name += NameLetters[r % NameLetters.size()];
  return name;
}

bool HasRandomTail(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + RandomLetters || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return name.find_first_not_of(NameLetters, prefix.size()) == std::string::npos;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return names;
  while (dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
  closedir(listing);
  return names;
}

std::vector<SideFile> SideFilesIn(const std::string& folder, const std::string& prefix,
                                  const std::vector<std::string>& marks) {
  std::vector<SideFile> files;
  for (const std::string& name : NamesIn(folder)) {
    for (const std::string& mark : marks) {
      if (!HasRandomTail(name, prefix + mark)) continue;
      const std::string path = folder + "/" + name;
      struct stat st;
      // The break leaves only the loop over marks: this entry is dropped and the next name is
      // tried.
      if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) break;
      files.push_back({path, mark, st.st_mtim, st.st_size});
      break;
    }
  }
  std::sort(files.begin(), files.end(), [](const SideFile& a, const SideFile& b) {
    if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec > b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec) return a.modified.tv_nsec > b.modified.tv_nsec;
    // readdir has no fixed order, so equal times are settled by path.
    return a.path < b.path;
  });
  return files;
}

std::string LocalMinute(const timespec& when) {
  struct tm local {};
  const time_t seconds = when.tv_sec;
  localtime_r(&seconds, &local);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}
