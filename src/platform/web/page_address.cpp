/*
 * Turns the text after '#' in the page's address into a command line, and a run's four-part time
 * and its answers back into such text. Reading splits the text at '&' first and decodes percent
 * escapes within each value afterwards, so an escaped '&' stays part of its value. Writing escapes
 * whatever is not plain, which keeps the two directions in step. Answers are code page 437 inside
 * the program and UTF-8 in the address. Nothing is kept between calls.
 */
#include "platform/web/page_address.h"

#include <optional>

#include "platform/font/cp437_unicode.h"
#include "platform/font/utf8_cp437.h"

namespace quombel {

namespace {

std::optional<int> hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// The bytes a percent-encoded text stands for; nothing when an escape is cut
// short or not hexadecimal.
std::optional<std::string> percent_decoded(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes.push_back(text[i]);
      continue;
    }
    // Both digits must lie inside the text: "%41" passes with i = 0 and size 3, "%4" does not.
    if (i + 2 >= text.size()) return std::nullopt;
    const std::optional<int> high = hex_digit(text[i + 1]);
    const std::optional<int> low = hex_digit(text[i + 2]);
    if (!high || !low) return std::nullopt;
    bytes.push_back(static_cast<char>(*high * 16 + *low));
    i += 2;
  }
  return bytes;
}

// Characters that stand for themselves in a run's address.
bool is_plain(char c) {
  // '+' stands for itself here, and percent_decoded does not make it a space; '&', '=', ',' and
  // '%' are left out because they have a meaning in the address.
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
         c == '-' || c == '+' || c == '_' || c == '~' || c == ':';
}

void append_encoded(std::string& out, std::string_view utf8) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : utf8) {
    if (is_plain(c)) {
      out.push_back(c);
      continue;
    }
    // Unsigned first, as a negative char would give a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    out += {'%', kHex[byte >> 4], kHex[byte & 15]};
  }
}

// Three bytes at most, enough for characters up to U+FFFF. U+00E9 takes the middle branch and
// gives C3 A9.
std::string utf8_of(char32_t character) {
  std::string out;
  if (character < 0x80) {
    out.push_back(static_cast<char>(character));
  } else if (character < 0x800) {
    out.push_back(static_cast<char>(0xC0 | character >> 6));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | character >> 12));
    out.push_back(static_cast<char>(0x80 | (character >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  }
  return out;
}

// Keeps the last two decimal digits, zero-padded: 5 gives "05".
std::string two_digits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

// Stops at the first bad item with a complaint; what earlier items set stays in the request.
// Repeated items are all passed on, in order.
PageRequest read_page_address(std::string_view fragment) {
  PageRequest request;
  CommandLine& line = request.line;
  while (!fragment.empty()) {
    const std::size_t end = fragment.find('&');
    const std::string_view item = fragment.substr(0, end);
    fragment.remove_prefix(end == std::string_view::npos ? fragment.size() : end + 1);
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    const std::string_view name = item.substr(0, equals);
    // An item without '=' gets an empty value, so the tests on equals below tell "saver" from
    // "saver=", which is refused.
    const std::optional<std::string> value =
        equals == std::string_view::npos ? std::string() : percent_decoded(item.substr(equals + 1));
    if (!value) {
      line.complaint = "the address item '" + std::string(name) + "' has a malformed escape";
      return request;
    }
    if (name == "saver" && equals == std::string_view::npos) {
      request.saver = true;
    } else if (name == "answers" && equals != std::string_view::npos) {
      line.options.push_back({OptionName::answers, cp437_text(*value)});
    } else if (name == "time" && equals != std::string_view::npos) {
      line.options.push_back({OptionName::time, *value});
    } else {
      line.complaint = "the address item '" + std::string(item.substr(0, 40)) +
                       "' is not answers=LIST, time=HH:MM:SS.CC or saver";
      return request;
    }
  }
  return request;
}

std::string replay_fragment(const std::vector<std::string>& answers, const TimeOfDay& time) {
  std::string out = "answers=";
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (i != 0) out.push_back(',');
    for (const char c : answers[i]) {
      // Byte 0x82 becomes U+00E9, then "%C3%A9".
      append_encoded(out, utf8_of(kCp437Unicode[static_cast<unsigned char>(c)]));
    }
  }
  out += "&time=" + std::to_string(time.hours) + ":" + two_digits(time.minutes) + ":" +
         two_digits(time.seconds) + "." + two_digits(time.hundredths);
  return out;
}

}  // namespace quombel
