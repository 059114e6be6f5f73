// Any bytes as "story.ini": load, save, load again. Whatever loads must save;
// where its texts keep to the round-trip rule of the writer (no line ends
// inside a text, no double quote in a name that must be written inside
// quotes) it must load again as the same story, with all 500 slots.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "console/fatal_error.h"
#include "story/file_reading.h"
#include "story/file_saving.h"
#include "story/load_story.h"
#include "story/save_story.h"

namespace {

const std::string& Directory() {
  static const std::string dir = [] {
    // A memory file system where there is one: every run syncs its save.
    std::string templ = access("/dev/shm", W_OK) == 0 ? "/dev/shm/seikkailu-fuzz-XXXXXX"
                                                       : "/tmp/seikkailu-fuzz-XXXXXX";
    if (!mkdtemp(templ.data())) abort();
    return templ;
  }();
  return dir;
}

bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool NeedsQuotes(std::string_view name) {
  return name.find(',') != std::string_view::npos ||
         (!name.empty() && (name.front() == ' ' || name.front() == '\t' || name.front() == '"' ||
                            name.back() == ' '));
}

bool KeepsRoundTrip(const Story& story) {
  for (const Place& place : story.places) {
    if (HasLineEnd(place.name) || HasLineEnd(place.description)) return false;
    if (NeedsQuotes(place.name) && place.name.view().find('"') != std::string_view::npos) return false;
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      if (HasLineEnd(choice.text) || HasLineEnd(choice.target) || HasLineEnd(choice.notice)) return false;
    }
  }
  return true;
}

bool SamePlaces(const Story& a, const Story& b) {
  for (int p = 1; p <= MaxPlaces; ++p) {
    const Place& x = PlaceAt(a, p);
    const Place& y = PlaceAt(b, p);
    if (x.name != y.name || x.description != y.description || x.choiceCount != y.choiceCount) return false;
    for (int c = 1; c <= ChoicesOf(x); ++c) {
      const Choice& u = ChoiceAt(x, c);
      const Choice& v = ChoiceAt(y, c);
      if (u.text != v.text || u.target != v.target || u.notice != v.notice) return false;
    }
  }
  return true;
}

// Loads story.ini of the fuzz directory; false when the load refused it.
bool Load(Story& story) {
  try {
    return LoadStory(story, Directory()).end == LoadEnd::Loaded;
  } catch (const FatalError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = StoryFilePath(Directory());
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) abort();
  if (size && fwrite(data, 1, size, file) != size) abort();
  fclose(file);

  auto first = std::make_unique<Story>();
  if (!Load(*first)) return 0;
  const std::string saved = StoryFileBytes(*first);
  if (ReplaceStoryFile(Directory(), saved) != 0) abort();  // a failed save
  // A text that breaks the rule may shift the lines after it, up to a file
  // that no longer loads; any other story comes back as it was.
  if (!KeepsRoundTrip(*first)) return 0;
  auto second = std::make_unique<Story>();
  if (!Load(*second) || second->PlaceCount != MaxPlaces || !SamePlaces(*first, *second)) abort();
  return 0;
}
