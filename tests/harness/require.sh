# Sourced by the tests' shell scripts. Where a tool a test needs is missing,
# the test is skipped (status 77, which CTest reports as skipped), unless
# QUOMBEL_E2E_REQUIRED=1, as CI sets it: there a missing tool fails the test.

# Says why, then skips (or, in CI, fails).
skip_or_fail() {
  echo "$1"
  [ "${QUOMBEL_E2E_REQUIRED:-0}" = 1 ] && exit 1
  exit 77
}

# require_tools NEEDS TOOL...: every tool on the PATH, or "NEEDS" and the
# missing ones said, and skip_or_fail.
require_tools() {
  local needs=$1 missing=() tool
  shift
  for tool in "$@"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
  [ ${#missing[@]} -eq 0 ] || skip_or_fail "$needs ${missing[*]}"
}
