/*
 * Turns a file path into a command's output, error text and exit status. Check and map work on a
 * mapped file through OfMappedFile, which may run them a second time; html, twee, proof and stats
 * work on a plain read, and import takes raw bytes from a file or standard input. An input that
 * cannot be read ends a command early, with an error line and nothing for stdout. The commands
 * that use the story look at the input's outcome before they touch it.
 */
#include "report/report_commands.h"

#include "console/quoted_text.h"
#include "report/check_report.h"
#include "report/exit_status.h"
#include "report/story_input.h"
#include "report/story_map.h"
#include "report/proof_text.h"
#include "report/story_stats.h"
#include "report/twee_export.h"
#include "report/twee_import.h"
#include "report/web_page.h"
#include "console/fatal_error.h"
#include "story/file_reading.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The story's title and IFID from where the file is: the name of the
// folder that holds it, and its canonical path.
struct StoryPlace {
  std::string title;
  std::string ifid;
};

StoryPlace PlaceOfStory(const std::string& path, const std::string& title) {
  std::error_code error;
  // Made absolute first, so that a bare file name has a parent folder too: "/games/luola/story"
  // gives the title "luola". These overloads report an error by an empty path instead of throwing,
  // and the fallback title below covers that case as well as a file directly in the root.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  StoryPlace place;
  place.title = title.empty() ? canonical.parent_path().filename().string() : title;
  if (place.title.empty()) place.title = "Seikkailu";
  // A title is one line.
  for (char& ch : place.title) {
    // Without the cast, bytes from 128 up are negative where char is signed and would count as
    // below 32, turning the UTF-8 letters of a title into blanks.
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = ' ';
  }
  // Taken last, so that the identifier is made from the title as it is finally written.
  place.ifid = StoryIfid(canonical.string(), place.title);
  return place;
}

CommandOutput NotLoaded(const std::string& path, const StoryInput& input) {
  return {"", UnreadableFileLine(path, input.message), CannotRunStatus};
}

// Standard input, whole; false with the error's text when a read fails.
bool ReadStandardInput(std::string& bytes, std::string& failure) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    // A signal came before any byte was read: nothing is lost, so the read is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failure = std::strerror(errno);
      return false;
    }
    // Zero bytes mean the end of the input; a short read does not, so the loop goes on after one.
    if (got == 0) return true;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

// What make gives of the file mapped (MapStoryInput); made again from a
// plain read when the file shrank under the mapping meanwhile, so that no
// output comes from bytes the file no longer held.
template <class Make>
CommandOutput OfMappedFile(const std::string& path, Make make) {
  // The count is taken before the file is mapped, so a cut at any moment until make returns shows
  // as a difference. Make may run twice and must therefore leave nothing behind but its result; it
  // must not keep a reference to its input either, which is gone after the call.
  const unsigned long cuts = MappedFileCuts();
  CommandOutput output = make(MapStoryInput(path));
  if (MappedFileCuts() == cuts) return output;
  return make(ReadStoryInput(path));
}

CommandOutput CheckOfInput(const std::string& path, const StoryInput& input) {
  if (input.outcome == InputOutcome::Unreadable) {
    return {"", UnreadableFileLine(path, input.message), CannotRunStatus};
  }
  // An input whose load failed comes here too, and only an unreadable one has ended above.
  const CheckReport report = CheckStoryInput(input, path);
  CommandOutput output;
  for (const std::string& line : report.lines) output.out += line + "\n";
  output.status = CheckStatus(report);
  return output;
}

CommandOutput MapOfInput(const std::string& path, const StoryInput& input) {
  switch (input.outcome) {
    case InputOutcome::Unreadable:
      return {"", UnreadableFileLine(path, input.message), CannotRunStatus};
    // Unlike NotLoaded, which gives CannotRunStatus for both failures, the map treats a load
    // failure as a finding and names the line where loading stopped.
    case InputOutcome::LoadFailed:
      return {"",
              VisibleArgument(path) + ":" + std::to_string(input.stopLine) + ": error: " +
                  VisibleText(input.message) + "\n",
              FindingsStatus};
    case InputOutcome::Loaded:
      break;
  }
  return {StoryMap(*input.story), "", CleanStatus};
}

}  // namespace

CommandOutput CheckCommand(const std::string& path) {
  return OfMappedFile(path, [&](const StoryInput& input) { return CheckOfInput(path, input); });
}

CommandOutput MapCommand(const std::string& path) {
  return OfMappedFile(path, [&](const StoryInput& input) { return MapOfInput(path, input); });
}

CommandOutput HtmlCommand(const std::string& path, const std::string& title) {
  std::string page;
  // This sink accepts every piece, so the page is collected whole.
  CommandOutput output = HtmlCommand(path, title, [&page](std::string_view piece) {
    page += piece;
    return true;
  });
  // The streaming form leaves out empty, so nothing is overwritten here; when the load failed,
  // page is empty too.
  output.out = std::move(page);
  return output;
}

CommandOutput HtmlCommand(const std::string& path, const std::string& title, const PageSink& out) {
  // A plain read rather than OfMappedFile: pieces already handed to the sink could not be taken
  // back for a second run.
  const StoryInput input = ReadStoryInput(path);
  if (input.outcome != InputOutcome::Loaded) return NotLoaded(path, input);
  const StoryPlace place = PlaceOfStory(path, title);
  CommandOutput output{"", "", CleanStatus};
  // A refused piece leaves status at CleanStatus, so a caller that streams must look at outFailed
  // as well.
  output.outFailed = !WriteWebPage(*input.story, place.title, place.ifid, out);
  return output;
}

CommandOutput TweeCommand(const std::string& path, const std::string& title) {
  const StoryInput input = ReadStoryInput(path);
  if (input.outcome != InputOutcome::Loaded) return NotLoaded(path, input);
  const TweeStory twee = BuildTweeStory(*input.story);
  if (!twee.startNamed) {
    const int line = input.nameLine.empty() ? 1 : input.nameLine[0];
    return {"",
            VisibleArgument(path) + ":" + std::to_string(line) +
                ": error: place 1 has no name, and Twee needs a start passage; the story cannot be exported\n",
            FindingsStatus};
  }
  const StoryPlace place = PlaceOfStory(path, title);
  CommandOutput output{TweeText(twee, place.title, place.ifid), "", CleanStatus};
  for (const std::string& line : TweeFindingLines(twee, input, path)) output.err += line + "\n";
  // Warnings change only the status; the exported text stays on out.
  if (!twee.warnings.empty()) output.status = FindingsStatus;
  return output;
}

CommandOutput ImportCommand(const std::string& path) {
  std::string bytes;
  if (path == "-") {
    std::string failure;
    if (!ReadStandardInput(bytes, failure)) return {"", UnreadableFileLine(path, failure), CannotRunStatus};
  } else {
    try {
      const FileBytes file = ReadFileBytes(path);
      // Copied, because file, which the view looks into, ends with the try block.
      bytes.assign(file.View());
    } catch (const FatalError& failure) {
      return {"", UnreadableFileLine(path, failure.message), CannotRunStatus};
    }
  }
  // Findings name standard input as "<stdin>", while the error lines of this command show the "-"
  // as it was given.
  const TweeImport result = ImportTwee(bytes, path == "-" ? "<stdin>" : path);
  if (!result.isTwee) {
    return {"", "seikkailu: " + VisibleArgument(path) + ": not a Twee 3 file (no line starts with \"::\")\n",
            CannotRunStatus};
  }
  CommandOutput output{result.storyBytes, "", CleanStatus};
  for (const std::string& line : result.lines) output.err += line + "\n";
  if (!result.lines.empty()) output.status = FindingsStatus;
  return output;
}

CommandOutput ProofCommand(const std::string& path) {
  const StoryInput input = ReadStoryInput(path);
  if (input.outcome != InputOutcome::Loaded) return NotLoaded(path, input);
  return {ProofText(*input.story), "", CleanStatus};
}

CommandOutput StatsCommand(const std::string& path) {
  const StoryInput input = ReadStoryInput(path);
  if (input.outcome != InputOutcome::Loaded) return NotLoaded(path, input);
  return {StoryStats(*input.story), "", CleanStatus};
}
