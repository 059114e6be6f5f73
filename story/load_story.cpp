#include "story/load_story.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "console/fatal_error.h"
#include "story/file_reading.h"
#include "story/story_file.h"
#include "text/letter_mapping.h"
#include "text/number_text.h"

// The file is read in parts, and each record is read as soon as its bytes
// are in: a file that breaks a limit is refused without reading the rest of
// it. Each record's bytes are mapped to code page 437 in place once it is
// read; no byte the mapping touches means anything to the reader, and the
// count line never holds one that a number could use, so mapping the bytes
// is the same as mapping every text read from them (the few texts the
// reader copies are mapped on their own). The texts refer to the file's
// bytes, which the story holds from the start of the load on: nothing is
// copied, and the file is held once.

namespace {

// The bytes being loaded: a file read part by part, or (without a file)
// bytes already all in the reader.
struct LoadInput {
  FileBytes* file = nullptr;  // null: the reader has all the bytes
  char* held = nullptr;       // the bytes the reader reads, writable
  StoryFileReader reader = PartialFileReader();
  size_t smallestPart = 0, largestPart = 0;
  size_t longestRecord = 0;  // bytes of the longest record read so far
};

// Reads up to `most` more bytes of the file and hands them to the reader.
void ReadPart(LoadInput& input, size_t most) {
  ReadMoreOfFile(*input.file, most);
  input.held = input.file->data;
  ExtendFileBytes(input.reader, input.file->View(), input.file->atEnd);
}

// MapFinnishLetters on bytes in place, writing only the blocks of 32
// that hold one of its letters: a page of a mapped file (MapFileBytes) that
// holds none is never written to, and so never copied. Built for AVX2 as
// well as for any x86-64; the program takes the one the processor runs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)  // clang 14: its clones do not link from other files
__attribute__((target_clones("avx2", "default")))
#endif
bool MapHeldLetters(std::span<char> bytes) {
  // As MapFinnishLetters maps each block: no byte the mapping gives is one
  // it looks for, so the four steps never meet. Four blocks at a time are
  // passed over when none of their bytes is as high as the lowest letter,
  // as in most of a story saved by the editor, and written back together
  // when any of them changed.
  using Bytes32 = unsigned char __attribute__((vector_size(32)));
  constexpr size_t Block = sizeof(Bytes32), Group = 4 * Block;
  constexpr unsigned char Lowest = 196;
  auto any = [](const Bytes32& v) {
    uint64_t quarters[4];
    std::memcpy(quarters, &v, sizeof quarters);
    return (quarters[0] | quarters[1] | quarters[2] | quarters[3]) != 0;
  };
  auto map = [](const Bytes32& from, Bytes32& v) {
    v = from;
    v ^= reinterpret_cast<Bytes32>(v == 246) & (246 ^ 148);
    v ^= reinterpret_cast<Bytes32>(v == 214) & (214 ^ 153);
    v ^= reinterpret_cast<Bytes32>(v == 228) & (228 ^ 132);
    v ^= reinterpret_cast<Bytes32>(v == 196) & (196 ^ 142);
  };
  Bytes32 changed{};
  char* const data = bytes.data();
  size_t at = 0;
  for (; at + Group <= bytes.size(); at += Group) {
    char* const group = data + at;
    Bytes32 a, b, c, d;
    std::memcpy(&a, group, Block);
    std::memcpy(&b, group + Block, Block);
    std::memcpy(&c, group + 2 * Block, Block);
    std::memcpy(&d, group + 3 * Block, Block);
    const Bytes32 high = a > b ? a : b;
    const Bytes32 higher = c > d ? c : d;
    const Bytes32 letterHigh = reinterpret_cast<Bytes32>((high > higher ? high : higher) >= Lowest);
    if (!any(letterHigh)) continue;
    Bytes32 ma, mb, mc, md;
    map(a, ma);
    map(b, mb);
    map(c, mc);
    map(d, md);
    const Bytes32 diff = (ma ^ a) | (mb ^ b) | (mc ^ c) | (md ^ d);
    if (!any(diff)) continue;
    std::memcpy(group, &ma, Block);
    std::memcpy(group + Block, &mb, Block);
    std::memcpy(group + 2 * Block, &mc, Block);
    std::memcpy(group + 3 * Block, &md, Block);
    changed |= diff;
  }
  for (; at + Block <= bytes.size(); at += Block) {
    Bytes32 v, m;
    std::memcpy(&v, data + at, Block);
    map(v, m);
    const Bytes32 diff = m ^ v;
    if (!any(diff)) continue;
    std::memcpy(data + at, &m, Block);
    changed |= diff;
  }
  bool letters = any(changed);
  if (at < bytes.size()) letters = MapFinnishLetters(bytes.subspan(at)) || letters;
  return letters;
}

// Maps the bytes [from, to) of the input, which one record was read from,
// and the texts of its slot that are copies; true when any byte changed.
bool MapRecord(LoadInput& input, size_t from, size_t to, Place& place) {
  const bool changed = MapHeldLetters(std::span<char>(input.held + from, to - from));
  auto mapCopy = [](StoryText& text) {
    if (!text.OwnsBytes()) return;
    std::string bytes = text.str();
    MapFinnishLetters(bytes);
    text = StoryText(bytes);
  };
  mapCopy(place.name);
  mapCopy(place.description);
  for (Choice& choice : place.choices) {
    mapCopy(choice.text);
    mapCopy(choice.target);
    mapCopy(choice.notice);
  }
  return changed;
}

// Parts of many records each, so that few records straddle two parts and are
// read twice, and few system calls are made; small enough that a file
// refused at a record is read little further than that record.
size_t PartSize(const LoadInput& input) {
  return std::clamp(32 * input.longestRecord, input.smallestPart, input.largestPart);
}

enum class RecordEnd { Read, TooManyChoices, Unsettled };

// Where one record's lines begin, for reports that name a line.
struct RecordTrace {
  size_t nameAt = 0;
  std::array<size_t, MaxChoices> targetAt{};
  size_t stopAt = 0;  // where the last read began
};

// One record into the slot. Unsettled: the bytes so far do not decide it
// (it runs past them, or a read failed at their end).
RecordEnd ReadRecord(StoryFileReader& reader, Place& place, RecordTrace& at) {
  auto mark = [&] { at.stopAt = reader.position; };
  try {
    at.nameAt = reader.position;
    mark();
    place.name = ReadTextItem(reader);
    mark();
    place.description = ReadWholeLine(reader);
    mark();
    place.choiceCount = ReadNumberItem(reader);
    if (place.choiceCount > MaxChoices) {
      return ReadsSettled(reader) ? RecordEnd::TooManyChoices : RecordEnd::Unsettled;
    }
    for (int c = 1; c <= ChoicesOf(place); ++c) {
      Choice& choice = ChoiceAt(place, c);
      mark();
      choice.text = ReadWholeLine(reader);
      mark();
      at.targetAt[c - 1] = reader.position;
      choice.target = ReadWholeLine(reader);
      mark();
      choice.notice = ReadWholeLine(reader);
    }
  } catch (const FatalError&) {
    if (ReadsSettled(reader)) throw;
    return RecordEnd::Unsettled;
  }
  return ReadsSettled(reader) ? RecordEnd::Read : RecordEnd::Unsettled;
}

// The lines of a trace, counted on in file order as the records are read.
struct LineCounter {
  size_t at = 0;  // lines are counted up to here
  int line = 1;
  bool stray = false;  // a stray byte since the last reset
  int LineOf(std::string_view bytes, size_t offset) {
    if (offset > at) {
      const LineFacts facts = ScanLines(bytes, at, offset);
      line += static_cast<int>(facts.lineEnds);
      stray = stray || facts.strayByte;
      at = offset;
    }
    return line;
  }
};

// The records of the input into slots 1, 2, 3, ...; reads more of the file
// whenever the bytes in do not settle a record. A trace is only kept of
// bytes all in the reader.
LoadOutcome ReadRecords(Story& story, LoadInput& input, LoadTrace* trace) {
  StoryFileReader& reader = input.reader;
  LineCounter lines;
  int p = 0;
  for (;;) {
    while (!reader.complete && reader.position >= reader.bytes.size()) ReadPart(input, PartSize(input));
    if (AtEndOfFile(reader)) break;
    ++p;
    if (trace) {
      trace->stopAt = reader.position;
      trace->stopLine = lines.LineOf(reader.bytes, reader.position);
    }
    // Tested before the record is read: a 501st record is never read.
    if (p > MaxPlaces) return {LoadEnd::TooManyPlaces, p};
    Place& place = PlaceAt(story, p);
    const size_t start = reader.position;
    RecordTrace at;
    RecordEnd end;
    try {
      while ((end = ReadRecord(reader, place, at)) == RecordEnd::Unsettled) {
        // Again from the record's start, with at least as many bytes more as
        // it has taken so far: a long record is read a few times, not once a part.
        EmptyPlace(place);
        reader.position = start;
        ReadPart(input, std::max(PartSize(input), reader.bytes.size() - start));
      }
    } catch (const FatalError&) {
      MapRecord(input, start, reader.bytes.size(), place);
      if (trace) {
        trace->stopAt = at.stopAt;
        trace->stopLine = lines.LineOf(reader.bytes, at.stopAt);
      }
      throw;
    }
    const bool mapped = MapRecord(input, start, reader.position, place);
    if (trace) {
      trace->nameAt.push_back(at.nameAt);
      trace->targetAt.push_back(at.targetAt);
      trace->mappedLetter.push_back(mapped);
      trace->stopAt = at.stopAt;
      // Offsets in file order: the name, the targets read, the last read, the record's end.
      lines.stray = false;
      trace->nameLine.push_back(lines.LineOf(reader.bytes, at.nameAt));
      std::array<int, MaxChoices>& targetLines = trace->targetLine.emplace_back();
      if (end == RecordEnd::Read) {
        for (int c = 1; c <= ChoicesOf(place); ++c) targetLines[c - 1] = lines.LineOf(reader.bytes, at.targetAt[c - 1]);
      }
      trace->stopLine = lines.LineOf(reader.bytes, at.stopAt);
      lines.LineOf(reader.bytes, reader.position);
      trace->strayByte.push_back(lines.stray);
    }
    if (end == RecordEnd::TooManyChoices) return {LoadEnd::TooManyChoices, p};
    input.longestRecord = std::max(input.longestRecord, reader.position - start);
  }
  story.PlaceCount = p;
  return {};
}

}  // namespace

LoadOutcome LoadStory(Story& story, const std::string& directory) {
  return LoadStoryInParts(story, directory, 256 << 10, 4 << 20);
}

LoadOutcome LoadStoryInParts(Story& story, const std::string& directory, size_t smallestPart,
                             size_t largestPart) {
  auto file = std::make_shared<FileBytes>(OpenStoryFile(directory));
  story.loadedBytes = file;
  LoadInput input{file.get(), file->data, PartialFileReader(), smallestPart, largestPart};
  return ReadRecords(story, input, nullptr);
}

LoadOutcome LoadOpenedStory(Story& story, FileBytes opened, uint64_t* wholeHash) {
  auto file = std::make_shared<FileBytes>(std::move(opened));
  story.loadedBytes = file;
  LoadInput input{file.get(), file->data, PartialFileReader(), 256 << 10, 4 << 20};
  LoadOutcome outcome = ReadRecords(story, input, nullptr);
  if (wholeHash) *wholeHash = file->atEnd ? HashValue(file->hash) : 0;
  return outcome;
}

namespace {

// The load of a whole file held writable at bytes, mapped in place.
LoadOutcome LoadHeldBytes(Story& story, std::span<char> bytes, LoadTrace* trace) {
  LoadInput input;
  input.held = bytes.data();
  input.reader = StoryFileReader(std::string_view(bytes.data(), bytes.size()));
  const LoadOutcome outcome = ReadRecords(story, input, trace);
  // What follows the last record (blanks, a Ctrl-Z and what comes after it)
  // counts as that record's for the trace.
  if (trace && outcome.end == LoadEnd::Loaded && !trace->mappedLetter.empty()) {
    const size_t end = input.reader.position;
    const bool mapped = MapHeldLetters(bytes.subspan(std::min(end, bytes.size())));
    trace->mappedLetter.back() = trace->mappedLetter.back() || mapped;
  }
  return outcome;
}

}  // namespace

LoadOutcome LoadStoryBytes(Story& story, std::string_view bytes, LoadTrace* trace) {
  auto held = std::make_shared<std::string>(bytes);
  story.loadedBytes = held;
  return LoadHeldBytes(story, std::span<char>(held->data(), held->size()), trace);
}

LoadOutcome LoadFileBytes(Story& story, FileBytes file, LoadTrace* trace) {
  auto held = std::make_shared<FileBytes>(std::move(file));
  story.loadedBytes = held;
  return LoadHeldBytes(story, std::span<char>(held->data, held->size), trace);
}

std::vector<MessagePiece> LimitMessage(const Story& story, const LoadOutcome& outcome) {
  // The numbers keep the blank of their sign: it parts them from the words.
  if (outcome.end == LoadEnd::TooManyPlaces) {
    return {{"No voi SAASTA! Sul on liikaa niit mestoi. T\x84s systeemoinniss maksimi on"},
            {NumberText(MaxPlaces)},
            {".", true},
            {"Sull niit oli siis jopas"},
            {NumberText(outcome.record)},
            {".", true}};
  }
  const Place& place = PlaceAt(story, outcome.record);
  return {{"Liikaa valintoja mestassa '"},
          {place.name.str()},
          {"'. Maksimi on"},
          {NumberText(MaxChoices)},
          {". Sul on"},
          {NumberText(place.choiceCount)},
          {".", true}};
}
