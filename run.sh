#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor on FILE or on the example system.
# Without a display it renders the main window to build/screenshot.png instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
scripts/install-deps

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" --target vantrel

# The editor works in a data directory outside the checkout, so that its settings file and
# the files it saves never land in the source tree.
data="${XDG_DATA_HOME:-$HOME/.local/share}/vantrel"
if [ ! -d "$data" ]; then
  mkdir -p "$data"
  cp -r examples/data/. "$data/"
fi

file="${1:-$data/examples/natural.bss}"
case "$file" in /*) ;; *) file="$here/$file" ;; esac

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  QT_QPA_PLATFORM=offscreen ./build/default/vantrel --data-dir "$data" --screenshot "$here/build/screenshot.png" "$file"
  echo "No display: wrote a screenshot of the main window to build/screenshot.png"
else
  exec ./build/default/vantrel --data-dir "$data" "$file"
fi
