#include "services/input/number_parse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "services/numbers/conversions.h"
#include "services/stop/error_numbers.h"

namespace quombel {

namespace {

constexpr std::uint8_t kNotOneNumber = 0;

// Digits of a decimal mantissa that count; later ones are dropped, not rounded.
constexpr int kSignificantDigits = 18;

// Far beyond any power of ten that can still give a finite, non-zero double
// from an 18-digit mantissa, and small enough never to overflow while read.
constexpr std::int64_t kExponentLimit = 100000;

// The text and how far it has been read. A character is its code 0 to 255,
// and -1 past the end.
struct Scan {
  std::string_view text;
  std::size_t position = 0;
};

int peek(const Scan& scan) {
  if (scan.position >= scan.text.size()) return -1;
  return static_cast<unsigned char>(scan.text[scan.position]);
}

void skip_blanks(Scan& scan) {
  while (peek(scan) == ' ') ++scan.position;
}

int upper(int c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

// The digit's value in base 8 or 16, or -1 when it is not a digit of the base.
int digit_value(int c, int base) {
  int value = -1;
  if (is_digit(c)) value = c - '0';
  if (c = upper(c); c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Reads a "+" or "-" if one stands here; true for "-".
bool read_sign(Scan& scan) {
  const int c = peek(scan);
  if (c != '+' && c != '-') return false;
  ++scan.position;
  return c == '-';
}

// What the type suffixes need to know of a number, besides its value.
struct Number {
  double value = 0;
  bool fits_int16 = false;  // "%" may follow
  bool fits_int32 = false;  // "&" may follow
};

bool in_int16(std::int64_t v) {
  return v >= -32768 && v <= 32767;
}
bool in_int32(std::int64_t v) {
  return v >= -2147483648LL && v <= 2147483647LL;
}

// mantissa x 10^exponent, correctly rounded to binary64; nullopt above the
// binary64 range. Underflow gives a subnormal or zero.
std::optional<double> scale_decimal(std::uint64_t mantissa, std::int64_t exponent) {
  if (mantissa == 0) return 0.0;
  exponent = std::clamp(exponent, -kExponentLimit, kExponentLimit);
  char digits[48];
  std::snprintf(digits, sizeof digits, "%llue%lld", static_cast<unsigned long long>(mantissa),
                static_cast<long long>(exponent));
  const double value = std::strtod(digits, nullptr);
  if (std::isinf(value)) return std::nullopt;
  return value;
}

// A decimal number, blanks ignored inside it and after it; nullopt when its
// value is above the binary64 range.
std::optional<Number> read_decimal(Scan& scan) {
  const bool negative = read_sign(scan);
  std::uint64_t mantissa = 0;
  int significant = 0;
  std::int64_t exponent = 0;  // the power of ten the mantissa stands for
  bool any_digit = false;
  bool point = false;
  for (;;) {
    skip_blanks(scan);
    const int c = peek(scan);
    if (c == '.' && !point) {
      point = true;
      ++scan.position;
      continue;
    }
    if (!is_digit(c)) break;
    ++scan.position;
    any_digit = true;
    const int digit = c - '0';
    if (significant == 0 && digit == 0) {
      if (point) --exponent;
    } else if (significant < kSignificantDigits) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit);
      ++significant;
      if (point) --exponent;
    } else if (!point) {
      ++exponent;
    }
  }
  const int letter = upper(peek(scan));
  const bool has_exponent = letter == 'E' || letter == 'D';
  if (has_exponent) {
    ++scan.position;
    skip_blanks(scan);
    const bool exponent_negative = read_sign(scan);
    std::int64_t written = 0;
    for (;;) {
      skip_blanks(scan);
      if (!is_digit(peek(scan))) break;
      written = std::min(written * 10 + (peek(scan) - '0'), kExponentLimit);
      ++scan.position;
    }
    exponent += exponent_negative ? -written : written;
  }

  const std::optional<double> magnitude = scale_decimal(mantissa, exponent);
  if (!magnitude) return std::nullopt;
  Number number;
  number.value = negative ? -*magnitude : *magnitude;
  // Dropped digits (exponent above 0) make the number at least 10^18.
  if (any_digit && !point && !has_exponent && exponent == 0) {
    const auto whole = static_cast<std::int64_t>(mantissa);
    const std::int64_t signed_whole = negative ? -whole : whole;
    number.fits_int16 = in_int16(signed_whole);
    number.fits_int32 = in_int32(signed_whole);
  }
  return number;
}

// The signed value of an &H, &O or & constant, read after its "&"; nullopt
// when its digits make more than 32 bits, which is taken as an overflow.
std::optional<std::int64_t> read_constant(Scan& scan) {
  int base = 8;
  const int prefix = upper(peek(scan));
  if (prefix == 'H') base = 16;
  if (prefix == 'H' || prefix == 'O') ++scan.position;
  const bool negative = read_sign(scan);
  std::int64_t digits = 0;
  for (int d; (d = digit_value(peek(scan), base)) >= 0; ++scan.position) {
    digits = digits * base + d;
    if (digits > 0xFFFFFFFFLL) return std::nullopt;
  }
  return negative ? -digits : digits;
}

// 0 to 65535 read as a 16-bit integer unless the "&" suffix follows, all
// else as a 32-bit one.
Number constant_number(std::int64_t signed_value, bool long_suffix) {
  Number number;
  if (signed_value >= 0 && signed_value <= 65535 && !long_suffix) {
    number.value = static_cast<std::int16_t>(signed_value);
  } else {
    number.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(signed_value));
  }
  number.fits_int32 = in_int32(signed_value);
  number.fits_int16 = number.fits_int32 && in_int16(static_cast<std::int64_t>(number.value));
  return number;
}

// The type suffix standing here, taken; 0 when there is none.
int read_suffix(Scan& scan) {
  const int c = peek(scan);
  if (c != '!' && c != '#' && c != '%' && c != '&') return 0;
  ++scan.position;
  return c;
}

ParseResult reject(std::uint8_t error_number) {
  ParseResult result;
  result.error_number = error_number;
  return result;
}

}  // namespace

ParseResult parse_number(std::string_view text) {
  Scan scan{text};
  skip_blanks(scan);
  Number number;
  int suffix = 0;
  if (peek(scan) == '&') {
    ++scan.position;
    const std::optional<std::int64_t> signed_value = read_constant(scan);
    if (!signed_value) return reject(kOverflow);
    suffix = read_suffix(scan);
    number = constant_number(*signed_value, suffix == '&');
  } else {
    const std::optional<Number> decimal = read_decimal(scan);
    if (!decimal) return reject(kOverflow);
    number = *decimal;
    suffix = read_suffix(scan);
  }
  if (suffix == '%' && !number.fits_int16) return reject(kTypeMismatch);
  if (suffix == '&' && !number.fits_int32) return reject(kTypeMismatch);
  skip_blanks(scan);
  if (scan.position != text.size()) return reject(kNotOneNumber);
  const std::optional<Single> single = narrow_to_single(number.value);
  if (!single) return reject(kOverflow);
  ParseResult result;
  result.accepted = true;
  // Every zero is +0, an underflow after a "-" included.
  result.value = *single == 0 ? 0.0f : *single;
  return result;
}

}  // namespace quombel
