#include "console/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedTextTest, EscapesEveryControlAndShowsTheRestByItsKind) {
  struct Case {
    std::string text;
    std::string visible, quoted;       // a story text (code page 437)
    std::string argument, quotedArg;   // a command-line word (bytes kept)
  };
  const Case cases[] = {
      {"", "", "\"\"", "", "''"},
      {"a b~", "a b~", "\"a b~\"", "a b~", "'a b~'"},
      {"\t\n\r", "\\t\\n\\r", "\"\\t\\n\\r\"", "\\t\\n\\r", "'\\t\\n\\r'"},
      {std::string("\0\x01\x1b\x1f\x7f", 5), "\\x00\\x01\\x1b\\x1f\\x7f", "\"\\x00\\x01\\x1b\\x1f\\x7f\"",
       "\\x00\\x01\\x1b\\x1f\\x7f", "'\\x00\\x01\\x1b\\x1f\\x7f'"},
      // Only the quote in use and the backslash are escaped, and only quoted.
      {"\"'\\", "\"'\\", "\"\\\"'\\\\\"", "\"'\\", "'\"\\'\\\\'"},
      // Code page 437 glyphs for a story, the bytes as given for a word.
      {"\x84\xe4\xff", "\u00e4\u03a3\u00a0", "\"\u00e4\u03a3\u00a0\"", "\x84\xe4\xff", "'\x84\xe4\xff'"},
      {"Mets\xc3\xa4", "Mets\u251c\u00f1", "\"Mets\u251c\u00f1\"", "Mets\xc3\xa4", "'Mets\xc3\xa4'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(VisibleText(c.text), c.visible);
    EXPECT_EQ(QuotedText(c.text), c.quoted);
    EXPECT_EQ(VisibleArgument(c.text), c.argument);
    EXPECT_EQ(QuotedArgument(c.text), c.quotedArg);
  }
}

}  // namespace
