/*
 * Feeds the key decoder hand-made byte strings at invented times, so the tests neither sleep nor
 * need a terminal. Most cases go through one helper that gives a fresh decoder its chunks and then
 * expires what is still pending. Tests about waiting, resetting or taking an Esc early call the
 * decoder directly, because they must choose the time between calls. Whole key lists are compared,
 * so an extra key fails a test just as a missing one does.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include "console/key_source.h"

#include <string>
#include <vector>

using namespace std::chrono_literals;
using Keys = std::vector<std::string>;

namespace {

// The clock's epoch serves as a fixed start: the decoder only compares the times it is given.
const KeyClock::time_point T0{};

// Feeds each chunk 1 ms after the previous one, then lets all time pass.
Keys DecodeAll(std::vector<std::string> chunks, uint8_t erase = 127) {
  KeyDecoder decoder;
  decoder.eraseByte = erase;
  Keys keys;
  auto now = T0;
  for (const std::string& chunk : chunks) {
    DecodeKeys(decoder, chunk, now, keys);
    // 1 ms is well inside EscDelay, and each byte renews the wait, so splitting input into many
    // chunks never makes it time out.
    now += 1ms;
  }
  // 10 s is longer than the longest wait, the 5 s of PasteDelay, so an unfinished ESC, sequence,
  // character or paste is settled before the keys are returned.
  ExpireKeys(decoder, now + 10s, keys);
  return keys;
}

// Built from a character list because a literal like "\0H" would end at its NUL when turned into a
// string.
std::string Ext(char scan) { return std::string{'\0', scan}; }

}  // namespace

// Covers the ways a modifier can be sent. In ESC [ 3 ; 5 ~ the number stops at the semicolon, so 3
// is looked up and gives Del. ESC [ 5 ^ is looked up as if it ended in ~, and so is ESC [ 3 $.
TEST(KeyDecoder, SequencesOfEveryTerminal) {
  struct Case {
    std::string bytes;
    std::string key;
  } cases[] = {
      {"\x1b[A", Ext('H')},    {"\x1b[B", Ext('P')},    {"\x1b[C", Ext('M')},
      {"\x1b[D", Ext('K')},    {"\x1bOA", Ext('H')},    {"\x1bOB", Ext('P')},
      {"\x1bOC", Ext('M')},    {"\x1bOD", Ext('K')},    {"\x1b[1;5A", Ext('H')},
      {"\x1b[1;2D", Ext('K')}, {"\x1b[a", Ext('H')},    {"\x1bOd", Ext('K')},
      {"\x1b[H", Ext('G')},    {"\x1b[F", Ext('O')},    {"\x1bOH", Ext('G')},
      {"\x1bOF", Ext('O')},    {"\x1b[1~", Ext('G')},   {"\x1b[4~", Ext('O')},
      {"\x1b[7~", Ext('G')},   {"\x1b[8~", Ext('O')},   {"\x1b[2~", Ext('R')},
      {"\x1b[3~", Ext('S')},   {"\x1b[5~", Ext('I')},   {"\x1b[6~", Ext('Q')},
      {"\x1b[3;5~", Ext('S')}, {"\x1b[5^", Ext('I')},   {"\x1b[3$", Ext('S')},
      {"\x1bOP", Ext(';')},    {"\x1bOQ", Ext('<')},    {"\x1bOR", Ext('=')},
      {"\x1bOS", Ext('>')},    {"\x1bO1;2P", Ext(';')}, {"\x1b[1;2P", Ext(';')},
      {"\x1b[11~", Ext(';')},  {"\x1b[14~", Ext('>')},  {"\x1b[15~", Ext('?')},
      {"\x1b[15;2~", Ext('?')}, {"\x1b[17~", Ext('@')}, {"\x1b[18~", Ext('A')},
      {"\x1b[19~", Ext('B')},  {"\x1b[20~", Ext('C')},  {"\x1b[21~", Ext('D')},
      {"\x1b[23~", Ext('\x85')}, {"\x1b[24~", Ext('\x86')},
      {"\x1b[[A", Ext(';')},   {"\x1b[[E", Ext('?')},   {"\x1bOM", "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(DecodeAll({c.bytes}), Keys{c.key});
  }
}

TEST(KeyDecoder, OrdinaryBytes) {
  EXPECT_EQ(DecodeAll({"aH\r\n\t "}), (Keys{"a", "H", "\r", "\n", "\t", " "}));
  EXPECT_EQ(DecodeAll({"\x03\x11\x13\x1a\x1c"}), (Keys{"\x03", "\x11", "\x13", "\x1a", "\x1c"}));
  // The explicit length keeps the y, since a plain literal would stop at the NUL.
  EXPECT_EQ(DecodeAll({std::string("x\0y", 3)}), (Keys{"x", "y"}));  // NUL dropped
  EXPECT_EQ(DecodeAll({"\x7f\x08"}), (Keys{"\b", "\b"}));
  EXPECT_EQ(DecodeAll({"\x15"}, 0x15), Keys{"\b"});  // tty erase set to Ctrl+U
  EXPECT_EQ(DecodeAll({"\r"}, '\r'), Keys{"\r"});    // an erase of CR is not taken
}

TEST(KeyDecoder, Utf8Characters) {
  EXPECT_EQ(DecodeAll({"\xc3\xa4\xc3\xb6\xc3\x84\xc3\x96"}),
            (Keys{"\x84", "\x94", "\x8e", "\x99"}));
  EXPECT_EQ(DecodeAll({"\xe2\x96\x88"}), Keys{"\xdb"});   // █
  // The literal is split because the a is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(DecodeAll({"\xe2\x82\xac" "a"}), Keys{"a"});  // € has no byte
  EXPECT_EQ(DecodeAll({"\xe2\x99\xaa"}), Keys{});          // ♪ is byte 13: no Enter
  // The a cannot continue the character C3 began, so C3 is dropped and the a is decoded again as a
  // key of its own.
  EXPECT_EQ(DecodeAll({"\xc3" "a"}), Keys{"a"});           // cut short
  EXPECT_EQ(DecodeAll({"\xa4\xff\xc0\x80" "b"}), Keys{"b"});  // stray and overlong bytes
  EXPECT_EQ(DecodeAll({"\xe0\x81\x81"}), Keys{});          // overlong three-byte form
  EXPECT_EQ(DecodeAll({"\xc3", "\xa4"}), Keys{"\x84"});    // split across reads
  EXPECT_EQ(DecodeAll({"\xc3"}), Keys{});                  // never finished
}

TEST(KeyDecoder, SplitReadsNeverGiveEsc) {
  EXPECT_EQ(DecodeAll({"\x1b", "[", "A"}), Keys{Ext('H')});
  EXPECT_EQ(DecodeAll({"\x1b[1", ";5", "A"}), Keys{Ext('H')});
  EXPECT_EQ(DecodeAll({"\x1b[", "[", "B"}), Keys{Ext('<')});
}

TEST(KeyDecoder, TheRestOfAKeyCountsOnlyWithinItsWait) {
  struct Case {
    const char* name;
    std::string first;
    KeyClock::duration gap;
    std::string rest;
    Keys keys;
  };
  const Case cases[] = {
      {"ESC [ waits past the Esc wait", "\x1b[", 900ms, "15~", Keys{Ext('?')}},
      {"ESC [ gives up after its wait", "\x1b[", SequenceDelay + 1ms, "15~", Keys{"1", "5", "~"}},
      {"ESC within its wait", "\x1b", EscDelay - 1ms, "[A", Keys{Ext('H')}},
      {"ESC after its wait is Esc", "\x1b", EscDelay + 1ms, "[A", Keys{"\x1b", "[", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The time may pass unseen, or be settled as the wait for input ends.
    for (bool settled : {false, true}) {
      KeyDecoder decoder;
      Keys keys;
      DecodeKeys(decoder, c.first, T0, keys);
      if (settled) ExpireKeys(decoder, T0 + c.gap, keys);
      // DecodeKeys settles overdue bytes before reading new ones, so the unseen run must match the
      // settled one. With a gap of 51 ms the ESC becomes Esc first, and "[A" is then two typed
      // characters.
      DecodeKeys(decoder, c.rest, T0 + c.gap, keys);
      ExpireKeys(decoder, T0 + c.gap + 10s, keys);
      EXPECT_EQ(keys, c.keys) << (settled ? "settled" : "unseen");
    }
  }
}

TEST(KeyDecoder, LoneEscWaitsForItsDelay) {
  KeyDecoder decoder;
  Keys keys;
  DecodeKeys(decoder, "\x1b", T0, keys);
  ASSERT_TRUE(ExpiryTime(decoder));
  EXPECT_EQ(*ExpiryTime(decoder), T0 + EscDelay);
  // The delay's end is inclusive: nothing happens at 49 ms, and the Esc comes at exactly 50 ms.
  ExpireKeys(decoder, T0 + EscDelay - 1ms, keys);
  EXPECT_EQ(keys, Keys{});
  ExpireKeys(decoder, T0 + EscDelay, keys);
  EXPECT_EQ(keys, Keys{"\x1b"});
  EXPECT_FALSE(ExpiryTime(decoder));

  // A byte arriving after the delay finds the Esc settled first.
  keys.clear();
  // Time may go back to T0 here because a decoder with nothing pending has no expiry time, and the
  // new byte overwrites lastByte.
  DecodeKeys(decoder, "\x1b", T0, keys);
  DecodeKeys(decoder, "x", T0 + EscDelay + 5ms, keys);
  EXPECT_EQ(keys, (Keys{"\x1b", "x"}));

  // The second ESC releases the first as a key and stays pending itself until the final expiry.
  EXPECT_EQ(DecodeAll({"\x1b", "\x1b"}), (Keys{"\x1b", "\x1b"}));
  EXPECT_EQ(DecodeAll({"\x1b" "x" "y"}), Keys{"y"});         // Alt+x
  // Alt takes only the byte C3. A4 then arrives alone, cannot start a character and is dropped.
  EXPECT_EQ(DecodeAll({"\x1b\xc3\xa4" "y"}), Keys{"y"});     // Alt+ä
}

TEST(KeyDecoder, UnknownAndBrokenSequencesAreSwallowed) {
  EXPECT_EQ(DecodeAll({"\x1b[99~z"}), Keys{"z"});
  EXPECT_EQ(DecodeAll({"\x1b[?1;2c" "z"}), Keys{"z"});  // a terminal's report
  EXPECT_EQ(DecodeAll({"\x1b[1 q" "z"}), Keys{"z"});    // intermediate byte
  EXPECT_EQ(DecodeAll({"\x1bOz" "z"}), Keys{"z"});
  EXPECT_EQ(DecodeAll({"\x1b[[Z" "z"}), Keys{"z"});
  // The decoder keeps the last five digits, here 67890, which match no table row.
  EXPECT_EQ(DecodeAll({"\x1b[12345678901234567890~z"}), Keys{"z"});
  // ESC inside a sequence abandons it and starts anew.
  EXPECT_EQ(DecodeAll({"\x1b[1;5\x1b[B"}), Keys{Ext('P')});
  EXPECT_EQ(DecodeAll({"\x1b[1;"}), Keys{});            // never finished
  EXPECT_EQ(DecodeAll({"\x1b[1\r"}), Keys{"\r"});       // cut by a control byte
}

TEST(KeyDecoder, ResetDropsPendingBytes) {
  KeyDecoder decoder;
  Keys keys;
  DecodeKeys(decoder, "\x1b[1", T0, keys);
  ResetKeys(decoder);
  // Without the reset this A would complete ESC [ 1 A and come out as Up.
  DecodeKeys(decoder, "A", T0 + 1ms, keys);
  EXPECT_EQ(keys, Keys{"A"});
}

namespace {
// Mark and text form one string, so even an empty paste gives one entry in the key list.
std::string Pasted(const std::string& text) { return PasteMark + text; }
}  // namespace

TEST(KeyDecoder, BracketedPasteIsOnePasteOfItsCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    Keys keys;
  };
  // In the almost-end-marker case, ESC [201 matches five marker bytes before x breaks it, so
  // "[201" is put back as text without its ESC. After ESC [20 the next ESC breaks the match but
  // also begins a new one, which the real marker completes.
  const Case cases[] = {
      {"plain text between keys", "x\x1b[200~abc\x1b[201~y", {"x", Pasted("abc"), "y"}},
      {"line ends, tabs and controls dropped", "\x1b[200~one\r\ntwo\rthree\n\tfour\x03\x7f\b\x1b[201~",
       {Pasted("onetwothreefour")}},
      {"key sequences inside are no keys", "\x1b[200~a\x1b[Ab\x1bOPc\x1b\x1b[201~", {Pasted("a[AbOPc")}},
      {"an almost end marker is text", "\x1b[200~a\x1b[201x\x1b[20\x1b[201~", {Pasted("a[201x[20")}},
      {"UTF-8 as code page 437; control pictures dropped", "\x1b[200~\xc3\xa4\xe2\x99\xaa\xc3\xb6\x1b[201~",
       {Pasted("\x84\x94")}},
      {"a character cut by the end marker", "\x1b[200~a\xc3\x1b[201~b", {Pasted("a"), "b"}},
      {"empty paste", "\x1b[200~\x1b[201~", {Pasted("")}},
      {"a stray end marker is no key", "a\x1b[201~b", {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeAll({c.bytes}), c.keys);
    // However the reads split it.
    std::vector<std::string> bytes;
    for (char ch : c.bytes) bytes.emplace_back(1, ch);
    EXPECT_EQ(DecodeAll(bytes), c.keys) << "a byte a read";
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      Keys keys;
      DecodeKeys(decoder, c.bytes.substr(0, cut), T0, keys);
      // This call must change nothing: 40 ms is under EscDelay, so even a cut right after the
      // opening ESC leaves it pending.
      ExpireKeys(decoder, T0 + 40ms, keys);
      DecodeKeys(decoder, c.bytes.substr(cut), T0 + 40ms, keys);
      ExpireKeys(decoder, T0 + 1h, keys);
      EXPECT_EQ(keys, c.keys) << "cut at " << cut;
    }
  }
}

TEST(KeyDecoder, PasteWithoutItsEndEndsAfterSilenceAndIsCutAtItsLimit) {
  KeyDecoder decoder;
  Keys keys;
  DecodeKeys(decoder, "\x1b[200~abc\r", T0, keys);
  // Silence is counted from the last byte, so this chunk at 4999 ms moves the deadline to 9999 ms.
  // The checks at 9998 ms and 10000 ms fall on either side of it.
  DecodeKeys(decoder, "def", T0 + PasteDelay - 1ms, keys);  // still the paste
  ExpireKeys(decoder, T0 + PasteDelay + PasteDelay - 2ms, keys);
  EXPECT_EQ(keys, Keys{});
  ExpireKeys(decoder, T0 + PasteDelay + PasteDelay, keys);
  DecodeKeys(decoder, "\r", T0 + 1h, keys);
  EXPECT_EQ(keys, (Keys{Pasted("abcdef"), "\r"}));

  // The limit applies only to stored text, so the end marker is still recognised after 100 dropped
  // characters and the q is an ordinary key.
  std::string huge(MaxPasteBytes + 100, 'z');
  EXPECT_EQ(DecodeAll({"\x1b[200~" + huge + "\x1b[201~" "q"}),
            (Keys{Pasted(std::string(MaxPasteBytes, 'z')), "q"}));
}

TEST(KeyDecoder, PendingEscTakenAheadGivesNoKeyLater) {
  struct Case {
    const char* name;
    std::string rest;  // bytes after ESC was taken
    Keys keys;
  };
  const Case cases[] = {
      {"nothing follows", "", {}},
      {"the rest of an arrow is swallowed", "[A", {}},
      {"the rest of a function key is swallowed", "[15~x", {"x"}},
      {"of a Linux console function key too", "[[A", {}},
      {"a key typed after it", "x", {"x"}},
      {"another Esc", "\x1b", {"\x1b"}},
      {"a paste still is one", "[200~ab\r\x1b[201~", {Pasted("ab")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    Keys keys;
    DecodeKeys(decoder, "\r\x1b", T0, keys);  // Enter and Esc in one burst
    EXPECT_EQ(keys, Keys{"\r"});
    // Taking the Esc only marks it as handed out. The decoder still waits in the Escape state, and
    // the next byte decides whether a sequence is swallowed or a new key begins.
    EXPECT_TRUE(TakePendingEsc(decoder));
    EXPECT_FALSE(TakePendingEsc(decoder)) << "taken once";
    keys.clear();
    DecodeKeys(decoder, c.rest, T0 + 1ms, keys);
    ExpireKeys(decoder, T0 + 1h, keys);
    EXPECT_EQ(keys, c.keys);
  }
  // Only a lone ESC is taken ahead: not a begun sequence, nor nothing.
  KeyDecoder decoder;
  Keys keys;
  EXPECT_FALSE(TakePendingEsc(decoder));
  DecodeKeys(decoder, "\x1b[", T0, keys);
  // A refused call must leave the begun sequence untouched, so that the B below still completes
  // Down.
  EXPECT_FALSE(TakePendingEsc(decoder));
  DecodeKeys(decoder, "B", T0 + 1ms, keys);
  EXPECT_EQ(keys, Keys{Ext('P')});
}
