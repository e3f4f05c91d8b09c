#!/bin/sh
# Runs a test program on a virtual X server with a window manager (Xvfb and
# openbox, or the window managers named by --wm, each in turn on an X server of
# its own), where windows are placed and framed as on a user's desktop. Exits
# with 77 (skipped) and says why only when the X server cannot be started;
# a window manager that is not installed fails the run. The screen is
# 1600x1200 unless --screen gives another size.
#   run_with_xvfb.sh [--screen 1024x600] [--wm openbox] [--wm icewm] program [arguments]
set -u
wms=""
screen="1600x1200"
while [ "$#" -gt 1 ] && { [ "$1" = "--wm" ] || [ "$1" = "--screen" ]; }; do
  if [ "$1" = "--wm" ]; then wms="$wms $2"; else screen="$2"; fi
  shift 2
done
[ -z "$wms" ] && wms="openbox"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed (.ci/packages.sh installs it): the test needs a real X server, skipped"
  exit 77
fi
for wm in $wms; do
  if ! command -v "$wm" >/dev/null 2>&1; then
    echo "$wm is not installed (.ci/packages.sh installs it): the test needs it as its window manager"
    exit 1
  fi
done
for wm in $wms; do
  tmp=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  i=0
  while [ ! -s "$tmp/display" ] && [ $i -lt 200 ] && kill -0 $xvfb 2>/dev/null; do sleep 0.05; i=$((i + 1)); done
  if [ ! -s "$tmp/display" ]; then
    echo "Xvfb could not start, skipped:"
    cat "$tmp/xvfb.log"
    kill $xvfb 2>/dev/null
    wait $xvfb 2>/dev/null
    rm -rf "$tmp"
    exit 77
  fi
  DISPLAY=":$(cat "$tmp/display")"
  export DISPLAY
  case "$wm" in
    openbox) openbox --sm-disable >"$tmp/wm.log" 2>&1 & ;;
    *) "$wm" >"$tmp/wm.log" 2>&1 & ;;
  esac
  wmpid=$!
  echo "--- under $wm"
  QT_QPA_PLATFORM=xcb "$@"
  rc=$?
  kill $wmpid $xvfb 2>/dev/null
  wait $wmpid $xvfb 2>/dev/null
  if [ $rc -ne 0 ]; then
    echo "--- $wm failed; its log:"
    cat "$tmp/wm.log"
  fi
  rm -rf "$tmp"
  [ $rc -ne 0 ] && exit $rc
done
exit 0
