// Every sequence the program sends to the terminal besides the glyphs of the
// cells, each spelled once here, with what it does and why it is sent. The
// presenter (console/presenter.h), the frame view (console/frame_view.h) and
// the edge (console/terminal.h) build their bytes from these; no other file
// holds one.
//
//   ESC [ ? 25 l / ESC [ ? 25 h   hide / show the cursor (never its shape)
//   ESC [ ? 7 l  / ESC [ ? 7 h    autowrap off while running, so writing the
//                                 bottom-right cell cannot scroll; on at the end
//   ESC [ ? 2004 h / ESC [ ? 2004 l
//                                 bracketed paste on while running (pastes come
//                                 marked, console/key_decoder.h); off at the
//                                 end, on a stop and in the emergency restore
//   ESC [ m                       default colours, at the start and after a
//                                 stop: erased cells are then the model's blanks
//   ESC [ H ESC [ 2 J             home and clear: once at the start, and before
//                                 a repaint after a resize or a stop
//   ESC [ 2 J                     clear, where most of the screen turns blank
//   ESC [ J                       erase from the cursor to the end of the
//                                 screen, where the rest of it turns blank
//   ESC [ K                       erase from the cursor to the end of the row,
//                                 where the rest of the row turns blank
//   ESC [ row ; col H             cursor position (ESC [ row H for column 1,
//                                 ESC [ ; col H for row 1, ESC [ H for home)
//   BS (8), repeated              cursor left on the same row
//   CR (13)                       cursor to column 1
//   LF (10), repeated             cursor down (never on the last row)
//   ESC M, repeated               reverse index: cursor up (never on row 1)
//   ESC [ n A / B / C / D         cursor up / down / right / left n (n left
//                                 out when 1)
//   CR LF                         at the end and on a stop: the cursor to a
//                                 fresh line below the last row written, so a
//                                 shell prompt does not stand after our text
//   BEL                           the bell
// No alternate screen, no RIS and no clear at the end: the last screen stays.
//
// The lengths are those of the bytes the builders append, so that a caller
// weighing one way of moving against another counts what it will send.
#ifndef SEIKKAILU_CONSOLE_ESCAPE_SEQUENCES_H_
#define SEIKKAILU_CONSOLE_ESCAPE_SEQUENCES_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::string_view CursorOff = "\x1b[?25l";
inline constexpr std::string_view CursorOn = "\x1b[?25h";
inline constexpr std::string_view AutowrapOff = "\x1b[?7l";
inline constexpr std::string_view AutowrapOn = "\x1b[?7h";
inline constexpr std::string_view PasteModeOn = "\x1b[?2004h";
inline constexpr std::string_view PasteModeOff = "\x1b[?2004l";
inline constexpr std::string_view DefaultColours = "\x1b[m";
inline constexpr std::string_view CursorHome = "\x1b[H";
inline constexpr std::string_view EraseScreen = "\x1b[2J";
inline constexpr std::string_view EraseToScreenEnd = "\x1b[J";
inline constexpr std::string_view EraseToLineEnd = "\x1b[K";
inline constexpr std::string_view ReverseIndex = "\x1bM";
inline constexpr std::string_view ToColumnOne = "\r";
inline constexpr std::string_view CrLf = "\r\n";
inline constexpr std::string_view Bell = "\a";

// Not sent but received: while paste mode is on, the terminal puts a paste
// between ESC [ 200 ~ (decoded as a sequence) and this end mark.
inline constexpr std::string_view PasteEndMark = "\x1b[201~";

// The sequences given, one after another, as one constant: its bytes are
// fixed at compile time, so a signal handler may write them.
template <const std::string_view&... Parts>
struct JoinedSequence {
  static constexpr std::array<char, (Parts.size() + ...)> bytes = [] {
    std::array<char, (Parts.size() + ...)> joined{};
    size_t at = 0;
    ((std::copy(Parts.begin(), Parts.end(), joined.begin() + at), at += Parts.size()), ...);
    return joined;
  }();
  static constexpr std::string_view value{bytes.data(), bytes.size()};
};
template <const std::string_view&... Parts>
inline constexpr std::string_view Joined = JoinedSequence<Parts...>::value;

// Decimal digits of n >= 0. Screen numbers have one or two, so those are
// settled first: the presenter weighs many moves for every frame.
constexpr int DecimalLength(int n) {
  if (n < 10) return 1;
  if (n < 100) return 2;
  int length = 3;
  for (n /= 1000; n > 0; n /= 10) ++length;
  return length;
}

// ESC [ row ; col H, with a 1 left out where it is the default.
// REQUIRES: row, column >= 1.
void AppendCursorPosition(std::string& out, int row, int column);
constexpr int CursorPositionLength(int row, int column) {
  return 3 + (row != 1 ? DecimalLength(row) : 0) + (column != 1 ? 1 + DecimalLength(column) : 0);
}

// ESC [ n A / B / C / D, with n left out when 1. REQUIRES: n >= 1.
void AppendCursorUp(std::string& out, int n);
void AppendCursorDown(std::string& out, int n);
void AppendCursorRight(std::string& out, int n);
void AppendCursorLeft(std::string& out, int n);
constexpr int RelativeMoveLength(int n) { return 3 + (n > 1 ? DecimalLength(n) : 0); }

// n line feeds, backspaces or reverse indexes: the cursor n rows down, n
// columns left, or n rows up. Their lengths are n, n and 2n.
void AppendLineFeeds(std::string& out, int n);
void AppendBackspaces(std::string& out, int n);
void AppendReverseIndexes(std::string& out, int n);

#endif  // SEIKKAILU_CONSOLE_ESCAPE_SEQUENCES_H_
