/*
 * Appends cursor movements to the caller's string, leaving out parameters the terminal takes as 1.
 * The bytes added must agree with the length functions in the header, since moves are weighed by
 * those before one is sent.
 */
#include "console/escape_sequences.h"

namespace {

constexpr std::string_view Csi = "\x1b[";  // control sequence introducer

void AppendNumber(std::string& out, int n) {
  char digits[12];
  int length = 0;
  // Digits come lowest first and are copied out backwards: 80 is stored as 0, 8. Testing after the
  // first digit lets 0 still give one.
  do digits[length++] = static_cast<char>('0' + n % 10);
  while ((n /= 10) > 0);
  while (length > 0) out += digits[--length];
}

void AppendRelative(std::string& out, int n, char final) {
  out += Csi;
  if (n > 1) AppendNumber(out, n);
  out += final;
}

}  // namespace

void AppendCursorPosition(std::string& out, int row, int column) {
  out += Csi;
  if (row != 1) AppendNumber(out, row);
  if (column != 1) {
    out += ';';
    AppendNumber(out, column);
  }
  out += 'H';
}

void AppendCursorUp(std::string& out, int n) { AppendRelative(out, n, 'A'); }
void AppendCursorDown(std::string& out, int n) { AppendRelative(out, n, 'B'); }
void AppendCursorRight(std::string& out, int n) { AppendRelative(out, n, 'C'); }
void AppendCursorLeft(std::string& out, int n) { AppendRelative(out, n, 'D'); }

void AppendLineFeeds(std::string& out, int n) { out.append(static_cast<size_t>(n), '\n'); }
void AppendBackspaces(std::string& out, int n) { out.append(static_cast<size_t>(n), '\b'); }
void AppendReverseIndexes(std::string& out, int n) {
  for (int i = 0; i < n; ++i) out += ReverseIndex;
}
