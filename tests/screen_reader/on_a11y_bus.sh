#!/usr/bin/env bash
# Runs a command on a private X screen with its own D-Bus session bus and
# accessibility bus, torn down when it ends:
#   on_a11y_bus.sh COMMAND [ARGS...]
# Fails (never skips) when a bus does not start.
set -uo pipefail
. "$(dirname "$0")/../../tools/xvfb-lib.sh"
trap 'a11y_bus_stop; xvfb_stop' EXIT
xvfb_start 1280x1024 || exit 1
a11y_bus_start || exit 1
"$@"
