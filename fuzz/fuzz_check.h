#pragma once
// What every fuzz target shares: a broken invariant is reported in one line
// on standard error and ends the run with abort, which libFuzzer records as
// a finding together with the input that caused it.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace quombel::fuzz {

[[noreturn]] inline __attribute__((format(printf, 1, 2))) void fail(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::fputs("invariant broken: ", stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
  va_end(arguments);
  std::abort();
}

inline void require(bool holds, const char* what) {
  if (!holds) fail("%s", what);
}

}  // namespace quombel::fuzz
