#pragma once
// The time of day and the 24-bit linear congruential generator. The main loop
// draws eight numbers on every pass, so the drawing is inline here.

#include <cstdint>

#include "services/numbers/single.h"
#include "services/services.h"

namespace quombel {

// The time of day the run goes by: the given one when the run names one,
// else the clock's, read once for each call.
TimeOfDay timer_time_of_day(Services& services);

// Seconds since local midnight with hundredths, rounded to the nearest Single.
Single timer_seconds(const TimeOfDay& time);

// Replaces bits 8 to 23 of the state by the high 16 bits of value's binary64
// pattern XOR the next 16; does not advance the generator.
void randomize(Services& services, double value);

// The generator's step: state x 16598013 + 12820163, modulo 2^24.
inline std::uint32_t next_random_state(std::uint32_t state) {
  constexpr std::uint64_t kMultiplier = 16598013;  // FD43FD
  constexpr std::uint64_t kIncrement = 12820163;   // C39EC3
  constexpr std::uint64_t kStateMask = 0xFFFFFF;
  return static_cast<std::uint32_t>((state * kMultiplier + kIncrement) & kStateMask);
}

// What rnd answers for a state: state / 2^24, exact in a Single.
inline Single random_fraction(std::uint32_t state) {
  return static_cast<Single>(state) / 16777216.0f;
}

// The largest range random_whole takes.
inline constexpr std::uint32_t kMostWholeRange = 1u << 29;

// floor(random_fraction(state) x range) for a whole range from 1 to
// kMostWholeRange, in integers: the state over 2^24 times the range is exact
// in double (at most 53 bits), so its floor is the top bits of state x range.
inline double random_whole(std::uint32_t state, std::uint32_t range) {
  return static_cast<double>((std::uint64_t{state} * range) >> 24);
}

// Advances the state one step and answers state / 2^24, from 0 below 1.
inline Single rnd(Services& services) {
  std::uint32_t& state = services.numbers.random_state;
  state = next_random_state(state);
  return random_fraction(state);
}

// Advances the state one step and answers floor(rnd x range), for a whole
// range from 1 to kMostWholeRange.
inline double rnd_below(Services& services, std::uint32_t range) {
  std::uint32_t& state = services.numbers.random_state;
  state = next_random_state(state);
  return random_whole(state, range);
}

}  // namespace quombel
