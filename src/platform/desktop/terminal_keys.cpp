#include "platform/desktop/terminal_keys.h"

#include <optional>

#include "platform/desktop/pc_keys.h"

namespace quombel {

namespace {

constexpr char kEsc = '\x1b';
// Longer than any key sequence; what grows beyond it is garbage.
constexpr std::size_t kLongestSequence = 32;

KeyPress plain_press(const TerminalKeyMap& map, std::uint8_t byte) {
  if (byte == map.backspace) return kBackspacePress;
  if (byte == 0) return extended_press(3);  // Ctrl+2 and Ctrl+Space send NUL
  return KeyPress{byte, 0};
}

void take_byte(TerminalKeyParser& parser, const TerminalKeyMap& map, std::uint8_t byte,
               std::vector<KeyPress>& out);

// The strings that run to BEL or ESC \: OSC, DCS, APC and PM.
bool begins_control_string(char introducer) {
  return introducer == ']' || introducer == 'P' || introducer == '_' || introducer == '^';
}

// One byte of something that is no key.
void drop_byte(TerminalKeyParser& parser, const TerminalKeyMap& map, std::uint8_t byte,
               std::vector<KeyPress>& out) {
  switch (parser.dropping) {
    case Dropping::nothing:
      return;
    case Dropping::control_sequence:
      if (byte >= 0x20 && byte <= 0x3F) return;  // parameters and intermediates
      parser.dropping = Dropping::nothing;
      if (byte >= 0x40 && byte <= 0x7E) return;  // its final byte
      take_byte(parser, map, byte, out);         // broken off: the byte counts afresh
      return;
    case Dropping::control_string:
      if (byte == 0x07) parser.dropping = Dropping::nothing;
      if (byte == static_cast<std::uint8_t>(kEsc)) parser.dropping = Dropping::string_escape;
      return;
    case Dropping::string_escape:
      parser.dropping = Dropping::nothing;
      if (byte == '\\') return;
      // Any other ESC ends the string and begins something new.
      parser.pending.assign(1, kEsc);
      take_byte(parser, map, byte, out);
      return;
    case Dropping::mouse_report:
      if (--parser.report_left <= 0) parser.dropping = Dropping::nothing;
      return;
  }
}

void keep_character(std::optional<char32_t> character, std::vector<KeyPress>& out) {
  if (!character) return;
  if (const std::optional<std::uint8_t> code = cp437_from_unicode(*character)) {
    out.push_back(KeyPress{*code, 0});
  }
}

// Takes ESC and the byte after it as Alt with a key, or as Esc and the byte.
void escape_then(TerminalKeyParser& parser, const TerminalKeyMap& map, std::uint8_t byte,
                 std::vector<KeyPress>& out) {
  parser.pending.clear();
  if (const std::optional<KeyPress> alt = alt_for_byte(byte)) {
    out.push_back(*alt);
    return;
  }
  out.push_back(kEscPress);
  take_byte(parser, map, byte, out);
}

// Looks at the escape sequence begun so far, after a byte has joined it.
void resolve_pending(TerminalKeyParser& parser, const TerminalKeyMap& map,
                     std::vector<KeyPress>& out) {
  const std::string& p = parser.pending;
  if (p.size() < 2) return;
  bool known_prefix = false;
  for (const KeySequence& sequence : map.sequences) {
    if (sequence.bytes == p) {
      out.push_back(sequence.press);
      parser.pending.clear();
      return;
    }
    if (sequence.bytes.size() > p.size() && sequence.bytes.compare(0, p.size(), p) == 0) {
      known_prefix = true;
    }
  }
  if (known_prefix) return;

  const auto last = static_cast<std::uint8_t>(p.back());
  if (p[1] == '[' || p[1] == 'O') {
    if (p.size() == 2) return;
    if (last >= 0x40 && last <= 0x7E) {
      if (p == "\x1b[M") {  // a mouse report: three bytes of button and place follow
        parser.dropping = Dropping::mouse_report;
        parser.report_left = 3;
      } else if (const std::optional<KeyPress> press = control_sequence_key(p)) {
        out.push_back(*press);
      }
      parser.pending.clear();
      return;
    }
    if (last >= 0x20 && last <= 0x3F && p.size() < kLongestSequence) return;  // goes on
    parser.pending.clear();
    // Too long for any key: the rest of it goes too.
    if (last >= 0x20 && last <= 0x3F) {
      parser.dropping = Dropping::control_sequence;
      return;
    }
    // Broken off, by a control byte, ESC or other text: drop it, and take the byte afresh.
    take_byte(parser, map, last, out);
    return;
  }
  if (begins_control_string(p[1])) {
    // ESC and the introducer alone, then a pause, is Alt with that key (at the flush).
    if (p.size() == 2) return;
    parser.pending.clear();
    parser.dropping = Dropping::control_string;
    drop_byte(parser, map, last, out);
    return;
  }
  if (last == static_cast<std::uint8_t>(kEsc)) {
    out.push_back(kEscPress);
    parser.pending.assign(1, kEsc);
    return;
  }
  escape_then(parser, map, last, out);
}

void take_byte(TerminalKeyParser& parser, const TerminalKeyMap& map, std::uint8_t byte,
               std::vector<KeyPress>& out) {
  if (parser.dropping != Dropping::nothing) {
    drop_byte(parser, map, byte, out);
    return;
  }
  if (!parser.pending.empty()) {
    parser.pending.push_back(static_cast<char>(byte));
    resolve_pending(parser, map, out);
    return;
  }
  if (parser.utf8.needed > 0 || byte >= 0x80) {
    const Utf8Step step = feed_utf8(parser.utf8, byte);
    keep_character(step.character, out);
    if (!step.feed_again) return;
    // The byte cut a character short and now stands on its own.
    if (byte >= 0x80) {
      keep_character(feed_utf8(parser.utf8, byte).character, out);
      return;
    }
  }
  if (byte == static_cast<std::uint8_t>(kEsc)) {
    parser.pending.assign(1, kEsc);
    return;
  }
  out.push_back(plain_press(map, byte));
}

}  // namespace

void feed_terminal_bytes(TerminalKeyParser& parser, const TerminalKeyMap& map,
                         std::string_view bytes, std::vector<KeyPress>& out) {
  for (const char c : bytes) take_byte(parser, map, static_cast<std::uint8_t>(c), out);
}

bool terminal_keys_pending(const TerminalKeyParser& parser) {
  return !parser.pending.empty() || parser.dropping != Dropping::nothing;
}

void flush_terminal_keys(TerminalKeyParser& parser, const TerminalKeyMap& map,
                         std::vector<KeyPress>& out) {
  // Whatever was being dropped is over once the bytes pause.
  parser.dropping = Dropping::nothing;
  if (parser.pending.empty()) return;
  const std::string pending = std::move(parser.pending);
  parser.pending.clear();
  if (pending.size() == 1) {
    out.push_back(kEscPress);
  } else if (pending.size() == 2) {
    escape_then(parser, map, static_cast<std::uint8_t>(pending[1]), out);
  }
  // A longer sequence left unfinished is garbage; it is dropped.
}

}  // namespace quombel
