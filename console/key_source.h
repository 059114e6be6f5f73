// Where every phase gets its keys from, and how it rings the bell.
//
// Key strings: one byte for an ordinary key (its code page 437 code: Enter 13,
// Esc 27, Backspace 8, ä 132); two bytes for an extended key, byte 0 and the
// PC scan-code character ("H" Up, "P" Down, "K" Left, "M" Right, ...).
//
// Pastes: text the terminal marks as pasted (bracketed paste) is one paste
// string, PasteMark followed by the pasted text as code page 437 bytes with
// line ends and other control bytes already dropped. Only WaitKeyOrPaste
// hands one out, to the line editor, which types its text; WaitKey and
// PollKey never do: a paste that comes while they wait is thrown away whole.
// A terminal that does not mark pastes sends them as typed keys.
//
// A source that waits for a key first shows the screen model to the user.
// Two implementations: the terminal (console/terminal_keys.h) and a scripted
// one for headless runs (console/scripted_keys.h).
#ifndef SEIKKAILU_CONSOLE_KEY_SOURCE_H_
#define SEIKKAILU_CONSOLE_KEY_SOURCE_H_

#include <string>

// The key strings the phases act on.
inline const std::string KeyUp{'\0', 'H'}, KeyDown{'\0', 'P'}, KeyLeft{'\0', 'K'},
    KeyRight{'\0', 'M'}, KeyF1{'\0', ';'}, KeyF2{'\0', '<'}, KeyF5{'\0', '?'}, KeyF8{'\0', 'B'};
inline const std::string KeyEnter = "\r", KeyEsc = "\x1b", KeyBackspace = "\b", KeySpace = " ";
inline const std::string KeyCtrlL = "\x0c", KeyCtrlR = "\x12", KeyCtrlU = "\x15";
// Moving about a story and inside the line editor.
inline const std::string KeyF3{'\0', '='}, KeyF4{'\0', '>'}, KeyHome{'\0', 'G'}, KeyEnd{'\0', 'O'},
    KeyDelete{'\0', 'S'};
inline const std::string KeyTab = "\t", KeyDel = "\x7f", KeyCtrlA = "\x01", KeyCtrlE = "\x05",
    KeyCtrlF = "\x06";

// The start of a paste string: byte 0 and byte 0, which no key gives, so a
// phase that looks at the first byte sees an extended key it ignores.
inline const std::string PasteMark{'\0', '\0'};
inline bool IsPaste(const std::string& key) { return key.rfind(PasteMark, 0) == 0; }
// REQUIRES: IsPaste(key).
inline std::string PastedText(const std::string& key) { return key.substr(PasteMark.size()); }

// Thrown by a key source when its terminal has gone away (signal 0: a
// hang-up, end of input, a read or write error), or when a terminating signal
// came (signal: its number). The run ends at once; after a signal the program
// shows its last screen, restores the terminal and ends by that signal.
struct TerminalLost {
  int signal = 0;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits until a key comes and returns its key string (never empty, never
  // a paste).
  virtual std::string WaitKey() = 0;
  // As WaitKey, but a paste that comes is returned as its paste string.
  // A source that knows no pastes returns WaitKey().
  virtual std::string WaitKeyOrPaste() { return WaitKey(); }
  // Returns at once: the next waiting key string, or "" when none is waiting
  // (never a paste). A key still being decoded may count as waiting (the
  // terminal's lone ESC, console/terminal_keys.h).
  virtual std::string PollKey() = 0;
  // Throws away every key waiting in the keyboard buffer.
  virtual void FlushKeys() = 0;
  // Rings the bell once, after the screen has been shown.
  virtual void Bell() = 0;
  // Shows the screen now, before slow work that waits for no key. A terminal
  // lost meanwhile is reported by the next wait, not here.
  virtual void ShowScreen() {}
};

// The blocking one-key read: one byte, 0 for an extended key (its scan code
// is dropped with it).
inline char ReadKey(KeySource& keys) { return keys.WaitKey()[0]; }

#endif  // SEIKKAILU_CONSOLE_KEY_SOURCE_H_
