/*
 * Loads a story and writes its web page to a stream, turning a refusal, whether returned or
 * thrown, into one error line before any output.
 */
#include "app/html_command.h"

#include <memory>

#include "console/fatal_error.h"
#include "report/page_text.h"
#include "report/web_page.h"
#include "story/load_story_file.h"

int RunHtmlCommand(const std::string& file, std::ostream& out, std::ostream& err) {
  auto story = std::make_unique<Story>();
  std::string refusal;
  try {
    refusal = LoadStoryFile(*story, file);
  } catch (const FatalError& failure) {
    refusal = failure.message;
  }
  if (!refusal.empty()) {
    err << "seikkailu: " << file << ": " << Cp437ToUtf8(refusal) << "\n";
    return HtmlFailedStatus;
  }
  out << WebPage(*story);
  // Flushing first lets a buffered write that fails show in the stream state tested next.
  out.flush();
  if (!out) {
    err << "seikkailu: standard output: write failed\n";
    return HtmlFailedStatus;
  }
  return HtmlWrittenStatus;
}
