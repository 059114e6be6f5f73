// A test helper: every member of every slot of the story tables as one byte
// string (hidden choices and the exact count included, each text behind its
// length), so that two tables are equal byte for byte exactly when their
// strings are.
#ifndef SEIKKAILU_TESTS_STORY_TABLES_H_
#define SEIKKAILU_TESTS_STORY_TABLES_H_

#include <string>
#include <string_view>

#include "story/story.h"

inline std::string TablesBytes(const Story& story) {
  std::string bytes;
  auto add = [&](std::string_view text) {
    bytes += std::to_string(text.size());
    bytes += ':';
    bytes += text;
  };
  for (const Place& place : story.places) {
    add(place.name);
    add(place.description);
    bytes += std::to_string(place.choiceCount) + ';';
    for (const Choice& choice : place.choices) {
      add(choice.text);
      add(choice.target);
      add(choice.notice);
    }
  }
  return bytes;
}

// For test assertions: equal, or where the first difference is, shortly.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  size_t from = at < 40 ? 0 : at - 40;
  return "differ at byte " + std::to_string(at) + ": ..." + a.substr(from, 80) + "... against ..." +
         b.substr(from, 80) + "...";
}

#endif  // SEIKKAILU_TESTS_STORY_TABLES_H_
