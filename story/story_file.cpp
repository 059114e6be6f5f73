#include "story/story_file.h"

#include <algorithm>
#include <cstring>

#include "console/fatal_error.h"
#include "text/number_text.h"

namespace {

constexpr char Nul = 0, Tab = 9, LineFeed = 10, CarriageReturn = 13, CtrlZ = 26;
constexpr char Blank = ' ', Comma = ',', Quote = '"';

[[noreturn]] void InputPastEnd() { throw FatalError{"Input past end of file"}; }

// Index of the first byte at or after i that is not a NUL (bytes.size() if none).
size_t NextByteAt(const StoryFileReader& reader, size_t i) {
  if (reader.hasNul) {
    while (i < reader.bytes.size() && reader.bytes[i] == Nul) ++i;
  }
  return i;
}

// Index after the blanks (and dropped NULs) from i.
size_t SkipBlanks(const StoryFileReader& reader, size_t i) {
  const std::string_view b = reader.bytes;
  while (i < b.size() && (b[i] == Blank || b[i] == Nul)) ++i;
  return i;
}

// i stands just after a carriage return: takes a line feed directly after it.
size_t AfterLineEnd(const StoryFileReader& reader, size_t i) {
  size_t next = NextByteAt(reader, i);
  if (next < reader.bytes.size() && reader.bytes[next] == LineFeed) return next + 1;
  return i;
}

// After a quoted name or a number followed by a blank: blanks, then one comma
// or one line end; any other byte stays.
size_t AfterItemEnd(const StoryFileReader& reader, size_t i) {
  i = SkipBlanks(reader, i);
  if (i < reader.bytes.size()) {
    if (reader.bytes[i] == Comma) return i + 1;
    if (reader.bytes[i] == CarriageReturn) return AfterLineEnd(reader, i + 1);
  }
  return i;
}

// The bytes of [from, to) without their NULs: the bytes themselves where
// they hold none, else a copy.
StoryText WithoutNuls(const StoryFileReader& reader, size_t from, size_t to) {
  const std::string_view span = reader.bytes.substr(from, to - from);
  if (!reader.hasNul || span.find(Nul) == std::string_view::npos) return StoryText::Referring(span);
  std::string value(span);
  std::erase(value, Nul);
  return StoryText(value);
}

StoryText ReadQuotedValue(StoryFileReader& reader, size_t i) {
  const std::string_view b = reader.bytes;
  size_t close = b.find(Quote, i);
  if (close == std::string_view::npos) {
    reader.position = b.size();  // the end of the file ends the value
    return WithoutNuls(reader, i, b.size());
  }
  reader.position = AfterItemEnd(reader, close + 1);
  return WithoutNuls(reader, i, close);
}

// Blanks and tabs at the start and blanks at the end removed.
std::string_view TrimmedName(std::string_view value) {
  const size_t start = value.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const size_t end = value.find_last_not_of(Blank);
  return value.substr(start, end - start + 1);
}

// An unquoted name ends at a comma or a carriage return. Most hold no NUL
// and no line feed, and are the file's bytes as they stand; the others are
// copied without their dropped bytes.
StoryText ReadUnquotedValue(StoryFileReader& reader, size_t i) {
  const std::string_view b = reader.bytes;
  size_t j = i;
  while (j < b.size() && b[j] != Comma && b[j] != CarriageReturn && b[j] != LineFeed && b[j] != Nul) ++j;
  if (j == b.size() || b[j] == Comma || b[j] == CarriageReturn) {
    reader.position = j == b.size() ? j : b[j] == Comma ? j + 1 : AfterLineEnd(reader, j + 1);
    return StoryText::Referring(TrimmedName(b.substr(i, j - i)));
  }
  std::string value;
  bool afterLineFeed = false;
  for (; i < b.size(); ++i) {
    const char ch = b[i];
    if (ch == Nul) continue;
    if (ch == Comma) {
      ++i;
      break;
    }
    if (ch == CarriageReturn) {
      // A carriage return right after a dropped line feed is dropped as well.
      if (afterLineFeed) {
        afterLineFeed = false;
        continue;
      }
      i = AfterLineEnd(reader, i + 1);
      break;
    }
    if (ch == LineFeed) {
      afterLineFeed = true;
      continue;
    }
    afterLineFeed = false;
    value.push_back(ch);
  }
  reader.position = i;
  return StoryText(TrimmedName(value));
}

// The value of the bytes of one count field; false when it does not fit in
// 16 bits. Not ReadNumber (text/number_reading.h), whose rules are the place
// number entry's: a count has no & forms and only leading blanks, and it is
// rounded exactly on its decimal digits, where a double would take a count
// such as 2.50000000000000001 for the half and round it down.
bool NumberValue(std::string_view field, int16_t& value) {
  // The number is held as its significant digits and a power of ten:
  // digits * 10^exponent. Only the first MaxDigits count; whether any later
  // digit is not zero is all rounding needs of the rest.
  constexpr size_t MaxDigits = 40;
  constexpr long long MaxExponent = 1'000'000'000'000LL;
  size_t k = 0;
  auto more = [&] { return k < field.size(); };
  auto isDigit = [&] { return more() && field[k] >= '0' && field[k] <= '9'; };
  while (more() && (field[k] == Blank || field[k] == Tab || field[k] == LineFeed)) ++k;
  bool negative = false;
  if (more() && (field[k] == '+' || field[k] == '-')) negative = field[k++] == '-';
  std::string digits;
  long long exponent = 0;
  bool stickyNonZero = false;
  for (; isDigit(); ++k) {
    if (digits.empty() && field[k] == '0') continue;
    if (digits.size() < MaxDigits) {
      digits.push_back(field[k]);
    } else {
      ++exponent;
      stickyNonZero |= field[k] != '0';
    }
  }
  if (more() && field[k] == '.') {
    for (++k; isDigit(); ++k) {
      if (digits.empty() && field[k] == '0') {
        --exponent;
      } else if (digits.size() < MaxDigits) {
        digits.push_back(field[k]);
        --exponent;
      } else {
        stickyNonZero |= field[k] != '0';
      }
    }
  }
  if (more() && (field[k] == 'E' || field[k] == 'e' || field[k] == 'D' || field[k] == 'd')) {
    ++k;
    bool negativeExponent = false;
    if (more() && (field[k] == '+' || field[k] == '-')) negativeExponent = field[k++] == '-';
    long long e = 0;
    for (; isDigit(); ++k) e = std::min(e * 10 + (field[k] - '0'), MaxExponent);
    exponent += negativeExponent ? -e : e;
  }
  value = 0;
  if (digits.empty()) return true;

  // Digits before the decimal point; more than five means 100000 or more.
  const long long integerDigits = static_cast<long long>(digits.size()) + exponent;
  if (integerDigits > 5) return false;
  long whole = 0;
  for (long long d = 0; d < integerDigits; ++d) {
    whole = whole * 10 + (d < static_cast<long long>(digits.size()) ? digits[d] - '0' : 0);
  }
  // The fraction: its first digit decides, a 5 alone is the half.
  if (integerDigits >= 0 && integerDigits < static_cast<long long>(digits.size())) {
    const size_t first = static_cast<size_t>(integerDigits);
    const char lead = digits[first];
    bool restNonZero = stickyNonZero ||
                       digits.find_first_not_of('0', first + 1) != std::string::npos;
    if (lead > '5' || (lead == '5' && (restNonZero || whole % 2 == 1))) ++whole;
  }
  if (negative) whole = -whole;
  if (whole < -32768 || whole > 32767) return false;
  value = static_cast<int16_t>(whole);
  return true;
}

}  // namespace

StoryFileReader::StoryFileReader(std::string_view fileBytes) { ExtendFileBytes(*this, fileBytes, true); }

StoryFileReader PartialFileReader() {
  StoryFileReader reader{std::string_view{}};
  reader.complete = false;
  return reader;
}

namespace {

// The offset of the first Ctrl-Z among the count bytes (count when there is
// none); sets nul when a NUL comes before it. The two are looked for in one
// pass until a NUL turns up, and then the Ctrl-Z alone.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)  // clang 14: its clones do not link from other files
__attribute__((target_clones("avx2", "default")))
#endif
size_t FileEndIn(const char* bytes, size_t count, bool& nul) {
  using Bytes32 = unsigned char __attribute__((vector_size(32)));
  size_t at = 0;
  if (!nul) {
    // Four blocks a test.
    constexpr size_t Block = sizeof(Bytes32), Group = 4 * Block;
    for (; at + Group <= count; at += Group) {
      Bytes32 hit{};
      for (size_t k = 0; k < Group; k += Block) {
        Bytes32 v;
        std::memcpy(&v, bytes + at + k, Block);
        hit |= reinterpret_cast<Bytes32>((v == Nul) | (v == CtrlZ));
      }
      uint64_t quarters[4];
      std::memcpy(quarters, &hit, sizeof quarters);
      if ((quarters[0] | quarters[1] | quarters[2] | quarters[3]) != 0) break;
    }
    for (; at < count && !nul; ++at) {
      if (bytes[at] == CtrlZ) return at;
      nul = bytes[at] == Nul;
    }
  }
  const void* z = std::memchr(bytes + at, CtrlZ, count - at);
  return z ? static_cast<size_t>(static_cast<const char*>(z) - bytes) : count;
}

}  // namespace

void ExtendFileBytes(StoryFileReader& reader, std::string_view fileSoFar, bool last) {
  const size_t from = reader.bytes.size();
  const char* fresh = fileSoFar.data() + from;
  const size_t count = fileSoFar.size() - from;
  reader.bytes = fileSoFar;
  reader.complete = last;
  if (count == 0) return;
  const size_t end = FileEndIn(fresh, count, reader.hasNul);
  if (end < count) {
    reader.bytes = fileSoFar.substr(0, from + end);
    reader.complete = true;
  }
}

// Every read stops at a byte it looked at, or looks on over NULs to the next
// byte that is not one; so when that byte lies within the bytes, nothing a
// read looked at can change with more of the file.
bool ReadsSettled(const StoryFileReader& reader) {
  return reader.complete || NextByteAt(reader, reader.position) < reader.bytes.size();
}

bool AtEndOfFile(const StoryFileReader& reader) { return reader.position >= reader.bytes.size(); }

StoryText ReadTextItem(StoryFileReader& reader) {
  const size_t i = SkipBlanks(reader, reader.position);
  if (i >= reader.bytes.size()) {
    reader.position = i;
    InputPastEnd();
  }
  if (reader.bytes[i] == Quote) return ReadQuotedValue(reader, i + 1);
  return ReadUnquotedValue(reader, i);
}

StoryText ReadWholeLine(StoryFileReader& reader) {
  const std::string_view b = reader.bytes;
  const size_t start = reader.position;
  if (start >= b.size()) InputPastEnd();
  if (!reader.hasNul) {
    // No NUL to drop or to look past: the line is the bytes up to the first
    // carriage return no line feed precedes, and a line feed after that
    // carriage return is consumed with it.
    const char* const from = b.data() + start;
    const char* const last = b.data() + b.size();
    for (const char* scan = from;;) {
      const char* cr = static_cast<const char*>(std::memchr(scan, CarriageReturn, static_cast<size_t>(last - scan)));
      if (!cr) {
        reader.position = b.size();
        return StoryText::Referring({from, static_cast<size_t>(last - from)});
      }
      if (cr > from && cr[-1] == LineFeed) {
        scan = cr + 1;
        continue;
      }
      const size_t end = static_cast<size_t>(cr - b.data());
      reader.position = cr + 1 < last && cr[1] == LineFeed ? end + 2 : end + 1;
      return StoryText::Referring({from, static_cast<size_t>(cr - from)});
    }
  }
  size_t scan = start;
  size_t end = b.size();
  while (scan < b.size()) {
    const void* hit = std::memchr(b.data() + scan, CarriageReturn, b.size() - scan);
    if (!hit) break;
    const size_t cr = static_cast<const char*>(hit) - b.data();
    // A carriage return right after a line feed of the value is kept.
    size_t before = cr;
    if (reader.hasNul) {
      while (before > start && b[before - 1] == Nul) --before;
    }
    if (before > start && b[before - 1] == LineFeed) {
      scan = cr + 1;
      continue;
    }
    end = cr;
    break;
  }
  StoryText value = WithoutNuls(reader, start, end);
  reader.position = end < b.size() ? AfterLineEnd(reader, end + 1) : end;
  return value;
}

int16_t ReadNumberItem(StoryFileReader& reader) {
  const std::string_view b = reader.bytes;
  size_t i = SkipBlanks(reader, reader.position);
  if (i >= b.size()) {
    reader.position = i;
    InputPastEnd();
  }
  std::string field;
  for (; i < b.size(); ++i) {
    const char ch = b[i];
    if (ch == Blank || ch == Comma || ch == CarriageReturn) break;
    if (ch != Nul) field.push_back(ch);
  }
  if (i < b.size()) {
    if (b[i] == Comma) {
      ++i;
    } else if (b[i] == CarriageReturn) {
      i = AfterLineEnd(reader, i + 1);
    } else {
      i = AfterItemEnd(reader, i);
    }
  }
  reader.position = i;
  int16_t value;
  if (!NumberValue(field, value)) throw FatalError{"Overflow"};
  return value;
}

// Built for AVX2 as well as for any x86-64; the program takes the one the
// processor runs when it starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)  // clang 14: its clones do not link from other files
__attribute__((target_clones("avx2", "default")))
#endif
LineFacts ScanLines(std::string_view bytes, size_t from, size_t to) {
  using Bytes32 = unsigned char __attribute__((vector_size(32)));
  const char* b = bytes.data();
  LineFacts facts;
  size_t at = from;
  auto scalar = [&] {
    const bool lf = b[at] == LineFeed;
    if (lf || (b[at] == CarriageReturn && (at + 1 >= bytes.size() || b[at + 1] != LineFeed))) ++facts.lineEnds;
    if (b[at] == Nul || (lf && (at == 0 || b[at - 1] != CarriageReturn))) facts.strayByte = true;
    ++at;
  };
  if (at == 0 && at < to) scalar();  // the first byte has none before it
  // A block looks at one byte before it and one past it. Each lane of the
  // sum counts the ends it saw, up to 255 blocks before it is added up.
  auto blockFits = [&] { return at + sizeof(Bytes32) <= to && at + sizeof(Bytes32) < bytes.size(); };
  Bytes32 stray{};
  while (blockFits()) {
    Bytes32 sum{};
    for (int round = 0; round < 255 && blockFits(); ++round, at += sizeof(Bytes32)) {
      Bytes32 here, next, before;
      std::memcpy(&here, b + at, sizeof here);
      std::memcpy(&next, b + at + 1, sizeof next);
      std::memcpy(&before, b + at - 1, sizeof before);
      const auto lf = here == LineFeed;
      sum -= reinterpret_cast<Bytes32>(lf | ((here == CarriageReturn) & (next != LineFeed)));
      stray |= reinterpret_cast<Bytes32>((here == Nul) | (lf & (before != CarriageReturn)));
    }
    for (size_t lane = 0; lane < sizeof(Bytes32); ++lane) facts.lineEnds += sum[lane];
  }
  for (size_t lane = 0; lane < sizeof(Bytes32); ++lane) facts.strayByte = facts.strayByte || stray[lane] != 0;
  while (at < to) scalar();
  return facts;
}

void WriteTextLine(StoryFileWriter& writer, std::string_view text) {
  writer.bytes.append(text);
  writer.bytes.append("\r\n");
}

void WriteNameLine(StoryFileWriter& writer, std::string_view name) {
  const bool readsBackChanged =
      name.find(Comma) != std::string_view::npos ||
      (!name.empty() && (name.front() == Blank || name.front() == Tab ||
                         name.front() == Quote || name.back() == Blank));
  if (readsBackChanged && name.find(Quote) == std::string_view::npos) {
    writer.bytes.push_back(Quote);
    writer.bytes.append(name);
    writer.bytes.push_back(Quote);
    writer.bytes.append("\r\n");
    return;
  }
  WriteTextLine(writer, name);
}

void WriteNumberLine(StoryFileWriter& writer, int n) {
  writer.bytes.append(NumberText(n));
  writer.bytes.append(" \r\n");
}
