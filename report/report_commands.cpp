#include "report/report_commands.h"

#include "console/quoted_text.h"
#include "report/check_report.h"
#include "report/exit_status.h"
#include "report/story_input.h"
#include "report/story_map.h"
#include "report/web_page.h"

CommandOutput CheckCommand(const std::string& path) {
  const StoryInput input = ReadStoryInput(path);
  if (input.outcome == InputOutcome::Unreadable) {
    return {"", UnreadableFileLine(path, input.message), CannotRunStatus};
  }
  const CheckReport report = CheckStoryInput(input, path);
  CommandOutput output;
  for (const std::string& line : report.lines) output.out += line + "\n";
  output.status = CheckStatus(report);
  return output;
}

CommandOutput MapCommand(const std::string& path) {
  const StoryInput input = ReadStoryInput(path);
  switch (input.outcome) {
    case InputOutcome::Unreadable:
      return {"", UnreadableFileLine(path, input.message), CannotRunStatus};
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

CommandOutput HtmlCommand(const std::string& path) {
  const StoryInput input = ReadStoryInput(path);
  if (input.outcome != InputOutcome::Loaded) {
    return {"", UnreadableFileLine(path, input.message), CannotRunStatus};
  }
  return {WebPage(*input.story), "", CleanStatus};
}
