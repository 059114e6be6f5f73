// The story's edge to the file system: the only code that opens "story.ini"
// (and the story files the reports name). Loading reads a file part by part
// into one buffer; saving writes it whole, keeps the old content as a backup,
// and never leaves a story cut short for lack of room.
#ifndef SEIKKAILU_STORY_FILE_ACCESS_H_
#define SEIKKAILU_STORY_FILE_ACCESS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Makes directory/story.ini hold exactly bytes. Where story.ini is a symbolic
// link, the file it leads to is the one saved; "story.ini" below means that
// file, and "the folder" the directory it is in.
//
// The save replaces story.ini where it is safe: the bytes go to a new file
// in the folder (unnamed while written), which is synced, given the old
// owner, group and mode, and renamed over story.ini; the folder is synced
// last. It rewrites story.ini in place where a rename would lose something
// or cannot be done: the folder is not writable; story.ini has other names
// (hard links) or extended attributes; its owner or group cannot be kept;
// or the new file or the rename fails for permission, a busy file, another
// file system, a read-only folder or lack of room. In place, the room for
// the new bytes is reserved before any old byte is overwritten; where it
// cannot be reserved, only bytes no longer than the old file are written.
//
// Before story.ini changes, its old content becomes the backup
// story.ini.~N~, N one above the highest such number in the folder; the ten
// newest are kept, older ones removed. A rename keeps the old file itself as
// the backup; an in-place rewrite a copy. No backup is made where the folder
// is not writable or the copy fails.
//
// Temporary files of an earlier save that was killed halfway are removed.
// An existing file the user may not write is refused before anything is
// written. On a failure before the rewrite in place, story.ini is left byte
// for byte as it was; a rewrite that fails after room was reserved (an I/O
// error) may leave it damaged.
// Throws FatalError: "Disk full" (no space, quota, file size limit),
// "Device I/O error", "Too many files", "Path not found" (the directory has
// gone), "Path/File access error" (no permission, read-only file system, a
// directory or other non-regular file in the way, other failures).
void ReplaceStoryFile(const std::string& directory, std::string_view bytes);

// Writes bytes to a new file story.ini.rescue-XXXXXX (mode 0600, synced) in
// the first of these folders where that works: directory, $HOME, $TMPDIR or
// /tmp. Returns its absolute path, or "" when none could be written; a file
// that could not be written whole is removed. Never throws FatalError.
std::string WriteRescueFile(const std::string& directory, std::string_view bytes);

// The fatal stop's message for a failed file operation with this errno.
std::string FileFailureMessage(int error);

#endif  // SEIKKAILU_STORY_FILE_ACCESS_H_
