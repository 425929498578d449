#!/usr/bin/env bash
# Starts the real application on a private Xvfb of its own, waits for its main window,
# saves a screenshot of it as a PNG and stops both again.
#   screenshot-app.sh [APP] [PNG]   defaults: build/app/glintara, build/test-output/app_started.png
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLINTARA_BUILD_DIR:-$here/build}"
app="${1:-$build/app/glintara}"
png="${2:-$build/test-output/app_started.png}"
mkdir -p "$(dirname "$png")"
work="$(mktemp -d)"
xvfb_pid=""; app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 +extension GLX -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
[ -s "$work/displayfd" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/displayfd" | tr -d '[:space:]')"
unset WAYLAND_DISPLAY
xdotool mousemove 1000 750  # off the window: no hint pops up in the picture

(cd "$work" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!
if ! timeout 20 xdotool search --sync --onlyvisible --name '^Glintara$' >/dev/null; then
  echo "the main window did not appear" >&2; cat "$work/app.log" >&2; exit 1
fi
sleep 1  # let the first paint of the controls finish
kill -0 "$app_pid" || { echo "the application ended early" >&2; cat "$work/app.log" >&2; exit 1; }
import -window root -crop 649x446+1+1 +repage "$png"
echo "saved $png"
if [ -s "$work/app.log" ]; then echo "application output:"; cat "$work/app.log"; fi
