// Switching from the start-up text screen to the graphics screen, clearing
// either, and handing the ending service the way back.

#include "services/screen/screen_mode.h"

#include <string>

#include "services/screen/key_labels.h"
#include "services/screen/picture.h"
#include "services/screen/text.h"
#include "services/stop/stop.h"

namespace quombel {

namespace {

// The first change of the display hands over the way back to the start-up
// text screen; the way back does something only once graphics are up.
void register_restore_once(Services& services) {
  ScreenState& screen = services.screen;
  if (screen.restore_registered) return;
  screen.restore_registered = true;
  register_screen_restore(services, [&services] {
    if (!services.screen.graphics_on) return;
    services.platform.close_display();
    services.platform.restore_text_screen();
  });
}

}  // namespace

void enter_graphics_mode(Services& services, std::source_location site) {
  ScreenState& screen = services.screen;
  if (screen.graphics_on) return;
  Platform& platform = services.platform;

  // Font and display both before anything changes: a failure leaves the
  // start-up text screen as it was.
  Font font;
  std::string reason;
  bool ready = platform.load_font(font, reason);
  if (ready) {
    const DisplaySource source{screen.picture.pixels.data(), &screen.picture.revision, kPalette,
                               screen.picture.row_stamps.data()};
    ready = platform.open_display(source, reason);
  }
  if (!ready) {
    platform.write_stderr(reason + "\n");
    error_stop(services, kIllegalFunctionCall, site);
  }

  register_restore_once(services);
  screen.font = font;
  fill_picture(screen.picture, 0);
  mark_rows_written(screen.picture, 0, kPictureHeight);
  screen.graphics_on = true;
  const bool key_labels_on = services.text.key_labels_on;
  services.text = TextState{};
  services.text.key_labels_on = key_labels_on;
  register_console_output(services,
                          [&services](std::uint8_t code) { teletype_char(services, code); });
}

void clear_screen(Services& services) {
  register_restore_once(services);
  if (!services.screen.graphics_on) {
    services.platform.blank_text_screen();
    return;
  }
  Picture& picture = services.screen.picture;
  fill_picture(picture, 0);
  mark_rows_written(picture, 0, kPictureHeight);
  services.text.row = 1;
  services.text.column = 1;
  if (services.text.key_labels_on) draw_key_labels(services);
}

}  // namespace quombel
