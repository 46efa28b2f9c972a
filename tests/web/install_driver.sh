#!/usr/bin/env bash
# Installs the browser driver (puppeteer-core) from the committed lockfile
# into FOLDER/node_modules, without a browser of its own; again only when the
# lockfile changed. The folder is a build tree's, never the sources': the
# scripts that drive the browser name it to Node in QUOMBEL_WEB_DRIVER.
#
#     install_driver.sh FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$1
if ! cmp -s "$here/package-lock.json" "$folder/node_modules/.quombel-lock" 2>/dev/null; then
  mkdir -p "$folder"
  cp "$here/package.json" "$here/package-lock.json" "$folder/"
  (cd "$folder" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$folder/node_modules/.quombel-lock"
fi
