"""The checks' record, and the skip where a tool the test needs is missing."""

import os
import shutil
import sys

failures = []

# The exit status that CTest takes as a skip: a tool the test needs is missing.
SKIP = 77


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)


def finish():
    if failures:
        sys.exit(f"{len(failures)} end-to-end check(s) failed")


def require(*tools, missing=(), needs="this test needs"):
    """Skips the test when one of the tools (or of missing, things found
    otherwise) is not here; with QUOMBEL_E2E_REQUIRED=1, as CI sets it,
    fails it instead."""
    missing = [tool for tool in tools if shutil.which(tool) is None] + list(missing)
    if missing:
        print(f"{needs} " + ", ".join(missing), flush=True)
        sys.exit(1 if os.environ.get("QUOMBEL_E2E_REQUIRED") == "1" else SKIP)
