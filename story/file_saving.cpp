#include "story/file_saving.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "console/write_all.h"
#include "story/save_points.h"
#include "story/side_files.h"

namespace {

constexpr size_t KeptBackups = 10;
constexpr uint64_t HighestBackup = 999999999;
constexpr int BackupTries = 100000;
constexpr size_t CompareBlock = 1 << 16;

// SIGXFSZ ignored while files are written, so that a file size limit comes
// back as EFBIG instead of ending the program.
struct FileSizeSignalIgnored {
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ~FileSizeSignalIgnored() { signal(SIGXFSZ, oldHandler); }
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The next piece of the stream into piece (cleared first); false at the end.
bool NextPiece(const ByteStream& bytes, std::string& piece) {
  piece.clear();
  while (piece.size() < SavePiece && bytes.next(bytes.context, piece)) {
  }
  return !piece.empty();
}

// Writes all of bytes from offset on; 0 or the errno of the failure, which
// fails the save with its message.
int WriteAt(int fd, std::string_view bytes, off_t offset) { return WriteAll(fd, bytes, offset); }

// The whole stream written to fd from its start; 0 or errno.
int WriteStream(int fd, const ByteStream& bytes, std::string& piece, const char* step) {
  bytes.rewind(bytes.context);
  off_t offset = 0;
  while (NextPiece(bytes, piece)) {
    if (int error = WriteAt(fd, piece, offset)) return error;
    offset += static_cast<off_t>(piece.size());
    SavePoint(step);
  }
  return 0;
}

// Copies the first size bytes of from to to; 0 or errno.
int CopyFile(int from, int to, off_t size, const char* step) {
  char block[CompareBlock];
  for (off_t at = 0; at < size;) {
    ssize_t n = pread(from, block, static_cast<size_t>(std::min<off_t>(sizeof block, size - at)), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // the file shrank under the copy
    if (int error = WriteAt(to, {block, static_cast<size_t>(n)}, at)) return error;
    at += n;
    SavePoint(step);
  }
  return 0;
}

// Counts the stream's bytes, and with fd >= 0 compares them with the file.
// 0 or errno.
int CompareWithFile(int fd, const ByteStream& bytes, std::string& piece, off_t& total, bool& equal) {
  bytes.rewind(bytes.context);
  total = 0;
  equal = fd >= 0;
  char block[CompareBlock];
  while (NextPiece(bytes, piece)) {
    for (size_t at = 0; equal && at < piece.size();) {
      const size_t want = std::min(sizeof block, piece.size() - at);
      ssize_t n = pread(fd, block, want, total + static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0 || memcmp(block, piece.data() + at, static_cast<size_t>(n)) != 0) equal = false;
      at += static_cast<size_t>(n);
    }
    total += static_cast<off_t>(piece.size());
  }
  struct stat st;
  if (equal && (fstat(fd, &st) != 0 || st.st_size != total)) equal = false;
  return 0;
}

// EFBIG when the file size limit forbids a file of size bytes.
int FitsSizeLimit(off_t size) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<rlim_t>(size) > limit.rlim_cur ? EFBIG : 0;
}

// Reserves size bytes for fd (growing it); where the file system cannot
// reserve, the writes find out. 0 or errno.
int Reserve(int fd, off_t size) {
  if (size == 0 || fallocate(fd, 0, 0, size) == 0) return 0;
  return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// Failures of the replace that leave the file itself writable: where one of
// them stops the rename, the file is rewritten in place instead.
bool RewriteMayWork(int error) {
  switch (error) {
    case EPERM:
    case EACCES:
    case EBUSY:
    case EXDEV:
    case EROFS:
    case ENOSPC:
    case EDQUOT: return true;
    default: return false;
  }
}

// Syncs a directory, so that a name made or changed in it lasts. Some file
// systems cannot sync a directory: 0 unless an I/O error was reported.
int SyncFolder(int folderFd) {
  SavePoint("sync folder");
  if (fsync(folderFd) != 0 && errno == EIO) return EIO;
  return 0;
}

int Sync(int fd) {
  SavePoint("sync");
  return fsync(fd) == 0 ? 0 : errno;
}

// A file being written in an open folder: unnamed (O_TMPFILE) where the file
// system allows, else under a random name prefix-XXXXXX. It is locked while
// open, so that a later save can tell the files of a killed save from those
// of a live one. A name it was given is removed unless cleared.
struct TemporaryFile {
  int folderFd = -1;
  std::string name;  // empty while unnamed
  OpenFile file;
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  ~TemporaryFile() { Discard(); }
  // Removes its name, if any, and closes it.
  void Discard() {
    if (!name.empty()) unlinkat(folderFd, name.c_str(), 0);
    name.clear();
    file = OpenFile();
  }
};

int CreateNamed(TemporaryFile& temporary, int folderFd, const std::string& prefix) {
  temporary.folderFd = folderFd;
  for (int tries = 0; tries < 100; ++tries) {
    std::string name = RandomName(prefix);
    temporary.file.fd = openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (temporary.file.fd >= 0) {
      temporary.name = name;
      flock(temporary.file.fd, LOCK_EX);  // where locks are not supported, stale files stay
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int CreateTemporary(TemporaryFile& temporary, int folderFd, const std::string& base) {
  temporary.folderFd = folderFd;
  temporary.file.fd = openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (temporary.file.fd < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    return CreateNamed(temporary, folderFd, base + TemporaryMark);
  }
  flock(temporary.file.fd, LOCK_EX);
  return 0;
}

// Makes name in folderFd a name of the open file fd; -1 with errno on failure.
int LinkOpenFile(int fd, int folderFd, const std::string& name) {
  SavePoint("link");
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return -1;
  return linkat(fd, "", folderFd, name.c_str(), AT_EMPTY_PATH);
}

// Gives an unnamed temporary file a name of its own. 0 or errno.
int NameTemporary(TemporaryFile& temporary, const std::string& base) {
  if (!temporary.name.empty()) return 0;
  for (int tries = 0; tries < 100; ++tries) {
    std::string name = RandomName(base + TemporaryMark);
    if (LinkOpenFile(temporary.file.fd, temporary.folderFd, name) == 0) {
      temporary.name = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// N of a name base.~N~ with N written 1 to 999999999 without leading
// zeros; 0 for any other name.
uint64_t BackupNumber(const std::string& name, const std::string& base) {
  const std::string prefix = base + ".~";
  if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0 || name.back() != '~') {
    return 0;
  }
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 1);
  if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  return std::stoull(digits);
}

std::string BackupName(const std::string& base, uint64_t number) {
  return base + ".~" + std::to_string(number) + "~";
}

struct Backup {
  uint64_t number = 0;
  struct stat st {};
};

// The backups that count: regular files of the user named base.~N~, oldest
// first (by modification time, which a backup keeps from the story it held,
// then by number).
std::vector<Backup> OwnBackups(const std::string& folder, int folderFd, const std::string& base) {
  std::vector<Backup> backups;
  for (const std::string& name : NamesIn(folder)) {
    Backup backup{BackupNumber(name, base)};
    if (backup.number != 0 && fstatat(folderFd, name.c_str(), &backup.st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(backup.st.st_mode) && backup.st.st_uid == geteuid()) {
      backups.push_back(backup);
    }
  }
  std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
    const timespec &x = a.st.st_mtim, &y = b.st.st_mtim;
    if (x.tv_sec != y.tv_sec) return x.tv_sec < y.tv_sec;
    if (x.tv_nsec != y.tv_nsec) return x.tv_nsec < y.tv_nsec;
    return a.number < b.number;
  });
  return backups;
}

// Keeps the KeptBackups newest of the user's backups and removes the others.
void PruneBackups(const std::string& folder, int folderFd, const std::string& base) {
  std::vector<Backup> backups = OwnBackups(folder, folderFd, base);
  for (size_t i = 0; i + KeptBackups < backups.size(); ++i) {
    SavePoint("prune");
    unlinkat(folderFd, BackupName(base, backups[i].number).c_str(), 0);
  }
}

// Gives a file the next backup name by link(name): the number, or 0 when no
// backup could be made.
uint64_t LinkAsBackup(const std::string& folder, int folderFd, const std::string& base,
                      const std::function<int(const std::string&)>& link) {
  uint64_t highest = 0;
  for (const Backup& backup : OwnBackups(folder, folderFd, base)) highest = std::max(highest, backup.number);
  uint64_t next = highest >= HighestBackup ? 1 : highest + 1;
  for (int tries = 0; tries < BackupTries; ++tries) {
    if (link(BackupName(base, next)) == 0) return next;
    if (errno != EEXIST) return 0;
    next = next >= HighestBackup ? 1 : next + 1;  // taken: skipped, never replaced
  }
  return 0;
}

// Removes the temporary files that saves killed halfway left in the folder:
// the names a save makes whose file no live save holds locked.
void RemoveStaleTemporaries(const std::string& folder, int folderFd, const std::string& base) {
  for (const std::string& name : NamesIn(folder)) {
    if (!HasRandomTail(name, base + TemporaryMark)) continue;
    OpenFile file{openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0 || flock(file.fd, LOCK_EX | LOCK_NB) != 0) continue;
    struct stat held, named;
    if (fstat(file.fd, &held) == 0 && fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(named.st_mode) && SameFile(held, named)) {
      unlinkat(folderFd, name.c_str(), 0);
    }
  }
}

// True when the file carries extended attributes (an access control list,
// say) that a new file would not get. The security label every file has on
// some systems is given to a new file by the system itself.
bool HasExtendedAttributes(int fd) {
  ssize_t size = flistxattr(fd, nullptr, 0);
  if (size <= 0) return false;
  std::string names(static_cast<size_t>(size), '\0');
  size = flistxattr(fd, names.data(), names.size());
  if (size <= 0) return size < 0 && errno == ERANGE;  // grew meanwhile
  names.resize(static_cast<size_t>(size));
  for (size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    if (name != "security.selinux") return true;
    at += name.size() + 1;
  }
  return false;
}

// Gives the temporary file the owner and group of old: the group first,
// which a member of it may set without privileges. False when either cannot
// be kept.
bool KeepOwner(int fd, const struct stat& old) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  if (st.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) return false;
  if (st.st_uid != old.st_uid && fchown(fd, old.st_uid, static_cast<gid_t>(-1)) != 0) return false;
  return fstat(fd, &st) == 0 && st.st_uid == old.st_uid && st.st_gid == old.st_gid;
}

// The file a save finds under the story's name.
struct Target {
  StoryFile* story = nullptr;
  bool exists = false;       // a regular file is there
  bool sameAsLoaded = false;  // and it is the file the run opened
  struct stat old {};
  OpenFile file;  // open for reading and writing, when it exists
  bool folderWritable = false;
  std::vector<uint64_t> backupLinks;  // backups that are names of the file itself
  bool copied = false;                // a copy of it is the newest backup
  std::string stateFolder;            // where the copies of a rewrite went, when not beside
};

// The mode of a copy of old: at most old's, and at most 0600 where others
// may change the folder.
mode_t CopyMode(const Target& target) {
  mode_t mode = target.old.st_mode & 0777;
  return FolderOpenToOthers(target.story->folderFd.fd) ? (mode & 0600) : mode;
}

// Keeps the content of the target as the next backup: a copy made from the
// open file, synced and named. 0 or errno.
int CopyAsBackup(Target& target) {
  const StoryFile& story = *target.story;
  TemporaryFile copy;
  if (int error = CreateTemporary(copy, story.folderFd.fd, story.base)) return error;
  const mode_t mode = CopyMode(target);
  if (mode == (target.old.st_mode & 0777) && fchown(copy.file.fd, static_cast<uid_t>(-1), target.old.st_gid) != 0) {
  }  // a backup in the user's own group is still a backup
  if (fchmod(copy.file.fd, mode) != 0) return errno;
  if (int error = Reserve(copy.file.fd, target.old.st_size)) return error;
  if (int error = CopyFile(target.file.fd, copy.file.fd, target.old.st_size, "copy old")) return error;
  const timespec times[2] = {target.old.st_atim, target.old.st_mtim};
  futimens(copy.file.fd, times);  // the backup's time is its story's
  if (int error = Sync(copy.file.fd)) return error;
  if (LinkAsBackup(story.folder, story.folderFd.fd, story.base, [&](const std::string& name) {
        return copy.name.empty() ? LinkOpenFile(copy.file.fd, story.folderFd.fd, name)
                                 : linkat(story.folderFd.fd, copy.name.c_str(), story.folderFd.fd, name.c_str(), 0);
      }) == 0) {
    return errno ? errno : EEXIST;
  }
  target.copied = true;
  return SyncFolder(story.folderFd.fd);
}

// The replace: a temporary file beside the target, written, synced, given
// the old owner, group and mode, and renamed over it once the old file has a
// backup name. Returns 0 when it is done, or the errno of the failure; after
// one for which RewriteMayWork holds, nothing of the target has changed.
int ReplaceByRename(Target& target, const ByteStream& bytes, std::string& piece, off_t total) {
  StoryFile& story = *target.story;
  const int folderFd = story.folderFd.fd;
  TemporaryFile temporary;
  if (int error = CreateTemporary(temporary, folderFd, story.base)) {
    return error == ENOENT ? ENOTDIR : error;  // ENOENT: the folder has gone
  }
  const int fd = temporary.file.fd;
  mode_t mode;
  if (target.exists) {
    if (!KeepOwner(fd, target.old)) return EPERM;
    mode = target.old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // Reserving the room first finds a full disk before megabytes are written.
  if (int error = Reserve(fd, total)) return error;
  if (int error = WriteStream(fd, bytes, piece, "write new")) return error;
  if (fchmod(fd, mode) != 0) return errno;
  if (int error = Sync(fd)) return error;
  if (int error = NameTemporary(temporary, story.base)) return error;
  uint64_t backup = 0;
  if (target.exists && target.backupLinks.empty()) {
    backup = LinkAsBackup(story.folder, folderFd, story.base,
                          [&](const std::string& name) { return LinkOpenFile(target.file.fd, folderFd, name); });
    // Where a link is refused (protected hard links, a link limit), a copy.
    if (backup == 0) CopyAsBackup(target);
  }
  SavePoint("rename");
  if (renameat(folderFd, temporary.name.c_str(), folderFd, story.base.c_str()) != 0) {
    const int error = errno;
    // The backup shares the target's data, which a rewrite would change.
    if (backup != 0) unlinkat(folderFd, BackupName(story.base, backup).c_str(), 0);
    return error;
  }
  temporary.name.clear();
  if (SyncFolder(folderFd) != 0) return EIO;
  PruneBackups(story.folder, folderFd, story.base);
  return 0;
}

// The two copies of a rewrite in place in one folder: the old story (a
// backup beside story.ini, a file KEY.old-XXXXXX in the state folder) and
// the new one (NAME.rewrite-XXXXXX), complete and synced. 0 or errno.
struct RewriteCopies {
  OpenFile stateFolder;   // first, so that it is closed after the copies are removed
  TemporaryFile oldCopy;  // in the state folder only
  TemporaryFile newCopy;
};

int MakeCopies(Target& target, RewriteCopies& copies, const ByteStream& bytes, std::string& piece, off_t total,
               bool beside) {
  StoryFile& story = *target.story;
  int folderFd = story.folderFd.fd;
  std::string prefix = story.base;
  if (!beside) {
    std::string folder;
    if (int error = MakeStateFolder(folder)) return error;
    copies.stateFolder = OpenFile(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (copies.stateFolder.fd < 0) return errno;
    folderFd = copies.stateFolder.fd;
    prefix = PathKey(story.Resolved());
    if (int error = CreateNamed(copies.oldCopy, folderFd, prefix + OldCopyMark)) return error;
    const int fd = copies.oldCopy.file.fd;
    if (int error = Reserve(fd, target.old.st_size)) return error;
    if (int error = CopyFile(target.file.fd, fd, target.old.st_size, "copy old")) return error;
    const timespec times[2] = {target.old.st_atim, target.old.st_mtim};
    futimens(fd, times);
    if (int error = Sync(fd)) return error;
    target.stateFolder = folder;
  } else if (!target.copied) {
    if (int error = CopyAsBackup(target)) return error;
  }
  if (int error = CreateNamed(copies.newCopy, folderFd, prefix + RewriteMark)) return error;
  const int fd = copies.newCopy.file.fd;
  if (int error = Reserve(fd, total)) return error;
  if (int error = WriteStream(fd, bytes, piece, "write copy")) return error;
  if (int error = Sync(fd)) return error;
  return SyncFolder(folderFd);
}

// The rewrite in place of the file the run opened: two copies first (beside
// it, else in the state folder), the room and the size limit checked before
// a byte of the old story is overwritten, then the content written, the file
// cut to its length and synced, and the copy of the new story removed.
// replaceError is the failure of the replace that led here. 0 or errno.
int RewriteInPlace(Target& target, const ByteStream& bytes, std::string& piece, off_t total, int replaceError) {
  if (!target.exists) return replaceError;
  if (!target.sameAsLoaded) return replaceError ? replaceError : EACCES;  // never another file in place
  StoryFile& story = *target.story;
  if (int error = FitsSizeLimit(total)) return error;
  // A backup that shares the file's data would change with it.
  for (uint64_t number : target.backupLinks) {
    unlinkat(story.folderFd.fd, BackupName(story.base, number).c_str(), 0);
  }
  RewriteCopies copies;
  int copyError = target.folderWritable ? MakeCopies(target, copies, bytes, piece, total, true) : EACCES;
  if (copyError != 0) {
    copies.newCopy.Discard();
    copyError = MakeCopies(target, copies, bytes, piece, total, false);
    if (copyError != 0) return replaceError && copyError == EACCES ? replaceError : copyError;
  }
  const int fd = target.file.fd;
  if (total > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, total) != 0) {
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    // Room cannot be reserved here: only a story that fits where the old one
    // lies is written, so that a full disk cannot cut it short.
    if (total > target.old.st_size) return replaceError ? replaceError : ENOSPC;
  }
  // From here on a failure leaves both copies; the next start offers the new one.
  auto keepCopies = [&] {
    copies.newCopy.name.clear();
    copies.oldCopy.name.clear();
  };
  if (int error = WriteStream(fd, bytes, piece, "rewrite")) {
    keepCopies();
    return error;
  }
  SavePoint("truncate");
  if (ftruncate(fd, total) != 0) {
    keepCopies();
    return errno;
  }
  if (int error = Sync(fd)) {
    keepCopies();
    return error;
  }
  SavePoint("remove copies");
  const int copiesFd = copies.newCopy.folderFd;
  copies.newCopy.Discard();  // the copy of the new story
  copies.oldCopy.Discard();
  SyncFolder(copiesFd);
  if (target.folderWritable) PruneBackups(story.folder, story.folderFd.fd, story.base);
  return 0;
}

}  // namespace

ByteStream StreamOf(ViewStream& view) {
  ByteStream stream;
  stream.context = &view;
  stream.rewind = [](void* context) { static_cast<ViewStream*>(context)->at = 0; };
  stream.next = [](void* context, std::string& piece) {
    ViewStream& v = *static_cast<ViewStream*>(context);
    if (v.at >= v.bytes.size()) return false;
    const size_t count = std::min(SavePiece, v.bytes.size() - v.at);
    piece.append(v.bytes.data() + v.at, count);
    v.at += count;
    return true;
  };
  return stream;
}

int SaveStoryFile(StoryFile& story, const ByteStream& bytes, std::string& piece, bool* wrote) {
  FileSizeSignalIgnored fileSizeSignal;
  if (wrote) *wrote = false;
  if (story.folderFd.fd < 0) return ENOTDIR;
  struct stat folderState;
  if (fstat(story.folderFd.fd, &folderState) != 0 || folderState.st_nlink == 0) return ENOTDIR;
  Target target;
  target.story = &story;
  // The file under the name now, opened without following a link. Opening
  // it for writing refuses a file the user may not write before anything
  // is written.
  target.file = OpenFile(openat(story.folderFd.fd, story.base.c_str(),
                                O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (target.file.fd < 0) {
    if (errno != ENOENT && errno != ELOOP) return errno;  // ELOOP: a link, replaced by the rename
  } else {
    if (fstat(target.file.fd, &target.old) != 0) return errno;
    if (!S_ISREG(target.old.st_mode)) return EACCES;
    target.exists = true;
    target.sameAsLoaded = story.found.exists && target.old.st_dev == story.found.device &&
                          target.old.st_ino == story.found.inode;
  }
  off_t total = 0;
  bool equal = false;
  if (int error = CompareWithFile(target.exists ? target.file.fd : -1, bytes, piece, total, equal)) return error;
  if (equal) return 0;
  if (wrote) *wrote = true;

  const int folderError = faccessat(AT_FDCWD, story.folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
  target.folderWritable = folderError == 0;
  if (target.folderWritable) RemoveStaleTemporaries(story.folder, story.folderFd.fd, story.base);
  if (target.exists) {
    for (const Backup& backup : OwnBackups(story.folder, story.folderFd.fd, story.base)) {
      if (SameFile(backup.st, target.old)) target.backupLinks.push_back(backup.number);
    }
  }
  const nlink_t otherNames = target.exists ? target.old.st_nlink - 1 - target.backupLinks.size() : 0;

  // A rename would lose what a new file cannot have (its other names, its
  // extended attributes), or cannot be done in this folder at all.
  int replaceError = 0;
  if (!target.folderWritable) {
    if (folderError == ENOENT) return ENOTDIR;  // the folder has gone
    replaceError = folderError;
  } else if (target.exists && (otherNames > 0 || HasExtendedAttributes(target.file.fd))) {
    replaceError = EPERM;
  } else {
    replaceError = ReplaceByRename(target, bytes, piece, total);
    if (replaceError == 0 || !RewriteMayWork(replaceError)) return replaceError;
  }
  return RewriteInPlace(target, bytes, piece, total, replaceError);
}

int ReplaceStoryFile(const std::string& directory, std::string_view bytes) {
  StoryFile story;
  if (int error = OpenStory(directory, story); error != 0 && !(error == ENOENT && story.folderFd.fd >= 0)) {
    return error;
  }
  ViewStream view{bytes};
  std::string piece;
  piece.reserve(SavePiece);
  return SaveStoryFile(story, StreamOf(view), piece);
}

RescuePlan PlanRescue(const StoryFile& story) {
  RescuePlan plan;
  const std::string key = PathKey(story.Resolved());
  plan.paths.push_back(story.folder + "/" + story.base + RescueMark + "XXXXXX");
  std::vector<std::string> folders;
  if (const char* home = getenv("HOME"); home && *home) folders.emplace_back(home);
  const char* temporary = getenv("TMPDIR");
  folders.emplace_back(temporary && *temporary ? temporary : "/tmp");
  for (const std::string& folder : folders) {
    std::string place = folder;
    if (char* full = realpath(folder.c_str(), nullptr)) {
      place = full;
      free(full);
    }
    plan.paths.push_back(place + "/" + key + RescueMark + "XXXXXX");
  }
  return plan;
}

int WriteRescue(RescuePlan& plan, const ByteStream& bytes, std::string& piece) {
  FileSizeSignalIgnored fileSizeSignal;
  for (size_t i = 0; i < plan.paths.size(); ++i) {
    std::string& path = plan.paths[i];
    if (path.size() < RandomLetters) continue;
    std::fill(path.end() - RandomLetters, path.end(), 'X');  // a path tried before is a pattern again
    OpenFile file{mkostemp(path.data(), O_CLOEXEC)};          // mode 0600
    if (file.fd < 0) {
      plan.error = errno;
      continue;
    }
    int error = WriteStream(file.fd, bytes, piece, "write rescue");
    if (error == 0 && fsync(file.fd) != 0) error = errno;
    if (error == 0 && close(file.Release()) != 0) error = errno;
    if (error != 0) {
      plan.error = error;
      unlink(path.c_str());
      continue;
    }
    const size_t slash = path.rfind('/');
    char folder[4096];
    if (slash < sizeof folder) {
      std::copy(path.begin(), path.begin() + static_cast<long>(slash), folder);
      folder[slash == 0 ? 1 : slash] = '\0';
      if (slash == 0) folder[0] = '/';
      OpenFile place{open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
      if (place.fd >= 0) fsync(place.fd);
    }
    return static_cast<int>(i);
  }
  return -1;
}

std::string WriteRescueFile(const std::string& directory, std::string_view bytes) {
  StoryFile story;
  OpenStory(directory, story);
  if (story.folder.empty()) {
    char* full = realpath(directory.c_str(), nullptr);
    story.folder = full ? full : directory;
    free(full);
    story.base = "story.ini";
  }
  RescuePlan plan = PlanRescue(story);
  ViewStream view{bytes};
  std::string piece;
  const int written = WriteRescue(plan, StreamOf(view), piece);
  return written < 0 ? "" : plan.paths[static_cast<size_t>(written)];
}
