// Test helpers that read a recorded screen (the ScreenText kept by scripted
// keys, or a named checkpoint) by row and column instead of by offset.
#ifndef SEIKKAILU_TESTS_RECORDED_SCREEN_H_
#define SEIKKAILU_TESTS_RECORDED_SCREEN_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/scripted_keys.h"
#include "console/screen.h"

// Row r (1..25) of a recorded ScreenText.
inline std::string RowOf(const std::string& screenText, int r) {
  return screenText.substr(static_cast<size_t>(r - 1) * (ScreenColumns + 1), ScreenColumns);
}
inline std::string RowOf(const SeenScreen& seen, int r) { return RowOf(seen.text, r); }

// The length cells from row r, column c (both from 1) of a recorded ScreenText.
inline std::string TextAt(const std::string& screenText, int r, int c, size_t length) {
  return RowOf(screenText, r).substr(static_cast<size_t>(c - 1), length);
}

// The text padded with blanks to a full row.
inline std::string Padded(std::string text) {
  text.resize(ScreenColumns, ' ');
  return text;
}

// Checks rows first.. of a recorded screen against expected texts (padded to 80).
inline void ExpectRows(const std::string& screenText, int first, const std::vector<std::string>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    int r = first + static_cast<int>(i);
    EXPECT_EQ(RowOf(screenText, r), Padded(rows[i])) << "row " << r;
  }
}
inline void ExpectRows(const SeenScreen& seen, int first, const std::vector<std::string>& rows) {
  ExpectRows(seen.text, first, rows);
}

#endif  // SEIKKAILU_TESTS_RECORDED_SCREEN_H_
