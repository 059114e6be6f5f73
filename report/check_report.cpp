#include "report/check_report.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "console/fatal_error.h"
#include "console/quoted_text.h"
#include "report/exit_status.h"
#include "report/story_graph.h"
#include "story/check_story.h"
#include "story/field_widths.h"
#include "story/name_index.h"
#include "story/story_file.h"
#include "text/number_text.h"

namespace {

// Texts in findings are cut here, so that a huge text is not repeated in
// every finding about its place.
constexpr size_t ExcerptBytes = 60;

std::string QuotedExcerpt(std::string_view text) {
  if (text.size() <= ExcerptBytes) return QuotedText(text);
  return QuotedText(text.substr(0, ExcerptBytes)) + "...";
}

std::string Plural(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

struct Findings {
  std::string fileName;
  CheckReport report;

  void Add(int line, bool error, const std::string& text) {
    report.lines.push_back(fileName + ":" + std::to_string(line) + (error ? ": error: " : ": warning: ") +
                           text);
    ++(error ? report.errors : report.warnings);
  }

  // A note explains another finding and is not counted.
  void Note(int line, const std::string& text) {
    report.lines.push_back(fileName + ":" + std::to_string(line) + ": note: " + text);
  }
};

// How a hand-written file went wrong as a whole: written as UTF-8, or with
// LF line ends, which the loader does not take as line ends.
void CheckFileForm(Findings& f, const StoryInput& input) {
  if (input.onlyLineFeeds) {
    f.Note(1, "the file has LF line ends, and story.ini needs CR LF; convert it with sed -i 's/$/\\r/' " +
                  f.fileName);
  }
  if (input.utf8LetterLine != 0) {
    f.Add(input.utf8LetterLine, false,
          "the file looks like UTF-8 (letters such as \u00e4 and \u00f6 are two bytes each), but story.ini "
          "is code page 437 text; convert it with iconv -f UTF-8 -t CP437");
  }
}

std::string PlaceText(const Story& story, int p) {
  return "place " + std::to_string(p) + " " + QuotedExcerpt(PlaceAt(story, p).name);
}

std::string ChoiceText(const Story& story, int p, int c) {
  return "choice " + std::to_string(c) + " of " + PlaceText(story, p);
}

// Letter case (the Finnish letters included) and blanks at either end do not
// count: "did you mean" looks names up by this key.
std::string LooseKey(std::string_view text) {
  std::string key = TrimBoth(text);
  for (char& ch : key) {
    const auto byte = static_cast<uint8_t>(ch);
    if (byte >= 'A' && byte <= 'Z') ch = static_cast<char>(byte - 'A' + 'a');
    if (byte == 142) ch = static_cast<char>(132);  // Ä -> ä
    if (byte == 153) ch = static_cast<char>(148);  // Ö -> ö
  }
  return key;
}

// True when the text holds a NUL, a line feed, a carriage return or a
// Ctrl-Z: the only bytes that can keep a whole line from reading back as it
// was written. Sixteen bytes at a time.
bool HoldsLineByte(std::string_view text) {
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  size_t at = 0;
  for (; at + sizeof(Bytes16) <= text.size(); at += sizeof(Bytes16)) {
    Bytes16 v;
    std::memcpy(&v, text.data() + at, sizeof v);
    const auto hit = (v == 0) | (v == 10) | (v == 13) | (v == 26);
    unsigned long long halves[2];
    std::memcpy(halves, &hit, sizeof halves);
    if ((halves[0] | halves[1]) != 0) return true;
  }
  for (; at < text.size(); ++at) {
    const char ch = text[at];
    if (ch == 0 || ch == 10 || ch == 13 || ch == 26) return true;
  }
  return false;
}

// Why a text would not come back from a save as it is, or "" when it would.
// The text is written and read back by the file's own writer and reader,
// but for a description, choice text, target or notice without any of the
// bytes that end or cut a line: written as it is with a line end, it reads
// back whole, so no copy is made of a long text.
// cleanRecord: the text's record holds no stray byte (StoryInput), so
// that a text but the name holds none of those bytes either.
std::string SaveHazard(std::string_view text, bool isName, bool cleanRecord) {
  if (!isName && (cleanRecord || !HoldsLineByte(text))) return "";
  StoryFileWriter writer;
  if (isName) {
    WriteNameLine(writer, text);
  } else {
    WriteTextLine(writer, text);
  }
  bool same;
  try {
    StoryFileReader reader(writer.bytes);
    const StoryText back = isName ? ReadTextItem(reader) : ReadWholeLine(reader);
    same = back == text && AtEndOfFile(reader);
  } catch (const FatalError&) {
    same = false;
  }
  if (same) return "";
  for (char ch : text) {
    switch (ch) {
      case 0: return "it holds a NUL byte";
      case 10: return "it holds a line feed";
      case 13: return "it holds a carriage return";
      case 26: return "it holds a Ctrl-Z";
      default: break;
    }
  }
  if (isName && !text.empty() && text.front() == '"') return "it starts with a double quote";
  if (isName && text.find('"') != std::string_view::npos) {
    return "it holds a double quote as well as a comma or blanks at either end, so it cannot be quoted";
  }
  return "a save changes it";
}

void CheckLength(Findings& f, int line, std::string_view text, int width, const std::string& what) {
  if (text.size() <= static_cast<size_t>(width)) return;
  f.Add(line, false,
        what + " is " + std::to_string(text.size()) + " characters long; the editor's line editor holds " +
            std::to_string(width));
}

void CheckSave(Findings& f, int line, std::string_view text, bool isName, bool cleanRecord,
               const std::string& what) {
  const std::string hazard = SaveHazard(text, isName, cleanRecord);
  if (!hazard.empty()) f.Add(line, false, what + " will not read back as itself after a save: " + hazard);
}

}  // namespace

CheckReport CheckStoryInput(const StoryInput& input, const std::string& fileName) {
  Findings f{VisibleArgument(fileName), {}};
  CheckFileForm(f, input);
  if (input.outcome != InputOutcome::Loaded) {
    f.Add(input.stopLine, true, VisibleText(input.message));
    f.report.lines.push_back("story not loaded: " + Plural(f.report.errors, "error", "errors") + ", " +
                             Plural(f.report.warnings, "warning", "warnings"));
    return f.report;
  }
  const Story& story = *input.story;
  const int count = story.PlaceCount;
  const NameIndex loaded = IndexNames(story, count);
  const StoryGraph graph = BuildStoryGraph(story, loaded);
  // refusedBy[p - 1]: the earlier slot of the pair the start refuses at slot p, or 0.
  std::vector<int> refusedBy(count, 0);
  for (const RefusedDuplicate& pair : RefusedDuplicates(story, loaded)) refusedBy[pair.slot - 1] = pair.earlier;
  std::unordered_map<std::string, int> firstWithKey;  // non-empty names, by LooseKey
  for (int p = count; p >= 1; --p) {
    const StoryText& name = PlaceAt(story, p).name;
    if (!name.empty()) firstWithKey[LooseKey(name)] = p;
  }
  bool endingReached = false;
  long places = 0, choices = 0, endings = 0;
  for (int p = 1; p <= count; ++p) {
    const Place& place = PlaceAt(story, p);
    if (ChoicesOf(place) == 0 && graph.reached[p - 1] && !place.name.empty()) endingReached = true;
    choices += ChoicesOf(place);
    if (!place.name.empty()) {
      ++places;
      if (ChoicesOf(place) == 0) ++endings;
    }
  }

  for (int p = 1; p <= count; ++p) {
    const Place& place = PlaceAt(story, p);
    const int line = input.nameLine[p - 1];
    const std::string what = PlaceText(story, p);
    if (!place.name.empty()) {
      const int first = FirstSlotNamed(loaded, place.name);
      if (first != p) {
        const std::string same = what + " has the same name as place " + std::to_string(first) + " (line " +
                                 std::to_string(input.nameLine[first - 1]) + ")";
        // A later copy that the start refuses pairs with the first copy.
        if (refusedBy[p - 1] != 0) {
          f.Add(line, true, same);
        } else {
          f.Add(line, false,
                same + "; the start-up check misses it, as both come after the first empty name, and "
                       "choices reach only place " + std::to_string(first));
        }
      }
    }
    if (place.choiceCount < 0) {
      f.Add(line, false,
            what + " has a choice count of " + std::to_string(place.choiceCount) +
                ", which the editor treats as 0");
    }
    CheckLength(f, line, place.name, NameWidth, "the name of " + what);
    CheckLength(f, line, place.description, DescriptionWidth, "the description of " + what);
    const bool clean = !input.strayByte[p - 1];
    CheckSave(f, line, place.name, true, clean, "the name of " + what);
    CheckSave(f, line, place.description, false, clean, "the description of " + what);
    if (input.mappedLetter[p - 1]) {
      f.Add(line, false,
            "the record of " + what +
                " holds bytes 228, 196, 246 or 214, which loading reads as \u00e4, \u00c4, \u00f6, \u00d6 "
                "(in code page 437 they are \u03a3, \u2500, \u00f7, \u2553); a save writes the letters");
    }
    if (!place.name.empty() && !graph.reached[p - 1]) {
      f.Add(line, false, what + " cannot be reached from place 1");
    }
    if (p == 1 && !endingReached) {
      f.Add(line, false, "no ending (a place without choices) can be reached from place 1");
    }

    for (int c = 1; c <= ChoicesOf(place); ++c) {
      const Choice& choice = ChoiceAt(place, c);
      const int targetLine = input.targetLine[p - 1][c - 1];
      const std::string which = ChoiceText(story, p, c);
      const int to = graph.targetSlot[p - 1][c - 1];
      if (to == 0) {
        std::string text = which + " leads to " + QuotedExcerpt(choice.target) + ", which no place has";
        auto near = firstWithKey.find(LooseKey(choice.target));
        if (near != firstWithKey.end()) {
          const int q = near->second;
          text += "; did you mean " + QuotedExcerpt(PlaceAt(story, q).name) + " (place " + std::to_string(q) +
                  ", line " + std::to_string(input.nameLine[q - 1]) + ")?";
        }
        f.Add(targetLine, true, text);
      } else if (choice.target.empty()) {
        f.Add(targetLine, false,
              which + " has an empty target; it leads to place " + std::to_string(to) + ", which has no name");
      }
      CheckLength(f, targetLine, choice.text, ChoiceTextWidth, "the text of " + which);
      CheckLength(f, targetLine, choice.target, TargetWidth, "the target of " + which);
      CheckLength(f, targetLine, choice.notice, NoticeWidth, "the notice of " + which);
      CheckSave(f, targetLine, choice.text, false, clean, "the text of " + which);
      CheckSave(f, targetLine, choice.target, false, clean, "the target of " + which);
      CheckSave(f, targetLine, choice.notice, false, clean, "the notice of " + which);
    }
  }

  f.report.lines.push_back(Plural(places, "place", "places") + ", " + Plural(choices, "choice", "choices") +
                           ", " + Plural(endings, "ending", "endings") + ": " +
                           Plural(f.report.errors, "error", "errors") + ", " +
                           Plural(f.report.warnings, "warning", "warnings"));
  return f.report;
}

int CheckStatus(const CheckReport& report) { return report.errors > 0 ? FindingsStatus : CleanStatus; }
