// The crash journal of a session: after every change in the editor the whole
// story, in the file format, replaces the session's journal atomically (a
// new file written and synced, locked, renamed over the journal, the folder
// synced). Its name is the session's own, story.ini.journal-XXXXXX beside
// the file the story resolves to, or KEY.journal-XXXXXX in the state folder
// (side_files.h) where none can be written beside it. The journal in place
// is always locked by its live session, so that a start can tell it from
// the journal of a session that died. Failures are returned as errno values.
#ifndef SEIKKAILU_STORY_JOURNAL_H_
#define SEIKKAILU_STORY_JOURNAL_H_

#include <string>

#include "story/file_identity.h"
#include "story/file_reading.h"
#include "story/file_saving.h"

struct Journal {
  std::string folder;  // "" until the first write worked
  OpenFile folderFd;
  std::string name;    // the journal's name in it
  OpenFile current;    // the journal written last, locked
  bool stateFolderTried = false;
};

// Writes bytes as the journal of the story: beside it, and where that fails
// in the state folder. 0 or the errno of the failure (EFBIG: the file size
// limit refused it).
int WriteJournal(Journal& journal, const StoryFile& story, const ByteStream& bytes, std::string& piece);

// Removes the journal (at a normal end).
void RemoveJournal(Journal& journal);

#endif  // SEIKKAILU_STORY_JOURNAL_H_
