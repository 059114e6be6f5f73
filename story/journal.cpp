/*
 * Saves a byte stream as a journal file that is replaced whole, first in the story's own folder
 * and, if that fails, in a state folder. Each write goes to a temporary file that is synced and
 * then renamed over the journal. The Journal struct carries the folder, name and open locked file
 * from one call to the next.
 */
#include "story/journal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "console/write_all.h"
#include "story/side_files.h"

namespace {

// Writes the journal in the folder journal.folderFd; 0 or errno.
int WriteIn(Journal& journal, const std::string& prefix, const ByteStream& bytes, std::string& piece) {
  std::string temporary;
  OpenFile file;
  for (int tries = 0; tries < 100 && file.fd < 0; ++tries) {
    temporary = RandomName(prefix + TemporaryMark);
    file = OpenFile(openat(journal.folderFd.fd, temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.fd < 0 && errno != EEXIST) return errno;
  }
  if (file.fd < 0) return EEXIST;
  // Locked before the rename, so the journal's name never points to a new file that this process
  // hasn't yet tried to lock.
  flock(file.fd, LOCK_EX);
  auto fail = [&](int error) {
    unlinkat(journal.folderFd.fd, temporary.c_str(), 0);
    return error;
  };
  bytes.rewind(bytes.context);
  off_t offset = 0;
  for (;;) {
    piece.clear();
    // Gathers small chunks until the piece reaches SavePiece; only the last may be shorter, and an
    // empty one means the stream has ended.
    while (piece.size() < SavePiece && bytes.next(bytes.context, piece)) {
    }
    if (piece.empty()) break;
    if (int error = WriteAll(file.fd, piece, offset)) return fail(error);
    offset += static_cast<off_t>(piece.size());
  }
  if (fsync(file.fd) != 0) return fail(errno);
  // The name is picked once; later writes rename over it, replacing the old contents in one step.
  if (journal.name.empty()) journal.name = RandomName(prefix + JournalMark);
  if (renameat(journal.folderFd.fd, temporary.c_str(), journal.folderFd.fd, journal.name.c_str()) != 0) {
    return fail(errno);
  }
  if (fsync(journal.folderFd.fd) != 0 && errno == EIO) return EIO;
  journal.current = std::move(file);  // the old journal's lock goes with its file
  return 0;
}

}  // namespace

int WriteJournal(Journal& journal, const StoryFile& story, const ByteStream& bytes, std::string& piece) {
  // Past the file size limit, SIGXFSZ would by default end the process; ignored, the write fails
  // with EFBIG instead.
  struct FileSizeSignalIgnored {
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ~FileSizeSignalIgnored() { signal(SIGXFSZ, oldHandler); }
  } fileSizeSignal;
  if (journal.folderFd.fd >= 0) {
    const std::string prefix = journal.folder == story.folder ? story.base : PathKey(story.Resolved());
    int error = WriteIn(journal, prefix, bytes, piece);
    if (error == 0 || journal.stateFolderTried || error == EFBIG) return error;
  } else if (story.folderFd.fd >= 0) {
    journal.folder = story.folder;
    journal.folderFd = OpenFile(dup(story.folderFd.fd));
    int error = journal.folderFd.fd < 0 ? errno : WriteIn(journal, story.base, bytes, piece);
    if (error == 0 || error == EFBIG) return error;
  }
  // Beside the story it cannot be written: the state folder, from now on.
  journal.stateFolderTried = true;
  // Must come before folderFd changes, since the old journal is unlinked through it.
  RemoveJournal(journal);
  std::string folder;
  if (int error = MakeStateFolder(folder)) return error;
  journal.folder = folder;
  journal.folderFd = OpenFile(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (journal.folderFd.fd < 0) return errno;
  journal.name.clear();
  return WriteIn(journal, PathKey(story.Resolved()), bytes, piece);
}

// Keeps the folder, so a later WriteJournal starts there again under a new name.
void RemoveJournal(Journal& journal) {
  if (journal.folderFd.fd >= 0 && !journal.name.empty() && journal.current.fd >= 0) {
    unlinkat(journal.folderFd.fd, journal.name.c_str(), 0);
    fsync(journal.folderFd.fd);
  }
  journal.current = OpenFile();
  journal.name.clear();
}
