#include "console/key_decoder.h"

#include "console/cp437.h"
#include "console/escape_sequences.h"
#include "console/key_source.h"

using namespace std::literals;

namespace {

constexpr int AnyNumber = -1;
// Introducer of a table row: CSI (ESC [), SS3 (ESC O), or the Linux
// console's function keys ESC [ [.
constexpr char Csi = '[', Ss3 = 'O', Linux = 'L';

struct SequenceKey {
  char introducer;
  int number;  // first parameter, for the "CSI number ~" forms; AnyNumber otherwise
  char final;
  std::string_view key;
};

// Every sequence that names a key. A modifier parameter (CSI 1;5A is
// Ctrl+Up, CSI 15;2~ Shift+F5) never changes the key.
constexpr SequenceKey SequenceKeys[] = {
    // Arrows: xterm, VTE, kitty, alacritty, tmux, screen, rxvt, Linux console
    // in normal cursor mode, and their modified forms.
    {Csi, AnyNumber, 'A', "\0H"sv},
    {Csi, AnyNumber, 'B', "\0P"sv},
    {Csi, AnyNumber, 'C', "\0M"sv},
    {Csi, AnyNumber, 'D', "\0K"sv},
    // Arrows: the same terminals in application cursor mode, which a shell
    // may have left on.
    {Ss3, AnyNumber, 'A', "\0H"sv},
    {Ss3, AnyNumber, 'B', "\0P"sv},
    {Ss3, AnyNumber, 'C', "\0M"sv},
    {Ss3, AnyNumber, 'D', "\0K"sv},
    // Arrows: rxvt with Shift (CSI a..d) and with Ctrl (SS3 a..d).
    {Csi, AnyNumber, 'a', "\0H"sv},
    {Csi, AnyNumber, 'b', "\0P"sv},
    {Csi, AnyNumber, 'c', "\0M"sv},
    {Csi, AnyNumber, 'd', "\0K"sv},
    {Ss3, AnyNumber, 'a', "\0H"sv},
    {Ss3, AnyNumber, 'b', "\0P"sv},
    {Ss3, AnyNumber, 'c', "\0M"sv},
    {Ss3, AnyNumber, 'd', "\0K"sv},
    // Home, End: xterm, VTE, kitty, alacritty, normal and application mode.
    {Csi, AnyNumber, 'H', "\0G"sv},
    {Csi, AnyNumber, 'F', "\0O"sv},
    {Ss3, AnyNumber, 'H', "\0G"sv},
    {Ss3, AnyNumber, 'F', "\0O"sv},
    // Home, End: tmux, screen, Linux console, PuTTY, old xterm.
    {Csi, 1, '~', "\0G"sv},
    {Csi, 4, '~', "\0O"sv},
    // Home, End: rxvt.
    {Csi, 7, '~', "\0G"sv},
    {Csi, 8, '~', "\0O"sv},
    // Ins, Del, PgUp, PgDn: every terminal.
    {Csi, 2, '~', "\0R"sv},
    {Csi, 3, '~', "\0S"sv},
    {Csi, 5, '~', "\0I"sv},
    {Csi, 6, '~', "\0Q"sv},
    // F1-F4: xterm, VTE, kitty, tmux, screen (SS3 P..S); modified forms come
    // as SS3 1;2P from some and CSI 1;2P from xterm.
    {Ss3, AnyNumber, 'P', "\0;"sv},
    {Ss3, AnyNumber, 'Q', "\0<"sv},
    {Ss3, AnyNumber, 'R', "\0="sv},
    {Ss3, AnyNumber, 'S', "\0>"sv},
    {Csi, AnyNumber, 'P', "\0;"sv},
    {Csi, AnyNumber, 'Q', "\0<"sv},
    {Csi, AnyNumber, 'R', "\0="sv},
    {Csi, AnyNumber, 'S', "\0>"sv},
    // F1-F4: rxvt, PuTTY, old xterm (CSI 11~..14~).
    {Csi, 11, '~', "\0;"sv},
    {Csi, 12, '~', "\0<"sv},
    {Csi, 13, '~', "\0="sv},
    {Csi, 14, '~', "\0>"sv},
    // F5-F12: every terminal but the Linux console's F1-F5.
    {Csi, 15, '~', "\0?"sv},
    {Csi, 17, '~', "\0@"sv},
    {Csi, 18, '~', "\0A"sv},
    {Csi, 19, '~', "\0B"sv},
    {Csi, 20, '~', "\0C"sv},
    {Csi, 21, '~', "\0D"sv},
    {Csi, 23, '~', "\0\x85"sv},
    {Csi, 24, '~', "\0\x86"sv},
    // F1-F5: Linux console (CSI [ A..E, outside the CSI grammar).
    {Linux, AnyNumber, 'A', "\0;"sv},
    {Linux, AnyNumber, 'B', "\0<"sv},
    {Linux, AnyNumber, 'C', "\0="sv},
    {Linux, AnyNumber, 'D', "\0>"sv},
    {Linux, AnyNumber, 'E', "\0?"sv},
    // Keypad Enter in application keypad mode (xterm, VTE, tmux).
    {Ss3, AnyNumber, 'M', "\r"sv},
    // Linux console and screen send the keypad's middle key and Begin this
    // way; known, but no key.
    {Csi, AnyNumber, 'E', ""sv},
    {Csi, AnyNumber, 'G', ""sv},
    {Ss3, AnyNumber, 'E', ""sv},
    // Shift+Tab (xterm, VTE, tmux): no key here.
    {Csi, AnyNumber, 'Z', ""sv},
    // Keypad 5 in application mode (rxvt, xterm): no key.
    {Ss3, AnyNumber, 'u', ""sv},
};

std::string_view LookUpSequence(char introducer, int number, char final) {
  for (const SequenceKey& row : SequenceKeys) {
    if (row.introducer != introducer || row.final != final) continue;
    if (row.number == AnyNumber || row.number == number) return row.key;
  }
  return {};
}

bool IsBackspace(const KeyDecoder& d, uint8_t byte) {
  if (byte == 127 || byte == 8) return true;
  // The tty's erase character counts only when it is a control byte that
  // has no meaning of its own here.
  uint8_t erase = d.eraseByte;
  bool usable = (erase < 32 || erase == 127) && erase != 0 && erase != 9 && erase != 10 &&
                erase != 13 && erase != 27;
  return usable && byte == erase;
}

void StartSequence(KeyDecoder& d, DecodeState state) {
  d.state = state;
  d.number = -1;
  d.numberEnded = false;
  d.foreign = false;
  d.swallow = false;
  d.sequenceBytes = 0;
}

void Emit(std::vector<std::string>& keys, std::string_view key) {
  if (!key.empty()) keys.emplace_back(key);
}

void Ground(KeyDecoder& d, uint8_t byte, std::vector<std::string>& keys);

// The code page 437 byte of a character typed or pasted, or -1 when it has
// none that may be typed.
int TypedByte(char32_t character) {
  int byte = Cp437Byte(character);
  // A picture of a control code (♪ is byte 13) must not act as that key.
  if (byte < 32 || byte == 127) return -1;
  return byte;
}

// The rest of a typed character of several bytes; a broken one is dropped
// and the byte that broke it starts over.
void Utf8(KeyDecoder& d, uint8_t byte, std::vector<std::string>& keys) {
  Utf8Status status = DecodeUtf8Byte(d.utf8, byte);
  if (status == Utf8Status::Pending) return;
  d.state = DecodeState::Ground;
  if (status == Utf8Status::Cut) {
    Ground(d, byte, keys);
  } else if (status == Utf8Status::Character) {
    int typed = TypedByte(d.utf8.character);
    if (typed >= 0) keys.emplace_back(1, static_cast<char>(typed));
  }
}

void Ground(KeyDecoder& d, uint8_t byte, std::vector<std::string>& keys) {
  if (byte == 0) return;
  if (byte == 27) {
    d.state = DecodeState::Escape;
  } else if (IsBackspace(d, byte)) {
    keys.push_back(KeyBackspace);
  } else if (byte < 0x80) {
    keys.emplace_back(1, static_cast<char>(byte));
  } else {
    // The first byte of a character of several bytes; a byte that cannot
    // start one is dropped.
    ResetUtf8(d.utf8);
    if (DecodeUtf8Byte(d.utf8, byte) == Utf8Status::Pending) d.state = DecodeState::Utf8;
  }
}

void Escape(KeyDecoder& d, uint8_t byte, std::vector<std::string>& keys) {
  // An ESC already taken as Esc: what follows is the rest of a sequence to
  // swallow, or a key of its own.
  const bool taken = d.escTaken;
  d.escTaken = false;
  if (byte == '[' || byte == 'O') {
    StartSequence(d, byte == '[' ? DecodeState::Csi : DecodeState::Ss3);
    d.swallow = taken;
  } else if (byte == 27) {
    if (!taken) keys.push_back(KeyEsc);  // Esc pressed twice: the first is a key
  } else if (taken) {
    d.state = DecodeState::Ground;
    Ground(d, byte, keys);
  } else {
    d.state = DecodeState::Ground;  // Alt + key: neither Esc nor the key
  }
}

void StartPaste(KeyDecoder& d) {
  d.state = DecodeState::Paste;
  d.paste.clear();
  d.pasteEndMatched = 0;
  ResetUtf8(d.utf8);
}

void FinishPaste(KeyDecoder& d, std::vector<std::string>& keys) {
  keys.push_back(PasteMark + d.paste);
  d.paste.clear();
  d.pasteEndMatched = 0;
  ResetUtf8(d.utf8);
  d.state = DecodeState::Ground;
}

void AddToPaste(KeyDecoder& d, int byte) {
  if (d.paste.size() < MaxPasteBytes) d.paste += static_cast<char>(byte);
}

// One byte of pasted text: printable ASCII and whole UTF-8 characters are
// kept as code page 437 bytes, everything else is dropped.
void PasteText(KeyDecoder& d, uint8_t byte) {
  Utf8Status status = DecodeUtf8Byte(d.utf8, byte);
  if (status == Utf8Status::Cut) status = DecodeUtf8Byte(d.utf8, byte);  // the broken one dropped
  if (status != Utf8Status::Character) return;
  int typed = TypedByte(d.utf8.character);
  if (typed >= 0) AddToPaste(d, typed);
}

// Inside a paste only its end marker means anything. Bytes that began to
// look like it and then did not are pasted text (the ESC among them dropped).
void Paste(KeyDecoder& d, uint8_t byte, std::vector<std::string>& keys) {
  if (byte == static_cast<uint8_t>(PasteEndMark[d.pasteEndMatched])) {
    if (d.pasteEndMatched == 0) ResetUtf8(d.utf8);  // a character cut by ESC
    if (++d.pasteEndMatched == static_cast<int>(PasteEndMark.size())) FinishPaste(d, keys);
    return;
  }
  if (d.pasteEndMatched > 0) {
    for (int i = 1; i < d.pasteEndMatched; ++i) PasteText(d, static_cast<uint8_t>(PasteEndMark[i]));
    d.pasteEndMatched = 0;
    if (byte == 27) {
      d.pasteEndMatched = 1;
      return;
    }
  }
  PasteText(d, byte);
}

// Parameter, intermediate and final bytes of CSI and SS3 sequences.
void Sequence(KeyDecoder& d, uint8_t byte, std::vector<std::string>& keys) {
  bool csi = d.state == DecodeState::Csi;
  if (byte == 27) {  // a new sequence abandons this one
    d.state = DecodeState::Escape;
    return;
  }
  if (csi && byte == '[' && d.sequenceBytes == 0) {
    bool swallow = d.swallow;
    StartSequence(d, DecodeState::LinuxFunction);
    d.swallow = swallow;
    return;
  }
  if (byte >= '0' && byte <= '9') {
    // Only the last five digits are kept, so a long run of digits cannot
    // overflow; every key number a terminal sends has at most three.
    if (!d.numberEnded) d.number = (d.number < 0 ? 0 : d.number) * 10 % 100000 + (byte - '0');
  } else if (byte == ';' || byte == ':') {
    d.numberEnded = true;
  } else if (byte >= 0x3C && byte <= 0x3F) {
    d.foreign = true;  // private marker: a report, never a key
  } else if (byte == '$' && csi && d.number >= 0 && !d.numberEnded) {
    // rxvt ends Shift+key as CSI number $ (and Ctrl+key as ^, both as @).
    d.state = DecodeState::Ground;
    if (!d.foreign && !d.swallow) Emit(keys, LookUpSequence(Csi, d.number, '~'));
    return;
  } else if (byte >= 0x20 && byte <= 0x2F) {
    d.foreign = true;  // intermediate byte: no key has one
  } else if (byte >= 0x40 && byte <= 0x7E) {
    d.state = DecodeState::Ground;
    if (d.foreign) return;
    char final = static_cast<char>(byte);
    // A paste starts even after an ESC taken as Esc, so its text never
    // becomes keys.
    if (csi && final == '~' && d.number == 200 && !d.numberEnded) {
      StartPaste(d);
      return;
    }
    if (d.swallow) return;
    if (csi && d.number >= 0 && (final == '^' || final == '@')) final = '~';
    Emit(keys, LookUpSequence(csi ? Csi : Ss3, d.number, final));
    return;
  } else {
    // A byte outside the grammar: the sequence was cut; the byte is typed.
    d.state = DecodeState::Ground;
    Ground(d, byte, keys);
    return;
  }
  ++d.sequenceBytes;
}

void LinuxFunction(KeyDecoder& d, uint8_t byte, std::vector<std::string>& keys) {
  if (byte == 27) {
    d.state = DecodeState::Escape;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    d.state = DecodeState::Ground;
    if (!d.swallow) Emit(keys, LookUpSequence(Linux, AnyNumber, static_cast<char>(byte)));
  } else {
    d.state = DecodeState::Ground;
    Ground(d, byte, keys);
  }
}

}  // namespace

void DecodeKeys(KeyDecoder& decoder, std::string_view bytes, KeyClock::time_point now,
                std::vector<std::string>& keys) {
  ExpireKeys(decoder, now, keys);
  for (char ch : bytes) {
    uint8_t byte = static_cast<uint8_t>(ch);
    switch (decoder.state) {
      case DecodeState::Ground: Ground(decoder, byte, keys); break;
      case DecodeState::Escape: Escape(decoder, byte, keys); break;
      case DecodeState::Csi:
      case DecodeState::Ss3: Sequence(decoder, byte, keys); break;
      case DecodeState::LinuxFunction: LinuxFunction(decoder, byte, keys); break;
      case DecodeState::Utf8: Utf8(decoder, byte, keys); break;
      case DecodeState::Paste: Paste(decoder, byte, keys); break;
    }
    decoder.lastByte = now;
  }
}

std::optional<KeyClock::time_point> ExpiryTime(const KeyDecoder& decoder) {
  switch (decoder.state) {
    case DecodeState::Ground: return std::nullopt;
    case DecodeState::Escape: return decoder.lastByte + EscDelay;
    case DecodeState::Paste: return decoder.lastByte + PasteDelay;
    default: return decoder.lastByte + SequenceDelay;
  }
}

void ExpireKeys(KeyDecoder& decoder, KeyClock::time_point now, std::vector<std::string>& keys) {
  std::optional<KeyClock::time_point> due = ExpiryTime(decoder);
  if (!due || now < *due) return;
  if (decoder.state == DecodeState::Paste) {
    FinishPaste(decoder, keys);
    return;
  }
  if (decoder.state == DecodeState::Escape && !decoder.escTaken) keys.push_back(KeyEsc);
  decoder.escTaken = false;
  decoder.state = DecodeState::Ground;
  ResetUtf8(decoder.utf8);  // a character never finished is dropped
}

void ResetKeys(KeyDecoder& decoder) {
  decoder.state = DecodeState::Ground;
  decoder.escTaken = false;
  decoder.paste.clear();
  decoder.pasteEndMatched = 0;
  ResetUtf8(decoder.utf8);
}

bool TakePendingEsc(KeyDecoder& decoder) {
  if (decoder.state != DecodeState::Escape || decoder.escTaken) return false;
  decoder.escTaken = true;
  return true;
}
