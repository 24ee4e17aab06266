#!/usr/bin/env bash
# scripts/run-pc-tool.sh offscreen, with stand-ins for the build, the cable's
# bridge, the transfer client and the PC tool: the tool's close, by the
# script after the update's last text or by a Ctrl-C or SIGTERM at any time,
# is bounded as every stop is (SIGTERM, again, SIGKILL, each said), also
# where the tool's own close hangs, and nothing the script started outlives
# it.
#
#   run-pc-tool-test.sh REPOSITORY ZENTRA_CONF
#
# ZENTRA_CONF is the build's reader of zentra.conf: the transfer client is
# sent to the port PLINTH reads, the last of a key given twice.
set -uo pipefail
repository=$1
zentra_conf=$2
source "$(dirname "$0")/script-test.sh"

build=$work/build
bin=$build/bin
mkdir -p "$work/stubs" "$bin" "$work/demo/flash"
# The transfer port given twice: PLINTH takes the last.
printf 'porttransfer = 3591\nporttransfer = +3590\n' >"$work/demo/flash/zentra.conf"
: >"$build/CMakeCache.txt"
cp "$repository/updater/dSettings.ini" "$bin/"
printf '#!/bin/sh\nexit 0\n' >"$work/stubs/cmake"
# The cable's bridge: its terminal (none) in its path file.
cat >"$bin/pty-bridge" <<'BRIDGE'
#!/usr/bin/env bash
echo /dev/null >"$2"
exec -a "$0" sleep 1000
BRIDGE
cp "$zentra_conf" "$bin/zentra-conf"
cat >"$bin/transfer-client" <<'CLIENT'
#!/usr/bin/env bash
echo "$*" >"$CLIENT_ARGS"
echo ready
exec -a "$0" sleep 1000
CLIENT
# The tool: a status text, then the update's last text where TOOL_ENDS is
# set; it waits for its "Ok". SIGTERM starts its close, which ends with 0,
# or, where TOOL_CLOSE is "hangs", hangs without a word, deaf to a second
# SIGTERM (SIGKILL ends it).
cat >"$bin/Mirelta_PCUpdater" <<'TOOL'
#!/usr/bin/env python3
import os, signal, sys, time
def close(number, frame):
    if os.environ.get("TOOL_CLOSE") == "hangs":
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        while True:
            time.sleep(1000)
    sys.exit(0)
signal.signal(signal.SIGTERM, close)
print("[PcUpdater] status: Verbindung mit dem Sehtestgerät wird aufgebaut...", flush=True)
if os.environ.get("TOOL_ENDS"):
    print("[PcUpdater] status: Update erfolgreich abgeschlossen.", flush=True)
while True:
    time.sleep(1000)
TOOL
chmod +x "$work/stubs/cmake" "$bin"/*
# The script runs from a copy, whose folder a relative RUN_DEMO_DIR is
# taken from: "-demo" there is the demo folder.
mkdir -p "$work/tree/scripts"
cp "$repository/scripts/run-pc-tool.sh" "$repository/scripts/script-arguments.sh" "$repository/scripts/own-traps.sh" \
  "$repository/scripts/demo-settings.sh" "$work/tree/scripts/"
ln -s "$work/demo" "$work/tree/-demo"

# what | the tool's close | whether it shows its last text | the signal the script gets once it
# has shown TEXT (none: the script closes it itself) | the script's exit code | what it says |
# RUN_DEMO_DIR
cases=(
  "the script closes a tool that closes|closes|ends|none|closing it, as its close button does|0|Mirelta_PCUpdater ended with exit code 0|$work/demo"
  "the script closes a tool whose close hangs|hangs|ends|none|closing it, as its close button does|137|sending SIGKILL|$work/demo"
  "Ctrl-C during the update, the close hangs|hangs||INT|Verbindung|137|sending SIGKILL|$work/demo"
  "SIGTERM after the last text, the close hangs|hangs|ends|TERM|abgeschlossen.|137|sending SIGKILL|$work/demo"
  "a demo folder named like an option, relative|closes|ends|none|closing it, as its close button does|0|Mirelta_PCUpdater ended with exit code 0|-demo"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case_name close ends signal text status said folder <<<"$row"
  rm -rf "$work/demo/pc-tool" "$work/client-args"
  : >"$work/out"
  env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/stubs:$PATH" RUN_BUILD_DIR="$build" RUN_DEMO_DIR="$folder" \
    TOOL_CLOSE="$close" TOOL_ENDS="$ends" CLIENT_ARGS="$work/client-args" \
    setsid env --default-signal=INT "$work/tree/scripts/run-pc-tool.sh" </dev/null >"$work/out" 2>&1 &
  session=$!
  if wait_for_text "$work/out" "$text" && [[ $signal != none ]]; then
    kill -s "$signal" "$session"
  fi
  # The close's bound: 3 s of silence after the last text, 3 s to SIGTERM
  # again and 3 s more to SIGKILL, with room for a busy machine.
  if ! session_ended_within 40; then
    fail "still runs 40 s on:"$'\n'"$(cat "$work/out")"
    # So that the wait for its end below ends.
    kill -KILL $(session_processes) 2>/dev/null
  fi
  grep -qF -- "$said" "$work/out" || fail "did not say \"$said\":"$'\n'"$(cat "$work/out")"
  expect_session_end run-pc-tool.sh "$status" "$(cat "$work/out")"
  grep -q -- '--port 3590 ' "$work/client-args" ||
    fail "the transfer client was not sent to PLINTH's port 3590: $(cat "$work/client-args" 2>&1)"
done
finish
