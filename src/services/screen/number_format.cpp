// The list format of a Single: a sign position, at most 7 significant digits,
// fixed form while the digits stay within 7 places either side of the point,
// exponent form beyond.

#include "services/screen/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quombel {

namespace {

constexpr int kKeptDigits = 7;
constexpr int kFixedLimit = 7;

// The magnitude as digits d1 ... dn (d1 not 0, no trailing zeros) times 10 to
// the power exponent, the digits read as a whole number.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal to_seven_digits(double magnitude) {
  // The first 16 significant digits. For a finite magnitude above 0, "%.*e"
  // writes one digit, the point, kFraction digits, then 'e' and the power of
  // ten of the first digit; the reads below follow that layout.
  constexpr int kFraction = 15;
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", kFraction, magnitude);
  std::string digits;
  digits += text[0];
  digits.append(text + 2, kFraction);
  int power = std::atoi(text + 2 + kFraction + 1);

  // Keep 7; an 8th digit of 5 or more carries into them.
  std::string kept = digits.substr(0, kKeptDigits);
  if (digits[kKeptDigits] >= '5') {
    int at = kKeptDigits - 1;
    while (at >= 0 && kept[at] == '9') kept[at--] = '0';
    if (at >= 0) {
      ++kept[at];
    } else {
      kept.assign(1, '1');  // seven 9s become 1, one power of ten higher
      ++power;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  const int n = static_cast<int>(kept.size());
  return Decimal{kept, power - (n - 1)};
}

std::string fixed_form(const Decimal& decimal) {
  const int n = static_cast<int>(decimal.digits.size());
  const int before_point = n + decimal.exponent;
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + string.
  std::string text;
  if (before_point >= n) {
    text = decimal.digits;
    text.append(before_point - n, '0');
  } else if (before_point > 0) {
    text.assign(decimal.digits, 0, before_point);
    text += '.';
    text.append(decimal.digits, before_point);
  } else {
    text += '.';
    text.append(-before_point, '0');
    text += decimal.digits;
  }
  return text;
}

std::string exponent_form(const Decimal& decimal) {
  const int n = static_cast<int>(decimal.digits.size());
  const int power = decimal.exponent + n - 1;
  std::string text(1, decimal.digits[0]);
  if (n > 1) {
    text += '.';
    text.append(decimal.digits, 1);
  }
  text += power >= 0 ? "E+" : "E-";
  const std::string magnitude = std::to_string(std::abs(power));
  if (magnitude.size() < 2) text += '0';
  return text + magnitude;
}

}  // namespace

std::string format_number(Single value) {
  const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  if (value == 0) return " 0";
  if (!std::isfinite(value)) return sign + (std::isnan(value) ? "NaN" : "Inf");
  const Decimal decimal = to_seven_digits(std::fabs(static_cast<double>(value)));
  const int n = static_cast<int>(decimal.digits.size());
  const bool fixed =
      std::abs(decimal.exponent) <= kFixedLimit && n + decimal.exponent <= kFixedLimit;
  return sign + (fixed ? fixed_form(decimal) : exponent_form(decimal));
}

}  // namespace quombel
