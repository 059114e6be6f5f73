// Reading and writing the lines of "story.ini".
//
// The reader works on the file held in memory, whole or as far as it has been
// read so far (see ExtendFileBytes). It keeps one position;
// every read starts there and consumes what it reads. In every read a NUL
// byte is dropped, and a Ctrl-Z (26) is the end of the file: it and all after
// it are never read. A line ends at a carriage return (13), which takes a line
// feed (10) directly after it along.
//
// The texts read refer to the reader's bytes (see StoryText::Referring) wherever
// they are those bytes as they stand, and are copies only where a dropped
// byte falls inside them: the bytes must outlive them, or they are copied.
//
// The writer appends finished lines to a byte string, each ended by 13 10.
#ifndef SEIKKAILU_STORY_STORY_FILE_H_
#define SEIKKAILU_STORY_STORY_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "story/story_text.h"

struct StoryFileReader {
  // The whole file. REQUIRES: the bytes outlive the reader.
  explicit StoryFileReader(std::string_view fileBytes);

  std::string_view bytes;  // the file up to its first Ctrl-Z
  size_t position = 0;
  bool hasNul = false;     // any NUL in bytes (else the fast paths run)
  bool complete = true;    // bytes is all there is; else more may follow
};

// A reader for a file that comes in parts: no bytes yet, not complete.
StoryFileReader PartialFileReader();

// Gives the reader the file as far as it is read now: fileSoFar starts with
// the bytes it had and goes on where they end; last says nothing follows.
// A Ctrl-Z in the new bytes makes the file complete at once. Only the new
// bytes are scanned.
void ExtendFileBytes(StoryFileReader& reader, std::string_view fileSoFar, bool last);

// True when every read so far looked at bytes the reader already had and
// nowhere past them, so that its result and the position stand whatever the
// rest of the file holds. Always true once the file is complete. A caller on
// a partial file repeats the reads from an earlier position with more bytes
// when this is false (also after a read failed).
bool ReadsSettled(const StoryFileReader& reader);

// True when no further byte can be read. Consumes nothing.
bool AtEndOfFile(const StoryFileReader& reader);

// The name line: blanks skipped, then a quoted value ("...", commas and line
// ends kept, blanks after the closing quote and one comma or line end
// consumed) or an unquoted one up to a comma or carriage return, with line
// feeds dropped and blanks and tabs at its start and blanks at its end removed.
// Throws FatalError "Input past end of file" when the file ends before the item.
StoryText ReadTextItem(StoryFileReader& reader);

// Every byte up to the next carriage return that does not follow a line feed,
// kept as it is; the line end is consumed.
// Throws FatalError "Input past end of file" when the read starts at the end.
StoryText ReadWholeLine(StoryFileReader& reader);

// The count line: a decimal number (sign, decimals, E or D exponent) rounded
// half to even. Throws FatalError "Input past end of file" when the file ends
// before the field, "Overflow" when the value lies outside -32768..32767.
int16_t ReadNumberItem(StoryFileReader& reader);

// What the bytes [from, to) of a file say of its lines, for reports that
// name one: the line ends among them as text editors count them (each line
// feed, and each carriage return that no line feed follows; the byte at to
// is looked at for that), and whether any is a NUL or a line feed that no
// carriage return directly precedes (the byte before from counts). Without
// such a stray byte in a record, no text ReadWholeLine reads from it holds a
// line feed or a carriage return. REQUIRES: from <= to <= bytes.size().
struct LineFacts {
  size_t lineEnds = 0;
  bool strayByte = false;
};
LineFacts ScanLines(std::string_view bytes, size_t from, size_t to);

struct StoryFileWriter {
  std::string bytes;
};

// The text exactly as it is, then 13 10.
void WriteTextLine(StoryFileWriter& writer, std::string_view text);

// A name line: like WriteTextLine, except that a name ReadTextItem would not
// give back unchanged (a comma in it, a blank or tab at its start, a blank at
// its end) is written inside double quotes, as long as it holds no double
// quote of its own.
void WriteNameLine(StoryFileWriter& writer, std::string_view name);

// NumberText of n, one blank, then 13 10 (0 is " 0 " 13 10).
void WriteNumberLine(StoryFileWriter& writer, int n);

#endif  // SEIKKAILU_STORY_STORY_FILE_H_
