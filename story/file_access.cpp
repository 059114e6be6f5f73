#include "story/file_access.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "console/fatal_error.h"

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

// The temporary file of a save: removed unless the rename took it over, and
// SIGXFSZ ignored while it exists so that a file size limit comes back as
// EFBIG instead of ending the program.
struct TemporaryFile {
  std::string path;
  OpenFile file;
  bool renamed = false;
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ~TemporaryFile() {
    if (file.fd >= 0) close(file.Release());
    if (!renamed && !path.empty()) unlink(path.c_str());
    signal(SIGXFSZ, oldHandler);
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

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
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
    : fd(other.fd), data(other.data), capacity(other.capacity), size(other.size),
      released(other.released), atEnd(other.atEnd), spare(other.spare), prepared(other.prepared) {
  other.fd = -1;
  other.data = nullptr;
}

FileBytes::~FileBytes() {
  if (fd >= 0) close(fd);
  if (data) munmap(data + spare, capacity - spare);
}

namespace {

size_t PageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

size_t PageEnd(size_t offset) { return (offset + PageSize() - 1) / PageSize() * PageSize(); }

// Moves the spare pages to where the bytes up to `end` will be read, so that
// the read fills pages already in memory instead of faulting in new ones.
void PreparePages(FileBytes& file, size_t end) {
  size_t from = std::max(PageEnd(file.size), file.prepared);
  const size_t to = std::min(PageEnd(end), PageEnd(file.capacity));
  if (from >= to || file.spare >= file.released) return;
  const size_t count = std::min(to - from, file.released - file.spare);
  if (mremap(file.data + file.spare, count, count, MREMAP_MAYMOVE | MREMAP_FIXED, file.data + from) ==
      MAP_FAILED) {
    return;  // the read faults in fresh pages instead
  }
  file.spare += count;
  file.prepared = from + count;
}

// Room for a file that grew since it was opened: the mapping grows in place
// or moves, and only where the kernel cannot do that are the bytes still
// held copied into a new one.
void Grow(FileBytes& file) {
  munmap(file.data + file.spare, file.released - file.spare);
  file.spare = file.released;
  const size_t larger = file.capacity + std::max<size_t>(file.capacity / 2, 65536);
  void* tail = mremap(file.data + file.released, file.capacity - file.released,
                      larger - file.released, MREMAP_MAYMOVE);
  if (tail == MAP_FAILED) {
    tail = mmap(nullptr, larger - file.released, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                -1, 0);
    if (tail == MAP_FAILED) Fail(ENOMEM);
    std::copy(file.data + file.released, file.data + file.size, static_cast<char*>(tail));
    munmap(file.data + file.released, file.capacity - file.released);
  }
  // data keeps counting from the start of the file; the bytes before
  // released are no longer mapped and are never touched.
  file.data = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(tail) - file.released);
  file.capacity = larger;
  file.prepared = 0;
}

}  // namespace

FileBytes OpenStoryFile(const std::string& directory) {
  // O_NONBLOCK: opening a FIFO without a writer must not wait; fstat then
  // refuses it like any other file that is not a regular one.
  OpenFile file{open(StoryFilePath(directory).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) Fail(errno);
  struct stat st;
  if (fstat(file.fd, &st) != 0) Fail(errno);
  if (!S_ISREG(st.st_mode)) Fail(S_ISDIR(st.st_mode) ? EISDIR : EACCES);

  // A mapping of our own: its pages cost nothing until a read fills them,
  // and used ones can be moved on to take later parts.
  FileBytes bytes;
  bytes.capacity = static_cast<size_t>(st.st_size) + 1;
  void* buffer = mmap(nullptr, bytes.capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (buffer == MAP_FAILED) Fail(ENOMEM);
  bytes.data = static_cast<char*>(buffer);
  bytes.fd = file.Release();
  return bytes;
}

void ReadMoreOfStoryFile(FileBytes& file, size_t most) {
  size_t got = 0;
  while (!file.atEnd && got < most) {
    if (file.size == file.capacity) Grow(file);
    const size_t want = std::min(most - got, file.capacity - file.size);
    PreparePages(file, file.size + want);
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

void ReleaseStoryFileBytes(FileBytes& file, size_t offset) {
  const size_t end = std::min(offset, file.size) / PageSize() * PageSize();
  if (end > file.released) file.released = end;
}

FileBytes ReadStoryFile(const std::string& directory) {
  FileBytes bytes = OpenStoryFile(directory);
  while (!bytes.atEnd) ReadMoreOfStoryFile(bytes, bytes.capacity);
  return bytes;
}

void ReplaceStoryFile(const std::string& directory, std::string_view bytes) {
  const std::string target = SaveTarget(directory);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) Fail(errno);
  mode_t mode;
  if (exists) {
    if (S_ISDIR(old.st_mode)) Fail(EISDIR);
    if (!S_ISREG(old.st_mode)) Fail(EACCES);
    // Refuse a file the user may not write before anything is written.
    OpenFile probe{open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (probe.fd < 0) Fail(errno);
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  TemporaryFile temporary;
  std::string pattern = target + ".tmp-XXXXXX";
  temporary.file.fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (temporary.file.fd < 0) {
    if (errno == ENOENT) throw FatalError{"Path not found"};  // the folder has gone
    Fail(errno);
  }
  temporary.path = pattern;
  WriteAll(temporary.file.fd, bytes);
  if (exists && (old.st_uid != geteuid() || old.st_gid != getegid())) {
    // Keep the old owner where we may (a save by root, a shared group); a
    // refusal only leaves the new file ours. Before fchmod, which it may undo.
    if (fchown(temporary.file.fd, old.st_uid, old.st_gid) != 0) {
    }
  }
  if (fchmod(temporary.file.fd, mode) != 0) Fail(errno);
  if (fsync(temporary.file.fd) != 0) Fail(errno);
  if (close(temporary.file.Release()) != 0) Fail(errno);
  if (rename(temporary.path.c_str(), target.c_str()) != 0) Fail(errno);
  temporary.renamed = true;

  // The rename is durable only once the directory is synced. Some file
  // systems cannot sync a directory; only an I/O error is worth reporting.
  OpenFile folder{open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd >= 0 && fsync(folder.fd) != 0 && errno == EIO) Fail(EIO);
}
