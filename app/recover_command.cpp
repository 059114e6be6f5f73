/*
 * Opens the story of a directory and turns each leftover side file into one line of text, handed
 * back to the caller rather than printed.
 */
#include "app/recover_command.h"

#include <cerrno>

#include "console/quoted_text.h"
#include "report/exit_status.h"
#include "story/file_identity.h"
#include "story/recovery.h"

namespace {

std::string KindOf(const std::string& mark) {
  if (mark == JournalMark) return "journal";
  if (mark == RescueMark) return "rescue";
  if (mark == RewriteMark) return "new story of a rewrite that broke off";
  if (mark == OldCopyMark) return "old story of a rewrite";
  // A mark equal to none of the four above ends up here.
  return "offered before";
}

}  // namespace

CommandOutput RecoverCommand(const std::string& directory) {
  StoryFile story;
  const int error = OpenStory(directory, story);
  // ENOENT passes only when the folder itself opened, so leftovers are still listed after
  // story.ini is gone.
  if (error != 0 && !(error == ENOENT && story.folderFd.fd >= 0)) {
    return {"", "seikkailu: " + QuotedArgument(story.named) + ": " + FileFailureMessage(error) + "\n",
            CannotRunStatus};
  }
  CommandOutput output;
  for (const SideFile& file : StoryLeftovers(story)) {
    output.out += LocalMinute(file.modified) + "  " + std::to_string(file.size) + " bytes  " +
                  KindOf(file.mark) + "  " + VisibleArgument(file.path) + "\n";
  }
  return output;
}
