#!/usr/bin/env bash
# run.sh itself, on a demo folder whose path holds a blank, with stand-ins
# for the build and the programs it builds (the screen, the supervisor and
# the settings are the real scripts): its lock keeps a second start from
# touching the running demo and ends with run.sh, however it ends; a second
# demo beside it is refused at its start, as its exam program would end at
# once; the lines it prints (its stop line too, without a terminal) work
# pasted into a shell, and Ctrl-C says the stop on standard error too.
# Ended however it ends (SIGINT in its build, SIGKILL, with and without a
# terminal), within 5 s nothing it started runs on, the terminal is as it
# was, and the next start runs, on its own screen's display whatever file
# an earlier screen left. Two demos of one user meet at the user's lock,
# whatever XDG_RUNTIME_DIR each has. Its ports are those PLINTH's reader (the build's
# zentra-conf) takes from zentra.conf; an exam program started by hand (the
# build's, where it was built) is named by its process id and program.
#
#   run-demo-test.sh REPOSITORY ZENTRA_CONF [MIRELTA_EXAM EXAM_LANGUAGE]
#
# EXAM_LANGUAGE is the build's reader of the exam program's language, which
# the stand-in build makes as it makes ZENTRA_CONF.
set -uo pipefail
repository=$1
zentra_conf=$2
real_exam=${3:-}
exam_language=${4:-}
for tool in Xvfb xrandr xauth xdotool flock python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed; the demo needs it"
    exit 77
  fi
done
source "$(dirname "$0")/script-test.sh"

# The build: cmake does nothing (and knows the exam program), the programs
# are stand-ins that run until a signal ends them, each under its own path,
# so that whatever is left is found by the work folder's name. Each step of
# the setup and the build writes to $work/held when it has the demo's lock
# open; the build fails or hangs while $work/build-fails or
# $work/build-hangs is there (the latter says so in $work/building). While
# $work/build-compiles is there, the build is a real one, cmake's and a
# compiler's: of a throwaway project ($work/slow) whose one source takes
# minutes to compile.
stubs="$work/stubs"
real_cmake=$(command -v cmake)
bin="$work/build/bin"
demo="$work/demo folder"
mkdir -p "$stubs" "$bin" "$work/build/volume/images" "$work/tmp" "$work/tmp-2"
# The folder of the user's demo lock: the test's own (MIRELTA_DEMO_LOCK_DIR).
mkdir -m 0700 "$work/run"
{
  echo '#!/usr/bin/env bash'
  printf 'work=%q\n' "$work"
  cat <<'HELD'
for fd in /proc/$$/fd/*; do
  [[ "$(readlink "$fd")" != */run.lock ]] || echo "$(basename "$0") has the lock open" >>"$work/held"
done
HELD
} >"$stubs/held-check"
{
  cat "$stubs/held-check"
  printf 'real_cmake=%q\nzentra_conf=%q\nexam_language=%q\nbin=%q\n' "$real_cmake" "$zentra_conf" "$exam_language" "$bin"
  cat <<'CMAKE'
[[ " $* " == *" help "* ]] && echo "... Mirelta_Exam"
[[ " $* " != *" -S "* ]] || echo "$*" >>"$work/configures"
if [[ " $* " == *" --build "* && " $* " != *" help "* ]]; then
  [[ ! -e "$work/build-fails" ]] || exit 1
  [[ ! -e "$work/build-compiles" ]] || exec "$real_cmake" --build "$work/slow/build"
  if [[ -e "$work/build-hangs" ]]; then
    touch "$work/building"
    exec -a "$0" sleep 1000
  fi
  # The one program of the build that is the build's own: a tool cut
  # short is made again.
  cmp -s "$zentra_conf" "$bin/zentra-conf" || cp -f "$zentra_conf" "$bin/zentra-conf"
  [[ -z "$exam_language" ]] || cp -f "$exam_language" "$bin/exam-language"
fi
exit 0
CMAKE
} >"$stubs/cmake"
# setup.sh asks dpkg-query for every package, and installs nothing here:
# were a package missing, the test skips.
real_dpkg_query=$(command -v dpkg-query || echo false)
{
  cat "$stubs/held-check"
  printf 'exec %q "$@"\n' "$real_dpkg_query"
} >"$stubs/dpkg-query"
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
# pty-bridge --path-file FILE --tcp ...: its terminal (none) in FILE. The
# console's, without --tcp: a pseudo-terminal, its line's path in FILE, that
# gets what comes on the standard input, as the real one's gets the keys;
# its input a terminal, it puts that terminal in raw mode first, as the real
# one does.
cat >"$bin/pty-bridge" <<'BRIDGE'
#!/usr/bin/env bash
if [[ " $* " == *" --tcp "* ]]; then
  echo /dev/null >"$2"
  exec -a "$0" sleep 1000
fi
[[ ! -t 0 ]] || stty raw -echo
exec -a "$0" python3 -c '
import os, sys, time
master, line = os.openpty()
with open(sys.argv[1] + ".tmp", "w") as path:
    print(os.ttyname(line), file=path)
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    key = os.read(0, 1)
    if not key:
        break
    os.write(master, key)
time.sleep(1000)
' "$2"
BRIDGE
# PLINTH: with PLINTH_SLOW_STOP set, it takes 2 s over SIGTERM, once it
# has made that file.
stand_in PLINTH <<'PLINTH'
if [[ -n "${PLINTH_SLOW_STOP:-}" ]]; then
  trap 'sleep 2; exit 143' TERM
  : >"$PLINTH_SLOW_STOP"
  while :; do sleep 0.1; done
fi
PLINTH
stand_in tty-release </dev/null
sed -i 's/^exec -a .*/exit 0/' "$bin/tty-release"
# The restart peer says where it was asked to listen.
stand_in restart-peer <<'PEER'
echo "restart-peer stand-in: $*" >&2
PEER
# The exam program holds its single-instance socket, as the real one does
# (its path an argument: a python3 that is a wrapper may lose exec's name).
cat >"$bin/Mirelta_Exam" <<'EXAM'
#!/usr/bin/env bash
echo "exam stand-in, its ports ${MIRELTA_EXAM_PORTS:-unset}"
exec -a "$0" python3 -c '
import os, socket, sys, time
name = os.path.join(os.environ.get("TMPDIR", "/tmp"), "Mirelta_Exam-%d" % os.getuid())
if os.path.exists(name):
    os.unlink(name)
guard = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
guard.bind(name)
guard.listen()
print("exam stand-in listens", flush=True)
time.sleep(1000)
' "$0"
EXAM
chmod +x "$stubs"/* "$bin"/*
cp "$zentra_conf" "$bin/zentra-conf"
cp "$repository/exam/shell/Settings.ini" "$bin/Settings.ini"
echo picture >"$work/build/volume/images/chart.png"

# The demo's ports, each moved off its default to a free one, so that the
# test also passes beside a demo or a device that has the defaults: the
# command and transfer ports in the demo's zentra.conf, written as PLINTH
# reads them and a rule of a shell's own would not: of a key given twice the
# last counts, and a sign is no part of the number.
read -r command_port transfer_port restart_port pass_port usb_port decoy_port < <(python3 -c '
import socket
probes = [socket.socket() for _ in range(6)]
for probe in probes:
    probe.bind(("127.0.0.1", 0))
print(*(probe.getsockname()[1] for probe in probes))')
mkdir -p "$demo/flash"
printf 'portnormal = %s\nporttransfer = +%s\nportnormal = %s\n' "$decoy_port" "$transfer_port" "$command_port" \
  >"$demo/flash/zentra.conf"

# run_demo [FOLDER]: a start in the background, with no terminal; the
# temporary folder (the exam program's socket; or $demo_tmp) and the
# folder of the user's demo lock (in $demo_runtime) are the test's own. Its input is /dev/null, or what $demo_input names.
# With $demo_namespace (a process in a mount namespace of the test's own,
# whose /run is its own), run.sh runs in that namespace with
# XDG_RUNTIME_DIR=$demo_xdg and the user's lock where run.sh itself puts it.
run_demo() {
  local -a lock=(MIRELTA_DEMO_LOCK_DIR="${demo_runtime:-$work/run}/mirelta-demo")
  local -a inside=()
  if [[ -n ${demo_namespace:-} ]]; then
    lock=(XDG_RUNTIME_DIR="$demo_xdg")
    inside=(nsenter --mount --target "$demo_namespace" --)
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY -u MIRELTA_DEMO_LOCK_DIR PATH="$stubs:$PATH" TMPDIR="${demo_tmp:-$work/tmp}" \
    "${lock[@]}" RUN_BUILD_DIR="$work/build" \
    RUN_DEMO_DIR="${1:-$demo}" RUN_SCREEN=xvfb RUN_USB_PORT="$usb_port" RUN_RESTART_PORT="$restart_port" \
    RUN_PASS_PORT="$pass_port" setsid env --default-signal=INT "${inside[@]}" "$repository/run.sh" <"${demo_input:-/dev/null}" &
}
# Waits up to 30 s for the start in $session (its output in $1.out and
# $1.err) to end with STATUS; stops it (and what it started) if it does not.
expect_end() {
  if ! session_ended_within 30; then
    fail "it still runs after 30 s:"$'\n'"$(cat "$1.out" "$1.err" 2>/dev/null)"
    kill -TERM "$session"
  fi
  expect_session_end "$2" "$3"
}
expect_refused() { expect_end "$1" "the refused start" 1; }
# Waits up to 5 s until nothing of the work folder runs (what run.sh
# started, its watchdog too); fails naming what does, and ends it.
expect_nothing_left() {
  local left
  for _ in $(seq 1 100); do
    left=$(ours)
    [[ -n "$left" ]] || return 0
    sleep 0.05
  done
  fail "left running 5 s after run.sh's end:"$'\n'"$(ps -o pid=,args= -p "${left//$'\n'/,}")"
  kill -KILL $left 2>/dev/null
}
# The lock file of FOLDER (run.lock, or FILE) names no process.
expect_no_id() {
  [[ ! -s "$1/${2:-run.lock}" ]] || fail "its ${2:-run.lock} still names $(head -n1 "$1/${2:-run.lock}")"
}
ours() { pgrep -f -- "$work"; }
by_hand=0
script_test_cleanup_also() {
  local left
  left=$(ours)
  [[ -z "$left" ]] || kill -KILL $left 2>/dev/null
  ((by_hand == 0)) || kill -KILL "$by_hand" 2>/dev/null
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

# A socket file left by an exam program that was killed: nobody answers.
python3 -c 'import os, socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/tmp/Mirelta_Exam-$(id -u)"
# start_demo [NAME]: a start, its output in $work/NAME.out and $work/NAME.err
# ($work/out and $work/err without NAME), waited for up to 30 s, until its
# table or its end.
start_demo() {
  local out="$work/${1:+$1.}out"
  run_demo >"$out" 2>"$work/${1:+$1.}err"
  session=$!
  for _ in $(seq 1 600); do
    grep -qF "Stop with" "$out" && break
    kill -0 "$session" 2>/dev/null || break
    sleep 0.05
  done
}

case_name="the first start, beside an exam program's socket file left behind, without a terminal"
start_demo
if grep -qF "setup: installing" "$work/out"; then
  echo "SKIPPED: the demo's packages are not all installed (scripts/setup.sh would install them)"
  exit 77
fi
if ! grep -qF "Stop with" "$work/out"; then
  fail "the demo did not start within 30 s:"$'\n'"$(cat "$work/out" "$work/err")"
  finish
fi
# No "q" and no Ctrl-C reach it: it names the line that stops it.
for text in '"q" quits' 'Stop with "q"'; do
  ! grep -qF -- "$text" "$work/out" || fail "it says $text:"$'\n'"$(cat "$work/out")"
done
stop_line=$(sed -n 's/^Stop with: //p' "$work/out")
[[ -n "$stop_line" ]] || fail "no line \"Stop with: …\":"$'\n'"$(cat "$work/out")"

wait_for_text "$demo/exam.log" "exam stand-in listens" line
grep -qF -- "  language Deutsch: key language in $demo/exam/Settings.ini" "$work/out" ||
  fail "no row of the sample's language:"$'\n'"$(cat "$work/out")"

case_name="each port set in one place, zentra.conf's as PLINTH reads them: every program of the demo takes it from there, and the table shows it"
wait_for_text "$demo/exam.log" "exam stand-in, its ports $command_port,$restart_port,$pass_port" line
# The supervisor starts the peer in its own time, which may come after the
# exam program's start.
wait_for_text "$work/err" "restart-peer stand-in: "
grep -qE -- "^restart-peer stand-in: --notify [0-9]+ --listen 127\.0\.0\.1:$restart_port\$" "$work/err" ||
  fail "the restart peer was not asked to listen on $restart_port:"$'\n'"$(cat "$work/err")"
for row in "command port     127.0.0.1:$command_port " "transfer port    127.0.0.1:$transfer_port " \
  "restart peer     127.0.0.1:$restart_port " "pass-through     127.0.0.1:$pass_port " \
  "USB link (COM3)  raw link packets on 127.0.0.1:$usb_port "; do
  grep -qF -- "  $row" "$work/out" || fail "no row \"$row…\":"$'\n'"$(cat "$work/out")"
done

# Its watchdog holds it too, to stop what a killed run.sh left before a
# new demo starts (and so do its pauses, each a child of its own for 0.2 s:
# a holder counts where it holds the lock in two looks 0.5 s apart).
case_name="no program the demo started holds its lock, nor its setup or build: run.sh and its watchdog alone"
watchdog=$(pgrep -f -- "demo-watchdog.sh $session ")
first_look=$(lock_holders)
sleep 0.5
holders=""
for holder in $(lock_holders); do
  [[ " $first_look " != *" $holder "* ]] || holders+="$holder "
done
expected=$(printf '%s\n' "$session" "$watchdog" | sort -u | tr '\n' ' ')
[[ -n "$watchdog" && "$holders" == "$expected" ]] ||
  fail "held by ${holders:-nobody}, not by run.sh ($session) and its watchdog (${watchdog:-not found}) alone"
[[ ! -s "$work/held" ]] || fail "$(sort -u "$work/held")"
first=$session

case_name="a second start while one runs: refused, and every file of the first as it was"
# A PC-tool update of a picture, which a fresh copy would undo.
echo "updated picture" >"$demo/volume/Images/chart.png"
before=$(snapshot)
run_demo >"$work/second.out" 2>"$work/second.err"
session=$!
expect_refused "$work/second"
for text in "a demo already runs from $demo (run.sh, process id $first)" "one demo runs at a time for each user" "$stop_line"; do
  grep -qF -- "$text" "$work/second.err" || fail "no \"$text\" in its message:"$'\n'"$(cat "$work/second.err")"
done
after=$(snapshot)
[[ "$after" == "$before" ]] ||
  fail "the demo folder changed:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"

# A second demo in another folder, refused before its build, names the
# first demo's folder and the line that stops it.
expect_beside_refused() {
  run_demo "$work/demo-2" >"$work/beside.out" 2>"$work/beside.err"
  session=$!
  expect_refused "$work/beside"
  for text in "run.sh: a demo of this user already runs from $demo (run.sh, process id $first)" "$stop_line"; do
    grep -qF -- "$text" "$work/beside.err" || fail "no \"$text\":"$'\n'"$(cat "$work/beside.err")"
  done
  ! grep -qF "configuring" "$work/beside.out" || fail "it went on to its build:"$'\n'"$(cat "$work/beside.out")"
  [[ ! -e "$work/demo-2" ]] || fail "it left $(find "$work/demo-2")"
  session=$first
}
case_name="a second demo in a folder of its own: refused at its start, naming the first"
expect_beside_refused
# Another terminal of the user's may have another temporary folder: the
# user's lock is met all the same, not only the first demo's ports.
case_name="a second demo in a folder of its own, with another TMPDIR: refused at its start, naming the first"
demo_tmp="$work/tmp-2" expect_beside_refused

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
! grep -w Killed "$work/err" || fail "bash's own lines of a killed PLINTH"
left=$(ours)
[[ -z "$left" ]] || fail "left running:"$'\n'"$(ps -o pid=,args= -p $left)"
holders=$(lock_holders)
[[ -z "$holders" ]] || fail "the lock is still held by $holders"
expect_no_id "$demo"

# Each port, taken by another program: the start is refused before any
# program starts (the stand-in motor module writes its log as it starts,
# the screen its display's name), naming the port, what needs it and the
# setting that moves it.
while IFS='|' read -r port setting; do
  case_name="port $port taken: refused before anything starts, naming $setting"
  python3 -c '
import socket, sys, time
taker = socket.socket()
taker.bind(("127.0.0.1", int(sys.argv[1])))
taker.listen()
print("listens", flush=True)
time.sleep(1000)' "$port" >"$work/taker.out" &
  taker=$!
  wait_for_text "$work/taker.out" listens line
  rm -rf "$demo/tmcl-sim.log" "$demo/screen"
  run_demo >"$work/taken.out" 2>"$work/taken.err"
  session=$!
  expect_refused "$work/taken"
  grep -qE -- "^run\.sh: 127\.0\.0\.1:$port is taken \(.*\): it is .*; move it with $setting\$" "$work/taken.err" ||
    fail "no line naming 127.0.0.1:$port and $setting:"$'\n'"$(cat "$work/taken.err")"
  [[ ! -e "$demo/tmcl-sim.log" && ! -e "$demo/screen/display" ]] ||
    fail "programs were started:"$'\n'"$(cat "$work/taken.out" "$work/taken.err")"
  expect_no_id "$demo"
  kill "$taker"
  wait "$taker" 2>/dev/null
done <<PORTS
$command_port|portnormal in $demo/flash/zentra.conf
$transfer_port|porttransfer in $demo/flash/zentra.conf
$restart_port|RUN_RESTART_PORT
$pass_port|RUN_PASS_PORT
$usb_port|RUN_USB_PORT
PORTS

case_name="two ports set to the same number: refused before anything starts, naming both settings"
pass_port=$restart_port run_demo >"$work/twice.out" 2>"$work/twice.err"
session=$!
expect_refused "$work/twice"
for text in "run.sh: port $restart_port is both the restart peer's port" "move one (RUN_RESTART_PORT, RUN_PASS_PORT)"; do
  grep -qF -- "$text" "$work/twice.err" || fail "no \"$text\":"$'\n'"$(cat "$work/twice.err")"
done

case_name="its exam program closed, its PLINTH running on: a second demo is refused all the same, naming the first"
rm -f "$demo/exam.log"
start_demo
first=$session
stop_line=$(sed -n 's/^Stop with: //p' "$work/out")
wait_for_text "$demo/exam.log" "exam stand-in listens" line
exam_pid=$(pgrep -f -- "$bin/Mirelta_Exam")
kill -TERM "$exam_pid"
wait_for_text "$work/err" "run.sh: its log is $demo/exam.log; PLINTH runs on, \"q\" stops the demo" line
expect_beside_refused

case_name="its stop line, pasted into a shell: run.sh ends with 143, and its lock file names no process"
if [[ -n "$stop_line" ]]; then
  bash -c "$stop_line" >"$work/stop.out" 2>&1 || fail "\"$stop_line\" failed: $(cat "$work/stop.out")"
else
  fail "no stop line"
  kill -TERM "$session"
fi
expect_session_end run.sh 143
expect_no_id "$demo"

case_name="the README's stop line once the demo has ended: it signals nothing"
# The id a killed run.sh left, now another program's.
sleep 1000 &
other=$!
echo "$other" >"$demo/run.lock"
readme_stop=$(sed -n 's/^| its stop | `\([^`]*\)`.*/\1/p' "$repository/README.md")
mkdir -p "$work/root" && ln -s "$demo" "$work/root/demo"
(cd "$work/root" && bash -c "$readme_stop") >"$work/readme-stop.out" 2>&1
kill -0 "$other" 2>/dev/null || fail "\"$readme_stop\" ended process $other: $(cat "$work/readme-stop.out")"
kill "$other" 2>/dev/null
wait "$other" 2>/dev/null
: >"$demo/run.lock"

case_name="\"q\" on the console while PLINTH is down: the demo ends with 0"
mkfifo "$work/keys"
exec {keys}<>"$work/keys"
demo_input="$work/keys" start_demo
ln -sf "$work/out" "$work/q.out"
ln -sf "$work/err" "$work/q.err"
for _ in $(seq 1 200); do
  [[ -s "$demo/plinth.pid" ]] && break
  sleep 0.05
done
kill -KILL "$(head -n1 "$demo/plinth.pid")"
if wait_for_text "$work/err" "supervise-plinth: PLINTH ended by signal 9: waiting for a restart request" line; then
  printf q >&"$keys"
  expect_end "$work/q" run.sh 0
  grep -qxF "PLINTH ended with exit code 0" "$work/err" || fail "no line \"PLINTH ended with exit code 0\":"$'\n'"$(cat "$work/err")"
else
  kill -TERM "$session"
  expect_session_end run.sh 143
fi
exec {keys}>&-

# The real exam program where it was built: its guard is Qt's, whose
# socket is bound under another name first.
case_name="an exam program started by hand: a demo is refused, naming its process and program"
by_hand_program=$bin/Mirelta_Exam
if [[ -n "$real_exam" ]]; then
  by_hand_program=$real_exam
  rm -f "$work/tmp/Mirelta_Exam-$(id -u)"
  TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen MIRELTA_EXAM_NOTICE_LOG="$work/by-hand.notices" \
    MIRELTA_EXAM_PORTS="$command_port,$restart_port,$pass_port" \
    "$real_exam" "$repository/exam/templates/full-exam.vax" >"$work/by-hand.log" 2>&1 &
  by_hand=$!
  # Its guard answers within 30 s, however busy the machine.
  for _ in $(seq 1 600); do
    python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' \
      "$work/tmp/Mirelta_Exam-$(id -u)" 2>/dev/null && break
    kill -0 "$by_hand" 2>/dev/null || break
    sleep 0.05
  done
else
  echo "the exam program is not built in this tree: a stand-in plays the one started by hand"
  TMPDIR="$work/tmp" "$bin/Mirelta_Exam" >"$work/by-hand.log" 2>&1 &
  by_hand=$!
  wait_for_text "$work/by-hand.log" "exam stand-in listens" line
fi
run_demo "$work/demo-2" >"$work/hand.out" 2>"$work/hand.err"
session=$!
expect_refused "$work/hand"
text="run.sh: an exam program already runs for this user (it answers on $work/tmp/Mirelta_Exam-$(id -u); process id $by_hand, "
[[ -n "$real_exam" ]] && text+="$(readlink -f "$by_hand_program"))" ||
  text="run.sh: a program answers on the exam program's socket $work/tmp/Mirelta_Exam-$(id -u) (process id $by_hand, "
grep -qF -- "$text" "$work/hand.err" || fail "no \"$text\":"$'\n'"$(cat "$work/hand.err" "$work/by-hand.log")"
[[ ! -e "$work/demo-2" ]] || fail "the refused start left $(find "$work/demo-2")"
kill "$by_hand"
wait "$by_hand" 2>/dev/null
by_hand=0

case_name="the exam program's socket held by a child whose creator has ended: a demo is refused, naming the holder"
rm -f "$work/tmp/Mirelta_Exam-$(id -u)"
python3 -c '
import os, socket, sys, time
guard = socket.socket(socket.AF_UNIX)
guard.bind(sys.argv[1])
guard.listen()
if os.fork():
    print("creator", os.getpid(), flush=True)
    os._exit(0)
print("holder", os.getpid(), flush=True)
time.sleep(1000)
' "$work/tmp/Mirelta_Exam-$(id -u)" >"$work/orphan.log" 2>&1 &
creator=$!
wait_for_text "$work/orphan.log" "holder" 
wait "$creator" 2>/dev/null
holder=$(sed -n 's/^holder //p' "$work/orphan.log")
run_demo "$work/demo-3" >"$work/orphan.out" 2>"$work/orphan.err"
session=$!
expect_refused "$work/orphan"
text="run.sh: a program answers on the exam program's socket $work/tmp/Mirelta_Exam-$(id -u) (process id $holder, $(readlink -f /proc/$holder/exe)), and it is not the exam program"
grep -qxF -- "$text" "$work/orphan.err" || fail "no \"$text\":"$'\n'"$(cat "$work/orphan.err")"
kill "$holder"
rm -rf "$work/demo-3" "$work/tmp/Mirelta_Exam-$(id -u)"

case_name="RUN_DISPLAY that is no display number: refused before anything starts"
RUN_DISPLAY=:x2 run_demo "$work/demo-3" >"$work/display.out" 2>"$work/display.err"
session=$!
expect_refused "$work/display"
grep -qxF "run.sh: RUN_DISPLAY=:x2 is no display number (0..65535, as :N or N); nothing was started" "$work/display.err" ||
  fail "its words: $(cat "$work/display.err")"
[[ ! -e "$work/demo-3" ]] || fail "the refused start left $(find "$work/demo-3")"

case_name="a program that is not the exam program listens on its socket: a demo is refused, naming it as what it is"
rm -f "$work/tmp/Mirelta_Exam-$(id -u)"
python3 -c '
import socket, sys, time
guard = socket.socket(socket.AF_UNIX)
guard.bind(sys.argv[1])
guard.listen()
print("listens", flush=True)
time.sleep(1000)
' "$work/tmp/Mirelta_Exam-$(id -u)" "$work" >"$work/listener.log" 2>&1 &
by_hand=$!
wait_for_text "$work/listener.log" listens line
run_demo "$work/demo-3" >"$work/listener.out" 2>"$work/listener.err"
session=$!
expect_refused "$work/listener"
text="run.sh: a program answers on the exam program's socket $work/tmp/Mirelta_Exam-$(id -u) (process id $by_hand, $(readlink -f /proc/$by_hand/exe)), and it is not the exam program"
grep -qxF -- "$text" "$work/listener.err" || fail "no \"$text\":"$'\n'"$(cat "$work/listener.err")"
kill "$by_hand"
wait "$by_hand" 2>/dev/null
by_hand=0
rm -rf "$work/demo-3" "$work/tmp/Mirelta_Exam-$(id -u)"

# Where the lock's folder is another user's, the user cannot remove it.
case_name="the folder of the user's lock made by another user: refused, naming who can remove it"
mkdir -m 0700 "$work/shared"
mkdir -p "$work/shared/mirelta-demo"
if chown nobody "$work/shared/mirelta-demo" 2>/dev/null; then
  demo_runtime="$work/shared" run_demo >"$work/shared.out" 2>"$work/shared.err"
  session=$!
  expect_refused "$work/shared"
  grep -qxF "run.sh: $work/shared/mirelta-demo, which the demo's lock needs as a folder of this user's own (mode 0700), is another user's; nothing was started: its owner or the administrator can remove it" "$work/shared.err" ||
    fail "its words: $(cat "$work/shared.err")"
else
  echo "NOT CHECKED: $case_name: a folder of another user's needs chown, which this user may not"
fi

case_name="a build that fails: run.sh ends with it, and its lock file names no process"
touch "$work/build-fails"
run_demo >"$work/failed.out" 2>"$work/failed.err"
session=$!
expect_session_end run.sh 1
expect_no_id "$demo"

# The folder of a start that failed in its build is kept (its build's log
# is there), and git leaves it out, whatever its name.
case_name="a demo folder that run.sh made: git leaves all of it out"
run_demo "$work/made/demo-4" >"$work/made.out" 2>"$work/made.err"
session=$!
expect_session_end run.sh 1
if command -v git >/dev/null; then
  git init -q "$work"
  untracked=$(git -C "$work" status --porcelain --untracked-files=all -- made)
  [[ -e "$work/made/demo-4/build.log" && -z "$untracked" ]] || fail "git sees: ${untracked:-no build.log there}"
  rm -rf "$work/.git"
else
  echo "NOT CHECKED: $case_name: git is not installed"
fi

# A start refused by a port in a folder (and its parent) that it made: it
# removes them, and names the zentra.conf that its first start would have
# written as a file to make. The ports are PLINTH's defaults there: held
# here (or by anything else of the machine: a demo, a device).
case_name="a start refused on a port, in a folder it made: nothing is left, and its words name a file to make"
python3 -c '
import socket, sys, time
held = []
for port in (3490, 3590):
    probe = socket.socket()
    probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        probe.bind(("127.0.0.1", port))
        probe.listen()
        held.append(probe)
    except OSError:
        pass
print("holds", flush=True)
time.sleep(1000)
' >"$work/holder.log" 2>&1 &
holder=$!
wait_for_text "$work/holder.log" holds line
run_demo "$work/fresh/demo-5" >"$work/fresh.out" 2>"$work/fresh.err"
session=$!
expect_refused "$work/fresh"
kill "$holder"
wait "$holder" 2>/dev/null
text="run.sh: 127.0.0.1:3490 is taken (Address already in use): it is PLINTH's command port (the exam program's link); move it with a line \"portnormal = PORT\" in $work/fresh/demo-5/flash/zentra.conf, a file to make (PLINTH's first start writes it)"
grep -qxF -- "$text" "$work/fresh.err" || fail "no \"$text\":"$'\n'"$(cat "$work/fresh.err")"
[[ ! -e "$work/fresh" ]] || fail "it left $(find "$work/fresh")"

# A build folder that is configured from these sources and so configures
# itself again where a CMakeLists.txt changed: no configure of its own
# first, which took most of a later start's time.
# what | its CMakeCache.txt's source folder, build type | its build system | configured again
cases=(
  "configured from these sources|$repository|RelWithDebInfo|Makefile|no"
  "configured from these sources, by Ninja|$repository|RelWithDebInfo|build.ninja|no"
  "configured from another source folder|$work|RelWithDebInfo|Makefile|yes"
  "configured with another build type|$repository|Debug|Makefile|yes"
  "a configure that failed before its build system|$repository|RelWithDebInfo||yes"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case_name source type generated again <<<"$row"
  case_name="a build folder $case_name: configured again: $again"
  printf 'CMAKE_BUILD_TYPE:STRING=%s\nCMAKE_HOME_DIRECTORY:INTERNAL=%s\n' "$type" "$source" >"$work/build/CMakeCache.txt"
  [[ -z $generated ]] || : >"$work/build/$generated"
  rm -f "$work/configures"
  run_demo >"$work/configured.out" 2>"$work/configured.err"
  session=$!
  expect_session_end run.sh 1 "$(cat "$work/configured.out" "$work/configured.err")"
  if [[ $again == yes ]]; then
    [[ -s "$work/configures" ]] || fail "not configured:"$'\n'"$(cat "$work/configured.out")"
  else
    [[ ! -e "$work/configures" ]] || fail "configured again: $(cat "$work/configures")"
  fi
  rm -f "$work/build/CMakeCache.txt" "$work/build/Makefile" "$work/build/build.ninja"
done
rm "$work/build-fails"

case_name="SIGINT in the build: the start ends at once, as on SIGTERM, with nothing left"
touch "$work/build-hangs"
rm -f "$work/building"
run_demo >"$work/interrupted.out" 2>"$work/interrupted.err"
session=$!
file_within "$work/building"
kill -INT "$session"
if ! session_ended_within 5; then
  fail "run.sh still runs 5 s after SIGINT"
  kill -TERM "$session"
fi
expect_session_end run.sh 130
expect_nothing_left
expect_no_id "$demo"
rm "$work/build-hangs"

# A real build, cmake's and a compiler's: cmake outlives a SIGTERM of its
# own until its compilers have ended. The throwaway project is configured
# here, by the real cmake; its source spins the compiler's constant
# evaluation for minutes.
mkdir -p "$work/slow"
cat >"$work/slow/CMakeLists.txt" <<'SLOW'
cmake_minimum_required(VERSION 3.16)
project(slow CXX)
add_executable(slow slow.cpp)
target_compile_options(slow PRIVATE -fconstexpr-loop-limit=2000000000 -fconstexpr-ops-limit=1000000000000)
SLOW
cat >"$work/slow/slow.cpp" <<'SLOW'
constexpr long spin(long n) { long sum = 0; for (long i = 0; i < n; ++i) sum += i % 7; return sum; }
static_assert(spin(1000000000) > 0);
int main() { return 0; }
SLOW
"$real_cmake" -S "$work/slow" -B "$work/slow/build" >"$work/slow/configure.log" 2>&1 ||
  fail "the throwaway project did not configure: $(cat "$work/slow/configure.log")"
# Whether a compiler of the throwaway project runs.
compiling() {
  local pid name
  for pid in $(pgrep -f -- "$work/slow/slow.cpp"); do
    read -r name 2>/dev/null <"/proc/$pid/comm" && [[ $name == cc1plus ]] && return 0
  done
  return 1
}
touch "$work/build-compiles"
for how in "SIGTERM to run.sh" "the README's stop line"; do
  case_name="$how during a real compile: run.sh ends within 5 s with 143, and no compiler is left"
  run_demo >"$work/compile.out" 2>"$work/compile.err"
  session=$!
  for _ in $(seq 1 600); do
    compiling && break
    kill -0 "$session" 2>/dev/null || break
    sleep 0.05
  done
  if ! compiling; then
    fail "no compile within 30 s:"$'\n'"$(cat "$work/compile.out" "$work/compile.err")"
  elif [[ $how == "SIGTERM to run.sh" ]]; then
    kill -TERM "$session"
  else
    (cd "$work/root" && bash -c "$readme_stop") >"$work/readme-stop.out" 2>&1 ||
      fail "\"$readme_stop\" failed: $(cat "$work/readme-stop.out")"
  fi
  if ! session_ended_within 5; then
    fail "run.sh still runs 5 s after the stop:"$'\n'"$(cat "$work/compile.err")"
    kill -TERM "$session"
  fi
  expect_session_end run.sh 143 "$(cat "$work/compile.err")"
  ! compiling || fail "a compiler is left:"$'\n'"$(pgrep -a -f -- "$work/slow/slow.cpp")"
  # The build tool's words of its end stay in the build's log; run.sh says
  # the stop once.
  said=$(grep -cxF "run.sh: the build was stopped; its output is in $demo/build.log" "$work/compile.err")
  ((said == 1)) || fail "the stop of the build said $said times:"$'\n'"$(cat "$work/compile.err")"
  ! grep -qE "Terminated|Error [0-9]" "$work/compile.out" "$work/compile.err" ||
    fail "the build tool's noise reached the user:"$'\n'"$(cat "$work/compile.out" "$work/compile.err")"
  expect_nothing_left
  expect_no_id "$demo"
done
rm "$work/build-compiles"

case_name="run.sh killed by SIGKILL while its programs run: within 5 s nothing it started runs on"
start_demo
# Its table comes before the supervisor's start: killed once that is noted.
wait_for_text "$demo/run-$session.programs" "PLINTH's supervisor"
kill -KILL "$session"
wait "$session" 2>/dev/null
killed=$session
session=0
expect_nothing_left
for text in "demo-watchdog: run.sh (process id $killed) ended without its stop: stopping what it started" \
  "demo-watchdog: stopped .*PLINTH's supervisor ([0-9]*).*; nothing of that demo runs"; do
  grep -qx -- "$text" "$work/err" || fail "no line \"$text\":"$'\n'"$(cat "$work/err")"
done
# Each program named as the table names it, the screen's script not as the
# shell it runs in.
grep -q "demo-watchdog: stopped .*screen ([0-9]*)" "$work/err" && ! grep -q "bash ([0-9]*)" "$work/err" ||
  fail "the watchdog's names: $(grep "demo-watchdog: stopped" "$work/err")"
expect_no_id "$demo"
expect_no_id "$work/run/mirelta-demo" demo.lock

case_name="a start right after a kill -9 of a demo: it says the last demo is being stopped, waits for that, and starts"
# The watchdog's stop takes 2 s here, as PLINTH does over its SIGTERM.
PLINTH_SLOW_STOP="$work/plinth-slow" start_demo
file_within "$work/plinth-slow" || fail "PLINTH did not start"
kill -KILL "$session"
wait "$session" 2>/dev/null
start_demo after-kill
grep -qF "Stop with" "$work/after-kill.out" || fail "it did not start:"$'\n'"$(cat "$work/after-kill.err")"
grep -qxF "run.sh: the last demo is still being stopped (its run.sh was killed; its watchdog stops what it started): waiting for that" \
  "$work/after-kill.err" || fail "no word of the wait:"$'\n'"$(cat "$work/after-kill.err")"
kill -TERM "$session"
expect_session_end run.sh 143

case_name="a demo whose run.sh and watchdog were both killed: the README's line stops what they left"
start_demo
wait_for_text "$demo/run-$session.programs" "PLINTH's supervisor"
watchdog=$(pgrep -f -- "demo-watchdog.sh $session ")
kill -KILL $watchdog "$session"
wait "$session" 2>/dev/null
session=0
readme_left=$(sed -n 's/^| a demo whose run.sh and watchdog were both killed | `\([^`]*\)`.*/\1/p' "$repository/README.md")
ln -sfn "$repository/scripts" "$work/root/scripts"
if [[ -z "$readme_left" ]]; then
  fail "no such line in the README"
elif ! (cd "$work/root" && bash -c "$readme_left") >"$work/left.out" 2>&1; then
  fail "\"$readme_left\" failed: $(cat "$work/left.out")"
fi
grep -qx "demo-watchdog: stopped .*PLINTH's supervisor ([0-9]*).*; nothing of that demo runs" "$work/left.out" ||
  fail "no word of what it stopped: $(cat "$work/left.out")"
expect_nothing_left

case_name="the next start, with a display file of a killed screen left and a misspelt language: it runs, on its own screen's display, saying the language is not known"
echo :99 >"$demo/screen/display"
sed -i 's/^language=.*/language=English /' "$demo/exam/Settings.ini"
start_demo
grep -qF -- "  language English: not known, so its texts are German, with the English C+/C- icons of the contrast steps; key language in $demo/exam/Settings.ini" "$work/out" ||
  fail "no row of the misspelt language:"$'\n'"$(cat "$work/out")"
display=$(sed -n 's/.*a private Xvfb \(:[0-9]*\), .*/\1/p' "$work/out")
server=$(pgrep -a -f -- "-auth $demo/screen/Xauthority" | sed -n 's/^[0-9]* [^ ]*Xvfb \(:[0-9]*\) .*/\1/p')
[[ -n "$display" && "$display" == "$server" ]] ||
  fail "its table names the display \"$display\", its screen's is \"$server\":"$'\n'"$(cat "$work/out" "$work/err")"
kill -TERM "$session"
expect_session_end run.sh 143

case_name="a Settings.ini that is a folder: the language row says that the program could not read it"
rm -f "$demo/exam/Settings.ini"
mkdir "$demo/exam/Settings.ini"
start_demo
grep -qF -- "  language Deutsch, as the program could not read its settings (it is a folder: each is its default): key language in $demo/exam/Settings.ini" "$work/out" ||
  fail "no row of the settings not read:"$'\n'"$(cat "$work/out")"
kill -TERM "$session"
expect_session_end run.sh 143
rmdir "$demo/exam/Settings.ini"

case_name="a zentra-conf of an earlier build that does not run (cut short): the build makes it again, and the demo starts"
head -c 200 "$zentra_conf" >"$bin/zentra-conf"
start_demo
grep -qF "Stop with" "$work/out" || fail "it did not start:"$'\n'"$(cat "$work/out" "$work/err")"
cmp -s "$zentra_conf" "$bin/zentra-conf" || fail "the tool was not made again"
kill -TERM "$session"
expect_session_end run.sh 143

case_name="port values PLINTH refuses (0x10, 65536): the table says so, and which port is used"
cp "$demo/flash/zentra.conf" "$work/zentra.conf.kept"
printf 'portnormal = 0x10\nporttransfer = 65536\n' >"$demo/flash/zentra.conf"
start_demo
if grep -qF "Stop with" "$work/out"; then
  for row in "command port     127.0.0.1:3490 " "                 refused: Value >0x10< of portnormal is not a number: the default 3490 is used" \
    "transfer port    127.0.0.1:3590 " "                 refused: Value >65536< of porttransfer is out of range: the default 3590 is used"; do
    grep -qF -- "  $row" "$work/out" || fail "no row \"$row…\":"$'\n'"$(cat "$work/out")"
  done
  kill -TERM "$session"
  expect_session_end run.sh 143
elif grep -qE "127\.0\.0\.1:(3490|3590) is taken" "$work/err"; then
  echo "not checked: the default ports are taken on this machine: $(cat "$work/err")"
  expect_session_end run.sh 1
else
  fail "it did not start:"$'\n'"$(cat "$work/out" "$work/err")"
  expect_session_end run.sh 1
fi
mv -f "$work/zentra.conf.kept" "$demo/flash/zentra.conf"

case_name="run.sh killed by SIGKILL on a terminal: the console's raw mode ends, and nothing runs on"
# The terminal: a pseudo-terminal that outlives run.sh, its settings
# compared before the start and 5 s after run.sh's end.
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$stubs:$PATH" TMPDIR="$work/tmp" MIRELTA_DEMO_LOCK_DIR="$work/run/mirelta-demo" RUN_BUILD_DIR="$work/build" \
  RUN_DEMO_DIR="$demo" RUN_SCREEN=xvfb RUN_USB_PORT=3690 \
  python3 - "$repository/run.sh" "$work/tty.out" "$work/tty.err" >"$work/tty.log" 2>&1 <<'TERMINAL'
import os, pty, signal, subprocess, sys, termios, time
master, slave = pty.openpty()
before = termios.tcgetattr(slave)
with open(sys.argv[2], "w") as out, open(sys.argv[3], "w") as err:
    demo = subprocess.Popen([sys.argv[1]], stdin=slave, stdout=out, stderr=err, start_new_session=True,
                            restore_signals=True)
print("run.sh", demo.pid, flush=True)
deadline = time.monotonic() + 30
while time.monotonic() < deadline and demo.poll() is None:
    if "Stop with" in open(sys.argv[2]).read():
        break
    time.sleep(0.05)
print("raw before the kill", termios.tcgetattr(slave) != before, flush=True)
demo.kill()
demo.wait()
deadline = time.monotonic() + 5
while time.monotonic() < deadline and termios.tcgetattr(slave) != before:
    time.sleep(0.05)
print("as before 5 s after", termios.tcgetattr(slave) == before, flush=True)
TERMINAL
session=$(sed -n 's/^run.sh //p' "$work/tty.log")
grep -qF 'Stop with "q"' "$work/tty.out" || fail "no table with a terminal:"$'\n'"$(cat "$work/tty.out" "$work/tty.err" "$work/tty.log")"
for line in "raw before the kill True" "as before 5 s after True"; do
  grep -qxF "$line" "$work/tty.log" || fail "not \"$line\":"$'\n'"$(cat "$work/tty.log" "$work/tty.err")"
done
expect_nothing_left
expect_no_id "$demo"
kill -KILL $(session_processes) 2>/dev/null
session=0

case_name="run.sh killed in its build: nothing holds the lock, and the next start runs"
touch "$work/build-hangs"
run_demo >"$work/killed.out" 2>"$work/killed.err"
session=$!
wait_for_text "$work/killed.out" "configuring"
file_within "$work/building"
kill -KILL "$session"
wait "$session" 2>/dev/null
# Its watchdog holds the lock while it stops what run.sh left.
expect_nothing_left
holders=$(lock_holders)
[[ -z "$holders" ]] || fail "the lock is held by $holders:"$'\n'"$(ps -o pid=,args= -p ${holders// /,})"
flock -n "$demo/run.lock" true || fail "a next start would be refused"
kill -KILL $(session_processes) 2>/dev/null
session=0
rm -f "$work/build-hangs"

# The user's lock where run.sh puts it, /run/user/UID: in a mount namespace
# whose /run is the test's own, where root may make one.
case_name="two demos of one user with different XDG_RUNTIME_DIRs: the second is refused at the user's lock"
mkdir -m 0700 "$work/xdg-1" "$work/xdg-2"
namespace=0
if ((EUID == 0)) && command -v nsenter >/dev/null; then
  unshare --mount --propagation private bash -c 'mount -t tmpfs -o mode=0755 tmpfs /run && mkdir -p /run/user && mkdir -m 0700 "/run/user/$EUID" && exec sleep 1000' &
  namespace=$!
  for _ in $(seq 1 200); do
    [[ "$(cat "/proc/$namespace/comm" 2>/dev/null)" != sleep ]] || break
    kill -0 "$namespace" 2>/dev/null || break
    sleep 0.05
  done
fi
if ((namespace > 0)) && [[ "$(cat "/proc/$namespace/comm" 2>/dev/null)" == sleep ]]; then
  demo_namespace=$namespace demo_xdg="$work/xdg-1" start_demo xdg
  if grep -qF "Stop with" "$work/xdg.out"; then
    first=$session
    demo_namespace=$namespace demo_xdg="$work/xdg-2" run_demo "$work/demo-4" >"$work/xdg-2.out" 2>"$work/xdg-2.err"
    session=$!
    expect_refused "$work/xdg-2"
    grep -qF "run.sh: a demo of this user already runs from $demo (run.sh, process id $first)" "$work/xdg-2.err" ||
      fail "not refused at the user's lock:"$'\n'"$(cat "$work/xdg-2.err")"
    session=$first
    kill -TERM "$session"
    expect_session_end run.sh 143
  else
    fail "the first demo did not start:"$'\n'"$(cat "$work/xdg.out" "$work/xdg.err")"
    kill -TERM "$session"
    expect_session_end run.sh 143
  fi
else
  echo "NOT CHECKED: $case_name: a mount namespace of the test's own needs root and unshare"
fi
((namespace == 0)) || { kill "$namespace"; wait "$namespace" 2>/dev/null; }
expect_nothing_left

finish
