#!/usr/bin/env bash
# Starts the real application on a private Xvfb of its own, waits for its main window,
# saves a screenshot of it as a PNG and stops both again.
#   screenshot-app.sh [APP] [PNG]   defaults: build/programs/glintara, build/test-output/app_started.png
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLINTARA_BUILD_DIR:-$here/build}"
app="${1:-$build/programs/glintara}"
png="${2:-$build/test-output/app_started.png}"
mkdir -p "$(dirname "$png")"
work="$(mktemp -d)"
xvfb="$here/tests/support/xvfb.sh"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  bash "$xvfb" stop "$work/x"
  rm -rf "$work"
}
trap cleanup EXIT

bash "$xvfb" start "$work/x" 1024x768x24 >/dev/null
export DISPLAY="$(cat "$work/x/display")"
unset WAYLAND_DISPLAY
xdotool mousemove 1000 750  # off the window: no hint pops up in the picture

(cd "$work" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!
if ! win="$(timeout 20 xdotool search --sync --onlyvisible --name '^Glintara$' | head -n1)" || [ -z "$win" ]; then
  echo "the main window did not appear" >&2; cat "$work/app.log" >&2; exit 1
fi
sleep 1  # let the first paint of the controls finish
kill -0 "$app_pid" || { echo "the application ended early" >&2; cat "$work/app.log" >&2; exit 1; }
import -window "$win" "$png"
echo "saved $png"
if [ -s "$work/app.log" ]; then echo "application output:"; cat "$work/app.log"; fi
