#!/usr/bin/env bash
# run.sh itself, on a demo folder whose path holds a blank, with stand-ins
# for the build and the programs it builds (the screen, the supervisor and
# the settings are the real scripts): its lock keeps a second start from
# touching the running demo, the lines it prints work pasted into a shell,
# and Ctrl-C says the stop on standard error too.
#
#   run-demo-test.sh REPOSITORY
set -uo pipefail
repository=$1
for tool in Xvfb xrandr xauth xdotool flock; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed; the demo needs it"
    exit 77
  fi
done
source "$(dirname "$0")/script-test.sh"

# The build: cmake does nothing (and knows the exam program), the programs
# are stand-ins that run until a signal ends them, each under its own path,
# so that whatever is left is found by the work folder's name.
stubs="$work/stubs"
bin="$work/build/bin"
mkdir -p "$stubs" "$bin" "$work/build/volume/images"
cat >"$stubs/cmake" <<'CMAKE'
#!/usr/bin/env bash
[[ " $* " == *" help "* ]] && echo "... Mirelta_Exam"
exit 0
CMAKE
# setup.sh installs nothing here: were a package missing, the test skips.
for tool in sudo apt-get; do
  printf '#!/bin/sh\necho "the test installs nothing" >&2\nexit 1\n' >"$stubs/$tool"
done
stand_in() {
  { echo '#!/usr/bin/env bash'; cat; echo 'exec -a "$0" sleep 1000'; } >"$bin/$1"
}
# tmcl-sim: its terminal on the output, a frame in its log.
stand_in tmcl-sim <<'TMCL'
echo /dev/null
echo "frame" >"${1#--log=}"
TMCL
# pty-bridge --path-file FILE ...: its terminal in FILE.
stand_in pty-bridge <<'BRIDGE'
echo /dev/null >"$2"
BRIDGE
stand_in PLINTH </dev/null
stand_in restart-peer </dev/null
stand_in Mirelta_Exam <<'EXAM'
echo "exam stand-in"
EXAM
chmod +x "$stubs"/* "$bin"/*
cp "$repository/exam/shell/Settings.ini" "$bin/Settings.ini"
echo picture >"$work/build/volume/images/chart.png"

demo="$work/demo folder"
run_demo() {
  env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stubs:$PATH" RUN_BUILD_DIR="$work/build" RUN_DEMO_DIR="$demo" \
    RUN_SCREEN=xvfb RUN_USB_PORT=3690 setsid env --default-signal=INT "$repository/run.sh" </dev/null "$@" &
}
ours() { pgrep -f -- "$work"; }
script_test_cleanup_also() {
  local left
  left=$(ours)
  [[ -z "$left" ]] || kill -KILL $left 2>/dev/null
}
# The processes that hold the demo's lock file open.
lock_holders() {
  find /proc/[0-9]*/fd -maxdepth 1 -type l -printf '%h %l\n' 2>/dev/null |
    grep -F " $demo/run.lock" | cut -d/ -f3 | sort -u | tr '\n' ' '
}
# Every file of the demo folder: its kind, size, time, link and contents.
snapshot() {
  find "$demo" -printf '%y %P %s %T@ %l\n' | sort
  find "$demo" -type f -exec sha256sum {} + | sort
}

case_name="the first start"
run_demo >"$work/out" 2>"$work/err"
session=$!
for _ in $(seq 1 600); do
  grep -qF "Stop with" "$work/out" && break
  kill -0 "$session" 2>/dev/null || break
  sleep 0.05
done
if grep -qF "setup: installing" "$work/out"; then
  echo "SKIPPED: the demo's packages are not all installed (scripts/setup.sh would install them)"
  exit 77
fi
if ! grep -qF "Stop with" "$work/out"; then
  fail "the demo did not start within 30 s:"$'\n'"$(cat "$work/out" "$work/err")"
  finish
fi

case_name="no program the demo started holds its lock"
holders=$(lock_holders)
[[ "$holders" == "$session " ]] || fail "held by ${holders:-nobody}, not by run.sh ($session) alone"

case_name="a second start while one runs: refused, and every file of the first as it was"
# A PC-tool update of a picture, which a fresh copy would undo.
echo "updated picture" >"$demo/volume/Images/chart.png"
before=$(snapshot)
run_demo >"$work/second.out" 2>"$work/second.err"
second=$!
for _ in $(seq 1 600); do
  kill -0 "$second" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$second" 2>/dev/null; then
  fail "it still runs after 30 s:"$'\n'"$(cat "$work/second.out" "$work/second.err")"
  kill -KILL $(pgrep -s "$second") 2>/dev/null
fi
status=0
wait "$second" || status=$?
((status != 0)) || fail "it ended with 0"
for text in "a demo already runs from $demo (run.sh, process id $session)" RUN_DEMO_DIR= RUN_USB_PORT=; do
  grep -qF -- "$text" "$work/second.err" || fail "no \"$text\" in its message:"$'\n'"$(cat "$work/second.err")"
done
after=$(snapshot)
[[ "$after" == "$before" ]] ||
  fail "the demo folder changed:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"

case_name="the printed lines, pasted into a shell, press on the demo's screen and kill its PLINTH"
press=$(sed -n 's/^  press "next"     //p' "$work/out")
kill_line=$(sed -n 's/^  kill PLINTH      //p' "$work/out")
bash -c "$press" >"$work/press.out" 2>&1 || fail "\"$press\" failed: $(cat "$work/press.out")"
plinth=$(head -n1 "$demo/plinth.pid" 2>/dev/null)
bash -c "$kill_line" >"$work/kill.out" 2>&1 || fail "\"$kill_line\" failed: $(cat "$work/kill.out")"
wait_for_text "$work/err" "supervise-plinth: PLINTH ended by signal 9: waiting for a restart request" line
[[ -n "$plinth" ]] && ! kill -0 "$plinth" 2>/dev/null || fail "PLINTH ($plinth) still runs"

case_name="Ctrl-C: the stop's lines on standard error too, and nothing left"
kill -INT "$session"
expect_session_end run.sh 130
for line in "run.sh: Ctrl-C: stopping the demo" "Mirelta_Exam ended with exit code 143 (SIGTERM)" \
  "PLINTH ended with exit code 137 (SIGKILL)"; do
  grep -qxF -- "$line" "$work/err" || fail "no line \"$line\" on standard error:"$'\n'"$(cat "$work/err")"
done
left=$(ours)
[[ -z "$left" ]] || fail "left running:"$'\n'"$(ps -o pid=,args= -p $left)"
holders=$(lock_holders)
[[ -z "$holders" ]] || fail "the lock is still held by $holders"

finish
