#pragma once
// What the address sanitizer changes in a build that has it: the faults
// (SIGSEGV and the like) are its to report, the leak check it would run at
// exit must be asked for, since the process ends through _Exit, and no
// library is unloaded, so that the check sees all that they hold.

#if defined(__SANITIZE_ADDRESS__)
#define QUOMBEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOMBEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QUOMBEL_ADDRESS_SANITIZER
#define QUOMBEL_ADDRESS_SANITIZER 0
#endif

namespace quombel {

inline constexpr bool kAddressSanitizer = QUOMBEL_ADDRESS_SANITIZER != 0;

// In a sanitizer build, looks for leaks now; one found ends the process as
// the sanitizer ends it, with its report. Does nothing in other builds.
void check_for_leaks();

}  // namespace quombel
