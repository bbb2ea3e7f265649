#!/usr/bin/env bash
# Whether two builds draw the main window (and its About box) pixel for pixel
# alike, at scale factors 1 and 2, on a virtual X screen. For changes that
# must not change what the window shows (start-up work, lazily built parts).
#
#   bash tools/same-looks.sh take DIR            # shots of TAMSEL_PROGRAM (default build/app/tamsel-saver)
#   bash tools/same-looks.sh compare DIR1 DIR2   # exit 1 when any state differs
#
# Take the first set from the build before the change, the second after it.
# Each state is dumped six times 0.2 s apart, so the text cursor is caught
# both on and off; a state is the same when both sets hold the same distinct
# pictures. Differing ones are written as PNG beside the dumps.
set -euo pipefail
cd "$(dirname "$0")/.."

# name, scale factor, keys pressed after the first show. "about" takes the
# About box; Tab Tab Tab goes from the salary box to the help memo.
states=(
  "start 1"
  "calc 1 alt+c"
  "memo-hidden 1 Tab Tab Tab"
  "help 1 alt+h"
  "help-memo 1 alt+h Tab Tab Tab"
  "memo-then-help 1 Tab Tab Tab alt+h"
  "help-closed 1 alt+h alt+h"
  "about 1 alt+a"
  "start 2"
  "calc 2 alt+c"
  "memo-hidden 2 Tab Tab Tab"
  "help 2 alt+h"
  "help-memo 2 alt+h Tab Tab Tab"
  "about 2 alt+a"
)

take() {
  local out=$1 program=${TAMSEL_PROGRAM:-build/app/tamsel-saver}
  [ -x "$program" ] || { echo "no program $program (build it, or set TAMSEL_PROGRAM)" >&2; exit 2; }
  bash tools/need-packages.sh xvfb xdotool x11-utils x11-apps
  . tools/xvfb-lib.sh
  mkdir -p "$out"
  xvfb_start 2560x1600
  trap xvfb_stop EXIT
  xdotool mousemove 2559 1599 # the pointer rests on no control
  local s name scale keys pid wid k title
  for s in "${states[@]}"; do
    read -r name scale keys <<<"$s"
    LC_ALL=en_US.UTF-8 QT_SCALE_FACTOR=$scale "$program" &
    pid=$!
    wid=$(window_wait 'Tamsel Saver Calculator')
    xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
    sleep 1
    title='Tamsel Saver Calculator'
    for k in $keys; do
      xdotool key "$k"
      sleep 0.3
    done
    case $name in about*) title='About Tamsel Calc' ;; esac
    [ "$title" = 'Tamsel Saver Calculator' ] || wid=$(window_wait "$title")
    sleep 1
    : >"$out/$name-x$scale.sums"
    for k in 1 2 3 4 5 6; do
      xwd -silent -id "$wid" >"$out/$name-x$scale.$k.xwd"
      python3 - "$out/$name-x$scale.$k.xwd" >>"$out/$name-x$scale.sums" <<'EOF'
import hashlib, struct, sys
b = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', b[:100])
# the pixels and their size only: the header also holds the window's place
print('%dx%d' % (h[4], h[5]), hashlib.sha256(b[h[0] + h[19] * 12:]).hexdigest(), sys.argv[1].rsplit('/', 1)[1])
EOF
      sleep 0.2
    done
    echo "$name x$scale: $(cut -d' ' -f2 "$out/$name-x$scale.sums" | sort -u | wc -l) distinct, $(head -1 "$out/$name-x$scale.sums" | cut -d' ' -f1)"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
}

compare() {
  local a=$1 b=$2 s name scale f differ=0 one
  for s in "${states[@]}"; do
    read -r name scale _ <<<"$s"
    f="$name-x$scale.sums"
    if [ ! -f "$a/$f" ] || [ ! -f "$b/$f" ]; then
      echo "$name x$scale: missing in $([ -f "$a/$f" ] && echo "$b" || echo "$a")"
      differ=1
      continue
    fi
    if [ "$(cut -d' ' -f1,2 "$a/$f" | sort -u)" = "$(cut -d' ' -f1,2 "$b/$f" | sort -u)" ]; then
      echo "$name x$scale: same"
    else
      echo "$name x$scale: DIFFERENT ($(cut -d' ' -f1 "$a/$f" | head -1) / $(cut -d' ' -f1 "$b/$f" | head -1))"
      for one in "$a" "$b"; do
        python3 bench/perf/xwd2png.py "$one/$name-x$scale.1.xwd" "$one/$name-x$scale.png"
      done
      echo "  see $a/$name-x$scale.png and $b/$name-x$scale.png"
      differ=1
    fi
  done
  return $differ
}

case "${1:-}" in
  take) [ $# -eq 2 ] || { sed -n '6,7p' "$0"; exit 2; }; take "$2" ;;
  compare) [ $# -eq 3 ] || { sed -n '6,7p' "$0"; exit 2; }; compare "$2" "$3" ;;
  *) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
