/*
 * Checks the reader and writer of story lines against literal byte strings. The reading tests
 * compare both the value and the bytes left over, because each read starts where the one before it
 * stopped and a wrong stop would spoil the reads after it. Further tests run several reads in a
 * row, repeat them on files cut at every length, and read back what the writer made. The readers
 * refer to the tested strings without owning them, so those strings have to outlive them.
 */
#include "story/story_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/fatal_error.h"

namespace {

using namespace std::string_literals;  // "..."s keeps NUL bytes

// What the reader has not consumed yet.
std::string Rest(const StoryFileReader& reader) {
  // The reader's bytes stop before the first Ctrl-Z, so neither it nor what follows it shows up
  // here.
  return std::string(reader.bytes.substr(reader.position));
}

// Gives the message of the FatalError, or "no failure" when the read returns; the value read is
// dropped. A plain function pointer is taken, so a lambda passed here must capture nothing.
std::string FailureOf(std::string_view bytes, StoryText (*read)(StoryFileReader&)) {
  StoryFileReader reader(bytes);
  try {
    read(reader);
  } catch (const FatalError& failure) {
    return failure.message;
  }
  return "no failure";
}

struct TextCase {
  std::string bytes, value, rest;
};

// The leftovers show which bytes end an item. In "a\r\r\n" the first carriage return ends the
// name, and as no line feed directly follows it, "\r\n" stays as an empty line. In "a\n\rb\rc" the
// line feed is dropped together with the carriage return after it, so the name runs on to "ab".
// After a closing quote only blanks and one comma or line end are taken, which leaves "cd" of
// "\"ab\"cd" for the next read.
TEST(ReadTextItemTest, ReadsTheNameLine) {
  const std::vector<TextCase> cases = {
      {"\r\nD", "", "D"},
      {"  Cave  \r\nD", "Cave", "D"},
      {" \t Cave\t \r\n", "Cave\t", ""},
      {"a b\r\n", "a b", ""},
      {"a,b\r\n", "a", "b\r\n"},
      {"\"a, b\"  ,x", "a, b", "x"},
      {"\"a\r\nb\"\r\nD\r\n", "a\r\nb", "D\r\n"},
      {"\" pad \"\r\nD", " pad ", "D"},
      {"\"ab\"cd\r\n", "ab", "cd\r\n"},
      {"\"ab\"  \rD", "ab", "D"},
      {"\"open", "open", ""},
      {"a\nb\r\nD", "ab", "D"},
      {"a\n\rb\rc", "ab", "c"},
      {"a\rb", "a", "b"},
      {"a\r\r\n", "a", "\r\n"},
      {"a\0b\r\0\nD"s, "ab", "D"},
      {" \0 \r\n"s, "", ""},
      {"name", "name", ""},
      {"a\x1a,b\r\n", "a", ""},
      {"in\"side\r\n", "in\"side", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    StoryFileReader reader(c.bytes);
    EXPECT_EQ(ReadTextItem(reader), c.value);
    EXPECT_EQ(Rest(reader), c.rest);
  }
}

// Unlike in a name, a line feed and the carriage return after it stay in the value. In "\n\r\r\nc"
// the first carriage return follows a line feed and is kept, the second follows a carriage return
// and ends the line, giving "\n\r". The cases with a NUL take the reader's slower path: in
// "a\n\0\rb" the NUL is passed over when looking back, so that carriage return still counts as
// following the line feed.
TEST(ReadWholeLineTest, KeepsEveryByteUpToTheLineEnd) {
  const std::vector<TextCase> cases = {
      {"\r\nD", "", "D"},
      {"  a, \"b\"  \r\nx", "  a, \"b\"  ", "x"},
      {"a\nb\r\nc", "a\nb", "c"},
      {"a\n\rb\r\nc", "a\n\rb", "c"},
      {"\n\r\r\nc", "\n\r", "c"},
      {"a\rb", "a", "b"},
      {"a\r\r\n", "a", "\r\n"},
      {"last", "last", ""},
      {"a\0b\r\n"s, "ab", ""},
      {"a\n\0\rb\r\n"s, "a\n\rb", ""},
      {"ab\x1a\r\ncd", "ab", ""},
      {"\t\x84\xff\r\n", "\t\x84\xff", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    StoryFileReader reader(c.bytes);
    EXPECT_EQ(ReadWholeLine(reader), c.value);
    EXPECT_EQ(Rest(reader), c.rest);
  }
}

struct NumberCase {
  std::string bytes;
  int value;  // or -99999 for "Overflow"
  std::string rest;
};
// Lies outside the 16 bits of a count, so no value that is really read can equal it; NumberCase
// holds an int to have room for it.
constexpr int Overflows = -99999;

TEST(ReadNumberItemTest, ReadsTheCountLine) {
  const std::vector<NumberCase> cases = {
      {" 0 \r\n", 0, ""},
      {" 3 \r\nx", 3, "x"},
      {"-1 \r\n", -1, ""},
      {"\r\nx", 0, "x"},
      {"word\r\n", 0, ""},
      {"12,x", 12, "x"},
      {" 7  ,x", 7, "x"},
      {" 7  x", 7, "x"},
      {"7\rx", 7, "x"},
      {"+5", 5, ""},
      {"\t\n5\r\n", 5, ""},
      {"5\n6\r\n", 5, ""},
      {"0\0" "4\r\n"s, 4, ""},
      {"&H10", 0, ""},
      {"-", 0, ""},
      // Rounding: to the nearest whole number, halves to the even one.
      {"2.5", 2, ""},
      {"3.5", 4, ""},
      {"-2.5", -2, ""},
      {"2.51", 3, ""},
      {"2.4999", 2, ""},
      {"0.5", 0, ""},
      {"1.5", 2, ""},
      {".5", 0, ""},
      {".51", 1, ""},
      {"-.5", 0, ""},
      {"-0", 0, ""},
      {"0.05", 0, ""},
      {"2.5000000000000000000000000000000000000000000001", 3, ""},
      {"000000000000000000000000000000000000000000000000012", 12, ""},
      {"1000000000000000000000000000000000000000000000000000000000000e-60", 1, ""},
      // Exponents: E or D in either case.
      {"1E2", 100, ""},
      {"1d2", 100, ""},
      {"15e-1", 2, ""},
      {"25D-1", 2, ""},
      {"3.2767E4", 32767, ""},
      {"1e", 1, ""},
      {"1e+", 1, ""},
      {"1e-99999999999999999999999", 0, ""},
      // The 16-bit range and one past it.
      {"32767", 32767, ""},
      {"-32768", -32768, ""},
      {"32767.49", 32767, ""},
      {"-32768.5", -32768, ""},
      {"32767.5", Overflows, ""},
      {"-32768.51", Overflows, ""},
      {"32768", Overflows, ""},
      {"-32769", Overflows, ""},
      {"100000", Overflows, ""},
      {"99999999999999999999999999999999999999999999999999", Overflows, ""},
      {"1e999999999999999999999", Overflows, ""},
      {"1D5", Overflows, ""},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    StoryFileReader reader(c.bytes);
    if (c.value == Overflows) {
      try {
        ReadNumberItem(reader);
        // Reached only when the read returned instead of throwing. The leftover bytes are not
        // compared for overflowing cases.
        ADD_FAILURE() << "read a value";
      } catch (const FatalError& failure) {
        EXPECT_EQ(failure.message, "Overflow");
      }
      continue;
    }
    EXPECT_EQ(ReadNumberItem(reader), c.value);
    EXPECT_EQ(Rest(reader), c.rest);
  }
}

TEST(StoryFileReaderTest, AReadThatStartsAtTheEndFails) {
  // Turns the count into text only to get the signature FailureOf takes.
  StoryText (*readNumber)(StoryFileReader&) = [](StoryFileReader& r) {
    return StoryText(std::to_string(ReadNumberItem(r)));
  };
  // Skipping blanks passes over NULs too, so " \0 " runs to the end without finding an item. The
  // literal after \x1a is split off because a hex escape would take the 5 as one more digit.
  for (std::string bytes : {""s, "   "s, " \0 "s, "\x1a" "5\r\n"s}) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(FailureOf(bytes, ReadTextItem), "Input past end of file");
    EXPECT_EQ(FailureOf(bytes, readNumber), "Input past end of file");
  }
  for (std::string bytes : {""s, "\x1a" "abc\r\n"s}) {
    EXPECT_EQ(FailureOf(bytes, ReadWholeLine), "Input past end of file");
  }
  // Blanks are a line for ReadWholeLine, and an empty one ends at once.
  EXPECT_EQ(FailureOf("   ", ReadWholeLine), "no failure");
}

TEST(StoryFileReaderTest, EndOfFileIsTheLastByteOrACtrlZ) {
  EXPECT_TRUE(AtEndOfFile(StoryFileReader("")));
  EXPECT_TRUE(AtEndOfFile(StoryFileReader("\x1a junk")));
  EXPECT_FALSE(AtEndOfFile(StoryFileReader("\r\n")));  // one empty line is a new record

  // A last line without a line end reads normally.
  StoryFileReader reader("Cave\r\nDark\r\n 1 \r\ngo\r\nHall\r\nok\x1a" "after");
  // The reads follow the order of a record: name, description, count, then the three lines of its
  // one choice. The last line has no carriage return, so the Ctrl-Z ends it.
  EXPECT_EQ(ReadTextItem(reader), "Cave");
  EXPECT_EQ(ReadWholeLine(reader), "Dark");
  EXPECT_EQ(ReadNumberItem(reader), 1);
  EXPECT_EQ(ReadWholeLine(reader), "go");
  EXPECT_EQ(ReadWholeLine(reader), "Hall");
  EXPECT_FALSE(AtEndOfFile(reader));
  EXPECT_EQ(ReadWholeLine(reader), "ok");
  EXPECT_TRUE(AtEndOfFile(reader));
}

TEST(StoryFileReaderTest, ACommaInANameShiftsTheRestOfTheRecord) {
  // The unquoted name ends at the comma, so " east" is read as the description and "Dark" as the
  // count. Without digits a count is 0, not a failure, and the real count line is left over.
  StoryFileReader reader("Cave, east\r\nDark\r\n 0 \r\n");
  EXPECT_EQ(ReadTextItem(reader), "Cave");
  EXPECT_EQ(ReadWholeLine(reader), " east");
  EXPECT_EQ(ReadNumberItem(reader), 0);  // "Dark" reads as 0
  EXPECT_EQ(Rest(reader), " 0 \r\n");
}

// One read by its letter: T ReadTextItem, L ReadWholeLine, N ReadNumberItem;
// the value, or the failure.
std::string ReadByLetter(StoryFileReader& reader, char letter) {
  // The result is a string of its own, so it can be kept after the reader is gone. A failure
  // becomes a value as well, which lets the test compare failed reads like the others.
  try {
    if (letter == 'T') return ReadTextItem(reader).str();
    if (letter == 'L') return ReadWholeLine(reader).str();
    return std::to_string(ReadNumberItem(reader));
  } catch (const FatalError& failure) {
    return "failed: " + failure.message;
  }
}

// For every length of a file read so far: whenever the reader says its reads
// are settled, they gave what they give on the whole file, and stopped at
// the same position. Lines ends, NULs and numbers cut anywhere.
TEST(StoryFileReaderTest, SettledReadsOnAPartOfTheFileAreThoseOnTheWhole) {
  struct Case {
    std::string bytes, reads;
  } cases[] = {
      {"a\0b\r\0\0\nd\0\r\0\n\0 1\0 \0\r\0\nt\n\rx\r\0\0\0\0\0\n\r\n\0\0"s, "TLNLLLT"},
      {"\"quo\r\nted\"  ,rest\r\n 0 ,\r\nb\n\rc\r\nd\r\n 99999E-4\r\n"s, "TLNTLNT"},
      {"\"ab\"  \0\rD\r\n 7\r\0\n\"q\"\r\n"s, "TLNTL"},
      {"x\r\n\r\n 0 \r\0\0\n\"y\"\r\n"s, "TLNT"},
      {"a,b\r\n 1.5E1  ,x\r\n 40000\r\n"s, "TLNLN"},
      {"x\r\n\r\n 2 \r\na\x1a" "b\r\n"s, "TLNLL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    std::vector<std::string> whole;
    std::vector<size_t> wholePositions;
    // The run on the whole file gives the expected values, and the position after each read,
    // failed ones included.
    StoryFileReader all(c.bytes);
    for (char letter : c.reads) {
      whole.push_back(ReadByLetter(all, letter));
      wholePositions.push_back(all.position);
    }
    const std::string_view file = c.bytes;
    for (size_t length = 0; length <= file.size(); ++length) {
      SCOPED_TRACE(length);
      StoryFileReader part = PartialFileReader();
      // The bytes come in two steps, for length 9 first 4 and then all 9, so what the first step
      // found has to carry over to the second. Neither step is called the last, so only a Ctrl-Z
      // can make this reader complete.
      ExtendFileBytes(part, file.substr(0, length / 2), false);
      ExtendFileBytes(part, file.substr(0, length), false);
      for (size_t r = 0; r < c.reads.size(); ++r) {
        const std::string value = ReadByLetter(part, c.reads[r]);
        // An unsettled read may differ from the whole file's, and later reads would start from its
        // position, so this length ends here. At length 0 the first read fails for lack of bytes
        // and is dropped this way.
        if (!ReadsSettled(part)) break;
        EXPECT_EQ(value, whole[r]) << "read " << r;
        EXPECT_EQ(part.position, wholePositions[r]) << "read " << r;
        // After a mismatch, later reads would only repeat the same error.
        if (value != whole[r] || value.starts_with("failed")) break;
      }
    }
  }
}

// A count that is not negative has a blank where the minus sign would stand, and a blank follows
// each number: " 3 " but "-1 ".
TEST(StoryFileWriterTest, WritesLinesByteForByte) {
  StoryFileWriter writer;
  WriteTextLine(writer, "a, \"b\" ");
  WriteTextLine(writer, "");
  WriteNumberLine(writer, 0);
  WriteNumberLine(writer, 3);
  WriteNumberLine(writer, -1);
  WriteNumberLine(writer, -32768);
  EXPECT_EQ(writer.bytes, "a, \"b\" \r\n\r\n 0 \r\n 3 \r\n-1 \r\n-32768 \r\n");
}

// Quotes follow what ReadTextItem trims: blanks and tabs at the start, but only blanks at the end,
// so "tab\t" stays bare while "\tlead" is quoted. A double quote inside a name matters to the
// reader only as the first byte, so "in\"side" needs no quoting.
TEST(StoryFileWriterTest, QuotesOnlyNamesThatWouldNotReadBack) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Cave", "Cave\r\n"},
      {"", "\r\n"},
      {"in\"side", "in\"side\r\n"},
      {"tab\t", "tab\t\r\n"},
      {"a,b", "\"a,b\"\r\n"},
      {" lead", "\" lead\"\r\n"},
      {"\tlead", "\"\tlead\"\r\n"},
      {"trail ", "\"trail \"\r\n"},
      {"   ", "\"   \"\r\n"},
      // Holding a double quote, these cannot be quoted and stay as they are.
      {"say \"hi\", ok", "say \"hi\", ok\r\n"},
      {"\"q", "\"q\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(testing::PrintToString(name));
    StoryFileWriter writer;
    WriteNameLine(writer, name);
    EXPECT_EQ(writer.bytes, bytes);
  }
}

// Writes a record and reads it with the matching reads in the same order. Names that hold a double
// quote along with something that calls for quoting are left out, since they are written bare.
TEST(StoryFileWriterTest, RecordsReadBackAsWritten) {
  const std::vector<std::string> names = {
      "Cave", "", "a,b", ",", " lead", "\tlead", "trail ", "  both  ", "   ", "tab\t", "in\"side",
      "\x84\x8e\x94\x99 \xff"};
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    StoryFileWriter writer;
    WriteNameLine(writer, name);
    WriteTextLine(writer, " \"desc\", with, commas ");
    WriteNumberLine(writer, -7);
    WriteTextLine(writer, "");
    // Made only after the last write: appending to writer.bytes could move the bytes the reader
    // refers to.
    StoryFileReader reader(writer.bytes);
    EXPECT_EQ(ReadTextItem(reader), name);
    EXPECT_EQ(ReadWholeLine(reader), " \"desc\", with, commas ");
    EXPECT_EQ(ReadNumberItem(reader), -7);
    EXPECT_EQ(ReadWholeLine(reader), "");
    // Shows that the reads consumed exactly what was written, down to the last empty line.
    EXPECT_TRUE(AtEndOfFile(reader));
  }
}

}  // namespace
