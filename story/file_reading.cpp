#include "story/file_reading.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "console/fatal_error.h"

namespace {

const std::string StoryFileName = "story.ini";

[[noreturn]] void Fail(int error) { throw FatalError{FileFailureMessage(error)}; }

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
      hash(other.hash), mapped(other.mapped), outgrown(std::move(other.outgrown)) {
  other.fd = -1;
  other.data = nullptr;
  other.mapped = false;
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
    hash = other.hash;
    std::swap(mapped, other.mapped);
    std::swap(outgrown, other.outgrown);
  }
  return *this;
}

namespace {
void ReleaseGuard(const char* start);
}  // namespace

FileBytes::~FileBytes() {
  if (fd >= 0) close(fd);
  if (data && mapped) ReleaseGuard(data);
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

// A private mapping of at least `capacity` bytes, whose pages cost nothing
// until a read fills them. One of 2 MB or more starts on a 2 MB boundary and
// asks for huge pages, so that a large story is mapped in a few hundred
// pages instead of tens of thousands; where transparent huge pages are off,
// the kernel gives small pages as before. Null when there is no memory.
char* MapBuffer(size_t capacity) {
  constexpr size_t Huge = size_t{2} << 20;
  if (capacity < Huge) {
    void* buffer = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return buffer == MAP_FAILED ? nullptr : static_cast<char*>(buffer);
  }
  // A mapping one huge page longer, cut down to the aligned part.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t length = (capacity + page - 1) / page * page;
  void* wide = mmap(nullptr, length + Huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (wide == MAP_FAILED) return nullptr;
  const uintptr_t first = reinterpret_cast<uintptr_t>(wide);
  const uintptr_t aligned = (first + Huge - 1) / Huge * Huge;
  if (aligned > first) munmap(wide, aligned - first);
  const uintptr_t end = aligned + length, wideEnd = first + length + Huge;
  if (wideEnd > end) munmap(reinterpret_cast<void*>(end), wideEnd - end);
  madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
  return reinterpret_cast<char*>(aligned);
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
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Fail(errno);
  return OpenFileBytesOf(fd);
}

FileBytes OpenFileBytesOf(int fd) {
  OpenFile file{fd};
  struct stat st;
  if (fstat(file.fd, &st) != 0) Fail(errno);
  if (!S_ISREG(st.st_mode)) Fail(S_ISDIR(st.st_mode) ? EISDIR : EACCES);

  FileBytes bytes;
  bytes.capacity = static_cast<size_t>(st.st_size) + 1;
  bytes.data = MapBuffer(bytes.capacity);
  if (!bytes.data) Fail(ENOMEM);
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
    FeedHash(file.hash, {file.data + file.size, static_cast<size_t>(n)});
    file.size += static_cast<size_t>(n);
    got += static_cast<size_t>(n);
  }
}

FileBytes ReadStoryFile(const std::string& directory) { return ReadFileBytes(StoryFilePath(directory)); }

FileBytes FileBytesOf(std::string_view bytes) {
  FileBytes file;
  file.capacity = bytes.size() + 1;
  file.data = MapBuffer(file.capacity);
  if (!file.data) Fail(ENOMEM);
  std::copy(bytes.begin(), bytes.end(), file.data);
  file.size = bytes.size();
  FeedHash(file.hash, bytes);
  file.atEnd = true;
  return file;
}

FileBytes ReadFileBytes(const std::string& path) {
  FileBytes bytes = OpenFileBytes(path);
  while (!bytes.atEnd) ReadMoreOfFile(bytes, bytes.capacity);
  return bytes;
}

namespace {

// The guard of the mapped files: a bus error at an address inside one (a
// page past the end of a file that shrank) maps fresh zero pages over the
// rest of that mapping and counts the cut, and the access that faulted reads
// a NUL when the handler returns. Any other bus error is the action there
// was before ours. The table is only changed outside the handler, and the
// program reads its files on one thread.
struct Guard {
  std::atomic<uintptr_t> start{0}, end{0};  // end 0: a free slot
};
constexpr int Guards = 16;
Guard guards[Guards];
int guardsHeld = 0;
std::atomic<unsigned long> cuts{0};
size_t guardPage = 4096;
struct sigaction before;

void OnBusError(int signal, siginfo_t* info, void*) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  if (info->si_code > 0) {
    for (Guard& guard : guards) {
      const uintptr_t start = guard.start.load(), end = guard.end.load();
      if (at < start || at >= end) continue;
      const uintptr_t page = at / guardPage * guardPage;
      void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
      if (zeros == MAP_FAILED) break;
      cuts.fetch_add(1);
      return;
    }
  }
  // Not a fault of ours: the earlier action takes it, when the access runs
  // again or, for a signal sent, at once.
  sigaction(SIGBUS, &before, nullptr);
  if (info->si_code <= 0) raise(signal);
}

// Takes a slot for the mapping [start, start + length); false when none is free.
bool TakeGuard(const char* start, size_t length) {
  for (Guard& guard : guards) {
    if (guard.end.load() != 0) continue;
    if (guardsHeld == 0) {
      guardPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
      struct sigaction ours = {};
      ours.sa_sigaction = OnBusError;
      ours.sa_flags = SA_SIGINFO;
      sigemptyset(&ours.sa_mask);
      if (sigaction(SIGBUS, &ours, &before) != 0) return false;
    }
    ++guardsHeld;
    const uintptr_t first = reinterpret_cast<uintptr_t>(start);
    guard.start.store(first);
    guard.end.store((first + length + guardPage - 1) / guardPage * guardPage);
    return true;
  }
  return false;
}

void ReleaseGuard(const char* start) {
  for (Guard& guard : guards) {
    if (guard.end.load() == 0 || guard.start.load() != reinterpret_cast<uintptr_t>(start)) continue;
    guard.end.store(0);
    guard.start.store(0);
    if (--guardsHeld == 0) sigaction(SIGBUS, &before, nullptr);
    return;
  }
}

}  // namespace

FileBytes MapFileBytes(const std::string& path) {
  FileBytes bytes = OpenFileBytes(path);
  const size_t size = bytes.capacity - 1;  // as the file was when opened
  void* at = size == 0 ? MAP_FAILED : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, bytes.fd, 0);
  if (at == MAP_FAILED || !TakeGuard(static_cast<char*>(at), size)) {
    if (at != MAP_FAILED) munmap(at, size);
    while (!bytes.atEnd) ReadMoreOfFile(bytes, bytes.capacity);
    return bytes;
  }
  // The page tables filled in one call, read-only, so that no page is
  // copied before it is written to; without it each page is mapped in by
  // the first read of it.
  madvise(at, size, MADV_POPULATE_READ);
  munmap(bytes.data, bytes.capacity);
  bytes.data = static_cast<char*>(at);
  bytes.capacity = bytes.size = size;
  bytes.mapped = true;
  bytes.atEnd = true;
  close(bytes.fd);
  bytes.fd = -1;
  return bytes;
}

unsigned long MappedFileCuts() { return cuts.load(); }
