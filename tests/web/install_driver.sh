#!/usr/bin/env bash
# Installs the browser driver (puppeteer-core) from the committed lockfile
# into tests/web/node_modules, without a browser of its own; again only when
# the lockfile changed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! cmp -s "$here/package-lock.json" "$here/node_modules/.quombel-lock" 2>/dev/null; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$here/node_modules/.quombel-lock"
fi
