#!/bin/sh
# Runs a test program on a virtual X server with a window manager (Xvfb and
# openbox), where windows are placed and framed as on a user's desktop. Exits
# with 77 (skipped) and says why only when the X server cannot be started.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed (.ci/packages.sh installs it): the test needs a real X server, skipped"
  exit 77
fi
if ! command -v openbox >/dev/null 2>&1; then
  echo "openbox is not installed (.ci/packages.sh installs it): the test needs a window manager, skipped"
  exit 77
fi
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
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
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm=$!
QT_QPA_PLATFORM=xcb "$@"
rc=$?
kill $wm $xvfb 2>/dev/null
wait $wm $xvfb 2>/dev/null
if [ $rc -ne 0 ]; then
  echo "--- window manager log:"
  cat "$tmp/openbox.log"
fi
rm -rf "$tmp"
exit $rc
