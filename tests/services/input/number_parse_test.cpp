#include "services/input/number_parse.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string_view>
#include <vector>

namespace quombel {
namespace {

struct Accepted {
  std::string_view text;
  Single value;
};

void expect_accepted(const std::vector<Accepted>& cases) {
  for (const Accepted& c : cases) {
    const ParseResult result = parse_number(c.text);
    ASSERT_TRUE(result.accepted) << '"' << c.text << "\" error " << int{result.error_number};
    EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
    // A zero is always +0.
    EXPECT_EQ(std::signbit(result.value), std::signbit(c.value)) << '"' << c.text << '"';
  }
}

struct Rejected {
  std::string_view text;
  int error_number;
};

void expect_rejected(const std::vector<Rejected>& cases) {
  for (const Rejected& c : cases) {
    const ParseResult result = parse_number(c.text);
    EXPECT_FALSE(result.accepted) << '"' << c.text << "\" gave " << result.value;
    EXPECT_EQ(int{result.error_number}, c.error_number) << '"' << c.text << '"';
  }
}

TEST(ParseNumber, DecimalForms) {
  expect_accepted({
      {"5", 5},
      {"  -1.5e2  ", -150},
      {"1 000", 1000},
      {"- 5", -5},
      {"+.5", 0.5f},
      {"5.", 5},
      {"2E", 2},
      {"2E+", 2},
      {"2e-", 2},
      {"1D3", 1000},
      {"1d-3", 0.001f},
      {"1.5 E 3", 1500},
      {"1 E - 3", 0.001f},
      {"1E3 4", 1e34f},  // blanks inside the exponent too
      {"000123", 123},
      {"0.05", 0.05f},
      {"0.1", 0.100000001490116f},
      {"16777217", 16777216},
      {"16777219", 16777220},  // halfway, to the even neighbour
  });
}

TEST(ParseNumber, NoDigitsOrOnlyZerosGivePlusZero) {
  expect_accepted({
      {"", 0},
      {"   ", 0},
      {".", 0},
      {"-", 0},
      {"E5", 0},
      {"-E5", 0},
      {"-0", 0},
      {"-0.000E5", 0},
      {"0E99999999999999999999", 0},
  });
}

TEST(ParseNumber, OnlyEighteenSignificantDigitsCount) {
  expect_accepted({
      // Leading zeros do not count, before or after the point.
      {"0000000000000000000000012", 12},
      {"0.000000000000000000001234567890123456789", 1.23456789012345678e-21f},
      // Dropped digits still scale the number.
      {"1234567890123456789012", 1.23456789012345678e21f},
      // The 19th digit is dropped, not rounded: with it the number would lie
      // above the halfway point between 1 and the next Single.
      {"1.000000059604644887", 1.0f},
      {"1.00000005960464489", 1.0f + FLT_EPSILON},
  });
}

TEST(ParseNumber, MagnitudeLimits) {
  const float smallest = std::ldexp(1.0f, -149);
  expect_accepted({
      {"3.4028235E38", FLT_MAX},
      {"-3.4028235E38", -FLT_MAX},
      {"1E-40", 1e-40f},
      {"1.4E-45", smallest},
      {"1E-50", 0},
      {"-1E-50", 0},  // an underflow to zero is +0 as well
      {"-1E-400", 0},
      {"1E-400", 0},
      {"1E-99999999999999999999", 0},
      {"0.0001E42", 1e38f},
  });
  expect_rejected({
      {"1E39", 6},
      {"-1E39", 6},
      {"3.4028236E38", 6},
      {"1E308", 6},
      {"1.8E308", 6},
      {"1E400", 6},
      {"1E99999999999999999999", 6},
      {"1000000000000000000000000000000000000000", 6},
      // A binary64 overflow stops the reading at once; a Single overflow is
      // found only after the rest of the text has been checked.
      {"1E400,", 6},
      {"1E400%", 6},
      {"1E39,", 0},
  });
}

TEST(ParseNumber, Constants) {
  expect_accepted({
      {"&H10", 16},       {"&h1f", 31},       {"&HFFFF", -1},
      {"&HFFFF&", 65535}, {"&H7FFF", 32767},  {"&H8000", -32768},
      {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&H80000000", -2147483648.0f},
      {"&H-1F", -31},     {"&H+1F", 31},      {"&H-FFFF", -65535},
      {"&O7", 7},         {"&7", 7},          {"&O17", 15},
      {"&o17", 15},       {"&17", 15},        {"&H0000000000010", 16},
      {"&H", 0},          {"&O", 0},          {"&", 0},
      {"  &H10  ", 16},
  });
  expect_rejected({
      {"&8", 0},
      {"&O8", 0},
      {"&H 1", 0},
      {"&H1G", 0},
      {"&H--1", 0},
      {"& H1", 0},
      {"&H10 &", 0},  // no blanks before a constant's suffix
      {"&H100000000", 6},
  });
}

TEST(ParseNumber, TypeSuffixes) {
  expect_accepted({
      {"12%", 12},
      {"-32768%", -32768},
      {"32767%", 32767},
      {"3!", 3},
      {"3#", 3},
      {"1.5!", 1.5f},
      {"1E3#", 1000},
      {"5 !", 5},
      {"5% ", 5},
      {"!", 0},
      {"40000&", 40000},
      {"-2147483648&", -2147483648.0f},
      {"0000000000000000000012%", 12},
      {"&HFFFF%", -1},
      {"&H-8000%", -32768},
      {"&H7FFFFFFF&", 2147483647.0f},
      {"&H10000&", 65536},
  });
  expect_rejected({
      {"1.5%", 13},
      {"12.%", 13},
      {"40000%", 13},
      {"32768%", 13},
      {"%", 13},
      {"-%", 13},
      {"-&H10", 13},  // a sign cannot precede a constant: "&" is a suffix here
      {"1E3&", 13},
      {"1E3%", 13},
      {"2147483648&", 13},
      {"1234567890123456789%", 13},
      {"&H10000%", 13},
      {"&HFFFFFFFF%", 13},
      {"&HFFFFFFFF&", 13},
      {"5!!", 0},
      {"5!%", 0},
  });
}

TEST(ParseNumber, AnythingLeftOverRejectsWithoutErrorNumber) {
  expect_rejected({
      {"5,6", 0},
      {"12abc", 0},
      {"1.2.3", 0},
      {"5 -", 0},
      {"--5", 0},
      {"+-5", 0},
      {"1E5E5", 0},
      {"1E+-5", 0},
      {"1e5.", 0},
      {"x", 0},
      {"\t5", 0},
      {"5\xe9", 0},
      {std::string_view("5\0", 2), 0},
  });
}

}  // namespace
}  // namespace quombel
