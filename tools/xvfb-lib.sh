# Helpers for the scripts that run the program on a virtual X screen.
# Source it; it needs xvfb, xdotool and x11-utils. Call xvfb_stop when done
# (for instance from the script's EXIT trap).

# Starts Xvfb on a free display with a screen of the given size (default
# 2560x1600) and exports DISPLAY.
xvfb_start() {
  local size=${1:-2560x1600}
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fdfile" 2>/dev/null &
  XVFB_PID=$!
  local i
  for i in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  [ -s "$fdfile" ] || { rm -f "$fdfile"; echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -1 "$fdfile")"
  rm -f "$fdfile"
}

xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

# Prints the id of the first visible window whose title matches, waiting
# at most the given seconds (default 30); fails if none appears.
window_wait() {
  local title=$1 seconds=${2:-30}
  local id
  id=$(timeout "$seconds" xdotool search --sync --onlyvisible --name "$title" | head -1) || true
  [ -n "$id" ] || { echo "no window \"$title\" within ${seconds}s" >&2; return 1; }
  echo "$id"
}

# The window's width and height as "WIDTHxHEIGHT".
window_size() {
  xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
