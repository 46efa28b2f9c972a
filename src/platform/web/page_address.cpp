#include "platform/web/page_address.h"

#include <optional>

#include "platform/font/cp437_unicode.h"
#include "platform/font/utf8_cp437.h"
#include "platform/quoted_word.h"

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

// The first character of utf8 (its bytes) that code page 437 has not, a
// byte that starts no character among them; control codes it keeps, for the
// answers' check.
std::optional<std::string_view> outside_cp437(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    const std::string_view character = utf8.substr(at, length);
    at += character.size();
    if (byte < 32 || byte == 127) continue;
    if (cp437_from_utf8(character).size() != 1) return character;
  }
  return std::nullopt;
}

// An item as a complaint shows it: decoded where it can be, quoted and cut
// as every complaint's word is.
std::string shown_item(std::string_view item) {
  return quoted_word(percent_decoded(item).value_or(std::string(item)));
}

// The answers' list of an address: split at its commas, then each entry
// decoded, so that an escaped comma (%2C) or control character stays in its
// entry; nothing when an escape is malformed.
std::optional<std::vector<std::string>> read_entries(std::string_view list) {
  std::vector<std::string> entries;
  if (list.empty()) return entries;
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::optional<std::string> entry = percent_decoded(list.substr(0, comma));
    if (!entry) return std::nullopt;
    entries.push_back(*entry);
    if (comma == std::string_view::npos) return entries;
    list.remove_prefix(comma + 1);
  }
}

// Keeps the last two decimal digits, zero-padded: 5 gives "05".
std::string two_digits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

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
    const std::string_view given = equals == std::string_view::npos ? "" : item.substr(equals + 1);
    const std::optional<std::string> value = percent_decoded(given);
    const std::optional<std::vector<std::string>> entries = read_entries(given);
    if (!value || !entries) {
      line.complaint = "the address item " + shown_item(item) + " has a malformed escape";
      return request;
    }
    if (name == "saver" && equals == std::string_view::npos) {
      request.saver = true;
    } else if (name == "answers" && equals != std::string_view::npos) {
      if (const std::optional<std::string_view> outside = outside_cp437(*value)) {
        line.complaint = "the address item " + shown_item(item) + " holds " +
                         quoted_word(*outside) + ", which is not in code page 437";
        return request;
      }
      std::vector<std::string> typed;
      for (const std::string& entry : *entries) typed.push_back(cp437_text(entry));
      line.options.push_back({OptionName::answers, {}, std::move(typed)});
    } else if (name == "time" && equals != std::string_view::npos) {
      line.options.push_back({OptionName::time, *value});
    } else {
      line.complaint = "the address item " + shown_item(item) +
                       " is not answers=LIST, time=HH:MM:SS.CC or saver";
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
      // A control character as its own code: the symbol the font shows for
      // it would read as no character.
      const auto code = static_cast<unsigned char>(c);
      append_encoded(out,
                     code < 32 || code == 127 ? std::string(1, c) : utf8_of(kCp437Unicode[code]));
    }
  }
  out += "&time=" + std::to_string(time.hours) + ":" + two_digits(time.minutes) + ":" +
         two_digits(time.seconds) + "." + two_digits(time.hundredths);
  return out;
}

}  // namespace quombel
