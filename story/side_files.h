// The files a story keeps beside it or for it: journals, rescue files, the
// copies of a rewrite in place, the lock file. Beside story.ini they are
// named after it (story.ini.journal-Ab12Cd); in the state folder or another
// shared folder after a key made of story.ini's resolved path, so that each
// can be tied to its story.
#ifndef SEIKKAILU_STORY_SIDE_FILES_H_
#define SEIKKAILU_STORY_SIDE_FILES_H_

#include <sys/types.h>
#include <time.h>

#include <string>
#include <vector>

// The marks between a story's name (or key) and six random letters.
inline const std::string JournalMark = ".journal-";
inline const std::string RescueMark = ".rescue-";
inline const std::string RewriteMark = ".rewrite-";  // the new story of a rewrite in place
inline const std::string OldCopyMark = ".old-";      // the old story of a rewrite, in the state folder
inline const std::string OfferedMark = ".offered-";  // a journal or rescue file offered once
inline const std::string TemporaryMark = ".tmp-";
constexpr size_t RandomLetters = 6;

// $XDG_STATE_HOME/seikkailu when that is an absolute path, else
// $HOME/.local/state/seikkailu; "" when neither is set.
std::string StateFolder();

// Makes the state folder and the folders above it (mode 0700) where they
// are missing. 0 or the errno of the failure; folder is set either way.
int MakeStateFolder(std::string& folder);

// A name for a file of the story at resolved in a folder that is not its
// own: the path with each '%' written %25 and each '/' written %2F. A path
// whose key would be too long for a name is given a hash of it instead.
std::string PathKey(const std::string& resolved);

// prefix and six random letters.
std::string RandomName(const std::string& prefix);

// True when name is prefix and six letters of the kind RandomName gives.
bool HasRandomTail(const std::string& name, const std::string& prefix);

// The names in folder, in no order; none when it cannot be read.
std::vector<std::string> NamesIn(const std::string& folder);

struct SideFile {
  std::string path;
  std::string mark;  // which of the marks above
  timespec modified{};
  off_t size = 0;
};

// The regular files (no links) owned by the user in folder whose names are
// prefix, one of marks and six random letters, newest first.
std::vector<SideFile> SideFilesIn(const std::string& folder, const std::string& prefix,
                                  const std::vector<std::string>& marks);

// "YYYY-MM-DD HH:MM" in local time.
std::string LocalMinute(const timespec& when);

#endif  // SEIKKAILU_STORY_SIDE_FILES_H_
