#!/usr/bin/env bash
# The demo's screen stops with everything it started: once it has ended on
# SIGTERM or SIGINT (run.sh's stop), no process of its own runs on, the
# screen picture's pause neither, which would hold run.sh's output open.
#
#   demo-screen-test.sh SCRIPT
set -uo pipefail
script=$1
for tool in Xvfb xrandr xauth; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed; the demo's screen needs it"
    exit 77
  fi
done
source "$(dirname "$0")/script-test.sh"

# The screen grabber's stand-in: a picture of one byte, and a line on the
# fifo for every picture taken.
mkfifo "$work/shots"
exec {shots}<>"$work/shots"
printf '#!/bin/sh\necho x >"$1"\necho shot >"%s"\n' "$work/shots" >"$work/grab"
chmod +x "$work/grab"

# Each case: the signal run.sh's stop sends.
for signal in TERM INT; do
  case_name="SIG$signal while the picture's loop pauses"
  # A session of its own, where whatever it leaves behind is found; with
  # SIGINT at its default, as run.sh starts it (a background job of a
  # script ignores it otherwise).
  RUN_SCREEN=xvfb SCREEN_GRAB="$work/grab" setsid env --default-signal=INT "$script" "$work/screen" \
    </dev/null >"$work/out" 2>&1 &
  session=$!
  read -t 20 -r -u "$shots" _ || fail "no screen picture within 20 s: $(cat "$work/out")"
  # Wait until the loop has gone into its pause after that picture (a
  # pause of a few, each of which may be over by a second look).
  paused=0
  for _ in $(seq 1 200); do
    if pgrep -s "$session" -x sleep >/dev/null; then
      paused=1
      break
    fi
    sleep 0.05
  done
  ((paused)) || fail "the picture's loop never paused"
  kill -"$signal" "$session"
  expect_session_end "the screen" 0 "$(cat "$work/out")"
  [[ ! -e "$work/screen/display" ]] || fail "the display file outlives the screen"
done

finish
