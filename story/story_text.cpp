#include "story/story_text.h"

#include <algorithm>
#include <ostream>

Text::Text(std::string_view bytes, Copy) {
  if (bytes.empty()) return;
  owned_ = std::make_unique_for_overwrite<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), owned_.get());
  bytes_ = std::string_view(owned_.get(), bytes.size());
}

Text Text::Referring(std::string_view heldBytes) {
  Text text;
  text.bytes_ = heldBytes;
  return text;
}

Text::Text(const Text& other) : Text(other.owned_ ? Text(other.bytes_, Copy{}) : Referring(other.bytes_)) {}

Text& Text::operator=(const Text& other) {
  if (this != &other) *this = Text(other);
  return *this;
}

// The owned buffer moves with its pointer, so the view stays valid; the
// text moved from is left empty.
Text::Text(Text&& other) noexcept : bytes_(other.bytes_), owned_(std::move(other.owned_)) {
  other.bytes_ = {};
}

Text& Text::operator=(Text&& other) noexcept {
  if (this != &other) {
    owned_ = std::move(other.owned_);
    bytes_ = other.bytes_;
    other.bytes_ = {};
  }
  return *this;
}

std::ostream& operator<<(std::ostream& out, const Text& text) { return out << text.view(); }
