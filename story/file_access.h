// The story's edge to the file system: the only code that opens "story.ini".
// Loading takes the whole file into memory at once; saving replaces it whole,
// so that a failure halfway never leaves a damaged story behind.
#ifndef SEIKKAILU_STORY_FILE_ACCESS_H_
#define SEIKKAILU_STORY_FILE_ACCESS_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A whole file in memory. The bytes are not cleared first: a story of many
// megabytes is read at the speed of a plain read.
struct FileBytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  std::string_view View() const { return {data.get(), size}; }
};

// directory/story.ini
std::string StoryFilePath(const std::string& directory);

// The bytes of directory/story.ini. Never blocks: anything but a regular file
// (a directory, a FIFO, a device) is refused without being read.
// Throws FatalError: "File not found" (missing), "Path not found" (a path
// part is no directory), "Too many files", "Device I/O error",
// "Path/File access error" (not readable, not a regular file, other failures).
FileBytes ReadStoryFile(const std::string& directory);

// The same for a file at any path (the reports name their file).
FileBytes ReadFileBytes(const std::string& path);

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
