#pragma once
// The window's size on Wayland: the compositor's coordinates (logical) and the
// device pixels its buffers hold, at the scale of the output it is on. The
// picture goes into the device pixels at a whole magnification
// (frame/window_scale.h), so on a scaled output it stays sharp and whole.

namespace quombel {

// The fractional scales come in 120ths, as the compositor sends them.
inline constexpr int kFractionDenominator = 120;

struct SurfaceScale {
  int whole = 1;       // the buffer scale: the largest scale of the outputs the window is on
  int fractional = 0;  // the preferred scale in 120ths, where it is sent and a viewport
                       // takes the buffer; 0 for none
};

struct DeviceSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const DeviceSize&, const DeviceSize&) = default;
};

// The device pixels of a logical size: at the fractional scale where there is
// one, rounded to the nearest pixel with halves up, as the compositor
// rounds; else at the whole scale.
DeviceSize device_size(int logical_width, int logical_height, SurfaceScale scale);

// The logical size that holds at least this many device pixels (rounded up).
DeviceSize logical_size(int device_width, int device_height, SurfaceScale scale);

// An own window's logical size on an output of this many device pixels: the
// picture at the largest whole magnification that leaves room for a frame
// (see initial_window_scale), in device pixels, as logical units; the
// picture's own size when the output is not known (0 or less).
DeviceSize own_window_size(int output_width, int output_height, SurfaceScale scale);

}  // namespace quombel
