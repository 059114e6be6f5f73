// Saving the story file: the only code that writes "story.ini", its
// backups, its temporary files and the rescue files. A save writes the file
// whole, keeps the old content as a backup, and never leaves a story cut
// short for lack of room. Failures are returned as errno values; nothing
// here throws.
#ifndef SEIKKAILU_STORY_FILE_SAVING_H_
#define SEIKKAILU_STORY_FILE_SAVING_H_

#include <string>
#include <string_view>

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
// Returns 0, or the errno of the failure, whose FileFailureMessage the fatal
// stop shows: ENOSPC, EDQUOT or EFBIG (no space, quota, file size limit),
// EIO, EMFILE, ENOTDIR (the directory has gone), EACCES and the others (no
// permission, read-only file system, a directory or other non-regular file
// in the way).
[[nodiscard]] int ReplaceStoryFile(const std::string& directory, std::string_view bytes);

// Writes bytes to a new file story.ini.rescue-XXXXXX (mode 0600, synced) in
// the first of these folders where that works: directory, $HOME, $TMPDIR or
// /tmp. Returns its absolute path, or "" when none could be written; a file
// that could not be written whole is removed.
std::string WriteRescueFile(const std::string& directory, std::string_view bytes);

#endif  // SEIKKAILU_STORY_FILE_SAVING_H_
