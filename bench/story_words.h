// Texts for the benchmarks' generated stories: Finnish words in turn from
// seed, cut to the length asked, so that texts with other seeds differ.
#ifndef SEIKKAILU_BENCH_STORY_WORDS_H_
#define SEIKKAILU_BENCH_STORY_WORDS_H_

#include <cstddef>
#include <string>

inline std::string StoryWords(size_t length, int seed) {
  const std::string words[] = {"Luola ", "on ", "pime\x84 ", "ja ", "kylm\x84, ", "ovi ", "narisee. "};
  std::string text;
  for (int i = seed; text.size() < length; ++i) text += words[i % 7];
  text.resize(length);
  return text;
}

#endif  // SEIKKAILU_BENCH_STORY_WORDS_H_
