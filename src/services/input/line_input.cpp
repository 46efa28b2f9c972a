#include "services/input/line_input.h"

#include "services/input/edit_commands.h"
#include "services/input/edit_screen.h"
#include "services/input/number_parse.h"
#include "services/screen/text.h"
#include "services/stop/stop.h"

namespace quombel {

namespace {

void put_text(Services& services, std::string_view text) {
  for (const char c : text) put_char(services, static_cast<std::uint8_t>(c));
}

// The next press from the keyboard, with the cursor mark shown while it waits.
// A run that nothing follows yet is placed first, so a single key shows at once.
KeyEvent next_console_key(EditSession& session) {
  Services& services = session.services;
  if (!session.entry.run.empty() && !poll_key(services)) place_run(session);
  toggle_cursor_mark(services, session.entry.insert_mode);
  const KeyEvent event = read_key(services);
  toggle_cursor_mark(services, session.entry.insert_mode);
  return event;
}

}  // namespace

void ring_bell(Services& services) {
  services.platform.ring_bell();
}

std::string edit_line(Services& services, std::source_location site) {
  EditSession session{services, LineEntry{}, 0};
  settle_pending_wrap(session);
  const bool from_console = services.stop.answers_as_keys;
  while (!session.entry.done) {
    if (from_console) {
      act_on_key(session, next_console_key(session));
      continue;
    }
    // Standard input that is not the console: every byte is a character key.
    const int byte = read_input_byte(services);
    if (byte < 0) {
      place_run(session);
      cursor_end(session);
      error_stop(services, kInputPastEndOfFile, site);
    }
    if (byte == 0) continue;  // no character has the code 0
    act_on_key(session, KeyEvent{KeyKind::character, static_cast<std::uint8_t>(byte), 0});
  }
  return session.entry.text;
}

Single input_number(Services& services, std::string_view prompt, std::vector<std::string>* entries,
                    std::source_location site) {
  for (;;) {
    put_text(services, prompt);
    const std::string text = edit_line(services, site);
    new_line(services);
    if (entries) entries->push_back(text);
    const ParseResult result = parse_number(text);
    if (result.accepted) return result.value;
    // An entry refused with an error number shows its message first; one that
    // is simply not one number does not.
    if (result.error_number != 0) {
      new_line(services);
      put_text(services, error_message(result.error_number));
    }
    new_line(services);
    put_text(services, "Redo from start");
    new_line(services);
  }
}

}  // namespace quombel
