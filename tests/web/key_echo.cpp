// The browser backend's key presses as text: each press the page's keys make
// goes to standard output as "character scan", one a line.

#include <memory>
#include <optional>
#include <string>

#include "platform/web/browser/browser_platform.h"

int main() {
  const std::unique_ptr<quombel::Platform> platform = quombel::make_browser_platform(false);
  for (;;) {
    platform->wait_key();
    while (const std::optional<quombel::KeyPress> press = platform->peek_key()) {
      platform->pop_key();
      platform->write_stdout(std::to_string(press->character) + " " + std::to_string(press->scan) +
                             "\n");
    }
  }
}
