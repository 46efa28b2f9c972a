// Number parsing on arbitrary bytes. An accepted value is finite and never
// -0; a plain decimal of at most 18 significant digits reads as the nearest
// Single; blanks around an entry never change how it reads.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "services/input/line_input.h"
#include "services/input/number_parse.h"

namespace {

using quombel::ParseResult;
using quombel::fuzz::fail;

// The text of a plain decimal, without the blanks around it and with E for
// its exponent letter, in the form strtod reads: a sign, digits with at most
// one point, and an exponent with digits; nothing else, no blank inside.
struct PlainDecimal {
  std::string text;
  int significant_digits = 0;
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::optional<PlainDecimal> plain_decimal(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  PlainDecimal plain;
  std::size_t at = 0;
  if (text[at] == '+' || text[at] == '-') plain.text += text[at++];
  int digits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (is_digit(c)) {
      ++digits;
      // Leading zeros are not significant; every digit after the first other one is.
      if (c != '0' || plain.significant_digits > 0) ++plain.significant_digits;
    } else {
      break;
    }
    plain.text += c;
  }
  if (digits == 0) return std::nullopt;
  if (at < text.size() &&
      (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    plain.text += 'e';
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) plain.text += text[at++];
    int exponent_digits = 0;
    for (; at < text.size() && is_digit(text[at]); ++at, ++exponent_digits) plain.text += text[at];
    if (exponent_digits == 0) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  return plain;
}

// A binary64 value narrowed to the nearest Single, ties to even; nothing when
// that is an infinity (from halfway between the largest Single and 2^128 on).
std::optional<float> nearest_single(double wide) {
  if (!(std::fabs(wide) < 0x1.ffffffp+127)) return std::nullopt;
  return static_cast<float>(wide);
}

// Whether the result is the expected Single, or the rejection with error 6
// that stands for a value too large for one.
bool reads_as(const ParseResult& result, std::optional<float> expected) {
  if (!expected) return !result.accepted && result.error_number == 6;
  return result.accepted && result.value == *expected;
}

void check_plain_decimal(std::string_view text, const ParseResult& result) {
  const std::optional<PlainDecimal> plain = plain_decimal(text);
  if (!plain || plain->significant_digits > 18) return;
  // strtof rounds once, correctly. Rounding to binary64 first and then to a
  // Single, which the number rules allow as well, differs from it only for
  // decimals within a binary64 rounding step of halfway between two Singles.
  const float once = std::strtof(plain->text.c_str(), nullptr);
  const std::optional<float> correctly_rounded =
      std::isinf(once) ? std::nullopt : std::optional<float>(once);
  const std::optional<float> through_binary64 =
      nearest_single(std::strtod(plain->text.c_str(), nullptr));
  if (reads_as(result, correctly_rounded) || reads_as(result, through_binary64)) return;
  fail("\"%s\" read as accepted=%d value=%.9g error=%d, not as the nearest Single %.9g",
       plain->text.c_str(), result.accepted, static_cast<double>(result.value), result.error_number,
       static_cast<double>(once));
}

bool same_reading(const ParseResult& a, const ParseResult& b) {
  if (a.accepted != b.accepted) return false;
  return a.accepted ? a.value == b.value : a.error_number == b.error_number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An entry holds at most 255 characters; two blanks go round it below.
  if (size > quombel::kEntryLimit - 2) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ParseResult result = quombel::parse_number(text);
  if (result.accepted) {
    if (!std::isfinite(result.value)) fail("an accepted value is not finite");
    if (result.value == 0 && std::signbit(result.value)) fail("an accepted value is -0");
  } else if (result.error_number != 0 && result.error_number != 6 && result.error_number != 13) {
    fail("a rejection with error number %d", result.error_number);
  }
  check_plain_decimal(text, result);
  if (!same_reading(result, quombel::parse_number(" " + text + " "))) {
    fail("blanks around the entry change how it reads");
  }
  return 0;
}
