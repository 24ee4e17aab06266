#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need.
# A no-op (a second or so) when everything is present.
set -euo pipefail
source "$(dirname "$0")/script-arguments.sh"
arguments_usage setup.sh "usage: scripts/setup.sh [-h | --help]   (no arguments: installs the missing packages, through sudo when not root)"
arguments_help "$@"
(($# == 0)) || arguments_refuse_word "$1"

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpng-dev libsdl2-dev libudev-dev libx11-dev libxcb1-dev
  clang libclang-rt-dev clang-format
  fonts-liberation2 python3
  xvfb xauth xdotool x11-apps netpbm xserver-xephyr poppler-utils qt6-translations-l10n
  x11-xserver-utils
  e2fsprogs
  libsystemd-dev systemd-container
  ninja-build lintian desktop-file-utils appstream file systemd udev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
