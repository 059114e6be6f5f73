// A small, strict terminal for tests: it follows the few sequences the
// presenter may send and reports anything else, and anything that would
// depend on a terminal's quirks, as an error: a scroll (LF on the last row,
// reverse index on the first), a move outside the screen, a glyph while
// autowrap is on, a move to the left from a cursor held in the last column.
// A test that hands the terminal back to a shell may allow a line feed on the
// last row to scroll the screen up, as a real terminal does, and count it.
#ifndef SEIKKAILU_TESTS_TERMINAL_EMULATOR_H_
#define SEIKKAILU_TESTS_TERMINAL_EMULATOR_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/presenter.h"
#include "console/screen.h"

struct TerminalEmulator {
  int rows = ScreenRows;
  std::vector<std::array<std::string, ScreenColumns>> cells;  // UTF-8 glyph per cell
  int row = 1, column = 1;
  bool held = false;  // a glyph was written in the last column
  bool cursorVisible = true;
  bool autowrap = true;
  bool allowScroll = false;  // a line feed on the last row scrolls up instead of failing
  int scrolled = 0;          // the scrolls so made

  explicit TerminalEmulator(int rowCount = ScreenRows) : rows(std::max(rowCount, 1)), cells(rows) {
    EraseCells(1, 1, rows, ScreenColumns);
  }

  void EraseCells(int fromRow, int fromColumn, int toRow, int toColumn) {
    for (int r = fromRow; r <= toRow; ++r)
      for (int c = (r == fromRow ? fromColumn : 1); c <= (r == toRow ? toColumn : ScreenColumns); ++c)
        cells[r - 1][c - 1] = " ";
  }

  // Applies bytes; returns an error text for anything unexpected.
  std::string Apply(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      uint8_t b = static_cast<uint8_t>(bytes[i]);
      if (b == 0x1b) {
        if (i + 1 < bytes.size() && bytes[i + 1] == 'M') {
          if (row == 1) return "reverse index on the first row scrolls";
          --row;
          i += 2;
          continue;
        }
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return "bare ESC";
        size_t j = i + 2;
        std::string params;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == '?'))
          params += bytes[j++];
        if (j >= bytes.size()) return "cut sequence";
        char final = bytes[j];
        i = j + 1;
        std::string error = Sequence(params, final);
        if (!error.empty()) return error;
        continue;
      }
      if (b == '\b') {
        if (held) return "backspace from a cursor held in the last column";
        if (column == 1) return "backspace in column 1";
        --column;
      } else if (b == '\r') {
        column = 1;
        held = false;
      } else if (b == '\n') {
        if (row < rows) {
          ++row;
        } else if (allowScroll) {
          std::rotate(cells.begin(), cells.begin() + 1, cells.end());
          EraseCells(rows, 1, rows, ScreenColumns);
          ++scrolled;
        } else {
          return "line feed on the last row scrolls";
        }
      } else if (b == '\a') {
      } else {
        if (b < 0x20 || b == 0x7f || (b >= 0x80 && b < 0xC0)) return "control or stray byte";
        size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        if (i + length > bytes.size()) return "cut glyph";
        std::string glyph = bytes.substr(i, length);
        if (glyph[0] == '\xc2' && static_cast<uint8_t>(glyph[1]) < 0xA0) return "C1 control";
        if (autowrap) return "autowrap must be off while drawing";
        cells[row - 1][column - 1] = glyph;
        held = column == ScreenColumns;
        if (column < ScreenColumns) ++column;
        i += length;
        continue;
      }
      ++i;
    }
    return "";
  }

  // Terminal rows 1..view.rows must show model rows view.firstRow.., and the
  // cursor must be where the model has it (column 80 for past the end).
  std::string Mismatch(const Screen& model, FrameView view = {}) const {
    for (int t = 1; t <= view.rows; ++t)
      for (int c = 1; c <= ScreenColumns; ++c)
        if (cells[t - 1][c - 1] != Cp437Glyph(model.At(view.firstRow + t - 1, c)))
          return "cell " + std::to_string(t) + "," + std::to_string(c);
    if (cursorVisible != model.cursorVisible) return "cursor visibility";
    int modelRow = std::clamp(model.row - view.firstRow + 1, 1, view.rows);
    if (model.cursorVisible && (row != modelRow || column != std::min(model.column, ScreenColumns)))
      return "cursor position";
    return "";
  }

 private:
  std::string Sequence(const std::string& params, char final) {
    bool plain = params.find('?') == std::string::npos;
    if (final == 'H' && plain) {
      int r = 1, c = 1;
      if (!params.empty() && params[0] == ';') {
        if (sscanf(params.c_str() + 1, "%d", &c) != 1) return "bad CUP";
      } else if (!params.empty() && sscanf(params.c_str(), "%d;%d", &r, &c) < 1) {
        return "bad CUP";
      }
      if (r < 1 || r > rows || c < 1 || c > ScreenColumns) return "CUP outside";
      row = r;
      column = c;
      held = false;
      return "";
    }
    if (plain && params.find(';') == std::string::npos && final >= 'A' && final <= 'D') {
      int n = params.empty() ? 1 : std::stoi(params);
      if (n < 1) return "zero move";
      int r = row + (final == 'B' ? n : final == 'A' ? -n : 0);
      int c = column + (final == 'C' ? n : final == 'D' ? -n : 0);
      if (r < 1 || r > rows || c < 1 || c > ScreenColumns) return "relative move outside";
      if (final == 'D' && held) return "left move from a cursor held in the last column";
      if (final == 'C' || final == 'D') held = false;
      row = r;
      column = c;
      return "";
    }
    if (final == 'K' && (params.empty() || params == "1" || params == "2")) {
      int from = params.empty() ? column : 1, to = params == "1" ? column : ScreenColumns;
      EraseCells(row, from, row, to);
      return "";
    }
    if (final == 'J' && (params.empty() || params == "1" || params == "2")) {
      if (params.empty()) EraseCells(row, column, rows, ScreenColumns);
      if (params == "1") EraseCells(1, 1, row, column);
      if (params == "2") EraseCells(1, 1, rows, ScreenColumns);
      return "";
    }
    if (final == 'm' && params.empty()) return "";
    if (params == "?25" && (final == 'l' || final == 'h')) {
      cursorVisible = final == 'h';
      return "";
    }
    if (params == "?7" && (final == 'l' || final == 'h')) {
      autowrap = final == 'h';
      return "";
    }
    return "unexpected sequence " + params + final;
  }
};

#endif  // SEIKKAILU_TESTS_TERMINAL_EMULATOR_H_
