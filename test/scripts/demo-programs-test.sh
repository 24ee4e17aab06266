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
# (fifo/NAME), else runs until a signal ends it. With fifo/NAME.slow, it
# takes a second over SIGTERM, saying so in fifo/NAME.stopping; with
# fifo/NAME.deaf, it ignores SIGTERM. Its id is in fifo/NAME.pid once its
# traps are set.
cat >"$work/program" <<'PROGRAM'
#!/usr/bin/env bash
[[ ! -e "$1.deaf" ]] || trap '' TERM
[[ ! -e "$1.slow" ]] || trap 'echo >"$1.stopping"; sleep 1; exit 143' TERM
echo "$$" >"$1.pid"
if [[ -e "$1.slow" ]]; then
  while :; do sleep 0.1; done
fi
read -r code <"$1" && exit "$code"
PROGRAM
# The demo: "ready" on fifo/ready once every program runs, then it waits as
# run.sh does, for PLINTH and, should the exam program end first, then for
# PLINTH alone.
cat >"$work/demo" <<'DEMO'
#!/usr/bin/env bash
set -euo pipefail
fifos=$2
# With DEMO_PLINTH_COPY=1, PLINTH's place holds a copy of the demo itself (as
# a supervisor is until its exec), which never writes PLINTH's start file.
if [[ ${DEMO_COPY:-} == 1 ]]; then
  echo "$$" >"$fifos/PLINTH.pid"
  read -r _ <"$fifos/PLINTH"
  exit 0
fi
source "$1"
# Every signal the stop sends is logged (not the looks of "kill -0", nor
# the names of "kill -l").
kill() {
  [[ $1 == -0 || $1 == -l ]] || echo "kill $*" >>"$fifos/../signals"
  builtin kill "$@"
}
demo_stop_on_exit demo
if [[ ${DEMO_PLINTH_COPY:-} == 1 ]]; then
  DEMO_COPY=1 bash "$0" "$@" &
  demo_started $! PLINTH "" "$fifos/PLINTH.started"
else
  "$fifos/../program" "$fifos/PLINTH" & demo_started $! PLINTH
fi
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
    # Emptied here, not by the reader's own redirection: a reader ended
    # before it has run that far would leave the last case's output.
    : >"$work/out"
    exec {pipe}> >(exec cat >>"$work/out")
    reader=$!
    setsid env --default-signal=INT "$work/demo" "$library" "$work/fifo" </dev/null >&"$pipe" 2>"$work/err" &
    exec {pipe}>&-
  else
    setsid env --default-signal=INT "$work/demo" "$library" "$work/fifo" </dev/null >"$work/out" 2>&1 &
  fi
  session=$!
  read -t 10 -r -u "$ready" _ || fail "the demo did not start: $(cat "$work/out")"
}
# Waits up to 10 s for the id of the stand-in NAME, once its traps are set.
program_pid() {
  local tries
  for ((tries = 0; tries < 200; tries++)); do
    [[ -s "$work/fifo/$1.pid" ]] && read -r pid <"$work/fifo/$1.pid" && return 0
    sleep 0.05
  done
  fail "$1 did not start"
  return 1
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

# Ctrl-C reaches the whole group on a terminal, the stop's pause too (the
# programs started in the background ignore it). Sent once every program
# runs: one that is still the demo's copy (its exec not yet run, which a
# busy machine may hold back past a later one's start) holds the demo's
# traps, not the background's ignored SIGINT, and would end by the Ctrl-C.
case_name="a second Ctrl-C while it stops: the stop goes on, and says every end"
touch "$work/fifo/Mirelta_Exam.slow"
rm -f "$work/fifo/"{PLINTH,tool,Mirelta_Exam}.pid
start_demo
for name in PLINTH tool Mirelta_Exam; do program_pid "$name"; done
kill -INT -- "-$session"
file_within "$work/fifo/Mirelta_Exam.stopping" || fail "the exam program was not asked to stop"
kill -INT -- "-$session"
expect_end 130 "demo: Ctrl-C: stopping the demo" \
  "Mirelta_Exam ended with exit code 143 (SIGTERM)" "PLINTH ended with exit code 143 (SIGTERM)"
rm -f "$work/fifo/Mirelta_Exam.slow" "$work/fifo/Mirelta_Exam.stopping"

# A program killed from outside, and one that only SIGKILL ends: the stop
# says their ends, and bash says nothing of its own ("Killed").
case_name="PLINTH killed by SIGKILL from outside: its end said once, and no line of bash's"
rm -f "$work/fifo/PLINTH.pid"
start_demo
program_pid PLINTH && kill -KILL "$pid"
expect_end 137 "PLINTH ended with exit code 137 (SIGKILL)" "Mirelta_Exam ended with exit code 143 (SIGTERM)"

case_name="a program deaf to SIGTERM: SIGTERM again after 5 s, SIGKILL after 10 s, and no line of bash's"
touch "$work/fifo/Mirelta_Exam.deaf"
rm -f "$work/fifo/Mirelta_Exam.pid"
start_demo
program_pid Mirelta_Exam
kill -INT "$session"
expect_end 130 "demo: Ctrl-C: stopping the demo" \
  "demo: Mirelta_Exam still runs 5 s after SIGTERM: sending SIGTERM again" \
  "demo: Mirelta_Exam still runs 10 s after SIGTERM: sending SIGKILL" \
  "Mirelta_Exam ended with exit code 137 (SIGKILL)" "PLINTH ended with exit code 143 (SIGTERM)"
rm -f "$work/fifo/Mirelta_Exam.deaf"

# A Ctrl-C that reaches PLINTH's supervisor while it is still the script's
# copy ends it before it has started PLINTH: no end of PLINTH is told.
case_name="Ctrl-C while PLINTH's supervisor is still the demo's copy: PLINTH was not started"
rm -f "$work/fifo/PLINTH.pid"
DEMO_PLINTH_COPY=1 start_demo
program_pid PLINTH
kill -INT "$session"
wait_for_text "$work/out" "demo: Ctrl-C: stopping the demo" line
kill -KILL "$pid"
expect_end 130 "demo: Ctrl-C: stopping the demo" "Mirelta_Exam ended with exit code 143 (SIGTERM)" \
  "PLINTH was not started"

# The stop of what carries a run's mark, under set -e as in run.sh: a
# process found by its mark that ends before its name is read (here: ended
# and reaped right after its start time was read) is no error.
case_name="a marked process that ends while the stop looks at it: the stop goes on"
mark="test-$$-$RANDOM"
cat >"$work/marked" <<'MARKED'
set -euo pipefail
source "$1"
MIRELTA_DEMO_RUN=$2 sleep 1000 &
victim=$!
until grep -qzxF "MIRELTA_DEMO_RUN=$2" "/proc/$victim/environ" 2>/dev/null; do sleep 0.05; done
eval "read_start_of_library() $(declare -f read_start | tail -n +2)"
read_start() {
  read_start_of_library "$@" || return
  if [[ $1 == "$victim" ]]; then
    kill -KILL "$victim"
    wait "$victim" 2>/dev/null || true
  fi
}
demo_stop_marked marked "$2"
echo "stopped: ${demo_marked[*]:-nothing}"
MARKED
setsid bash "$work/marked" "$library" "$mark" >"$work/out" 2>&1 </dev/null &
session=$!
if session_ended_within 10; then
  expect_end 0 "stopped: nothing"
else
  fail "it still runs after 10 s"
fi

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
