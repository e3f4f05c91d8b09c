# Shared by run.sh and test.sh: installs what the build and the tests need on
# Debian 12 (Xvfb, openbox, icewm, xdotool and xprop: the dialog placement test runs on
# a real desktop under two window managers and types and clicks through the X
# server).
PACKAGES="cmake ninja-build g++ python3 libgtest-dev libbenchmark-dev qt6-base-dev qt6-serialport-dev libgl-dev xvfb openbox icewm xdotool x11-utils"
ensure_packages() {
  local missing=""
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $missing
}
