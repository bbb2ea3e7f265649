#!/usr/bin/env bash
# Screenshots of the real window on a virtual X screen, under several locales
# and scale factors, for looking at and for docs/.
#   bash tools/screenshots.sh [OUT_DIR]     (default build/screenshots)
# The program is build/app/tamsel-saver unless TAMSEL_PROGRAM names another.
# fonts-droid-fallback draws the yen sign of ja_JP.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/need-packages.sh xvfb xdotool x11-utils imagemagick locales-all fonts-droid-fallback \
  dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
. tools/xvfb-lib.sh

out=${1:-build/screenshots}
program=${TAMSEL_PROGRAM:-build/app/tamsel-saver}
[ -n "${TAMSEL_PROGRAM:-}" ] || [ -x "$program" ] || bash tools/setup.sh
mkdir -p "$out"
xvfb_start 2560x1600
trap 'a11y_bus_stop; xvfb_stop' EXIT

# name, then the environment; "calc" in the name presses Alt+C first, "help"
# Alt+H and "about" Alt+A, to show the results, the help panel or the About
# box (which is then what is taken). "yby" opens the Year by Year window
# with Ctrl+Y and takes it; "compare" also pins that plan, calculates again
# with a salary of 50000 and takes the comparison. "goal" opens the Reach a
# Goal window with Ctrl+G, asks for a fund of 300000 (typed and solved
# through the accessibility bus: the new window gets no keyboard on a bare X
# server) and takes it; "retire"
# shows the retirement years with an age now of 25, "costs" the fees and tax
# of the worked example (1%, 36 a year, 28%), "vary" the retirement years and
# the returns that vary of the worked example (spread 10, 200 trials, seed 1).
cases=(
  "en_US-calc LC_ALL=en_US.UTF-8"
  "en_US-help LC_ALL=en_US.UTF-8"
  "de_DE-calc LC_ALL=de_DE.UTF-8"
  "fr_FR-calc LC_ALL=fr_FR.UTF-8"
  "de_CH-calc LC_ALL=de_CH.UTF-8"
  "ja_JP-calc LC_ALL=ja_JP.UTF-8"
  "en_NZ-calc LC_ALL=en_NZ.UTF-8"
  "scale1.5-calc LC_ALL=en_US.UTF-8 QT_SCALE_FACTOR=1.5"
  "scale2-calc LC_ALL=en_US.UTF-8 QT_SCALE_FACTOR=2"
  "scale2-help LC_ALL=en_US.UTF-8 QT_SCALE_FACTOR=2"
  "de_DE-scale2-calc LC_ALL=de_DE.UTF-8 QT_SCALE_FACTOR=2"
  "about LC_ALL=en_US.UTF-8"
  "scale2-about LC_ALL=en_US.UTF-8 QT_SCALE_FACTOR=2"
  "yby-calc LC_ALL=en_US.UTF-8"
  "yby-compare-calc LC_ALL=en_US.UTF-8"
  "de_DE-yby-calc LC_ALL=de_DE.UTF-8"
  "scale2-yby-calc LC_ALL=en_US.UTF-8 QT_SCALE_FACTOR=2"
  "goal-calc LC_ALL=en_US.UTF-8"
  "de_DE-goal-calc LC_ALL=de_DE.UTF-8"
  "scale2-goal-calc LC_ALL=en_US.UTF-8 QT_SCALE_FACTOR=2"
  "yby-retire-calc LC_ALL=en_US.UTF-8"
  "scale2-yby-retire-calc LC_ALL=en_US.UTF-8 QT_SCALE_FACTOR=2"
  "yby-costs-calc LC_ALL=en_US.UTF-8"
  "yby-vary-calc LC_ALL=en_US.UTF-8"
)
for c in "${cases[@]}"; do
  read -r name vars <<<"$c"
  # The goal's amount is typed through an accessibility bus of its own; the
  # other cases run without one, as most users do.
  case $name in *goal*) a11y_bus_start ;; esac
  # shellcheck disable=SC2086
  env $vars "$program" &
  pid=$!
  wid=$(window_wait 'Tamsel Saver Calculator')
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
  case $name in *calc*) xdotool key --window "$wid" alt+c ;; esac
  case $name in *help*) xdotool key --window "$wid" alt+h ;; esac
  case $name in *about*) xdotool key alt+a; wid=$(window_wait 'About Tamsel Calc') ;; esac
  case $name in
    *yby*)
      main=$wid
      xdotool key --window "$main" ctrl+y
      wid=$(window_wait 'Year by Year')
      case $name in
        *compare*)
          xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
          xdotool key --window "$wid" alt+o p
          xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
          xdotool key --window "$main" ctrl+a
          xdotool type --window "$main" 50000
          xdotool key --window "$main" alt+c
          ;;
        *costs*)
          # The worked example: a fee of 1%, a fixed fee of 36 and a tax of
          # 28%, typed over the zeros the boxes start with, one after the
          # other in their tab order.
          xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
          xdotool key --window "$wid" alt+h
          sleep 0.5
          xdotool key --window "$wid" alt+n
          for amount in 1 36 28; do
            xdotool key --window "$wid" ctrl+a
            xdotool type --window "$wid" "$amount"
            xdotool key --window "$wid" Tab
          done
          ;;
        *vary*)
          # The spread and the seed start at 10 and 1: only the trials are
          # typed, once both parts are shown.
          xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
          xdotool key --window "$wid" alt+r
          sleep 0.5
          xdotool key --window "$wid" alt+w
          sleep 0.5
          xdotool key --window "$wid" alt+k ctrl+a
          xdotool type --window "$wid" 200
          ;;
        *retire*)
          xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
          xdotool key --window "$wid" alt+r
          sleep 0.5
          xdotool key --window "$wid" alt+a
          xdotool type --window "$wid" 25
          ;;
      esac
      ;;
    *goal*)
      xdotool key --window "$wid" ctrl+g
      wid=$(window_wait 'Reach a Goal')
      /usr/bin/python3 tests/screen_reader/solve_goal.py "$pid" 300000
      ;;
  esac
  sleep 1
  import -window "$wid" "$out/$name.png"
  echo "$out/$name.png $(window_size "$wid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  case $name in *goal*) a11y_bus_stop; unset DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON ;; esac
done
