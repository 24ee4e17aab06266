#!/usr/bin/env bash
# Starts the controller PLINTH as a demo on this machine: installs what is
# missing, builds into build/, then runs PLINTH with a simulated motor
# module on COM2, the simulated board, pseudo-terminals for its console
# (COM1, on this terminal) and its USB link (COM3, on a local TCP port),
# and pictures of its own under demo/. RESTART_PROGRAM and REBOOT_SYSTEM
# start PLINTH again; "q" or Ctrl-C stops everything it started.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/setup.sh

# RUN_BUILD_DIR and RUN_DEMO_DIR move the build and the demo's files elsewhere.
build="${RUN_BUILD_DIR:-$root/build}"
demo="${RUN_DEMO_DIR:-$root/demo}"
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" --target PLINTH tmcl-sim device_pictures pty-bridge

bin="$build/bin"
usb_port="${RUN_USB_PORT:-3690}"
mkdir -p "$demo/flash" "$demo/volume/Images" "$demo/state"
rm -f "$demo"/com1.path "$demo"/com3.path "$demo"/tmcl-sim.path
# The pictures: the controller's own, the demo's and every chart of the
# sample templates, as the build drew them.
cp -f "$build/volume/images/"* "$demo/volume/Images/"

pids=()
cleanup() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

wait_for_file() {
  for _ in $(seq 1 100); do
    [[ -s "$1" ]] && return 0
    sleep 0.05
  done
  echo "run.sh: $2 did not start" >&2
  exit 1
}

# COM2: the simulated TMCL motor module; its first output line is its terminal.
"$bin/tmcl-sim" --log="$demo/tmcl-sim.log" >"$demo/tmcl-sim.path" </dev/null &
pids+=($!)
wait_for_file "$demo/tmcl-sim.path" tmcl-sim
com2=$(head -n1 "$demo/tmcl-sim.path")

# COM3: the USB link, raw packet bytes on a local TCP port.
"$bin/pty-bridge" --path-file "$demo/com3.path" --tcp "127.0.0.1:$usb_port" </dev/null &
pids+=($!)
wait_for_file "$demo/com3.path" "the USB link bridge"

# COM1: the debug console, on this terminal.
"$bin/pty-bridge" --path-file "$demo/com1.path" <&0 &
pids+=($!)
wait_for_file "$demo/com1.path" "the console bridge"

export PLINTH_ONBOARD_FLASH="$demo/flash"
export PLINTH_MOUNTED_VOLUME="$demo/volume"
export PLINTH_STATE_DIR="$demo/state"
export PLINTH_COM1=$(head -n1 "$demo/com1.path")
export PLINTH_COM2="$com2"
export PLINTH_COM3=$(head -n1 "$demo/com3.path")
export PLINTH_I2C=sim
export PLINTH_LISTEN="${PLINTH_LISTEN:-127.0.0.1}"
if [[ -z "${PLINTH_DISPLAY:-}" ]]; then
  if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    export PLINTH_DISPLAY=window
  else
    export PLINTH_DISPLAY=headless
  fi
fi
if [[ "$PLINTH_DISPLAY" == headless ]]; then
  export PLINTH_DISPLAY_DUMP="${PLINTH_DISPLAY_DUMP:-$demo/frame.png}"
fi

conf="$demo/flash/zentra.conf"
# The ports PLINTH will use: those of zentra.conf, or the defaults it writes there.
port_of() {
  local p
  p=$(sed -n "s/^[[:space:]]*$1[[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p" "$conf" 2>/dev/null | head -n1)
  echo "${p:-$2}"
}
cat <<INFO

PLINTH demo
  console (COM1)   this terminal: "1" and "2" log a command line, "q" quits,
                   any other key is echoed by the console
  command port     $PLINTH_LISTEN:$(port_of portnormal 3490) (exam program; set in $conf)
  transfer port    $PLINTH_LISTEN:$(port_of porttransfer 3590) (data-transfer client)
  USB link (COM3)  raw link packets on 127.0.0.1:$usb_port
                   (the PC update tool: scripts/run-pc-tool.sh in another terminal)
  motors (COM2)    tmcl-sim, frames logged to $demo/tmcl-sim.log
  inner display    $PLINTH_DISPLAY${PLINTH_DISPLAY_DUMP:+, frame written to $PLINTH_DISPLAY_DUMP}
  pictures         $demo/volume/Images (DISPLAY_IMAGE "images/Landolt_test.png")
  dump files       $demo/state
Stop with "q" or Ctrl-C.

INFO

# As the device's launcher does, RESTART_PROGRAM (exit code 4) and
# REBOOT_SYSTEM (5) start PLINTH again; "q" (0), SHUTDOWN_SYSTEM (0), a
# start-up failure or Ctrl-C end the demo.
./scripts/supervise-plinth.sh "$bin/PLINTH" &
supervisor=$!
pids+=("$supervisor")
status=0
wait "$supervisor" || status=$?
echo "PLINTH ended with exit code $status"
exit "$status"
