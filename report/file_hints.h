// What a story file's bytes say of how it was written, for the check report:
// a file saved as UTF-8 instead of code page 437, and a file with LF line
// ends instead of CR LF. Both are looked for in the bytes as read, before
// loading maps any letter.
#ifndef SEIKKAILU_REPORT_FILE_HINTS_H_
#define SEIKKAILU_REPORT_FILE_HINTS_H_

#include <cstddef>
#include <string_view>

// The offset of the first of the byte pairs that UTF-8 reads as ä, ö, å, Ä,
// Ö or Å, when the bytes hold two or more such pairs and nothing that is not
// UTF-8 (a stray byte, an overlong form, a surrogate, a value above
// U+10FFFF, a sequence cut short); else std::string_view::npos.
size_t Utf8LetterAt(std::string_view bytes);

// True when the bytes hold a line feed and no carriage return at all.
bool HasOnlyLineFeeds(std::string_view bytes);

// The 1-based line of offset, counted as the report counts lines (a line
// feed, a carriage return with a line feed, or a carriage return alone ends
// a line). REQUIRES: offset <= bytes.size().
int LineOfOffset(std::string_view bytes, size_t offset);

#endif  // SEIKKAILU_REPORT_FILE_HINTS_H_
