// Which file the story is: story.ini resolved once, when the run opens it,
// to the file it names, and that file's identity (device, inode), size,
// modification time and content hash as this run found it. Every later
// step works on that file, in the folder opened then, and never follows a
// link by hand. Failures are returned as errno values.
#ifndef SEIKKAILU_STORY_FILE_IDENTITY_H_
#define SEIKKAILU_STORY_FILE_IDENTITY_H_

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "story/file_reading.h"

struct FileState {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  uint64_t hash = 0;  // HashValue of the bytes; 0 until they are read
};

struct StoryFile {
  std::string named;   // directory/story.ini, as the user names it
  std::string folder;  // absolute path, no links, of the folder the file is in
  std::string base;    // the file's name there
  OpenFile folderFd;   // that folder, open since the story was opened
  OpenFile file;       // the file, open for reading at its start (-1: none)
  FileState found;     // as this run found it
  std::string Resolved() const { return folder + "/" + base; }
};

// Opens directory/story.ini for reading: the kernel follows a link, and the
// file opened is then found again under its resolved name without a link,
// so the two agree. Returns 0 or the errno; on ENOENT with no entry named
// story.ini at all, folder and base name where a new story.ini would go.
// In a sticky folder that others may write, a story.ini that is a link owned
// by another user than the one running and the folder's owner is refused with
// EACCES, and foreignLink (when given) set: such a link may have been swapped
// in to make the program read or write a file of the user's choosing.
int OpenStory(const std::string& directory, StoryFile& story, bool* foreignLink = nullptr);

// The hash of every byte of the open file fd, read from its start. 0 or errno.
int HashOpenFile(int fd, uint64_t& hash);

// Whether story.ini changed on disk since found: directory/story.ini leads to
// another file or to none, the resolved name names another file, or the
// size, the modification time or (where those agree) the bytes' hash
// differ. 0 or the errno of a failed read.
int ChangedOnDisk(const StoryFile& story, bool& changed);

// True when a user other than the one running may change entries of the
// folder (another owner, or write permission for group or others).
bool FolderOpenToOthers(int folderFd);

#endif  // SEIKKAILU_STORY_FILE_IDENTITY_H_
