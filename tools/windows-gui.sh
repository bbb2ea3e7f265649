#!/usr/bin/env bash
# The whole program for Windows, from a Debian 12 machine: cross-builds Qt
# from Debian's qtbase source with MinGW-w64, builds tamsel-saver.exe against
# it, runs it under Wine on a virtual X screen (calculates, takes the
# screenshots docs/windows-*.png), runs the GUI tests that can run there, and
# makes and tries the NSIS installer tamsel-saver-setup.exe.
#
#   bash tools/windows-gui.sh
#
# Build folders live outside the repository, in $TAMSEL_WIN_BUILD (default
# ~/.cache/tamsel-windows). Run it again after an interruption: finished
# steps are skipped (stamp files) and ninja carries on where it stopped.
# TAMSEL_WIN_JOBS sets the build's parallel jobs (default: all cores).
# The Qt build takes an hour or more on two cores, so this is not part of
# tools/test.sh or CI.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

work=${TAMSEL_WIN_BUILD:-$HOME/.cache/tamsel-windows}
jobs=${TAMSEL_WIN_JOBS:-$(nproc)}
qt_version=6.4.2
src=$work/src
qt_src=$src/qtbase-everywhere-src-$qt_version
qt_build=$work/qt-build
qt_prefix=$work/qt-$qt_version-mingw
app_build=$work/app-build
xlsx_version=1.1.4
xlsx_src=$src/libxlsxwriter-RELEASE_$xlsx_version
xlsx_build=$work/xlsxwriter-build
xlsx_prefix=$work/xlsxwriter-$xlsx_version-mingw
mkdir -p "$work" "$src"
# One run at a time in a build folder.
exec 9>"$work/.lock"
flock -n 9 || { echo "Another run is using $work" >&2; exit 1; }

# The long steps run at the lowest priority: the machine stays usable.
low() { nice -n 19 ionice -c3 "$@"; }
step() { printf '\n== %s (%s)\n' "$*" "$(date -u +%H:%M:%S)"; }
started=$(date +%s)

# --- What it needs --------------------------------------------------------
step "Packages"
# Debian's apt sources come without source entries: add them once, beside
# the binary ones, so that apt-get source can fetch qtbase and libxlsxwriter.
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  if [ -e /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
# The host Qt (its moc, rcc and uic build the Windows Qt and the program),
# the posix-thread MinGW-w64 compilers, Wine on a virtual X screen and the
# tools that drive it, and NSIS for the installer. Windows draws the window
# in Tahoma; Wine has none to offer (Debian's Wine does not even list its own
# fonts-wine), but it offers the fonts of fontconfig, where Liberation Sans,
# the program's stand-in for Tahoma, comes from. MinGW's zlib is for the
# workbook writer's libxlsxwriter, and openpyxl reads its workbook back.
bash tools/need-packages.sh \
  cmake ninja-build ccache qt6-base-dev qt6-base-dev-tools xz-utils pkg-config \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix googletest libz-mingw-w64-dev python3-openpyxl \
  wine wine64 locales-all fonts-liberation2 xvfb xdotool x11-utils x11-xkb-utils xclip imagemagick nsis

# --- Qt for Windows -------------------------------------------------------
if [ ! -e "$qt_src/.extracted" ]; then
  step "Fetching qtbase $qt_version with apt-get source"
  # The upstream tarball as Debian ships it; Debian's patches are for its
  # Linux packages and are left out.
  (cd "$src" && apt-get source --download-only qt6-base)
  [ -e "$src/qt6-base_$qt_version+dfsg.orig.tar.xz" ] ||
    { echo "apt-get source gave no qtbase $qt_version (the host Qt's version)" >&2; exit 1; }
  rm -rf "$qt_src"
  low tar -C "$src" -xf "$src"/qt6-base_"$qt_version"+dfsg.orig.tar.xz
  touch "$qt_src/.extracted"
fi

# Qt 6.4's Gui builds its DirectWrite font database only with Direct2D, but
# the windows plugin asks for it whenever DirectWrite 3 is there, so with
# Direct2D left out qwindows.dll does not link. That database is an opt-in
# (-platform windows:fontengine=directwrite); the plugin's default, GDI's,
# is what the program uses. It goes with Direct2D.
integration=$qt_src/src/plugins/platforms/windows/qwindowsintegration.cpp
if grep -q '^#if QT_CONFIG(directwrite3)$' "$integration"; then
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' "$integration"
fi

mkdir -p "$qt_build"
# Qt's own toolchain file: the compilers only. The project's
# cmake/mingw-w64.cmake also links programs statically and runs them
# through Wine, which Qt's configure checks must not do.
# Written only when it changes: a newer file makes ninja configure again.
cat >"$qt_build/mingw-w64-qt.cmake.new" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
if cmp -s "$qt_build/mingw-w64-qt.cmake.new" "$qt_build/mingw-w64-qt.cmake"; then
  rm "$qt_build/mingw-w64-qt.cmake.new"
else
  mv "$qt_build/mingw-w64-qt.cmake.new" "$qt_build/mingw-w64-qt.cmake"
fi

if [ ! -e "$qt_build/.configured" ]; then
  step "Configuring Qt"
  rm -f "$qt_build/CMakeCache.txt"
  # A shared release build of Core, Gui, Widgets and Test (the GUI tests)
  # with the windows and offscreen platform plugins. QPdfWriter lives in
  # Gui, so PrintSupport is left out with everything else the program
  # does not use: OpenGL, D-Bus, SQL, network, XML, Concurrent, Direct2D,
  # JPEG. ICU is not needed on Windows. zlib, libpng, FreeType (the font
  # engine of the offscreen plugin on Windows), HarfBuzz, PCRE2 and
  # double-conversion come from the source tree. Debian's tarball lacks
  # the Wintab header, hence no tablet events. moc, rcc and uic are those
  # of the installed Qt 6.4.2.
  (cd "$qt_build" && low "$qt_src/configure" -prefix "$qt_prefix" -release \
     -no-opengl -no-dbus -no-feature-sql -no-feature-network -no-feature-xml \
     -no-feature-concurrent -no-feature-printsupport -no-feature-direct2d \
     -no-feature-tabletevent -no-libjpeg -no-icu \
     -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
     -nomake tests -nomake examples -qt-host-path /usr \
     -- -DCMAKE_TOOLCHAIN_FILE="$qt_build/mingw-w64-qt.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$work/qt-configure.log" 2>&1 ||
    { tail -40 "$work/qt-configure.log"; echo "Qt's configure failed: $work/qt-configure.log" >&2; exit 1; }
  touch "$qt_build/.configured"
fi

if [ ! -e "$qt_prefix/.installed" ]; then
  step "Building Qt (ninja resumes an interrupted build; log: $work/qt-build.log)"
  # The build's time adds up over the runs that carry it on, for
  # docs/windows.md.
  qt_started=$(date +%s)
  qt_seconds() { echo "$(( $(cat "$qt_build/.build-seconds" 2>/dev/null || echo 0) + $(date +%s) - qt_started ))"; }
  low ninja -C "$qt_build" -j "$jobs" >>"$work/qt-build.log" 2>&1 ||
    { qt_seconds >"$qt_build/.build-seconds.new" && mv "$qt_build/.build-seconds.new" "$qt_build/.build-seconds"
      tail -40 "$work/qt-build.log"
      echo "The Qt build stopped (log: $work/qt-build.log); run this again to carry on" >&2; exit 1; }
  low ninja -C "$qt_build" install >>"$work/qt-build.log" 2>&1
  qt_seconds >"$qt_build/.build-seconds.new" && mv "$qt_build/.build-seconds.new" "$qt_build/.build-seconds"
  touch "$qt_prefix/.installed"
fi
echo "Qt for Windows: $qt_prefix"

# --- libxlsxwriter for Windows ----------------------------------------------
# Debian has no MinGW build of it either; its source is small and builds in
# a minute. A static library, linked into the workbook module
# (tamsel-workbook.dll) with MinGW's static zlib. Its own DTOA writes the
# numbers into the workbook's XML whatever the C library's locale.
if [ ! -e "$xlsx_prefix/.installed" ]; then
  step "Building libxlsxwriter $xlsx_version for Windows"
  if [ ! -e "$xlsx_src/.extracted" ]; then
    (cd "$src" && apt-get source --download-only libxlsxwriter)
    [ -e "$src/libxlsxwriter_$xlsx_version.orig.tar.gz" ] ||
      { echo "apt-get source gave no libxlsxwriter $xlsx_version" >&2; exit 1; }
    rm -rf "$xlsx_src"
    tar -C "$src" -xzf "$src/libxlsxwriter_$xlsx_version.orig.tar.gz"
    touch "$xlsx_src/.extracted"
  fi
  low cmake -S "$xlsx_src" -B "$xlsx_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt_build/mingw-w64-qt.cmake" -DCMAKE_INSTALL_PREFIX="$xlsx_prefix" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DTOA_LIBRARY=ON >"$work/xlsxwriter.log" 2>&1 &&
    low cmake --build "$xlsx_build" -j "$jobs" >>"$work/xlsxwriter.log" 2>&1 &&
    cmake --install "$xlsx_build" >>"$work/xlsxwriter.log" 2>&1 ||
    { tail -30 "$work/xlsxwriter.log"; echo "libxlsxwriter failed: $work/xlsxwriter.log" >&2; exit 1; }
  touch "$xlsx_prefix/.installed"
fi
echo "libxlsxwriter for Windows: $xlsx_prefix"

# --- The program ----------------------------------------------------------
step "Building tamsel-saver.exe and the GUI tests"
mkdir -p "$app_build"
# The project's toolchain file, with the Windows Qt and libxlsxwriter added
# to the places it searches for packages and libraries, and the tests run
# through tools/wine-qt-run.sh, which gets the QT_* settings past Wine and
# QtTest's log out of it.
cat >"$app_build/toolchain.cmake" <<TOOLCHAIN
include("$repo/cmake/mingw-w64.cmake")
list(APPEND CMAKE_FIND_ROOT_PATH "$qt_prefix" "$xlsx_prefix")
set(CMAKE_CROSSCOMPILING_EMULATOR "$repo/tools/wine-qt-run.sh")
TOOLCHAIN
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# pkg-config finds the Windows libxlsxwriter and MinGW's zlib, never the
# host's libraries.
PKG_CONFIG_LIBDIR="$xlsx_prefix/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig" \
low cmake -S "$repo" -B "$app_build" -G Ninja "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$app_build/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DTAMSEL_GUI=ON -DTAMSEL_TESTS=ON -DTAMSEL_ORACLE_TESTS=OFF -DTAMSEL_BENCHMARKS=OFF \
  -DTAMSEL_GTEST_SOURCE=/usr/src/googletest >"$work/app-configure.log"
# The GUI tests that can run under Wine (see below).
gui_tests=(gui_main_window_test gui_spin_box_test gui_about_box_test gui_accessibility_test
           gui_random_use_test gui_scaling_test gui_year_by_year_test gui_retirement_test gui_goal_test)
low cmake --build "$app_build" -j "$jobs" --target tamsel-saver tamsel-workbook workbook_sample "${gui_tests[@]}"

# The folder the installer holds, laid out as it is installed.
stage=$work/stage
rm -rf "$stage"
cmake --install "$app_build" --prefix "$stage" >/dev/null
# Every DLL the program and its DLLs import must be in the folder or be
# part of Windows: one MinGW has an import library of, or an API set.
missing=$(
  for f in "$stage"/*.exe "$stage"/*.dll "$stage"/platforms/*.dll; do
    x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'
  done | sort -u | while read -r dll; do
    name=$(tr '[:upper:]' '[:lower:]' <<<"${dll%.dll}")
    case $name in api-ms-win-*) continue ;; esac
    [ -e "$stage/$dll" ] || [ -e "/usr/x86_64-w64-mingw32/lib/lib$name.a" ] || echo "$dll"
  done)
[ -z "$missing" ] || { echo "DLLs neither shipped nor part of Windows: $missing" >&2; exit 1; }
echo "The program's folder: $(cd "$stage" && find . -type f | sort | tr '\n' ' ')"

# --- Under Wine -----------------------------------------------------------
step "Starting a fresh Wine prefix on a virtual X screen"
export WINEPREFIX=$work/wineprefix WINEARCH=win64 WINEDEBUG=-all
# Wine takes the user's Windows locale from LC_ALL: US English, whose
# figures read as on Linux under en_US.
export LC_ALL=en_US.UTF-8
prefix=$WINEPREFIX
# A new machine each run; a run that was interrupted may have left its
# Wine running.
wineserver -k 2>/dev/null || true
rm -rf "$prefix"
# No offer to download Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="
. tools/xvfb-lib.sh
cleanup() {
  wineserver -k 2>/dev/null || true
  xvfb_stop
}
trap cleanup EXIT
xvfb_start 1280x1024
# Wine matches the X keyboard map against the layouts it knows when it
# starts, and a key's meaning follows that guess: a plain US map before
# anything of Wine runs makes xdotool's keys arrive as the keys they are.
setxkbmap -layout us -model pc105
low wineboot -i >/dev/null 2>&1
wineserver -w
# Qt takes the windows' font from Windows' settings: Tahoma in Wine, which
# has none, and its stand-in is a serif font. Windows' own sans-serif user
# interface fonts become Liberation Sans, the program's stand-in for Tahoma.
for font in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d "Liberation Sans" /f >/dev/null 2>&1
done
wineserver -w

# Starts the given Windows program, waits for its window, calculates with
# Alt+C and checks the fund value through Copy Results (the window's
# context menu) and the clipboard, which Wine shares with X. Leaves the
# window's id in $wid and the process in $pid.
fund_value='$277,610.39'
start_and_calculate() {
  wine "$@" >>"$work/wine.log" 2>&1 &
  pid=$!
  wid=$(window_wait 'Tamsel Saver Calculator' 180)
  # Keys go by XTEST to the focused window, as a keyboard types them, not
  # as events sent to a window, which programs may treat as forged.
  xdotool windowfocus --sync "$wid"
  sleep 1
  xdotool key alt+c
  sleep 1
  echo -n | xclip -selection clipboard
  # A right click on the window's left margin opens its menu; R is Copy Results.
  xdotool mousemove --window "$wid" 8 300 click 3
  sleep 1
  xdotool key r
  local results=""
  for _ in $(seq 20); do
    results=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ -n "$results" ] && break
    sleep 0.5
  done
  grep -qF "$fund_value" <<<"$results" ||
    { printf 'No fund value %s after Calculate; Copy Results gave:\n%s\n' "$fund_value" "$results" >&2; return 1; }
  echo "Calculated: $(grep -F "$fund_value" <<<"$results" | head -1)"
}

# Ends the program the way a user does (Ctrl+Q) and waits for it: for the
# process itself, as `start /wait` on a Start-menu entry may return at once.
# A program still running keeps its DLLs open, and the uninstaller could not
# remove them.
quit_program() {
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key ctrl+q
  local _
  for _ in $(seq 60); do
    kill -0 "$pid" 2>/dev/null || pgrep -f 'tamsel-saver\.exe' >/dev/null || break
    sleep 0.5
  done
  if kill -0 "$pid" 2>/dev/null || pgrep -f 'tamsel-saver\.exe' >/dev/null; then
    echo "The program did not end on Ctrl+Q" >&2
    return 1
  fi
  wait "$pid" 2>/dev/null || true
}

step "The program under Wine: Calculate and the screenshots"
start_and_calculate "$stage/tamsel-saver.exe"
import -window "$wid" docs/windows-calculator.png
echo "docs/windows-calculator.png $(window_size "$wid")"
main=$wid
xdotool windowfocus --sync "$main"
xdotool key ctrl+y
wid=$(window_wait 'Year by Year' 60)
sleep 2
import -window "$wid" docs/windows-year-by-year.png
echo "docs/windows-year-by-year.png $(window_size "$wid")"
xdotool windowfocus --sync "$wid"
xdotool key Escape
wid=$main
quit_program

step "GUI tests under Wine (offscreen platform)"
# The tests find Qt's DLLs and plugins where Qt was installed, and MinGW's
# runtime where the compiler keeps it. Qt's offscreen platform on Windows
# reads its fonts from one folder: the Liberation fonts, as on Linux.
mingw_dirs=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$(winepath -w "$qt_prefix/bin");$(winepath -w "$mingw_dirs");$(winepath -w /usr/x86_64-w64-mingw32/lib)" \
QT_PLUGIN_PATH=$(winepath -w "$qt_prefix/plugins") \
QT_QPA_FONTDIR=$(winepath -w /usr/share/fonts/truetype/liberation2) \
  low ctest --test-dir "$app_build" --output-on-failure -R "^($(IFS='|'; echo "${gui_tests[*]}"))(_scale)?(_[0-9.]+)?\$" |
  tee "$work/gui-tests.log"
gui_passed=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\)/\1/p' "$work/gui-tests.log")

step "A workbook saved under Wine"
# The spreadsheet writer is a module that the program loads beside itself
# when a workbook is first saved. workbook_sample saves one the way the
# program does, from the installed folder's copy (the module and Qt beside
# it); openpyxl reads the fund value back as a number.
sample_dir=$work/workbook-sample
rm -rf "$sample_dir"
cp -r "$stage" "$sample_dir"
cp "$app_build/workbook_sample.exe" "$sample_dir/"
printf 'start\nkey Alt+C\n' >"$sample_dir/script.txt"
(cd "$sample_dir" && QT_QPA_PLATFORM=offscreen wine workbook_sample.exe plan.xlsx <script.txt >rows.txt 2>>"$work/wine.log") ||
  { echo "workbook_sample.exe could not save the workbook under Wine (log: $work/wine.log)" >&2; exit 1; }
/usr/bin/python3 - "$sample_dir/plan.xlsx" <<'PY' || { echo "The workbook saved under Wine does not read back" >&2; exit 1; }
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
rows = list(book["Year by Year"].iter_rows(values_only=True))
values = [v for v in rows[40] if isinstance(v, (int, float))]
assert 277610.39 in values, rows[40]
plan = [v for row in book["Plan"].iter_rows(values_only=True) for v in row]
assert 277610.39 in plan, plan
print("Workbook under Wine: year 40's fund value and the Plan sheet's read back as the number 277610.39")
PY

# --- The installer --------------------------------------------------------
step "Making the installer with CPack's NSIS generator"
(cd "$app_build" && low cpack -G NSIS >"$work/cpack.log" 2>&1) ||
  { tail -30 "$work/cpack.log"; echo "cpack failed: $work/cpack.log" >&2; exit 1; }
setup=$work/tamsel-saver-setup.exe
cp "$app_build/tamsel-saver-setup.exe" "$setup"
setup_size=$(stat -c %s "$setup")
echo "$setup: $setup_size bytes"

step "The installer under Wine: silent install, start, silent uninstall"
wine "$(winepath -w "$setup")" /S >>"$work/wine.log" 2>&1
wineserver -w
installed="$prefix/drive_c/Program Files/Tamsel Saver Calculator"
[ -e "$installed/tamsel-saver.exe" ] && [ -e "$installed/platforms/qwindows.dll" ] &&
  [ -e "$installed/tamsel-workbook.dll" ] ||
  { echo "The silent install put no program into $installed" >&2; exit 1; }
link=$(find "$prefix/drive_c" -name 'Tamsel Saver Calculator.lnk' | head -1)
[ -n "$link" ] || { echo "The install made no Start-menu entry" >&2; exit 1; }
echo "Installed: $installed; Start menu: ${link#"$prefix/drive_c/"}"
# Started as a user starts it: from the Start-menu entry.
start_and_calculate start /wait "$(winepath -w "$link")"
quit_program
wine "$(winepath -w "$installed/Uninstall.exe")" /S >>"$work/wine.log" 2>&1
# The uninstaller copies itself away and carries on from there.
wineserver -w
for _ in $(seq 60); do [ -e "$installed" ] || break; sleep 1; done
[ ! -e "$installed" ] || { echo "The silent uninstall left $installed" >&2; exit 1; }
[ ! -e "$link" ] || { echo "The silent uninstall left the Start-menu entry" >&2; exit 1; }
echo "Uninstalled: the program's folder and its Start-menu entry are gone"

minutes=$(( ($(date +%s) - started + 59) / 60 ))
qt_minutes=$(( ($(cat "$qt_build/.build-seconds") + 59) / 60 ))
echo
echo "Qt $qt_version for Windows: $qt_minutes min of building in this script's runs; this run: $minutes min."
echo "Screenshots: docs/windows-calculator.png, docs/windows-year-by-year.png"
echo "GUI tests under Wine: $gui_passed passed (${gui_tests[*]})"
echo "The installer was built: $setup ($(( (setup_size + 524288) / 1048576 )) MB)"
echo "The Wine checks passed: the program calculated $fund_value, a workbook saved and read back, and the installer installed silently, started from the Start menu and uninstalled silently."
