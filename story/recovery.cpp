/*
 * Looks for files a broken session left and orders them newest first. FindRecoveries gathers
 * candidates beside the story and in the state folder, then drops those that are locked, out of
 * date or already contained in story.ini. MarkOffered renames a file so that its mark is no longer
 * among those FindRecoveries asks for. StoryLeftovers searches more folders and marks, and filters
 * nothing by age or lock.
 */
#include "story/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool Newer(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// True when a live session holds the file locked.
bool LockedByLiveSession(int fd) {
  // The lock is only a probe: LOCK_NB returns at once, and a lock gained is given back. Errors
  // other than EWOULDBLOCK count as not locked.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  flock(fd, LOCK_UN);
  return false;
}

void SortNewestFirst(std::vector<SideFile>& files) {
  // Stable, so files with equal times stay in the order found, those beside the story first.
  std::stable_sort(files.begin(), files.end(),
                   [](const SideFile& a, const SideFile& b) { return Newer(a.modified, b.modified); });
}

// Resolves links so that one folder reached by two paths compares equal; a path that cannot be
// resolved is kept as given.
std::string RealFolder(const std::string& folder) {
  char* full = realpath(folder.c_str(), nullptr);
  if (!full) return folder;
  std::string path = full;
  free(full);
  return path;
}

}  // namespace

std::vector<SideFile> FindRecoveries(const StoryFile& story) {
  const std::vector<std::string> marks = {JournalMark, RescueMark, RewriteMark};
  std::vector<SideFile> found = SideFilesIn(story.folder, story.base, marks);
  const std::string state = StateFolder();
  if (!state.empty()) {
    std::vector<SideFile> more = SideFilesIn(state, PathKey(story.Resolved()), marks);
    found.insert(found.end(), more.begin(), more.end());
  }
  std::vector<SideFile> offered;
  uint64_t storyHash = story.found.hash;
  // A hash of 0 means not yet computed; it is then computed only once a rewrite copy of the same
  // size needs it.
  bool storyHashed = storyHash != 0;
  for (const SideFile& file : found) {
    OpenFile open{::open(file.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (open.fd < 0 || LockedByLiveSession(open.fd)) continue;
    if (file.mark == RewriteMark) {
      uint64_t hash = 0;
      if (story.found.exists && file.size == story.found.size && !storyHashed) {
        storyHashed = HashOpenFile(story.file.fd, storyHash) == 0;
      }
      if (storyHashed && file.size == story.found.size && HashOpenFile(open.fd, hash) == 0 && hash == storyHash) {
        unlink(file.path.c_str());  // the rewrite was done; only its clean-up was not
        continue;
      }
    } else if (story.found.exists && !Newer(file.modified, story.found.modified)) {
      // An equal time is not newer, so such a file is skipped; without a story.ini, age rules out
      // nothing.
      continue;
    }
    offered.push_back(file);
  }
  SortNewestFirst(offered);
  return offered;
}

int MarkOffered(const SideFile& file) {
  // The last occurrence, since a folder earlier in the path may contain the mark too.
  const size_t at = file.path.rfind(file.mark);
  if (at == std::string::npos) return EINVAL;
  std::string renamed = file.path;
  renamed.replace(at, file.mark.size(), OfferedMark);
  return rename(file.path.c_str(), renamed.c_str()) == 0 ? 0 : errno;
}

std::vector<SideFile> StoryLeftovers(const StoryFile& story) {
  const std::string key = PathKey(story.Resolved());
  const std::vector<std::string> all = {JournalMark, RescueMark, RewriteMark, OldCopyMark, OfferedMark};
  std::vector<SideFile> files = SideFilesIn(story.folder, story.base, all);
  std::vector<std::string> elsewhere;
  if (std::string state = StateFolder(); !state.empty()) elsewhere.push_back(state);
  if (const char* home = getenv("HOME"); home && *home) elsewhere.push_back(RealFolder(home));
  const char* temporary = getenv("TMPDIR");
  elsewhere.push_back(RealFolder(temporary && *temporary ? temporary : "/tmp"));
  // unique drops only neighbours, hence the sort; if HOME and TMPDIR are the same folder, it is
  // searched once.
  std::sort(elsewhere.begin(), elsewhere.end());
  elsewhere.erase(std::unique(elsewhere.begin(), elsewhere.end()), elsewhere.end());
  for (const std::string& folder : elsewhere) {
    if (folder == story.folder) continue;
    std::vector<SideFile> more = SideFilesIn(folder, key, all);
    files.insert(files.end(), more.begin(), more.end());
  }
  SortNewestFirst(files);
  return files;
}
