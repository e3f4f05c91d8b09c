# Shared by run.sh and test.sh: installs what the build needs on Debian 12.
PACKAGES="cmake ninja-build g++ python3 libgtest-dev libbenchmark-dev qt6-base-dev qt6-serialport-dev libgl-dev"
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
