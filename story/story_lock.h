// The advisory lock a session holds on its story while it is open: on a lock
// file that is never replaced or removed, .story.ini.lock beside the file
// the story resolves to, or KEY.lock in the state folder (side_files.h)
// where none can be made beside it.
#ifndef SEIKKAILU_STORY_STORY_LOCK_H_
#define SEIKKAILU_STORY_STORY_LOCK_H_

#include "story/file_identity.h"
#include "story/file_reading.h"

// Locks the story's lock file without waiting; lock then holds it until it
// is closed. Returns 0 when locked, EWOULDBLOCK when another session holds
// it, or the errno of a lock file that could not be opened (the run then
// goes on without a lock).
int LockStory(const StoryFile& story, OpenFile& lock);

#endif  // SEIKKAILU_STORY_STORY_LOCK_H_
