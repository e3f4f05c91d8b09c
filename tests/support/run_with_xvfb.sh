#!/bin/sh
# Runs a test program on a virtual X server with a window manager (Xvfb and
# openbox, or the window managers named by --wm, each in turn on an X server of
# its own), where windows are placed and framed as on a user's desktop. The
# program starts only once the window manager has taken the screen (it has put
# its supporting window, _NET_SUPPORTING_WM_CHECK, on the root window); the X
# server and the window manager get one deadline together (--wait seconds, 60
# unless given). Exits with 77 (skipped) and says why only when the X server
# cannot be started. A window manager that is not installed, that exits before
# it takes the screen, that does not take it in time, or that dies while the
# program runs fails the run, naming it. The screen is 1600x1200 unless
# --screen gives another size.
#   run_with_xvfb.sh [--screen 1024x600] [--wait 60] [--wm openbox] [--wm icewm] program [arguments]
set -u
wms=""
screen="1600x1200"
wait_seconds=60
while [ "$#" -gt 1 ] && { [ "$1" = "--wm" ] || [ "$1" = "--screen" ] || [ "$1" = "--wait" ]; }; do
  case "$1" in
    --wm) wms="$wms $2" ;;
    --screen) screen="$2" ;;
    --wait) wait_seconds="$2" ;;
  esac
  shift 2
done
[ -z "$wms" ] && wms="openbox"
case "$wait_seconds" in
  ''|*[!0-9]*) echo "--wait takes a whole number of seconds, not \"$wait_seconds\""; exit 1 ;;
esac
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed (.ci/packages.sh installs it): the test needs a real X server, skipped"
  exit 77
fi
if ! command -v xprop >/dev/null 2>&1; then
  echo "xprop is not installed (x11-utils; .ci/packages.sh installs it): the test needs it to see the window manager take the screen"
  exit 1
fi
for wm in $wms; do
  if ! command -v "$wm" >/dev/null 2>&1; then
    echo "$wm is not installed (.ci/packages.sh installs it): the test needs it as its window manager"
    exit 1
  fi
done

# Ends what this run started on its X server and removes its folder.
stop() {
  [ -s "$tmp/wm.pid" ] && [ ! -e "$tmp/wm.exit" ] && kill "$(cat "$tmp/wm.pid")" 2>/dev/null
  kill $xvfb 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}

# Says why the run under window manager $wm fails, with its log, and ends it.
fail() {
  echo "--- $1; the log of $wm:"
  cat "$tmp/wm.log"
  stop
  exit 1
}

for wm in $wms; do
  tmp=$(mktemp -d)
  deadline=$(($(date +%s) + wait_seconds))
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  while [ ! -s "$tmp/display" ] && [ "$(date +%s)" -lt $deadline ] && kill -0 $xvfb 2>/dev/null; do sleep 0.05; done
  if [ ! -s "$tmp/display" ]; then
    echo "Xvfb could not start, skipped:"
    cat "$tmp/xvfb.log"
    stop
    exit 77
  fi
  DISPLAY=":$(cat "$tmp/display")"
  export DISPLAY
  # The window manager runs in a subshell that notes its process and, when it
  # ends, its exit status: a window manager that exits is seen at once.
  (
    case "$wm" in
      openbox) openbox --sm-disable >"$tmp/wm.log" 2>&1 & ;;
      *) "$wm" >"$tmp/wm.log" 2>&1 & ;;
    esac
    echo $! >"$tmp/wm.pid"
    wait $!
    echo $? >"$tmp/wm.exit"
  ) &
  # The program starts once the window manager has taken the screen.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    [ -e "$tmp/wm.exit" ] && fail "$wm exited (status $(cat "$tmp/wm.exit")) before it took the screen"
    [ "$(date +%s)" -ge $deadline ] &&
      fail "$wm did not take the screen within $wait_seconds s (no _NET_SUPPORTING_WM_CHECK on the root window)"
    sleep 0.1
  done
  echo "--- under $wm"
  QT_QPA_PLATFORM=xcb "$@" &
  program=$!
  # A window manager that dies while the program runs ends the run.
  while kill -0 $program 2>/dev/null; do
    if [ -e "$tmp/wm.exit" ]; then
      kill $program 2>/dev/null
      wait $program 2>/dev/null
      fail "$wm died (status $(cat "$tmp/wm.exit")) while the program ran"
    fi
    sleep 0.2
  done
  wait $program
  rc=$?
  [ -e "$tmp/wm.exit" ] && fail "$wm died (status $(cat "$tmp/wm.exit")) while the program ran"
  if [ $rc -ne 0 ]; then
    echo "--- the program failed under $wm; the log of $wm:"
    cat "$tmp/wm.log"
  fi
  stop
  [ $rc -ne 0 ] && exit $rc
done
exit 0
