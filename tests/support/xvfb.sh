#!/usr/bin/env bash
# Starts or stops the suite's private Xvfb (GLX on Mesa's llvmpipe).
#   xvfb.sh start DIR [SCREEN]   writes DIR/display (":N") and DIR/pid; SCREEN defaults to 1600x1200x24
#   xvfb.sh stop DIR             stops the server named in DIR/pid
set -euo pipefail
cmd="$1"; dir="$2"; screen="${3:-1600x1200x24}"
mkdir -p "$dir"
case "$cmd" in
  start)
    if [ -f "$dir/pid" ] && kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
      echo "Xvfb already running on $(cat "$dir/display")"; exit 0
    fi
    rm -f "$dir/display" "$dir/pid"
    exec 3>"$dir/displayfd"
    setsid Xvfb -displayfd 3 -screen 0 "$screen" +extension GLX -nolisten tcp -noreset \
      >"$dir/xvfb.log" 2>&1 </dev/null &
    echo $! >"$dir/pid"
    exec 3>&-
    for _ in $(seq 1 100); do
      if [ -s "$dir/displayfd" ]; then
        echo ":$(head -n1 "$dir/displayfd" | tr -d '[:space:]')" >"$dir/display"
        echo "Xvfb started on $(cat "$dir/display")"; exit 0
      fi
      sleep 0.1
    done
    echo "Xvfb did not start; see $dir/xvfb.log" >&2; cat "$dir/xvfb.log" >&2; exit 1
    ;;
  stop)
    if [ -f "$dir/pid" ]; then kill "$(cat "$dir/pid")" 2>/dev/null || true; fi
    rm -f "$dir/display" "$dir/pid" "$dir/displayfd"
    ;;
  *) echo "usage: xvfb.sh start DIR [SCREEN] | stop DIR" >&2; exit 2 ;;
esac
