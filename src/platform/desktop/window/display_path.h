#pragma once
// How the window is drawn. Without a GPU the cheapest path is the window's own
// surface, which the program fills and sends row by row itself: a renderer
// there is a software rasteriser that costs a thread per core, a hundred
// megabytes and a few milliseconds of CPU a frame. A renderer is kept only
// where a GPU really draws, or where the user names one (SDL_RENDER_DRIVER).
// SDL's Wayland driver gives a window no surface: any renderer SDL can make
// draws there, though the program's own Wayland window (platform/wayland)
// is the way to a Wayland display.

#include <string_view>

namespace quombel {

// Whether a renderer is worth trying: the user named one, or the machine has
// a GPU device.
bool renderer_worth_trying(bool driver_named_by_user, bool gpu_device);

// Whether a renderer SDL made is kept, by its driver's name and, for the GL
// drivers, by the name of the GL renderer behind it. SDL's own software
// renderer and GL on a software rasteriser are not, unless the user named one.
bool keep_renderer(bool driver_named_by_user, std::string_view driver,
                   std::string_view gl_renderer);

// Whether a GL renderer's name is one of Mesa's rasterisers on the CPU.
bool is_software_rasteriser(std::string_view gl_renderer);

}  // namespace quombel
