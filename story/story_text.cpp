#include "story/story_text.h"

#include <algorithm>
#include <ostream>

Text::Text(std::string_view bytes, Copy) {
  if (bytes.empty()) return;
  owned_ = std::make_unique_for_overwrite<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), owned_.get());
  bytes_ = std::string_view(owned_.get(), bytes.size());
}

Text::Text(const Text& other) : Text(other.owned_ ? Text(other.bytes_, Copy{}) : Referring(other.bytes_)) {}

Text& Text::operator=(const Text& other) {
  if (this != &other) *this = Text(other);
  return *this;
}

std::ostream& operator<<(std::ostream& out, const Text& text) { return out << text.view(); }
