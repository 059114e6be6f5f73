#include "play/wrap_text.h"

#include <cstddef>

std::vector<std::string> WrapText(std::string_view text, int room) {
  const size_t width = static_cast<size_t>(room);
  std::vector<std::string> rows;
  size_t start = 0;
  while (text.size() - start > width) {
    // The blank may stand right after a full row: a word of exactly room
    // bytes then fills its row.
    size_t blank = text.rfind(' ', start + width);
    if (blank != std::string_view::npos && blank >= start) {
      rows.emplace_back(text.substr(start, blank - start));
      start = blank + 1;
    } else {
      rows.emplace_back(text.substr(start, width));
      start += width;
    }
  }
  rows.emplace_back(text.substr(start));
  return rows;
}
