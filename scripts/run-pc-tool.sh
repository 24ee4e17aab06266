#!/usr/bin/env bash
# Starts the PC update tool against the demo that ./run.sh runs (start that
# first, in another terminal). The tool's tty is a pseudo-terminal whose far
# end is joined to run.sh's USB link (PLINTH's COM3 on 127.0.0.1:3690); the
# transfer-client stand-in takes PLINTH's data transfers and stores them in
# the demo device's volume (pictures in demo/volume/Images, templates in
# demo/volume/Templates, programs in demo/volume/Programs), so an update
# changes the demo device's pictures and templates.
#
#   scripts/run-pc-tool.sh [lang_<language>] [autostarCable | autostarStick]
#
# Without a display the tool runs offscreen, by default as
# "autostarCable lang_Deutsch", its status texts on this terminal; Ctrl-C
# closes it (as its close button does) and the script ends with its exit
# code.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build="${RUN_BUILD_DIR:-$root/build}"
demo="${RUN_DEMO_DIR:-$root/demo}"
usb_port="${RUN_USB_PORT:-3690}"
jobs=$(nproc 2>/dev/null || echo 4)
bin="$build/bin"
tool="$demo/pc-tool"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  echo "run-pc-tool.sh: no build in $build; start ./run.sh first" >&2
  exit 1
fi
cmake --build "$build" -j"$jobs" --target Mirelta_PCUpdater transfer-client pty-bridge >/dev/null

conf="$demo/flash/zentra.conf"
transfer_port=$(sed -n 's/^[[:space:]]*porttransfer[[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p' "$conf" 2>/dev/null | head -n1)
transfer_port="${transfer_port:-3590}"

mkdir -p "$tool"
rm -f "$tool/usb.path"

pids=()
cleanup() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# The PC's end of the USB cable.
"$bin/pty-bridge" --path-file "$tool/usb.path" --connect "127.0.0.1:$usb_port" </dev/null &
pids+=($!)
for _ in $(seq 1 100); do
  [[ -s "$tool/usb.path" ]] && break
  sleep 0.05
done
[[ -s "$tool/usb.path" ]] || { echo "run-pc-tool.sh: the cable bridge did not start" >&2; exit 1; }
usb=$(head -n1 "$tool/usb.path")

# The device's transfer client, storing into the demo volume.
"$bin/transfer-client" --port "$transfer_port" --store "$demo/volume" --sort </dev/null >"$tool/transfer-client.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 200); do
  grep -qx ready "$tool/transfer-client.log" 2>/dev/null && break
  if ! kill -0 "${pids[-1]}" 2>/dev/null; then
    echo "run-pc-tool.sh: the transfer client could not reach PLINTH on 127.0.0.1:$transfer_port (is ./run.sh running?)" >&2
    exit 1
  fi
  sleep 0.05
done

# The tool's program folder: the sample settings with the cable's tty, the
# built translations and update data.
sed '/^[[:space:]]*;*device=/d' "$bin/dSettings.ini" >"$tool/dSettings.ini"
sed -i "s|^\[usb\]|[usb]\ndevice=$usb|" "$tool/dSettings.ini"
ln -sfn "$bin/Languages" "$tool/Languages"
ln -sfn "$bin/updates" "$tool/updates"

args=("$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  export QT_QPA_PLATFORM=offscreen
  ((${#args[@]})) || args=(autostarCable lang_Deutsch)
  echo "No display: the tool runs offscreen (${args[*]}); Ctrl-C closes it."
fi
cat <<INFO
PC update tool against the demo
  device tty        $usb (joined to PLINTH's USB link on 127.0.0.1:$usb_port)
  update data       $bin/updates/device
  transfer client   stores into $demo/volume, log $tool/transfer-client.log
INFO

# The link's own debug lines stay off unless asked for; the status texts
# are shown.
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-default.debug=false}"
status=0
PCUPDATER_PROGRAM_DIR="$tool" "$bin/Mirelta_PCUpdater" "${args[@]}" || status=$?
echo "Mirelta_PCUpdater ended with exit code $status"
exit "$status"
