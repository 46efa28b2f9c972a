/*
 * Converts window sizes between logical units and device pixels, with the fractional scale when it
 * is above 0 and otherwise with the whole scale, taken as at least 1.
 */
#include "platform/wayland/surface_scale.h"

#include <algorithm>

#include "platform/frame/window_scale.h"
#include "platform/platform.h"

namespace quombel {

namespace {

int whole_scale(SurfaceScale scale) {
  return std::max(scale.whole, 1);
}

}  // namespace

DeviceSize device_size(int logical_width, int logical_height, SurfaceScale scale) {
  if (scale.fractional > 0) {
    const auto scaled = [&](int side) {
      // Half the denominator is added before dividing: at 180 (a scale of 1.5) a side of 333 gives
      // (59940 + 60) / 120 = 500.
      return (side * scale.fractional + kFractionDenominator / 2) / kFractionDenominator;
    };
    return DeviceSize{scaled(logical_width), scaled(logical_height)};
  }
  return DeviceSize{logical_width * whole_scale(scale), logical_height * whole_scale(scale)};
}

DeviceSize logical_size(int device_width, int device_height, SurfaceScale scale) {
  const int numerator = scale.fractional > 0 ? kFractionDenominator : 1;
  const int denominator = scale.fractional > 0 ? scale.fractional : whole_scale(scale);
  // Rounded up so that device_size does not fall short: at 180, 1000 pixels give 120179 / 180 =
  // 667, where 666 would come back as 999.
  const auto logical = [&](int side) { return (side * numerator + denominator - 1) / denominator; };
  return DeviceSize{logical(device_width), logical(device_height)};
}

DeviceSize own_window_size(int output_width, int output_height, SurfaceScale scale) {
  const int magnification =
      output_width > 0 && output_height > 0 ? initial_window_scale(output_width, output_height) : 1;
  return logical_size(kPictureWidth * magnification, kPictureHeight * magnification, scale);
}

}  // namespace quombel
