// Finding what a session that ended badly left of a story: its journal, the
// rescue files, the copy of the new story of a rewrite in place that broke
// off. Failures of single files are skipped: what cannot be read is not
// offered.
#ifndef SEIKKAILU_STORY_RECOVERY_H_
#define SEIKKAILU_STORY_RECOVERY_H_

#include <string>
#include <vector>

#include "story/file_identity.h"
#include "story/side_files.h"

// What the start offers, newest first: the journals, rescue files and
// rewrite copies of the story beside it and in the state folder that are
// regular files of the user (no links), newer than story.ini as found (a
// rewrite copy whatever its time, unless story.ini holds its bytes), not
// offered before, and not locked by a live session. A rewrite copy whose
// bytes story.ini holds is left over by a rewrite that was done; it is
// removed.
std::vector<SideFile> FindRecoveries(const StoryFile& story);

// Renames an offered file to one that is not offered again (the mark
// becomes OfferedMark). 0 or errno.
int MarkOffered(const SideFile& file);

// Every journal, rescue file, rewrite copy, old copy and offered file of the
// story: beside it, in the state folder, in $HOME and in $TMPDIR (or /tmp),
// newest first.
std::vector<SideFile> StoryLeftovers(const StoryFile& story);

#endif  // SEIKKAILU_STORY_RECOVERY_H_
