#include "platform/posix/terminal/terminal_keys.h"

#include <optional>

#include "platform/keys/pc_keys.h"
#include "platform/pc_scan_codes.h"

namespace quombel {

namespace {

constexpr char kEsc = '\x1b';
// Longer than any key sequence; what grows beyond it is garbage.
constexpr std::size_t kLongestSequence = 32;

bool is_backspace(const TerminalKeyMap& map, std::uint8_t byte) {
  return byte == 0x7F || byte == 0x08 || byte == map.backspace ||
         (map.erase != 0 && byte == map.erase);
}

KeyPress plain_press(const TerminalKeyMap& map, std::uint8_t byte) {
  if (is_backspace(map, byte)) return kBackspacePress;
  if (byte == 0) return extended_press(kScanCtrl2);  // Ctrl+2 and Ctrl+Space send NUL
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

// What the terminal's own description makes of an escape sequence begun.
struct MapMatch {
  std::optional<KeyPress> press;  // it is one of the sequences named
  bool prefix = false;            // it begins one of them
};

MapMatch match_map(const TerminalKeyMap& map, std::string_view begun) {
  MapMatch match;
  for (const KeySequence& sequence : map.sequences) {
    if (sequence.bytes == begun) return MapMatch{sequence.press, false};
    if (sequence.bytes.size() > begun.size() &&
        sequence.bytes.compare(0, begun.size(), begun) == 0) {
      match.prefix = true;
    }
  }
  return match;
}

bool is_control_sequence(std::string_view begun) {
  return begun[1] == '[' || begun[1] == 'O';
}

// How far a control sequence begun (ESC, '[' or 'O', and more) has come.
enum class Progress {
  goes_on,   // its final byte is still to come
  complete,  // it has its final byte
  overlong,  // too long for any key
  broken,    // broken off by a byte that has no place in it
};

Progress control_sequence_progress(std::string_view begun) {
  if (begun.size() == 2) return Progress::goes_on;
  const auto last = static_cast<std::uint8_t>(begun.back());
  if (last >= 0x40 && last <= 0x7E) return Progress::complete;
  if (last < 0x20 || last > 0x3F) return Progress::broken;
  return begun.size() < kLongestSequence ? Progress::goes_on : Progress::overlong;
}

// ESC ESC and more: Alt with the key whose whole sequence follows the first
// ESC, as rxvt sends it. When no key's sequence follows, the first ESC is Esc
// by itself and the rest is taken afresh.
void resolve_alt_sequence(TerminalKeyParser& parser, const TerminalKeyMap& map,
                          std::vector<KeyPress>& out) {
  const std::string_view key = std::string_view(parser.pending).substr(1);
  if (key.size() < 2) return;  // ESC ESC: Alt+Esc at the pause, unless a sequence follows
  const MapMatch match = match_map(map, key);
  std::optional<KeyPress> press = match.press;
  if (!press && match.prefix) return;
  if (!press && is_control_sequence(key)) {
    const Progress progress = control_sequence_progress(key);
    if (progress == Progress::goes_on) return;
    if (progress == Progress::complete) press = control_sequence_key(key);
  }
  if (press) press = alt_form(*press);
  if (press) {
    out.push_back(*press);
    parser.pending.clear();
    return;
  }
  out.push_back(kEscPress);
  const std::string rest(key);
  parser.pending.clear();
  for (const char c : rest) take_byte(parser, map, static_cast<std::uint8_t>(c), out);
}

// Looks at the escape sequence begun so far, after a byte has joined it.
void resolve_pending(TerminalKeyParser& parser, const TerminalKeyMap& map,
                     std::vector<KeyPress>& out) {
  const std::string& p = parser.pending;
  if (p.size() < 2) return;
  const MapMatch match = match_map(map, p);
  if (match.press) {
    out.push_back(*match.press);
    parser.pending.clear();
    return;
  }
  if (match.prefix) return;
  if (p[1] == kEsc) {
    resolve_alt_sequence(parser, map, out);
    return;
  }

  const auto last = static_cast<std::uint8_t>(p.back());
  if (is_control_sequence(p)) {
    switch (control_sequence_progress(p)) {
      case Progress::goes_on:
        return;
      case Progress::complete:
        if (p == "\x1b[M") {  // a mouse report: three bytes of button and place follow
          parser.dropping = Dropping::mouse_report;
          parser.report_left = 3;
        } else if (const std::optional<KeyPress> press = control_sequence_key(p)) {
          out.push_back(*press);
        }
        parser.pending.clear();
        return;
      case Progress::overlong:  // the rest of it goes too
        parser.pending.clear();
        parser.dropping = Dropping::control_sequence;
        return;
      case Progress::broken:  // by a control byte, ESC or other text: the byte counts afresh
        parser.pending.clear();
        take_byte(parser, map, last, out);
        return;
    }
  }
  if (begins_control_string(p[1])) {
    // ESC and the introducer alone, then a pause, is Alt with that key (at the flush).
    if (p.size() == 2) return;
    parser.pending.clear();
    parser.dropping = Dropping::control_string;
    drop_byte(parser, map, last, out);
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
  if (byte >= 0x80) {
    feed_utf8_byte(parser.utf8, byte,
                   [&out](char32_t character) { keep_character(character, out); });
    return;
  }
  // A plain byte cuts a character short, and then stands on its own below.
  if (parser.utf8.needed > 0) keep_character(feed_utf8(parser.utf8, byte).character, out);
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
  if (parser.pending.size() > 2 && parser.pending[1] == kEsc) {
    // No key's sequence came whole after the first ESC: it is Esc by itself.
    out.push_back(kEscPress);
    parser.pending.erase(0, 1);
  }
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
