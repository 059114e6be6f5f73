// One text of the story tables: a code page 437 byte string, compared byte
// for byte. A text read by the loader refers to the loaded file's bytes,
// which the story holds (Story::loadedBytes), so that loading copies no text;
// every other text, an edited one or one made from any string, holds its own
// copy. Either way it reads as a std::string_view.
#ifndef SEIKKAILU_STORY_STORY_TEXT_H_
#define SEIKKAILU_STORY_STORY_TEXT_H_

#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class StoryText;

// Any string type other than StoryText itself: std::string, std::string_view, a
// literal.
template <class String>
concept OtherString = !std::same_as<String, StoryText> && std::convertible_to<const String&, std::string_view>;

class StoryText {
 public:
  StoryText() = default;
  // A copy of the bytes of any string, as a std::string would take them.
  template <OtherString String>
  StoryText(const String& bytes) : StoryText(std::string_view(bytes), Copy{}) {}  // NOLINT: implicit, like a string

  // A text that refers to bytes held elsewhere, without a copy.
  // REQUIRES: the bytes outlive the text and every copy of it.
  static StoryText Referring(std::string_view heldBytes) {
    StoryText text;
    text.bytes_ = heldBytes;
    return text;
  }

  StoryText(const StoryText& other);
  StoryText& operator=(const StoryText& other);
  // The owned buffer moves with its pointer, so the view stays valid; the
  // text moved from is left empty.
  StoryText(StoryText&& other) noexcept : bytes_(std::exchange(other.bytes_, {})), owned_(std::move(other.owned_)) {}
  StoryText& operator=(StoryText&& other) noexcept {
    if (this != &other) {
      owned_ = std::move(other.owned_);
      bytes_ = std::exchange(other.bytes_, {});
    }
    return *this;
  }

  operator std::string_view() const noexcept { return bytes_; }  // NOLINT
  std::string_view view() const noexcept { return bytes_; }
  std::string str() const { return std::string(bytes_); }
  const char* data() const noexcept { return bytes_.data(); }
  size_t size() const noexcept { return bytes_.size(); }
  bool empty() const noexcept { return bytes_.empty(); }
  char operator[](size_t i) const { return bytes_[i]; }
  char front() const { return bytes_.front(); }
  char back() const { return bytes_.back(); }
  auto begin() const noexcept { return bytes_.begin(); }
  auto end() const noexcept { return bytes_.end(); }

  // True when the text holds its own copy (for tests of the loader).
  bool OwnsBytes() const noexcept { return owned_ != nullptr; }

 private:
  struct Copy {};
  StoryText(std::string_view bytes, Copy);

  // Found only where a text takes part, so they leave comparisons of other
  // strings alone.
  friend bool operator==(const StoryText& a, const StoryText& b) noexcept { return a.bytes_ == b.bytes_; }
  template <OtherString String>
  friend bool operator==(const StoryText& a, const String& b) noexcept {
    return a.bytes_ == std::string_view(b);
  }

  std::string_view bytes_;       // into owned_, or into bytes held elsewhere
  std::unique_ptr<char[]> owned_;  // null for an empty or a referring text
};

// The bytes as they are, for test output.
std::ostream& operator<<(std::ostream& out, const StoryText& text);

#endif  // SEIKKAILU_STORY_STORY_TEXT_H_
