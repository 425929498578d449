#!/usr/bin/env bash
# Makes the README's pictures with the application's own "Save to file": starts the built
# program on a private Xvfb, works it with xdotool and saves one picture per mode into docs/.
#   make-doc-pictures.sh [APP]   default: build/programs/glintara
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${1:-${GLINTARA_BUILD_DIR:-$here/build}/programs/glintara}"
docs="$here/docs"
work="$(mktemp -d)"
xvfb="$here/tests/support/xvfb.sh"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  bash "$xvfb" stop "$work/x"
  rm -rf "$work"
}
trap cleanup EXIT

bash "$xvfb" start "$work/x" 1280x1024x24 >/dev/null
export DISPLAY="$(cat "$work/x/display")"
unset WAYLAND_DISPLAY
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 LC_ALL=C.UTF-8 HOME="$work" XDG_CONFIG_HOME="$work/.config"

(cd "$work" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!
win="$(timeout 20 xdotool search --sync --onlyvisible --name '^Glintara$' | head -n1)"

# The spots below are the side panel's at its design place (a 649-pixel window); the panel
# keeps its size at the window's right edge, so they move with the window's width.
width="$(xwininfo -id "$win" | awk '/Width:/ {print $2}')"
shift=$((width - 649))
click() { xdotool mousemove --window "$win" $(($1 + shift)) "$2" click 1; sleep 0.3; }
fill() { click "$1" "$2"; xdotool key ctrl+a; xdotool type --delay 20 -- "$3"; }
render() { click 403 294; sleep 0.5; }
# Widens the drawing area ("HIDE>>" redraws), restores the side panel without drawing and
# saves the frame drawn wide.
save() {
  click 403 262; sleep 0.5
  xdotool mousemove --window "$win" $((width - 5)) 200 click --repeat 2 --delay 80 1; sleep 0.5
  click 403 236
  dialog="$(timeout 20 xdotool search --sync --onlyvisible --name '^Save As$' | head -n1)"
  xdotool mousemove --window "$dialog" 20 20; xdotool windowfocus --sync "$dialog"
  xdotool key ctrl+a; xdotool type --delay 10 "$work/$1"; sleep 0.5
  while xdotool search --onlyvisible --name '^Save As$' >/dev/null; do xdotool key Return; sleep 1; done
  mv "$work/$1" "$docs/$1"; echo "saved docs/$1"
}

fill 400 15 "Glintara"
fill 400 40 "-3.00"                # the "Position" row: the text starts left of the middle
render; save outline.png
# The whole window as the desktop shows it (the software centre's screenshot).
render; import -window "$win" "$docs/window.png"; echo "saved docs/window.png"
click 489 271                      # "Accum": the samples blended into one motion-blurred still
render; save outline-blur.png
click 489 271
# Text of several scripts, shaped, the letters the default face lacks from fallback faces;
# one subdivision shows the text still, in its first pose.
click 520 151                      # the "Letter scale" row, smaller for the longer text
fill 400 40 "0.80"; fill 400 88 "0.80"; fill 400 132 "0.80"; click 403 189
click 520 67                       # back to the "Position" row
fill 400 15 "Καλημέρα 你好 שלום नमस्ते"
fill 400 40 "-4.60"
fill 566 249 "1"
render; save outline-scripts.png
fill 566 249 "20"
fill 400 15 "Glintara"             # the stroke fonts draw Western letters only
click 549 22                       # the Foam page renders its scene at once
fill 400 40 "-6.00"; click 403 189 # its "Position" row, applied
save foam.png
click 493 353; render; save foam-cubes.png
click 556 249                      # "Change Font": a shipped vector font by its file name
box="$(timeout 20 xdotool search --sync --onlyvisible --name '^Change Font$' | head -n1)"
xdotool mousemove --window "$box" 20 20; xdotool windowfocus --sync "$box"
xdotool key ctrl+a; xdotool type --delay 20 "hershey-script.fnt"; xdotool key Return; sleep 1
save foam-script.png
click 605 22; click 497 135        # Background page, its "Color" row
fill 400 40 "0.10"; fill 400 88 "0.22"; fill 400 132 "0.45"; click 403 189
click 504 22                       # back on the outline page, drawn over the new colour
fill 400 40 "-3.00"; render; save background.png

# The command line's pictures: no window and no display.
env -u DISPLAY "$app" --render "$docs/cli-hello.png" --text "Hello" --size 640x300 --frame scene \
  --position -3.4,-0.9,0 --letter-scale 2.6,2.6,2.6 --accum linear --subdivisions 40
env -u DISPLAY "$app" --render "$docs/cli-foam.png" --mode foam --text "Foam" --size 640x300 --frame scene \
  --ball-quality 8 \
  --position -4.5,-1,0 --kind cubes --multicolored --background 0.1,0.22,0.45 --seed 7
echo "saved docs/cli-hello.png docs/cli-foam.png"
# The letters of the README's bevelled mesh, drawn in plain colour and turned to show their depth.
env -u DISPLAY "$app" --render "$docs/mesh-letters.png" --text "Glintara" --font "Comic Neue" --depth 0.2 \
  --bevel 0.02 --bevel-profile chamfer --material plain --object-color 0.85,0.75,0.4 --view 30,-25,0 \
  --move 0,0,0 --rotation 0,0,0 --size 960x400 --background 0.12,0.13,0.16
echo "saved docs/mesh-letters.png"
# The README's animation: the default scene's second as an animated WebP.
env -u DISPLAY "$app" --animate "$docs/glintara.webp" --size 640x360
echo "saved docs/glintara.webp"
# The default picture at 3840 × 2160, antialiased, on a transparent background, and the same
# picture drawn at 960 × 540 for the README's page.
env -u DISPLAY "$app" --render "$docs/default-3840x2160.png" --size 3840x2160 --transparent --frame scene --align left
env -u DISPLAY "$app" --render "$docs/default-960x540.png" --size 960x540 --transparent --frame scene --align left
echo "saved docs/default-3840x2160.png docs/default-960x540.png"
