#!/usr/bin/env bash
# Plays the built page in headless Chromium: tests/web/run.sh BUILD_WEB_APP_DIR OUT_DIR
# Installs the test's node packages first when they are missing or older than the lock file.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: tests/web/run.sh BUILD_WEB_APP_DIR OUT_DIR" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
app="$(cd "$1" 2>/dev/null && pwd)" || { echo "web: $1 is not a folder: build the web preset first" >&2; exit 2; }
mkdir -p "$2"
out="$(cd "$2" && pwd)"

for tool in node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "web: $tool is missing: run tools/setup.sh --web" >&2
    exit 2
  fi
done

if [ ! -d "$here/node_modules" ] || [ "$here/package-lock.json" -nt "$here/node_modules" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
  touch "$here/node_modules"
fi

exec node "$here/play.mjs" "$app" "$out"
