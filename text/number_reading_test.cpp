/*
 * Checks ReadNumber and RoundHalfEven against tables of inputs and expected doubles. A failing row
 * prints its input, and since the checks are EXPECT macros, the remaining rows still run.
 */
#include "text/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

TEST(NumberReadingTest, ReadsDecimalAndRadixForms) {
  struct Case {
    std::string text;
    double value;
  };
  // The two huge exponents are capped at 100000 while being read, so the sign of 1 + 100000 or 1 -
  // 100000 picks infinity or 0. "0E99999" returns 0 before its exponent is looked at.
  const Case cases[] = {
      {"0", 0},        {"-3", -3},      {"+7", 7},         {"abc", 0},       {"", 0},
      {"999", 999},    {"1 2", 12},     {" - 3 ", -3},     {"2.5", 2.5},     {".5", 0.5},
      {"5.", 5},       {"1.2.3", 1.2},  {"12abc", 12},     {"-", 0},         {".", 0},
      {"1E2", 100},    {"1e2", 100},    {"1D2", 100},      {"1d+2", 100},    {"25E-1", 2.5},
      {"1E", 1},       {"1E+", 1},      {"E2", 0},         {"1E9", 1e9},     {"007", 7},
      {"&HF", 15},     {"&hf", 15},     {"&H1G", 1},       {"&H", 0},        {"&17", 15},
      {"&O17", 15},    {"&o17", 15},    {"&8", 0},         {"&", 0},         {"& H F", 15},
      {"1E99999999", Infinity},         {"-1E400", -Infinity},             {"1E-99999999", 0},
      {"0E99999", 0},  {"0.000", 0},    {std::string(400, '9'), Infinity}, {"0.00012E4", 1.2},
      {"&H" + std::string(300, 'F'), Infinity},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberReadingTest, RoundsHalvesToTheEvenNeighbour) {
  // For -2.5 the floor is -3 and the fraction 0.5; -3 is odd, so the result is -3 + 1 = -2.
  const double cases[][2] = {{2.5, 2}, {3.5, 4},   {0.5, 0},   {1.5, 2},   {-2.5, -2}, {-3.5, -4},
                             {2.4, 2}, {2.6, 3},   {-2.6, -3}, {0, 0},     {499.5, 500}, {500.5, 500},
                             {1e300, 1e300}, {Infinity, Infinity}, {-Infinity, -Infinity}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

}  // namespace
