"""Puts tests/ on the module path, so that bench/ imports the end-to-end
tests' harness as they do (import it first, for its effect)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
