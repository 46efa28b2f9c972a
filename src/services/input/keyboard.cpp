/*
 * Turns queued presses into key events and offers them in several ways: taken with a wait, polled,
 * read as a string, or used to end a sleep. key_event_of is the one place that decides what a
 * press means, and a press it does not know is dropped wherever the queue is read through it.
 * Presses are peeked first and popped separately, so poll_key and sleep_until_key can leave a
 * known one queued for a later read. The waiting loops check for outside requests each time they
 * wake. When answers_as_keys is false, inkey reads bytes from standard input instead.
 */
#include "services/input/keyboard.h"

#include "platform/pc_scan_codes.h"
#include "services/input/edit_codes.h"
#include "services/stop/stop.h"

namespace quombel {

namespace {

constexpr KeyEvent command(std::uint8_t code, std::uint8_t scan) {
  return KeyEvent{KeyKind::edit_command, code, scan};
}

constexpr KeyEvent other(std::uint8_t scan) {
  return KeyEvent{KeyKind::other_extended, 0, scan};
}

constexpr KeyEvent function_key(std::uint8_t number, std::uint8_t scan) {
  return KeyEvent{KeyKind::function_key, number, scan};
}

// The extended keys the reader knows, by scan code.
std::optional<KeyEvent> extended_key(std::uint8_t scan) {
  const auto in = [scan](int first, int last) { return scan >= first && scan <= last; };
  if (scan == kScanCtrl2 || scan == kScanShiftTab || in(kScanAltQ, kScanAltP) ||
      in(kScanAltA, kScanAltL) || in(kScanAltZ, kScanAltM)) {
    return other(scan);
  }
  if (in(kScanF1, kScanF10)) {
    // The F1 to F10 codes are consecutive, so kScanF1 + 2 gives 3; F11 and F12 lie elsewhere and
    // have their own cases below.
    return function_key(static_cast<std::uint8_t>(scan - kScanF1 + 1), scan);
  }
  switch (scan) {
    case kScanHome:
      return command(edit_code::kCursorHome, scan);
    case kScanUp:
      return command(edit_code::kCursorUp, scan);
    case kScanPgUp:
      return other(scan);
    case kScanLeft:
      return command(edit_code::kCursorLeft, scan);
    case kScanRight:
      return command(edit_code::kCursorRight, scan);
    case kScanEnd:
      return command(edit_code::kCursorEnd, scan);
    case kScanDown:
      return command(edit_code::kCursorDown, scan);
    case kScanPgDn:
      return other(scan);
    case kScanIns:
      return command(edit_code::kToggleInsert, scan);
    case kScanDel:
      return command(edit_code::kDeleteChar, scan);
    case kScanCtrlLeft:
      return command(edit_code::kWordLeft, scan);
    case kScanCtrlRight:
      return command(edit_code::kWordRight, scan);
    case kScanCtrlEnd:
      return command(edit_code::kDeleteToEnd, scan);
    case kScanCtrlPgDn:
      return command(edit_code::kCtrlPgDn, scan);
    case kScanCtrlHome:
      return command(edit_code::kCtrlHome, scan);
    case kScanF11:
      return function_key(11, scan);
    case kScanF12:
      return function_key(12, scan);
    default:
      break;
  }
  // Shifted, Ctrl and Alt function keys, Ctrl+PrtSc, the Alt digits, Ctrl+PgUp.
  if (in(kScanShiftF1, kScanCtrlPrtSc) || in(kScanAlt1, kScanCtrlPgUp) ||
      in(kScanShiftF11, kScanAltF12)) {
    return other(scan);
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> key_event_of(KeyPress press) {
  // A nonzero character decides alone, and its scan code is discarded, so a scan of 0 in an event
  // does not by itself mean Ctrl+Break.
  if (press.character != 0) return KeyEvent{KeyKind::character, press.character, 0};
  if (press.scan == 0) return command(edit_code::kBreakEntry, 0);  // Ctrl+Break
  return extended_key(press.scan);
}

bool poll_key(Services& services) {
  const std::optional<KeyPress> press = services.platform.peek_key();
  check_outside_requests(services);
  if (!press) return false;
  // Only the head of the queue is judged, so a known press behind an unknown one is reported by
  // the next call.
  if (!key_event_of(*press)) {
    services.platform.pop_key();
    return false;
  }
  return true;
}

KeyEvent read_key(Services& services) {
  Platform& platform = services.platform;
  for (;;) {
    const std::optional<KeyPress> press = platform.peek_key();
    check_outside_requests(services);
    if (!press) {
      platform.wait_key();
      check_outside_requests(services);
      continue;
    }
    // Popped before it is decoded, so an unknown press is gone when the loop goes round again.
    platform.pop_key();
    if (const std::optional<KeyEvent> event = key_event_of(*press)) return *event;
  }
}

std::string inkey(Services& services) {
  if (!services.stop.answers_as_keys) {
    const int byte = read_input_byte(services);
    if (byte < 0) end_program(services);
    // The count form keeps a byte of 0 as a string of length one, distinct from the empty answer.
    return std::string(1, static_cast<char>(byte));
  }
  // poll_key has just found a known press at the head, so read_key takes it without waiting.
  while (poll_key(services)) {
    const KeyEvent event = read_key(services);
    if (event.kind == KeyKind::character) return std::string(1, static_cast<char>(event.code));
    // Ctrl+Break is the only known press without a scan code; it is skipped here.
    if (event.scan != 0) return std::string{'\0', static_cast<char>(event.scan)};
  }
  return {};
}

void wait_for_key(Services& services) {
  if (!services.stop.answers_as_keys) return;
  Platform& platform = services.platform;
  for (;;) {
    // Any press counts here, even one inkey skips, so inkey can still answer "" afterwards and the
    // caller has to loop.
    const bool waiting = platform.peek_key().has_value();
    check_outside_requests(services);
    if (waiting) return;
    platform.wait_key();
    check_outside_requests(services);
  }
}

void sleep_until_key(Services& services, MonotonicTime deadline) {
  Platform& platform = services.platform;
  for (;;) {
    platform.wait_until(deadline);
    check_outside_requests(services);
    // The deadline is tested before the queue, so a press present at that moment stays queued.
    if (platform.now() >= deadline) return;
    const std::optional<KeyPress> press = platform.peek_key();
    if (!press) continue;  // woken with nothing to show for it
    const std::optional<KeyEvent> event = key_event_of(*press);
    // The kind is tested as well because character events also carry scan 0.
    const bool ctrl_break = event && event->kind == KeyKind::edit_command && event->scan == 0;
    if (event && !ctrl_break) return;
    // A skipped press must leave the queue, or it would stay at the head and hide a later press
    // that should end the sleep.
    platform.pop_key();
  }
}

int read_input_byte(Services& services) {
  const int byte = services.platform.read_stdin_byte();
  if (byte < 0) {
    // Outside requests are acted on before the caller can take -1 for the end of input.
    check_outside_requests(services);
    return -1;
  }
  return byte;
}

}  // namespace quombel
