// Turns the bytes a terminal sends into the key strings of the key source:
// one byte for an ordinary key, byte 0 and the PC scan-code character for an
// extended key (Up "\0H", F1 "\0;", F12 "\0\x86").
//
// Pure: it is fed bytes together with the time they arrived and told the time
// when nothing has come, so it never reads a file or a clock of its own.
//  - A lone ESC is the Esc key once EscDelay has passed with no byte after it.
//  - After ESC [ or ESC O it waits up to SequenceDelay for the rest; a
//    sequence it does not know is swallowed whole, never typed as text.
//  - ESC followed at once by a character (Alt+key) gives no key.
//  - Byte 127, Ctrl+H and the tty's erase character give Backspace "\b".
//  - UTF-8 characters give their code page 437 byte; characters the table
//    lacks, or whose byte is a control code, and broken UTF-8 (invalid or
//    cut, console/utf8.h) give nothing; a byte that cuts a character counts
//    on its own.
//  - A typed NUL gives nothing; other control bytes are one-byte keys.
//  - A bracketed paste (ESC [ 200 ~ text ESC [ 201 ~, in any number of
//    reads) gives one paste string (console/key_source.h) holding the code
//    page 437 bytes of its printable characters; line ends, ESC and every
//    other control byte in it are dropped, so no part of it is a key.
#ifndef SEIKKAILU_CONSOLE_KEY_DECODER_H_
#define SEIKKAILU_CONSOLE_KEY_DECODER_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/utf8.h"

using KeyClock = std::chrono::steady_clock;

// How long a lone ESC waits for a following byte before it counts as Esc.
constexpr std::chrono::milliseconds EscDelay{50};
// How long a started escape sequence or UTF-8 character waits for its rest.
constexpr std::chrono::milliseconds SequenceDelay{1000};
// How long a paste may fall silent before its end marker: then it ends with
// the text that came, so a lost end marker cannot swallow the keyboard.
constexpr std::chrono::milliseconds PasteDelay{5000};
// The most bytes a paste string keeps; the rest of a longer paste is dropped.
constexpr size_t MaxPasteBytes = 4096;

enum class DecodeState { Ground, Escape, Csi, Ss3, LinuxFunction, Utf8, Paste };

struct KeyDecoder {
  uint8_t eraseByte = 127;  // the tty's VERASE
  DecodeState state = DecodeState::Ground;
  KeyClock::time_point lastByte{};
  // Sequence in progress: its first number, whether a ';' ended it, and
  // whether a private marker or intermediate byte makes it one we never map.
  int number = -1;
  bool numberEnded = false;
  bool foreign = false;
  bool swallow = false;  // it follows an ESC already taken as Esc: no key
  // UTF-8 character in progress, typed or pasted.
  Utf8Decoder utf8;
  // Parameter and intermediate bytes of the sequence seen so far.
  int sequenceBytes = 0;
  // The pending lone ESC was already handed out as Esc (TakePendingEsc).
  bool escTaken = false;
  // Paste in progress: its text so far, and how many bytes of the end marker
  // ESC [ 201 ~ have just come.
  std::string paste;
  int pasteEndMatched = 0;
};

// Decodes bytes that arrived at `now` and appends the finished keys to keys.
// A pending ESC or sequence that had already timed out by `now` is settled
// first, as ExpireKeys would.
void DecodeKeys(KeyDecoder& decoder, std::string_view bytes, KeyClock::time_point now,
                std::vector<std::string>& keys);

// Settles what has waited too long by `now`: a lone ESC becomes Esc, an
// unfinished sequence or character is dropped.
void ExpireKeys(KeyDecoder& decoder, KeyClock::time_point now, std::vector<std::string>& keys);

// When ExpireKeys will next have something to do, or nothing when no byte is
// pending.
std::optional<KeyClock::time_point> ExpiryTime(const KeyDecoder& decoder);

// Forgets any pending bytes (the keyboard buffer was emptied).
void ResetKeys(KeyDecoder& decoder);

// For a caller that throws typed-ahead keys away: true when a lone ESC is
// still waiting out EscDelay, which then counts as an Esc taken now. It gives
// no Esc later, and a sequence it turns out to start is swallowed whole.
bool TakePendingEsc(KeyDecoder& decoder);

#endif  // SEIKKAILU_CONSOLE_KEY_DECODER_H_
