#pragma once
// The SDL window that shows the picture and takes the keyboard.

#include <SDL.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/window/sdl_keys.h"
#include "platform/desktop/window/window_placement.h"
#include "platform/frame/frame_convert.h"
#include "platform/frame/frame_pace.h"
#include "platform/frame/row_stamps.h"
#include "platform/platform.h"
#include "platform/record/recorder.h"

namespace quombel {

// The picture is drawn into the window's own surface or, where a GPU draws
// (see display_path.h) or on SDL's Wayland driver, into a renderer's texture
// that it scales.
struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // none on the surface and the Wayland paths
  SDL_Texture* texture = nullptr;
  DisplaySource source;
  FramePalette colours{};           // the palette as pixels of the surface or texture
  std::vector<std::uint8_t> shown;  // the attributes as last drawn
  SeenRows shown_rows;              // their rows' stamps
  RowBands bands{};                 // the rows that changed since then
  int bands_taken = 0;              // how many of them the last refresh took
  FramePace pace;                   // the revision last drawn, and when
  // What the picture was last drawn whole into and has since been kept up to
  // date in: the surface's memory or the texture. None when the window must
  // be drawn again, whole; a surface made anew (the window was resized)
  // starts with nothing in it, so it is drawn whole too.
  const void* drawn_into = nullptr;
  KeyTextReader keys;
  bool close_requested = false;
  bool adopted = false;           // a screen saver's or a preview's window, another program's
  Recorder* recording = nullptr;  // where each frame shown is recorded, if anywhere
};

// Whether a value of SDL_VIDEODRIVER names the driver; SDL takes the
// names in any case.
bool names_video_driver(std::string_view named, std::string_view driver);

bool window_is_open(const SdlWindow& window);

// Starts SDL's video, makes or adopts the window as placed (see
// window_placement.h) and shows the picture. False with a one-line reason
// when there is no graphical session or SDL cannot make the window; SDL's
// video is then shut again.
bool open_window(SdlWindow& window, const DisplaySource& source, std::string& reason,
                 const WindowPlacement& placement = {});
void close_window(SdlWindow& window);

// Shows the picture if it or the window has changed since it was last shown:
// at once, or only when a frame period has passed since then.
void refresh_window(SdlWindow& window, MonotonicTime now, Refresh refresh);

// When a refresh when due will next show something: the end of the frame
// period, while the picture or the window has changed since it was last
// shown; nothing when all is shown or no window is open.
std::optional<MonotonicTime> window_refresh_due(const SdlWindow& window);

// Takes one SDL event: keys into the queue, a close request, a window that
// needs drawing again; Alt+Enter switches an own window's full screen.
void handle_window_event(SdlWindow& window, const SDL_Event& event, std::deque<KeyPress>& queue);

// Ends a batch of events taken with handle_window_event.
void finish_window_events(SdlWindow& window, std::deque<KeyPress>& queue);

}  // namespace quombel
