/*
 * Synthesises one beep and queues it on an SDL audio device for each ring. The first ring opens
 * the device and builds the tone at the rate the device got. A failed opening is remembered
 * through tried, so later rings return at once, and closing leaves tried set too, so a closed bell
 * stays silent.
 */
#include "platform/desktop/window/bell.h"

#include <algorithm>

#include "platform/posix/process/quiet_stderr.h"

namespace quombel {

namespace {

constexpr int kToneHertz = 800;
constexpr int kToneMilliseconds = 100;
constexpr int kEaseMilliseconds = 5;
constexpr std::int16_t kLoudness = 6000;  // of 32767

bool open_device(Bell& bell) {
  const QuietStderr quiet;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  // The rate alone may differ from the request; SDL converts the rest, so the tone can stay mono
  // 16-bit.
  bell.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (bell.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  bell.tone = beep_samples(got.freq);
  // SDL opens a device paused; queued samples would wait unheard without this.
  SDL_PauseAudioDevice(bell.device, 0);
  return true;
}

}  // namespace

std::vector<std::int16_t> beep_samples(int sample_rate) {
  const int count = sample_rate * kToneMilliseconds / 1000;
  // At least 1, since the level is divided by it.
  const int ease = std::max(1, sample_rate * kEaseMilliseconds / 1000);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // Whole half periods: the phase in half periods is i * 2 * f / rate.
    const bool high = (static_cast<long long>(i) * 2 * kToneHertz / sample_rate) % 2 == 0;
    // Distance to the nearer end, capped at ease. At 44100 Hz there are 4410 samples and ease is
    // 220: sample 0 has level 0, sample 110 has 3000, and 220 onwards the full 6000 until the fall
    // to 0.
    const int edge = std::min({i, count - 1 - i, ease});
    const int level = kLoudness * edge / ease;
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(high ? level : -level);
  }
  return samples;
}

void ring(Bell& bell) {
  if (!bell.tried) {
    bell.tried = true;
    if (!open_device(bell)) bell.device = 0;
  }
  if (bell.device == 0) return;
  const Uint32 bytes = static_cast<Uint32>(bell.tone.size() * sizeof(std::int16_t));
  // A burst of bells rings at most twice over; the rest would only lag behind.
  if (SDL_GetQueuedAudioSize(bell.device) > bytes) return;
  SDL_QueueAudio(bell.device, bell.tone.data(), bytes);
}

void close_bell(Bell& bell) {
  if (bell.device == 0) return;
  SDL_CloseAudioDevice(bell.device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  bell.device = 0;
}

}  // namespace quombel
