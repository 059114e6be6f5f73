// Saving the story file: the only code that writes "story.ini", its
// backups, its temporary files, the copies of a rewrite in place and the
// rescue files. A save writes only the file the run opened (StoryFile),
// streams the bytes piece by piece, keeps the old content as a backup, and
// never leaves a story cut short. Failures are returned as errno values;
// nothing here throws.
#ifndef SEIKKAILU_STORY_FILE_SAVING_H_
#define SEIKKAILU_STORY_FILE_SAVING_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "story/file_identity.h"

// The bytes a save writes, given piece by piece, as often as asked for.
struct ByteStream {
  void* context = nullptr;
  void (*rewind)(void* context) = nullptr;  // starts again at the first byte
  // Appends the next bytes to piece; false, appending nothing, at the end.
  bool (*next)(void* context, std::string& piece) = nullptr;
};

// Bytes already in memory as a stream; view must outlive the stream.
struct ViewStream {
  std::string_view bytes;
  size_t at = 0;
};
ByteStream StreamOf(ViewStream& view);

// Bytes a save gathers before each write.
constexpr size_t SavePiece = 1 << 16;

// Makes the file of story hold exactly the stream's bytes. piece is the one
// buffer the save fills (its capacity is kept for a rescue that follows).
// "story.ini" below means story.Resolved(), the file the run opened; the
// save works in the folder opened then and follows no link. When the name
// now holds another file than the one found (a change on disk the user
// chose to overwrite), that file becomes the backup, and it is never
// rewritten in place.
//
// When story.ini already holds exactly these bytes, nothing is written and
// no backup made; wrote (when given) tells which happened.
//
// The save replaces story.ini where it is safe: the bytes go to a new file
// in the folder (unnamed while written), which is synced, given the old
// owner, group and mode, and renamed over story.ini; the folder is synced
// last. It rewrites story.ini in place where a rename would lose something
// or cannot be done: the folder is not writable; story.ini has other names
// (hard links) or extended attributes; its owner or group cannot be kept;
// or the new file or the rename fails for permission, a busy file, another
// file system, a read-only folder or lack of room. Before the first byte is
// overwritten in place, two complete, synced copies exist: the old story
// (the backup) and the new one (story.ini.rewrite-XXXXXX, removed when the
// rewrite is done); beside story.ini where the folder allows it, else in
// the state folder (side_files.h). A rewrite that the file size limit, the
// room or the copies cannot allow is not started.
//
// Before story.ini changes, its old content becomes the backup
// story.ini.~N~: N is one above the highest number of the user's own
// backups (1 to 999999999; after 999999999 it starts at 1 again), and a
// number whose name is taken is skipped. The ten newest of the user's own
// backups are kept, older ones removed; no other file is touched. A rename
// keeps the old file itself as the backup; otherwise it is a copy made
// from the open file, of at most its mode, and at most 0600 in a folder
// others may change.
//
// Temporary files of an earlier save that was killed halfway are removed.
// An existing file the user may not write is refused before anything is
// written. Returns 0, or the errno whose FileFailureMessage the fatal stop
// shows: ENOSPC, EDQUOT or EFBIG (no space, quota, file size limit), EIO,
// EMFILE, ENOTDIR (the folder has gone), EACCES and others (no permission,
// a read-only file system, a directory or other non-regular file in the way).
// On a failure story.ini holds the old or (after a rewrite broke off) the
// copies hold both stories.
[[nodiscard]] int SaveStoryFile(StoryFile& story, const ByteStream& bytes, std::string& piece,
                                bool* wrote = nullptr);

// OpenStory(directory) and SaveStoryFile of bytes; a missing story.ini is
// made. Returns as SaveStoryFile, or OpenStory's failure.
[[nodiscard]] int ReplaceStoryFile(const std::string& directory, std::string_view bytes);

// Where a rescue file may go, worked out before a save, so that writing it
// after a failed save needs no new memory: story.ini.rescue-XXXXXX beside
// story.ini, then KEY.rescue-XXXXXX (PathKey of the resolved path) in
// $HOME and in $TMPDIR (or /tmp).
struct RescuePlan {
  std::vector<std::string> paths;  // each ends in XXXXXX until written
  int error = 0;                   // the errno of the last path that failed
};
RescuePlan PlanRescue(const StoryFile& story);

// Writes the stream to a new file (mode 0600, synced) at the first path of
// the plan where that works; a file that could not be written whole is
// removed. Returns the index of the path written, or -1.
int WriteRescue(RescuePlan& plan, const ByteStream& bytes, std::string& piece);

// A rescue of bytes for the story in directory; its absolute path, or "".
std::string WriteRescueFile(const std::string& directory, std::string_view bytes);

#endif  // SEIKKAILU_STORY_FILE_SAVING_H_
