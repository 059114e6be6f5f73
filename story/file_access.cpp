#include "story/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "console/fatal_error.h"
#include "console/write_all.h"

namespace {

const std::string StoryFileName = "story.ini";
constexpr int MaxLinkHops = 40;

[[noreturn]] void Fail(int error) { throw FatalError{FileFailureMessage(error)}; }

// Closes the descriptor when the scope is left, however it is left.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
  int Release() {
    int released = fd;
    fd = -1;
    return released;
  }
};

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The path of the file a save must replace: story.ini itself, or the end of
// its chain of symbolic links (which need not exist yet).
std::string SaveTarget(const std::string& directory) {
  std::string path = StoryFilePath(directory);
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      Fail(errno);
    }
    if (!S_ISLNK(st.st_mode)) return path;
    if (hops == MaxLinkHops) Fail(ELOOP);
    std::string link(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096, '\0');
    ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0) Fail(errno);
    if (static_cast<size_t>(length) >= link.size() || length == 0) Fail(EINVAL);
    link.resize(static_cast<size_t>(length));
    path = link[0] == '/' ? link : DirectoryOf(path) + "/" + link;
  }
}

}  // namespace

std::string StoryFilePath(const std::string& directory) { return directory + "/" + StoryFileName; }

std::string FileFailureMessage(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Disk full";
    case EIO: return "Device I/O error";
    case EMFILE:
    case ENFILE: return "Too many files";
    case ENOMEM: return "Out of memory";
    default: return "Path/File access error";  // EACCES, EPERM, EROFS, EISDIR, ...
  }
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : fd(other.fd), data(other.data), capacity(other.capacity), size(other.size), atEnd(other.atEnd),
      outgrown(std::move(other.outgrown)) {
  other.fd = -1;
  other.data = nullptr;
  other.outgrown.clear();
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    FileBytes old(std::move(*this));
    std::swap(fd, other.fd);
    std::swap(data, other.data);
    capacity = other.capacity;
    size = other.size;
    atEnd = other.atEnd;
    std::swap(outgrown, other.outgrown);
  }
  return *this;
}

FileBytes::~FileBytes() {
  if (fd >= 0) close(fd);
  if (data) munmap(data, capacity);
  for (auto [buffer, length] : outgrown) munmap(buffer, length);
}

namespace {

// Room for a file that grew since it was opened: the mapping grows where it
// is, or else a larger one takes a copy of the bytes and the old one is
// kept, because texts may refer to its bytes.
void Grow(FileBytes& file) {
  const size_t larger = file.capacity + std::max<size_t>(file.capacity / 2, 65536);
  if (mremap(file.data, file.capacity, larger, 0) != MAP_FAILED) {
    file.capacity = larger;
    return;
  }
  file.outgrown.reserve(file.outgrown.size() + 1);
  void* buffer = mmap(nullptr, larger, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (buffer == MAP_FAILED) Fail(ENOMEM);
  std::copy(file.data, file.data + file.size, static_cast<char*>(buffer));
  file.outgrown.emplace_back(file.data, file.capacity);
  file.data = static_cast<char*>(buffer);
  file.capacity = larger;
}

// Maps in the pages of [at, at + count) in one call, which costs a fraction
// of the page faults a read into them would take one by one. Where the
// kernel cannot, the read faults them in as before.
void Prefault(char* at, size_t count) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(at) / page * page;
  madvise(reinterpret_cast<void*>(start), reinterpret_cast<uintptr_t>(at) + count - start, MADV_POPULATE_WRITE);
}

}  // namespace

FileBytes OpenStoryFile(const std::string& directory) { return OpenFileBytes(StoryFilePath(directory)); }

FileBytes OpenFileBytes(const std::string& path) {
  // O_NONBLOCK: opening a FIFO without a writer must not wait; fstat then
  // refuses it like any other file that is not a regular one.
  OpenFile file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) Fail(errno);
  struct stat st;
  if (fstat(file.fd, &st) != 0) Fail(errno);
  if (!S_ISREG(st.st_mode)) Fail(S_ISDIR(st.st_mode) ? EISDIR : EACCES);

  // A mapping of our own: its pages cost nothing until a read fills them.
  FileBytes bytes;
  bytes.capacity = static_cast<size_t>(st.st_size) + 1;
  void* buffer = mmap(nullptr, bytes.capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (buffer == MAP_FAILED) Fail(ENOMEM);
  bytes.data = static_cast<char*>(buffer);
  bytes.fd = file.Release();
  return bytes;
}

void ReadMoreOfFile(FileBytes& file, size_t most) {
  size_t got = 0;
  while (!file.atEnd && got < most) {
    if (file.size == file.capacity) Grow(file);
    const size_t want = std::min(most - got, file.capacity - file.size);
    Prefault(file.data + file.size, want);
    ssize_t n = read(file.fd, file.data + file.size, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (n == 0) {
      file.atEnd = true;
      close(file.fd);
      file.fd = -1;
      break;
    }
    file.size += static_cast<size_t>(n);
    got += static_cast<size_t>(n);
  }
}

FileBytes ReadStoryFile(const std::string& directory) { return ReadFileBytes(StoryFilePath(directory)); }

FileBytes FileBytesOf(std::string_view bytes) {
  FileBytes file;
  file.capacity = bytes.size() + 1;
  void* buffer = mmap(nullptr, file.capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (buffer == MAP_FAILED) Fail(ENOMEM);
  file.data = static_cast<char*>(buffer);
  std::copy(bytes.begin(), bytes.end(), file.data);
  file.size = bytes.size();
  file.atEnd = true;
  return file;
}

FileBytes ReadFileBytes(const std::string& path) {
  FileBytes bytes = OpenFileBytes(path);
  while (!bytes.atEnd) ReadMoreOfFile(bytes, bytes.capacity);
  return bytes;
}

namespace {

constexpr int KeptBackups = 10;
constexpr size_t CopyBlock = 1 << 16;
const std::string TemporaryMark = ".tmp-";
const std::string RescueMark = ".rescue-";
const std::string NameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t RandomLetters = 6;

// SIGXFSZ ignored while files are written, so that a file size limit comes
// back as EFBIG instead of ending the program.
struct FileSizeSignalIgnored {
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ~FileSizeSignalIgnored() { signal(SIGXFSZ, oldHandler); }
};

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all of bytes from offset on; 0 or the errno of the failure, which
// fails the save with its message.
int WriteAt(int fd, std::string_view bytes, off_t offset) { return WriteAll(fd, bytes, offset); }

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
int SyncFolder(const std::string& folder) {
  OpenFile file{open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (file.fd >= 0 && fsync(file.fd) != 0 && errno == EIO) return EIO;
  return 0;
}

// base + mark + six letters of NameLetters: the names this file makes.
bool HasRandomTail(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + RandomLetters || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return name.find_first_not_of(NameLetters, prefix.size()) == std::string::npos;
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

// The number N of a backup name base.~N~ (N a decimal without leading zero);
// 0 for any other name.
uint64_t BackupNumber(const std::string& name, const std::string& base) {
  const size_t start = base.size() + 2;
  if (name.size() < start + 2 || name.compare(0, base.size(), base) != 0 ||
      name.compare(base.size(), 2, ".~") != 0 || name.back() != '~') {
    return 0;
  }
  const std::string digits = name.substr(start, name.size() - start - 1);
  if (digits.size() > 18 || digits[0] == '0' ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  return std::stoull(digits);
}

std::string BackupPath(const std::string& folder, const std::string& base, uint64_t number) {
  return folder + "/" + base + ".~" + std::to_string(number) + "~";
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return names;
  while (dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
  closedir(listing);
  return names;
}

// The numbers of the regular files base.~N~ in folder, lowest first.
std::vector<uint64_t> BackupNumbers(const std::string& folder, const std::string& base) {
  std::vector<uint64_t> numbers;
  for (const std::string& name : NamesIn(folder)) {
    uint64_t number = BackupNumber(name, base);
    struct stat st;
    if (number != 0 && lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      numbers.push_back(number);
    }
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// The backup names in folder that are links to the file st: made by a save
// that was killed before its rename, they hold the content st holds now.
std::vector<std::string> BackupLinksTo(const std::string& folder, const std::string& base,
                                       const struct stat& st) {
  std::vector<std::string> links;
  for (uint64_t number : BackupNumbers(folder, base)) {
    std::string path = BackupPath(folder, base, number);
    struct stat backup;
    if (lstat(path.c_str(), &backup) == 0 && backup.st_dev == st.st_dev && backup.st_ino == st.st_ino) {
      links.push_back(path);
    }
  }
  return links;
}

// Keeps the KeptBackups newest backups and removes the older ones.
void PruneBackups(const std::string& folder, const std::string& base) {
  std::vector<uint64_t> numbers = BackupNumbers(folder, base);
  if (numbers.size() <= KeptBackups) return;
  for (size_t i = 0; i + KeptBackups < numbers.size(); ++i) {
    unlink(BackupPath(folder, base, numbers[i]).c_str());
  }
}

// Gives the file at from (made by link) the next backup name; the number of
// that name, or 0 when no backup could be made.
uint64_t LinkAsBackup(const std::string& folder, const std::string& base,
                      const std::function<int(const std::string&)>& link) {
  std::vector<uint64_t> numbers = BackupNumbers(folder, base);
  uint64_t next = numbers.empty() ? 1 : numbers.back() + 1;
  for (int tries = 0; tries < 100; ++tries, ++next) {
    if (link(BackupPath(folder, base, next)) == 0) return next;
    if (errno != EEXIST) return 0;
  }
  return 0;
}

// A file being written: unnamed (O_TMPFILE) where the file system allows,
// else under a name base.tmp-XXXXXX. It is locked while open, so that a later
// save can tell the temporary files of a killed save from those of a live one.
// A name it was given is removed unless released.
struct TemporaryFile {
  std::string path;  // empty while unnamed
  OpenFile file;
  ~TemporaryFile() {
    if (!path.empty()) unlink(path.c_str());
  }
};

// 0, or the errno of the failure.
int CreateTemporary(TemporaryFile& temporary, const std::string& folder, const std::string& base) {
  temporary.file.fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (temporary.file.fd < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    std::string pattern = folder + "/" + base + TemporaryMark + "XXXXXX";
    temporary.file.fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (temporary.file.fd < 0) return errno;
    temporary.path = pattern;
  }
  flock(temporary.file.fd, LOCK_EX);  // where locks are not supported, stale files stay
  return 0;
}

// Makes path a name of the temporary file; -1 with errno on failure.
int LinkTemporary(const TemporaryFile& temporary, const std::string& path) {
  if (!temporary.path.empty()) return link(temporary.path.c_str(), path.c_str());
  const std::string self = "/proc/self/fd/" + std::to_string(temporary.file.fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return -1;
  return linkat(temporary.file.fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
}

// Gives an unnamed temporary file a name of its own in folder. 0 or errno.
int NameTemporary(TemporaryFile& temporary, const std::string& folder, const std::string& base) {
  if (!temporary.path.empty()) return 0;
  for (int tries = 0; tries < 100; ++tries) {
    std::string path = folder + "/" + RandomName(base + TemporaryMark);
    if (LinkTemporary(temporary, path) == 0) {
      temporary.path = path;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Removes the temporary files that saves killed halfway left in folder: the
// names this file makes whose file no live save holds locked.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
  for (const std::string& name : NamesIn(folder)) {
    if (!HasRandomTail(name, base + TemporaryMark)) continue;
    const std::string path = folder + "/" + name;
    OpenFile file{open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0 || flock(file.fd, LOCK_EX | LOCK_NB) != 0) continue;
    struct stat held, named;
    if (fstat(file.fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      unlink(path.c_str());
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

// Keeps the content of target as the next backup: a copy, for a file that is
// about to be written over in place. Any failure just leaves no backup.
// True when the backup was made.
bool CopyAsBackup(const std::string& target, const std::string& folder, const std::string& base,
                  const struct stat& old) {
  OpenFile source{open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (source.fd < 0) return false;
  TemporaryFile copy;
  if (CreateTemporary(copy, folder, base) != 0) return false;
  if (fchown(copy.file.fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
  }  // a backup in the user's own group is still a backup
  if (fchmod(copy.file.fd, old.st_mode & 0777) != 0) return false;
  std::unique_ptr<char[]> block(new char[CopyBlock]);
  for (off_t offset = 0;;) {
    ssize_t n = read(source.fd, block.get(), CopyBlock);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (WriteAt(copy.file.fd, {block.get(), static_cast<size_t>(n)}, offset) != 0) return false;
    offset += n;
  }
  if (fsync(copy.file.fd) != 0) return false;
  if (LinkAsBackup(folder, base, [&](const std::string& path) { return LinkTemporary(copy, path); }) == 0) {
    return false;
  }
  SyncFolder(folder);
  return true;
}

struct SaveTargetFile {
  std::string path, folder, base;
  bool exists = false;
  struct stat old {};  // when it exists
  OpenFile file;       // open for writing, when it exists
  bool folderWritable = false;
  std::vector<std::string> backupLinks;  // BackupLinksTo the file
  bool copied = false;                   // a copy of it is the newest backup
};

// The replace: a temporary file beside the target, written, synced, given
// the old owner, group and mode, and renamed over it once the old file has a
// backup name. Returns 0 when it is done, or the errno of a failure after
// which the file may still be rewritten in place (nothing of the target has
// changed then). Throws FatalError for other failures.
int ReplaceByRename(SaveTargetFile& target, std::string_view bytes) {
  TemporaryFile temporary;
  if (int error = CreateTemporary(temporary, target.folder, target.base)) {
    if (error == ENOENT) throw FatalError{"Path not found"};  // the folder has gone
    if (RewriteMayWork(error)) return error;
    Fail(error);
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
  if (!bytes.empty() && fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    if (RewriteMayWork(errno)) return errno;
    Fail(errno);
  }
  if (int error = WriteAt(fd, bytes, 0)) {
    if (RewriteMayWork(error)) return error;
    Fail(error);
  }
  if (fchmod(fd, mode) != 0 || fsync(fd) != 0) {
    if (RewriteMayWork(errno)) return errno;
    Fail(errno);
  }
  if (int error = NameTemporary(temporary, target.folder, target.base)) {
    if (RewriteMayWork(error)) return error;
    Fail(error);
  }
  uint64_t backup = 0;
  if (target.exists && target.backupLinks.empty()) {
    backup = LinkAsBackup(target.folder, target.base, [&](const std::string& path) {
      return link(target.path.c_str(), path.c_str());
    });
    // Where a link is refused (protected hard links, a link limit), a copy.
    if (backup == 0) target.copied = CopyAsBackup(target.path, target.folder, target.base, target.old);
  }
  if (rename(temporary.path.c_str(), target.path.c_str()) != 0) {
    const int error = errno;
    // The backup shares the target's data, which a rewrite would change.
    if (backup != 0) unlink(BackupPath(target.folder, target.base, backup).c_str());
    if (RewriteMayWork(error)) return error;
    Fail(error);
  }
  temporary.path.clear();
  if (SyncFolder(target.folder) != 0) Fail(EIO);
  PruneBackups(target.folder, target.base);
  return 0;
}

// The rewrite in place of an existing file: a copy of it as the backup, the
// room for the new content reserved before a byte of the old one is
// overwritten, then the content written, the file cut to its length and
// synced. replaceError is the failure of the replace that led here.
void RewriteInPlace(const SaveTargetFile& target, std::string_view bytes, int replaceError) {
  // A backup that shares the file's data would change with it.
  for (const std::string& path : target.backupLinks) unlink(path.c_str());
  if (target.folderWritable && !target.copied) {
    CopyAsBackup(target.path, target.folder, target.base, target.old);
  }
  const int fd = target.file.fd;
  const off_t length = static_cast<off_t>(bytes.size());
  if (length > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) != 0) {
    if (errno != EOPNOTSUPP && errno != ENOSYS) Fail(errno);
    // Room cannot be reserved here: only a story that fits where the old one
    // lies is written, so that a full disk cannot cut it short.
    if (length > target.old.st_size) Fail(replaceError);
  }
  if (int error = WriteAt(fd, bytes, 0)) Fail(error);
  if (ftruncate(fd, length) != 0 || fsync(fd) != 0) Fail(errno);
  if (target.folderWritable) PruneBackups(target.folder, target.base);
}

}  // namespace

void ReplaceStoryFile(const std::string& directory, std::string_view bytes) {
  FileSizeSignalIgnored fileSizeSignal;
  SaveTargetFile target;
  target.path = SaveTarget(directory);
  target.folder = DirectoryOf(target.path);
  target.base = BaseName(target.path);
  target.exists = stat(target.path.c_str(), &target.old) == 0;
  if (!target.exists && errno != ENOENT) Fail(errno);
  if (target.exists) {
    if (S_ISDIR(target.old.st_mode)) Fail(EISDIR);
    if (!S_ISREG(target.old.st_mode)) Fail(EACCES);
    // Refuses a file the user may not write before anything is written.
    target.file.fd = open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (target.file.fd < 0) Fail(errno);
    if (fstat(target.file.fd, &target.old) != 0) Fail(errno);
    if (!S_ISREG(target.old.st_mode)) Fail(EACCES);
  }
  const int folderError =
      faccessat(AT_FDCWD, target.folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
  target.folderWritable = folderError == 0;
  if (target.folderWritable) RemoveStaleTemporaries(target.folder, target.base);
  if (target.exists) target.backupLinks = BackupLinksTo(target.folder, target.base, target.old);
  const nlink_t otherNames = target.exists ? target.old.st_nlink - 1 - target.backupLinks.size() : 0;

  // A rename would lose what a new file cannot have (its other names, its
  // extended attributes), or cannot be done in this folder at all.
  int replaceError = 0;
  if (!target.folderWritable) {
    if (folderError == ENOENT) throw FatalError{"Path not found"};  // the folder has gone
    replaceError = folderError;
  } else if (target.exists && (otherNames > 0 || HasExtendedAttributes(target.file.fd))) {
    replaceError = EPERM;
  } else {
    replaceError = ReplaceByRename(target, bytes);
    if (replaceError == 0) return;
  }
  if (!target.exists) Fail(replaceError);
  RewriteInPlace(target, bytes, replaceError);
}

std::string WriteRescueFile(const std::string& directory, std::string_view bytes) {
  FileSizeSignalIgnored fileSizeSignal;
  std::vector<std::string> folders = {directory};
  if (const char* home = getenv("HOME"); home && *home) folders.emplace_back(home);
  const char* temporary = getenv("TMPDIR");
  folders.emplace_back(temporary && *temporary ? temporary : "/tmp");
  for (const std::string& folder : folders) {
    std::string place = folder;
    if (char* full = realpath(folder.c_str(), nullptr)) {
      place = full;
      free(full);
    }
    std::string path = place + "/" + StoryFileName + RescueMark + "XXXXXX";
    OpenFile file{mkostemp(path.data(), O_CLOEXEC)};  // mode 0600
    if (file.fd < 0) continue;
    if (WriteAt(file.fd, bytes, 0) != 0 || fsync(file.fd) != 0 || close(file.Release()) != 0) {
      unlink(path.c_str());
      continue;
    }
    SyncFolder(place);
    return path;
  }
  return "";
}
