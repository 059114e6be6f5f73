// The story's edge to the file system: the only code that opens "story.ini".
// Loading reads it part by part into one buffer; saving replaces it whole,
// so that a failure halfway never leaves a damaged story behind.
#ifndef SEIKKAILU_STORY_FILE_ACCESS_H_
#define SEIKKAILU_STORY_FILE_ACCESS_H_

#include <cstddef>
#include <string>
#include <string_view>

// A story file read part by part into one buffer of the file's size plus one
// byte: a read that fills the extra byte shows a file that grew since it was
// opened, without a second buffer to find it out. The bytes are not cleared
// first, so a story of many megabytes reads at the speed of a plain read.
// Parts already used are given back: their memory pages take the next parts,
// so that the whole file is never held beside the story tables built from
// it, and a big file costs the page faults of a few parts, not of the file.
struct FileBytes {
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&&) = delete;
  ~FileBytes();  // closes the file and frees the buffer

  int fd = -1;            // open while more may be read
  char* data = nullptr;   // byte i of the file is data[i]
  size_t capacity = 0;    // bytes the buffer has room for
  size_t size = 0;        // bytes read so far
  size_t released = 0;    // the bytes before this are given back: never touch them
  bool atEnd = false;     // the whole file is read (and closed)
  // Memory pages, as offsets in data: [spare, released) are given back but
  // still held, for the next parts; [.., prepared) past size already hold
  // such pages.
  size_t spare = 0, prepared = 0;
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

// Reads up to `most` more bytes (fewer only at the end of the file); at the
// end of the file sets atEnd and closes it. Does nothing once atEnd.
// Throws FatalError as OpenStoryFile.
void ReadMoreOfStoryFile(FileBytes& file, size_t most);

// Gives the memory of the bytes before `offset` back, in whole pages: the
// next reads put bytes in it. REQUIRES: nothing reads those bytes again.
void ReleaseStoryFileBytes(FileBytes& file, size_t offset);

// The whole of directory/story.ini: OpenStoryFile, then every part.
FileBytes ReadStoryFile(const std::string& directory);

// Makes directory/story.ini hold exactly bytes. Where story.ini is a symbolic
// link, the file it leads to is the one replaced. The bytes go to a temporary
// file beside that file, which is synced, given the old file's mode and
// renamed over it; the directory is synced last.
// An existing file the user may not write is refused before anything is
// written. On any failure the temporary file is removed and the old file is
// left byte for byte as it was.
// Throws FatalError: "Disk full" (no space, quota, file size limit),
// "Device I/O error", "Too many files", "Path not found" (the directory has
// gone), "Path/File access error" (no
// permission, read-only file system, a directory or other non-regular file in
// the way, other failures).
void ReplaceStoryFile(const std::string& directory, std::string_view bytes);

// The fatal stop's message for a failed file operation with this errno.
std::string FileFailureMessage(int error);

#endif  // SEIKKAILU_STORY_FILE_ACCESS_H_
