#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor on FILE or on the example system.
# Without a display it renders the main window to build/screenshot.png instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
start="$PWD" # a relative FILE is named from where the script was started
cd "$here"
scripts/install-deps

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" --target vantrel host_simulator

# The editor works in a data directory outside the checkout, so that its settings file and
# the files it saves never land in the source tree. Example files that are missing there are
# copied in; files already there are the user's and stay as they are.
data="${XDG_DATA_HOME:-$HOME/.local/share}/vantrel"
mkdir -p "$data"
cp -r -n examples/data/. "$data/"

args=(--data-dir "$data")
if [ $# -gt 0 ]; then
  file="$1"
  case "$file" in /*) ;; *) file="$start/$file" ;; esac
  args+=("$file") # a file named on the command line opens in the viewer layout
elif [ ! -f "$data/quorlin.ini" ]; then
  # The first start opens the example system in the editor layout after 1NT and the
  # opponent's Pass, where the responses are listed, the way the editor reopens the last file
  # and position of a previous run.
  printf '[BOOKMARK]\nFILE_NAME=natural.bss\nFILE_PATH=%s\nAUCTION=001NP\n' "$data/natural.bss" >"$data/quorlin.ini"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  QT_QPA_PLATFORM=offscreen ./build/default/vantrel "${args[@]}" --screenshot "$here/build/screenshot.png"
  echo "No display: wrote a screenshot of the main window to build/screenshot.png"
else
  exec ./build/default/vantrel "${args[@]}"
fi
