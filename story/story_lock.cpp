/*
 * Takes an exclusive flock on a file beside the story, falling back to the state folder if that
 * file cannot be opened; the lock lasts as long as the caller's descriptor.
 */
#include "story/story_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "story/side_files.h"

namespace {

// Opens (or makes) the lock file name in folderFd: a regular file reached
// without a link. -1 with errno on failure.
int OpenLockFile(int folderFd, const std::string& name) {
  // Without O_NONBLOCK, a FIFO under this name would hang the open until a writer came; the fstat
  // check then refuses it.
  int fd = openat(folderFd, name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

}  // namespace

int LockStory(const StoryFile& story, OpenFile& lock) {
  lock = OpenFile(OpenLockFile(story.folderFd.fd, "." + story.base + ".lock"));
  if (lock.fd < 0) {
    // Kept because later calls overwrite errno: if the state folder fails too, this first error is
    // returned.
    const int besideError = errno;
    std::string folder;
    if (MakeStateFolder(folder) != 0) return besideError;
    OpenFile state{open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (state.fd < 0) return besideError;
    lock = OpenFile(OpenLockFile(state.fd, PathKey(story.Resolved()) + ".lock"));
    if (lock.fd < 0) return errno;
  }
  if (flock(lock.fd, LOCK_EX | LOCK_NB) == 0) return 0;
  const int error = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
  lock = OpenFile();
  return error;
}
