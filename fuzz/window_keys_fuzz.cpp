// The window's key translation on arbitrary sequences of SDL key and text
// events, without a window: the pure functions the desktop platform feeds.
// Ctrl+Break comes only from Ctrl+Pause; typed text gives only printable
// characters, never a control code that the line editor would take as a
// command; a key down gives at most one press of its own, and a printable
// one only from the keypad or as Ctrl or Alt with the space; a key up gives none; the end of a
// batch leaves no press waiting.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "platform/desktop/window/sdl_keys.h"

namespace {

using quombel::KeyPress;
using quombel::fuzz::fail;

bool is_printable(const KeyPress& press) {
  return press.scan == 0 &&
         ((press.character >= 32 && press.character <= 126) || press.character >= 128);
}

bool is_keypad_typing_key(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) ||
         scancode == SDL_SCANCODE_KP_PERIOD;
}

SDL_Keycode some_keycode(FuzzedDataProvider& provider, SDL_Scancode scancode) {
  switch (provider.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return SDL_SCANCODE_TO_KEYCODE(scancode);
    case 1:
      return provider.ConsumeIntegralInRange<SDL_Keycode>(0, 127);  // a US layout's key
    case 2:
      return provider.ConsumeIntegralInRange<SDL_Keycode>(0, 0x10FFFF);  // another layout's
    default:
      return provider.ConsumeIntegral<SDL_Keycode>();
  }
}

SDL_Event key_event(FuzzedDataProvider& provider, Uint32 type) {
  SDL_Event event{};
  event.type = type;
  const auto scancode =
      static_cast<SDL_Scancode>(provider.ConsumeIntegralInRange<int>(0, SDL_NUM_SCANCODES - 1));
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = some_keycode(provider, scancode);
  event.key.keysym.mod = provider.ConsumeIntegral<Uint16>();
  return event;
}

SDL_Event text_event(FuzzedDataProvider& provider) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  const std::string text = provider.ConsumeRandomLengthString(SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
  std::strncpy(event.text.text, text.c_str(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
  return event;
}

void check_text(const SDL_TextInputEvent& text, const std::deque<KeyPress>& added) {
  if (added.size() > std::strlen(text.text)) fail("more presses than bytes of text");
  for (const KeyPress& press : added) {
    if (!is_printable(press))
      fail("typed text gives the press (%d, %d)", press.character, press.scan);
  }
}

void check_key_down(const SDL_Keysym& key, const std::deque<KeyPress>& added) {
  if (added.size() > 1) fail("a key down gives %zu presses", added.size());
  if (added.empty()) return;
  const KeyPress press = added.front();
  const bool ctrl_pause =
      key.scancode == SDL_SCANCODE_PAUSE && (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0;
  if (press == KeyPress{0, 0} && !ctrl_pause) fail("Ctrl+Break from a key that is not Ctrl+Pause");
  // Beside the keypad's digits, only Ctrl or Alt with the space bar types,
  // as on a PC: a space.
  const bool modified_space = press.character == ' ' && (key.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
  if (is_printable(press) && !modified_space && !is_keypad_typing_key(key.scancode)) {
    fail("the key down of scancode %d gives the character %d without a text event", key.scancode,
         press.character);
  }
}

// What one event added to the queue, beside the right-Alt press that was
// waiting before it, which the event may settle.
void check_event(const SDL_Event& event, const std::optional<KeyPress>& waiting,
                 std::deque<KeyPress> added) {
  if (waiting && !added.empty() && added.front() == *waiting) added.pop_front();
  switch (event.type) {
    case SDL_TEXTINPUT:
      check_text(event.text, added);
      return;
    case SDL_KEYUP:
      if (!added.empty()) fail("a key up gives a press");
      return;
    default:
      check_key_down(event.key.keysym, added);
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  quombel::KeyTextReader reader;
  std::deque<KeyPress> queue;
  const auto settle = [&] {
    const std::size_t before = queue.size();
    quombel::settle_sdl_key_events(reader, queue);
    if (queue.size() > before + 1) fail("the end of a batch gives more than one press");
    if (reader.right_alt_press) fail("a right-Alt press still waits after the batch");
  };
  while (provider.remaining_bytes() > 0) {
    SDL_Event event;
    switch (provider.ConsumeIntegralInRange(0, 3)) {
      case 0:
        event = key_event(provider, SDL_KEYDOWN);
        break;
      case 1:
        event = key_event(provider, SDL_KEYUP);
        break;
      case 2:
        event = text_event(provider);
        break;
      default:
        settle();
        continue;
    }
    const std::optional<KeyPress> waiting = reader.right_alt_press;
    const std::size_t before = queue.size();
    quombel::read_sdl_key_event(reader, event, queue);
    check_event(event, waiting, std::deque<KeyPress>(queue.begin() + before, queue.end()));
  }
  settle();
  return 0;
}
