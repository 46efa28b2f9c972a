#pragma once
// The bell: a short beep through SDL's audio. The audio device is opened at
// the first bell; where there is none, the bell is silent, without a word.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace quombel {

struct Bell {
  bool tried = false;  // the device has been looked for
  SDL_AudioDeviceID device = 0;
  std::vector<std::int16_t> tone;  // one beep at the device's rate
};

// The samples of one beep: a square wave of about 800 Hz for a tenth of a
// second at a modest volume, eased in and out so that it does not click.
std::vector<std::int16_t> beep_samples(int sample_rate);

void ring(Bell& bell);
void close_bell(Bell& bell);

}  // namespace quombel
