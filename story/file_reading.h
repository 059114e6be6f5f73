// Reading the story file: the only code that opens "story.ini" (and the
// story files the reports name) for reading. A file is read part by part
// into one buffer, or, for commands that only read it, mapped from the page
// cache. Every failure throws FatalError with the fatal stop's message.
#ifndef SEIKKAILU_STORY_FILE_READING_H_
#define SEIKKAILU_STORY_FILE_READING_H_

#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "story/content_hash.h"

// A story file read part by part into one buffer of the file's size plus one
// byte: a read that fills the extra byte shows a file that grew since it was
// opened, without a second buffer to find it out. The bytes are not cleared
// first, so a story of many megabytes reads at the speed of a plain read.
// Bytes once read stay where they are for as long as the FileBytes lives,
// also when a growing file needs a larger buffer, so that texts may refer to
// them.
struct FileBytes {
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;  // frees what this held
  ~FileBytes();  // closes the file and frees the buffers

  int fd = -1;            // open while more may be read
  char* data = nullptr;   // byte i of the file is data[i]
  size_t capacity = 0;    // bytes the buffer has room for
  size_t size = 0;        // bytes read so far
  bool atEnd = false;     // the whole file is read (and closed)
  ContentHash hash;       // of the bytes read so far, as they were read (not fed for a mapped file)
  bool mapped = false;    // data is a private mapping of the file itself (MapFileBytes)
  // Earlier buffers of a file that grew: the bytes they held are copied
  // on, and they are kept for what refers to them.
  std::vector<std::pair<char*, size_t>> outgrown;
  std::string_view View() const { return {data, size}; }
};

// directory/story.ini
std::string StoryFilePath(const std::string& directory);

// Opens directory/story.ini for reading part by part; nothing is read yet.
// Never blocks: anything but a regular file (a directory, a FIFO, a device) is
// refused without being read.
// Throws FatalError: "File not found" (missing), "Path not found" (a path
// part is no directory), "Too many files", "Device I/O error", "Out of
// memory", "Path/File access error" (not readable, not a regular file, other
// failures).
FileBytes OpenStoryFile(const std::string& directory);

// The same for the file at path (the reports name their file).
FileBytes OpenFileBytes(const std::string& path);

// The same for a file already open for reading at its start; the FileBytes
// takes the descriptor over (and closes it also when this throws).
FileBytes OpenFileBytesOf(int fd);

// Reads up to `most` more bytes (fewer only at the end of the file); at the
// end of the file sets atEnd and closes it. Does nothing once atEnd.
// Throws FatalError as OpenStoryFile.
void ReadMoreOfFile(FileBytes& file, size_t most);

// The whole of directory/story.ini: OpenStoryFile, then every part.
FileBytes ReadStoryFile(const std::string& directory);

// Bytes already in memory held as a whole file read (atEnd), for tests and
// for reports on bytes that come from elsewhere. Throws FatalError "Out of
// memory".
FileBytes FileBytesOf(std::string_view bytes);

// The whole of the file at path, read and refused by the same rules and with
// the same messages as ReadStoryFile.
FileBytes ReadFileBytes(const std::string& path);

// The whole of the file at path, refused by the same rules and with the same
// messages as ReadFileBytes, mapped privately from the page cache instead of
// read: no fresh page is cleared and nothing is copied, so a large file
// costs little more than its page tables. The bytes are writable; a page
// written to becomes the process's own copy, and the file is never changed.
// The hash is not fed. An empty file, or one that cannot be mapped, is read
// as ReadFileBytes reads it.
// Should the file shrink while it is mapped, the bytes past its new end read
// as NULs from then on, instead of the bus error the system would raise, and
// MappedFileCuts counts it: what was made of such bytes is to be made again
// from a plain read. The guard holds while the FileBytes lives.
FileBytes MapFileBytes(const std::string& path);

// How many times a file has shrunk under a MapFileBytes mapping in this
// process so far.
unsigned long MappedFileCuts();

// The fatal stop's message for a failed file operation with this errno.
std::string FileFailureMessage(int error);

// A file descriptor that is closed when the scope is left, however it is left.
struct OpenFile {
  int fd = -1;
  OpenFile() = default;
  explicit OpenFile(int opened) : fd(opened) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile(OpenFile&& other) noexcept : fd(other.Release()) {}
  OpenFile& operator=(OpenFile&& other) noexcept {
    if (this != &other) {
      if (fd >= 0) close(fd);
      fd = other.Release();
    }
    return *this;
  }
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
  int Release() {
    int released = fd;
    fd = -1;
    return released;
  }
};

#endif  // SEIKKAILU_STORY_FILE_READING_H_
