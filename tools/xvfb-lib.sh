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

# A private D-Bus session bus and, on it, the accessibility (AT-SPI) bus that
# screen readers listen on, for the X screen of xvfb_start. Exports
# DBUS_SESSION_BUS_ADDRESS and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, so a Qt
# program started afterwards shows itself to the AT-SPI clients of this bus.
# Needs dbus-daemon and at-spi2-core; fails when either bus does not answer.
# Call a11y_bus_stop when done (before xvfb_stop).
a11y_bus_start() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] || { echo "no $launcher: install at-spi2-core" >&2; return 1; }
  # The buses' sockets go to a folder of their own, not the user's.
  A11Y_RUNTIME_DIR=$(mktemp -d)
  local info=$A11Y_RUNTIME_DIR/session-bus
  dbus-daemon --session --fork --address="unix:dir=$A11Y_RUNTIME_DIR" \
      --print-address=3 --print-pid=4 3>"$info" 4>"$info.pid" </dev/null >/dev/null 2>&1 ||
    { echo "the D-Bus session bus did not start" >&2; return 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$info")
  A11Y_SESSION_PID=$(head -1 "$info.pid")
  [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || { echo "the D-Bus session bus gave no address" >&2; a11y_bus_stop; return 1; }
  export DBUS_SESSION_BUS_ADDRESS
  XDG_RUNTIME_DIR=$A11Y_RUNTIME_DIR "$launcher" --launch-immediately --a11y=1 </dev/null >/dev/null 2>&1 &
  A11Y_LAUNCHER_PID=$!
  local i address=""
  for i in $(seq 100); do
    address=$(dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus \
      org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') || true
    [ -n "$address" ] && break
    sleep 0.1
  done
  [ -n "$address" ] || { echo "the accessibility bus did not start" >&2; a11y_bus_stop; return 1; }
  # The registry is what lists the applications to a screen reader.
  for i in $(seq 100); do
    dbus-send --bus="$address" --dest=org.a11y.atspi.Registry --print-reply --reply-timeout=2000 \
      /org/a11y/atspi/accessible/root org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  dbus-send --bus="$address" --dest=org.a11y.atspi.Registry --print-reply --reply-timeout=2000 \
    /org/a11y/atspi/accessible/root org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 ||
    { echo "the accessibility registry does not answer on $address" >&2; a11y_bus_stop; return 1; }
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

a11y_bus_stop() {
  local pid
  for pid in "${A11Y_LAUNCHER_PID:-}" "${A11Y_SESSION_PID:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  A11Y_LAUNCHER_PID= A11Y_SESSION_PID=
  [ -n "${A11Y_RUNTIME_DIR:-}" ] && rm -rf "$A11Y_RUNTIME_DIR"
  A11Y_RUNTIME_DIR=
}
