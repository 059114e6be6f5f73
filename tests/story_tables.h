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

#endif  // SEIKKAILU_TESTS_STORY_TABLES_H_
