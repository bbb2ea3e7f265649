#!/usr/bin/env bash
# Runs a Windows Qt program under Wine for CTest (tools/windows-gui.sh makes
# it the cross build's test launcher). Two things differ from a plain `wine`:
# - Wine keeps every QT_* variable of the environment from Windows programs,
#   so QT_QPA_PLATFORM, QT_SCALE_FACTOR and the rest are set again through
#   cmd's `set` in front of the program;
# - QtTest's console output does not come through Wine, so a GUI test writes
#   its log to a file as well, which is printed when it ends.
#   wine-qt-run.sh PROGRAM.exe [ARGS...]
set -uo pipefail
program=$1
shift
log=
case $(basename "$program") in
  gui_*_test.exe)
    log=$(mktemp --suffix=.txt)
    set -- -o "$(winepath -w "$log"),txt" "$@"
    ;;
esac
line=""
while IFS= read -r name; do
  line+="set $name=${!name}&& "
done < <(compgen -e | grep '^QT_' || true)
# Wine hands cmd its line with any quotes escaped, which cmd does not take:
# the program's path and its arguments go unquoted (the tests' have no
# spaces).
line+=$(winepath -w "$program")
for arg in "$@"; do line+=" $arg"; done
wine cmd /c "$line"
status=$?
if [ -n "$log" ]; then
  cat "$log"
  rm -f "$log"
fi
exit "$status"
