#!/usr/bin/env bash
# A demo script's end says how each named program ended, once, however the
# script ends ("q", Ctrl-C, the exam program first), leaves nothing of its
# own running, and sends no program that has ended a signal (its id may be
# another's by then). The script here plays run.sh: PLINTH, a tool without a
# name and the exam program, each a stand-in that runs until it is stopped
# or told to end with a code.
#
#   demo-programs-test.sh LIBRARY
set -uo pipefail
library=$1
source "$(dirname "$0")/script-test.sh"

# A stand-in program: it ends with the code that comes on its fifo
# (fifo/NAME), else runs until a signal ends it.
cat >"$work/program" <<'PROGRAM'
#!/usr/bin/env bash
read -r code <"$1" && exit "$code"
PROGRAM
# The demo: "ready" on fifo/ready once every program runs, then it waits as
# run.sh does, for PLINTH and, should the exam program end first, then for
# PLINTH alone.
cat >"$work/demo" <<'DEMO'
#!/usr/bin/env bash
set -euo pipefail
source "$1"
fifos=$2
# Every signal the stop sends is logged (not the looks of "kill -0", nor
# the names of "kill -l").
kill() {
  [[ $1 == -0 || $1 == -l ]] || echo "kill $*" >>"$fifos/../signals"
  builtin kill "$@"
}
demo_stop_on_exit demo
"$fifos/../program" "$fifos/PLINTH" & demo_started $! PLINTH
plinth=$!
"$fifos/../program" "$fifos/tool" & demo_started $!
"$fifos/../program" "$fifos/Mirelta_Exam" & demo_started $! Mirelta_Exam
exam=$!
echo ready >"$fifos/ready"
status=0
demo_wait_first "$plinth" "$exam" || status=$?
if ((demo_ended == exam)); then
  echo "the exam program first"
  status=0
  demo_wait_first "$plinth" || status=$?
fi
exit "$status"
DEMO
chmod +x "$work/program" "$work/demo"
mkdir "$work/fifo"
for name in ready PLINTH tool Mirelta_Exam; do mkfifo "$work/fifo/$name"; done
exec {ready}<>"$work/fifo/ready"
for name in PLINTH tool Mirelta_Exam; do exec {fd}<>"$work/fifo/$name"; done

# Its output and standard error go to $work/out, or with "piped" its output
# through a reader of its own (reader=its process id), as into a plain
# "| tee", and its standard error to $work/err, as to the terminal.
start_demo() {
  # A session of its own, to find what it leaves behind, with SIGINT at its
  # default, as on a terminal (a background job of a script ignores it).
  if [[ "${1:-}" == piped ]]; then
    exec {pipe}> >(exec cat >"$work/out")
    reader=$!
    setsid env --default-signal=INT "$work/demo" "$library" "$work/fifo" </dev/null >&"$pipe" 2>"$work/err" &
    exec {pipe}>&-
  else
    setsid env --default-signal=INT "$work/demo" "$library" "$work/fifo" </dev/null >"$work/out" 2>&1 &
  fi
  session=$!
  read -t 10 -r -u "$ready" _ || fail "the demo did not start: $(cat "$work/out")"
}
expect_end() {
  expect_session_end "the demo" "$1"
  shift
  local expected
  expected=$(printf '%s\n' "$@")
  [[ "$(cat "$work/out")" == "$expected" ]] ||
    fail "its output:"$'\n'"$(cat "$work/out")"$'\n'"not:"$'\n'"$expected"
}

case_name="Ctrl-C: the exam program's end, then PLINTH's, and no signal after a program's end"
: >"$work/signals"
start_demo
kill -INT "$session"
expect_end 130 "demo: Ctrl-C: stopping the demo" \
  "Mirelta_Exam ended with exit code 143 (SIGTERM)" "PLINTH ended with exit code 143 (SIGTERM)"
# Each ended on its SIGTERM: a SIGKILL after that would go to its old id.
signals=$(cut -d' ' -f2 "$work/signals" | sort | uniq -c | tr -s ' ')
[[ "$signals" == " 3 -TERM" ]] || fail "the signals sent: $(cat "$work/signals")"

# PLINTH's own end ("q", a start-up failure): its code is the demo's.
for code in 0 1; do
  case_name="PLINTH ends with $code: its end, then the exam program's at the stop"
  start_demo
  echo "$code" >"$work/fifo/PLINTH"
  expect_end "$code" "PLINTH ended with exit code $code" "Mirelta_Exam ended with exit code 143 (SIGTERM)"
done

case_name="the exam program ends first: its end at once and not again, then Ctrl-C"
start_demo
echo 3 >"$work/fifo/Mirelta_Exam"
wait_for_text "$work/out" "the exam program first" line
kill -INT "$session"
expect_end 130 "Mirelta_Exam ended with exit code 3" "the exam program first" \
  "demo: Ctrl-C: stopping the demo" "PLINTH ended with exit code 143 (SIGTERM)"

case_name="Ctrl-C that has ended the reader of its output too: every program is still stopped, and the stop's lines reach standard error"
start_demo piped
kill -TERM "$reader"
wait "$reader"
kill -INT "$session"
expect_end 130
expected=$(printf '%s\n' "demo: Ctrl-C: stopping the demo" \
  "Mirelta_Exam ended with exit code 143 (SIGTERM)" "PLINTH ended with exit code 143 (SIGTERM)")
[[ "$(cat "$work/err")" == "$expected" ]] ||
  fail "its standard error:"$'\n'"$(cat "$work/err")"$'\n'"not:"$'\n'"$expected"

finish
