/*
 * Copies story texts by kind: an owning text gets a fresh buffer, a referring one shares the same
 * bytes.
 */
#include "story/story_text.h"

#include <algorithm>
#include <ostream>

StoryText::StoryText(std::string_view bytes, Copy) {
  if (bytes.empty()) return;
  owned_ = std::make_unique_for_overwrite<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), owned_.get());
  bytes_ = std::string_view(owned_.get(), bytes.size());
}

StoryText::StoryText(const StoryText& other) : StoryText(other.owned_ ? StoryText(other.bytes_, Copy{}) : Referring(other.bytes_)) {}

StoryText& StoryText::operator=(const StoryText& other) {
  // The copy is complete before the move, so a failed allocation leaves this text unchanged.
  if (this != &other) *this = StoryText(other);
  return *this;
}

std::ostream& operator<<(std::ostream& out, const StoryText& text) { return out << text.view(); }
