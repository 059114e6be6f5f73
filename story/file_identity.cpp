/*
 * Ties a story path to one concrete file and later tells whether that file is still the same.
 * OpenStory opens the file, resolves its name, and fills the StoryFile with the open folder, the
 * base name and the state found. ChangedOnDisk compares that record with the disk, cheapest checks
 * first, and reads the bytes through HashOpenFile only when all else agrees. OpenStory leaves
 * found.hash at 0, so the caller has to store the hash of the bytes it read before ChangedOnDisk
 * can report an existing file as unchanged.
 */
#include "story/file_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "story/content_hash.h"

namespace {

const std::string StoryFileName = "story.ini";

bool SameFile(const struct stat& a, const FileState& b) {
  return a.st_dev == b.device && a.st_ino == b.inode;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// path must contain a slash: "/a/b/story.ini" splits into "/a/b" and "story.ini", while
// "/story.ini" has its slash at 0 and keeps "/" as the folder.
int SetFolder(StoryFile& story, const std::string& path) {
  size_t slash = path.rfind('/');
  story.folder = slash == 0 ? "/" : path.substr(0, slash);
  story.base = path.substr(slash + 1);
  story.folderFd = OpenFile(open(story.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return story.folderFd.fd < 0 ? errno : 0;
}

// The state of an open file (hash left 0).
FileState StateOf(const struct stat& st) {
  FileState state;
  state.exists = true;
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.size = st.st_size;
  state.modified = st.st_mtim;
  return state;
}

}  // namespace

int OpenStory(const std::string& directory, StoryFile& story, bool* foreignLink) {
  if (foreignLink) *foreignLink = false;
  story.named = StoryFilePath(directory);
  struct stat link;
  if (lstat(story.named.c_str(), &link) != 0) {
    const int error = errno;
    if (error != ENOENT) return error;
    char* full = realpath(directory.c_str(), nullptr);
    // A missing directory becomes ENOTDIR, so that ENOENT with folderFd open means only that the
    // story is absent from an existing folder.
    if (!full) return errno == ENOENT ? ENOTDIR : errno;
    const std::string folder = full;
    free(full);
    if (int failure = SetFolder(story, (folder == "/" ? "" : folder) + "/" + StoryFileName)) return failure;
    return ENOENT;
  }
  if (S_ISLNK(link.st_mode) && link.st_uid != geteuid()) {
    struct stat folder;
    if (stat(directory.c_str(), &folder) != 0) return errno;
    if ((folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && link.st_uid != folder.st_uid) {
      if (foreignLink) *foreignLink = true;
      return EACCES;
    }
  }
  story.file = OpenFile(open(story.named.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (story.file.fd < 0) return errno;
  struct stat st;
  if (fstat(story.file.fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EACCES;
  char* full = realpath(story.named.c_str(), nullptr);
  if (!full) return errno;
  const std::string resolved = full;
  free(full);
  if (int error = SetFolder(story, resolved)) return error;
  // The name resolved to must hold the very file opened, without a link: a
  // link changed meanwhile shows here.
  struct stat named;
  if (fstatat(story.folderFd.fd, story.base.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  story.found = StateOf(st);
  if (!SameFile(named, story.found)) return EAGAIN;
  return 0;
}

int HashOpenFile(int fd, uint64_t& hash) {
  ContentHash content;
  char block[1 << 16];
  for (off_t at = 0;;) {
    // pread leaves the descriptor's own offset alone, so a caller can still read the file from its
    // start afterwards.
    ssize_t n = pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    FeedHash(content, {block, static_cast<size_t>(n)});
    at += n;
  }
  hash = HashValue(content);
  return 0;
}

int ChangedOnDisk(const StoryFile& story, bool& changed) {
  // Set first so that every early return below reports a change.
  changed = true;
  struct stat st;
  if (!story.found.exists) {
    // Neither call follows a link, so even a dangling link that has appeared counts as a change.
    changed = fstatat(story.folderFd.fd, story.base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ||
              lstat(story.named.c_str(), &st) == 0;
    return 0;
  }
  // stat follows a link, which catches one pointed elsewhere; the fstatat below catches a replaced
  // file under the resolved name.
  if (stat(story.named.c_str(), &st) != 0 || !SameFile(st, story.found)) return 0;
  if (fstatat(story.folderFd.fd, story.base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(st, story.found) || !S_ISREG(st.st_mode)) {
    return 0;
  }
  if (st.st_size != story.found.size || !SameTime(st.st_mtim, story.found.modified)) return 0;
  OpenFile file{openat(story.folderFd.fd, story.base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) return 0;
  uint64_t hash = 0;
  if (int error = HashOpenFile(file.fd, hash)) return error;
  changed = hash != story.found.hash;
  return 0;
}

bool FolderOpenToOthers(int folderFd) {
  struct stat st;
  if (fstat(folderFd, &st) != 0) return true;
  // Mode 0775 gives true through the group's write bit; 0755 gives false if the owner matches.
  return st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}
