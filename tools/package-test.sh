#!/usr/bin/env bash
# The program as a desktop application: what `cmake --install` puts in place
# passes the menu entry's and the metainfo's validators, and the Debian
# package, unpacked into an empty folder, starts from there and shows its
# window on a virtual X screen. Uses the build in build/ (tools/setup.sh makes
# it), brought up to date first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/need-packages.sh desktop-file-utils appstream xvfb xdotool x11-utils dpkg-dev file binutils \
  shared-mime-info libxml2-utils
[ "${1:-}" = --packages ] && exit 0
. tools/xvfb-lib.sh
[ -f build/CMakeCache.txt ] || bash tools/setup.sh
cmake --build build -j "${TAMSEL_JOBS:-$(nproc)}" >/dev/null

app_id=org.tamsel.SaverCalculator
version=$(sed -n 's/^project(tamsel_saver VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

# Every file of a desktop application under a prefix, and both validators.
check_tree() {
  local prefix=$1 f
  for f in bin/tamsel-saver \
           share/applications/$app_id.desktop \
           share/metainfo/$app_id.metainfo.xml \
           share/mime/packages/$app_id.xml \
           share/icons/hicolor/scalable/apps/$app_id.svg; do
    [ -f "$prefix/$f" ] || fail "missing $prefix/$f"
  done
  for size in 16 22 24 32 48 64 128 256; do
    f=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -f "$f" ] || fail "missing $f"
    file "$f" | grep -q "PNG image data, $size x $size" || fail "$f is not a $size-pixel PNG: $(file -b "$f")"
  done
  desktop-file-validate "$prefix/share/applications/$app_id.desktop"
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
  appstreamcli validate-tree --no-net "$prefix"
  # The workbook module, where the program looks for it: the folder compiled
  # into the program (a UTF-16 literal), relative to the program's own.
  # grep reads all that strings writes: stopping at the first match (-m1)
  # would end strings with SIGPIPE, which pipefail takes for a failure.
  local module_dir
  module_dir=$(strings -e l "$prefix/bin/tamsel-saver" | grep -x '\.\./lib[^ ]*/tamsel-saver' || true)
  module_dir=${module_dir%%$'\n'*}
  [ -n "$module_dir" ] || fail "the program names no module folder"
  f=$prefix/bin/$module_dir/tamsel-workbook.so
  [ -f "$f" ] || fail "missing the workbook module $f"
  readelf -d "$f" | grep -q 'NEEDED.*libxlsxwriter' || fail "$f does not link libxlsxwriter"
  if readelf -d "$f" | grep -Eq 'RPATH|RUNPATH'; then
    fail "$f carries a library search path"
  fi
  # It loads with what the system has, and offers this version's entry.
  python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1]).__getattr__(sys.argv[2])' "$f" \
    "tamsel_write_workbook_${version//./_}" || fail "$f does not load or has no entry for $version"
  grep -qx 'MimeType=application/x-tamsel-plan;' "$prefix/share/applications/$app_id.desktop" ||
    fail "the menu entry does not take plan files"
  # The MIME type: valid XML, and a plan file's name gives the type once
  # the database is built from it.
  xmllint --noout "$prefix/share/mime/packages/$app_id.xml"
  local mime=$work/mime-$RANDOM
  mkdir -p "$mime/packages"
  cp "$prefix/share/mime/packages/$app_id.xml" "$mime/packages/"
  update-mime-database "$mime" >/dev/null 2>&1
  grep -q '^application/x-tamsel-plan:\*\.tamsel-plan$' "$mime/globs" ||
    fail "no glob for *.tamsel-plan in the MIME database: $(cat "$mime/globs")"
  grep -qx 'application/x-tamsel-plan' "$mime/types" || fail "application/x-tamsel-plan is not a known type"
}

echo "== cmake --install"
cmake --install build --prefix "$work/install" >/dev/null
check_tree "$work/install"

echo "== cpack"
(cd build && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/deb/tamsel-saver_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = tamsel-saver ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case $depends in *libqt6widgets6*) ;; *) fail "Qt Widgets missing from Depends" ;; esac
case $depends in *libxlsxwriter4*) ;; *) fail "libxlsxwriter missing from Depends" ;; esac
# Each dependency is met by what this machine has installed.
IFS=',' read -ra deps <<<"$depends"
for d in "${deps[@]}"; do
  d=${d%%|*}
  name=$(awk '{ print $1 }' <<<"$d")
  have=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "$name is not installed"
  if [[ $d =~ \(([<>=]+)\ ([^\)]+)\) ]]; then
    dpkg --compare-versions "$have" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" ||
      fail "$name $have does not meet $d"
  fi
done

echo "== unpacked package"
root=$work/root
dpkg-deb -x "$deb" "$root"
check_tree "$root/usr"
if readelf -d "$root/usr/bin/tamsel-saver" | grep -Eq 'RPATH|RUNPATH'; then
  fail "the packaged program carries a library search path"
fi
# The spreadsheet's libraries load only when a workbook is saved.
if readelf -d "$root/usr/bin/tamsel-saver" | grep -Eq 'NEEDED.*(xlsxwriter|crypto|minizip)'; then
  fail "the packaged program links the spreadsheet's libraries itself"
fi

echo "== the unpacked program under Xvfb"
xvfb_start 1280x1024
# A bare environment from an unrelated folder: nothing of the build tree helps.
(cd "$work" && exec env -i HOME="$work" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 \
   XDG_RUNTIME_DIR="$work" "$root/usr/bin/tamsel-saver") &
pid=$!
wid=$(window_wait 'Tamsel Saver Calculator' 30) || fail "the window did not appear"
size=$(window_size "$wid")
[ "$size" = 479x502 ] || fail "window is $size, not 479x502"
wm_class=$(xprop -id "$wid" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
case $wm_class in *"\"$startup_class\""*) ;; *) fail "$wm_class does not name $startup_class" ;; esac
# Not grep -q: it would stop reading the long pixel dump at the first match.
xprop -id "$wid" _NET_WM_ICON | grep 'Icon (32 x 32)' >/dev/null || fail "the window has no 32-pixel icon"
kill -0 "$pid" 2>/dev/null || fail "the program stopped"
echo "window $wid: $size, $wm_class"
echo "package test: $(basename "$deb") passed"
