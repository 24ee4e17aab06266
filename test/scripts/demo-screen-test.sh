#!/usr/bin/env bash
# The demo's screen stops with everything it started: once it has ended on
# SIGTERM or SIGINT (run.sh's stop), no process of its own runs on, the
# screen picture's pause neither, which would hold run.sh's output open;
# a picture being taken is not waited for;
# an X server that sleeps through the stop's SIGTERM is stopped within a
# bound all the same; a SIGINT in its first moments stops it too; the lock
# file and socket of a server that died leave its display number free; and
# a server it did not start is never changed, also where a lock file that
# names a gone process leads the screen to that server's number. A number
# chosen with RUN_DISPLAY is taken where it is free, and refused, saying
# why, where a server holds it or where it is no number.
# With "hidden", run as a user without root's rights: another user's lock
# keeps its number taken where it names a live process that a /proc mounted
# with hidepid=2 hides, and where it names a gone one but cannot be removed.
#
#   demo-screen-test.sh SCRIPT [hidden]
set -uo pipefail
script=$1
mode=${2:-}
for tool in Xvfb xrandr xauth python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed; the demo's screen (or, python3, its test's dead server's socket) needs it"
    exit 77
  fi
done
source "$(dirname "$0")/script-test.sh"

# The screen grabber's stand-in: a picture of one byte, and a line on the
# fifo for every picture taken; while $work/grab-slow is there, it says
# "taking" and takes 60 s over its picture (as a grab on a busy machine
# takes seconds).
mkfifo "$work/shots"
exec {shots}<>"$work/shots"
printf '#!/bin/sh\nif [ -e "%s/grab-slow" ]; then echo taking >"%s"; exec sleep 60; fi\necho x >"$1"\necho shot >"%s"\n' \
  "$work" "$work/shots" "$work/shots" >"$work/grab"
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
    if session_processes -x sleep >/dev/null; then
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

# The stop never waits for a picture being taken: its grab is ended with
# the screen.
case_name="SIGTERM while a picture is being taken: the screen ends at once, the grab with it"
touch "$work/grab-slow"
RUN_SCREEN=xvfb SCREEN_GRAB="$work/grab" setsid env --default-signal=INT "$script" "$work/screen" \
  </dev/null >"$work/out" 2>&1 &
session=$!
# Past the pictures that the cases before left on the fifo.
taking=""
while [[ $taking != taking ]] && read -t 20 -r -u "$shots" taking; do :; done
if [[ $taking != taking ]]; then
  fail "no picture begun within 20 s: $(cat "$work/out")"
else
  kill -TERM "$session"
  session_ended_within 10 || fail "it still runs 10 s after SIGTERM, its grab taking 60 s"
  expect_session_end "the screen" 0 "$(cat "$work/out")"
fi
rm -f "$work/grab-slow"

# A grab that hangs is ended at its bound, saying so, and the pictures go
# on.
case_name="a grab that hangs: ended 10 s after its start, said, and the next picture taken"
touch "$work/grab-slow"
RUN_SCREEN=xvfb SCREEN_GRAB="$work/grab" setsid env --default-signal=INT "$script" "$work/screen" \
  </dev/null >"$work/out" 2>&1 &
session=$!
taking=""
while [[ $taking != taking ]] && read -t 20 -r -u "$shots" taking; do :; done
if [[ $taking != taking ]]; then
  fail "no picture begun within 20 s: $(cat "$work/out")"
else
  rm -f "$work/grab-slow"
  shot=""
  while [[ $shot != shot ]] && read -t 30 -r -u "$shots" shot; do :; done
  [[ $shot == shot ]] || fail "no picture within 30 s after a hung grab: $(cat "$work/out")"
  grep -qxF "demo-screen: the screen grab still ran 10 s after its start: sent SIGTERM; no picture this time" \
    "$work/out" || fail "no line for the hung grab: $(cat "$work/out")"
  kill -TERM "$session"
  expect_session_end "the screen" 0 "$(cat "$work/out")"
fi

# A start in a session of its own (its leader in $session), with SIGINT at
# its default, as run.sh starts it (a background job of a script ignores
# it otherwise); PATH_FIRST, where given, comes first in its PATH. Waits for
# its display file.
start_screen() {
  rm -f "$work/screen/display"
  PATH="${1:+$1:}$PATH" RUN_SCREEN=xvfb SCREEN_GRAB="$work/grab" \
    setsid env --default-signal=INT "$script" "$work/screen" </dev/null >"$work/out" 2>&1 &
  session=$!
  for _ in $(seq 1 400); do
    [[ -s "$work/screen/display" ]] && return 0
    kill -0 "$session" 2>/dev/null || break
    sleep 0.05
  done
  fail "no display within 20 s: $(cat "$work/out")"
  return 1
}
# Waits up to SECONDS for the screen's end, which it then expects as
# expect_session_end does; stops it where it still runs.
expect_end_within() {
  if ! session_ended_within "$1"; then
    fail "it still runs $1 s after the stop: $(cat "$work/out")"
    kill -KILL $(session_processes)
  fi
  expect_session_end "the screen" 0 "$(cat "$work/out")"
}

case_name="an X server that sleeps through the stop's first SIGTERM: a second one ends it, within the stop's bound"
# The stand-in runs the real server and ends it only on a second SIGTERM.
mkdir "$work/sleepy"
{
  echo '#!/usr/bin/env bash'
  printf 'server=%q\nwork=%q\n' "$(command -v Xvfb)" "$work"
  cat <<'SLEEPY'
terms=0
trap 'terms=$((terms + 1)); echo "SIGTERM $terms" >>"$work/sleepy.log"' TERM
"$server" "$@" &
real=$!
while ((terms < 2)) && kill -0 "$real" 2>/dev/null; do sleep 0.05; done
kill -TERM "$real"
wait "$real"
SLEEPY
} >"$work/sleepy/Xvfb"
chmod +x "$work/sleepy/Xvfb"
if start_screen "$work/sleepy"; then
  kill -TERM "$session"
  expect_end_within 10
  grep -qF "demo-screen: the X server still runs 2 s after SIGTERM: sending SIGTERM again" "$work/out" ||
    fail "no word of the second SIGTERM: $(cat "$work/out")"
  [[ "$(cat "$work/sleepy.log")" == $'SIGTERM 1\nSIGTERM 2' ]] || fail "the server's SIGTERMs: $(cat "$work/sleepy.log")"
fi

case_name="an X server slow to start (12 s): waited for, not given up after a count of looks"
# A count of looks, each some 0.05 s, would stop it and start another as
# slow, three times over.
mkdir "$work/slow-server"
printf '#!/bin/sh
sleep 12
exec %q "$@"
' "$(command -v Xvfb)" >"$work/slow-server/Xvfb"
chmod +x "$work/slow-server/Xvfb"
rm -f "$work/screen/display"
PATH="$work/slow-server:$PATH" RUN_SCREEN=xvfb SCREEN_GRAB="$work/grab" \
  setsid env --default-signal=INT "$script" "$work/screen" </dev/null >"$work/out" 2>&1 &
session=$!
# Its own bound is 60 s.
for _ in $(seq 1 1400); do
  [[ -s "$work/screen/display" ]] && break
  kill -0 "$session" 2>/dev/null || break
  sleep 0.05
done
if [[ -s "$work/screen/display" ]]; then
  kill -TERM "$session"
  expect_end_within 10
else
  fail "no display: $(cat "$work/out")"
  kill -KILL $(session_processes) 2>/dev/null
  wait "$session"
  session=0
fi

case_name="SIGINT in its first moments, while a program of its own runs: no server starts, nothing is left"
# Its first program is slow here, and says when it runs.
mkdir "$work/slow"
printf '#!/bin/sh\ntouch "%s"\nsleep 0.5\nexec "%s" "$@"\n' "$work/slow-mkdir" "$(command -v mkdir)" >"$work/slow/mkdir"
chmod +x "$work/slow/mkdir"
PATH="$work/slow:$PATH" RUN_SCREEN=xvfb SCREEN_GRAB="$work/grab" \
  setsid env --default-signal=INT "$script" "$work/early" </dev/null >"$work/out" 2>&1 &
session=$!
file_within "$work/slow-mkdir"
kill -INT "$session"
expect_end_within 10
[[ ! -e "$work/early/display" ]] || fail "a screen started: $(cat "$work/out")"

# plant_lock TEXT: marks the lowest display number nothing holds with a lock
# file of TEXT, as a server leaves it; the number in $planted, empty where
# none could be marked.
planted=""
planted_text=""
plant_lock() {
  local n
  planted=""
  for ((n = 20; n < 100; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    if (set -o noclobber && printf '%s\n' "$1" >/tmp/.X$n-lock) 2>/dev/null; then
      planted=$n
      planted_text=$1
      return 0
    fi
  done
  fail "no display number to mark"
  return 1
}
# The lock file and socket planted, where they are still the test's.
other_server=0
remove_planted() {
  if ((other_server > 0)); then
    kill -KILL "$other_server" 2>/dev/null
    wait "$other_server" 2>/dev/null
    other_server=0
  fi
  [[ -n "$planted" ]] || return 0
  [[ "$(cat /tmp/.X$planted-lock 2>/dev/null)" != "$planted_text" ]] || rm -f /tmp/.X$planted-lock
  [[ ! -S /tmp/.X11-unix/X$planted || -e /tmp/.X$planted-lock ]] || rm -f /tmp/.X11-unix/X$planted
  planted=""
}
script_test_cleanup_also() { remove_planted; }

if [[ "$mode" == hidden ]]; then
  # The screen runs as a user that no account has, with the test's copy of
  # the scripts (the repository may be in a folder of root's alone), in a
  # mount namespace of its own whose /proc hides other users' processes.
  for tool in unshare setpriv; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed; the test runs the screen as another user beside a hidden process"
      exit 77
    fi
  done
  if ((EUID != 0)); then
    echo "SKIPPED: not root; the test needs root to run the screen as another user and mount a /proc of its own"
    exit 77
  fi
  for ((id = 61000; id > 60000; id--)); do
    getent passwd "$id" >/dev/null || getent group "$id" >/dev/null || break
  done
  other=$(mktemp -d /tmp/demo-screen-other.XXXXXX)
  mkdir "$other/scripts"
  cp "$script" "$(dirname "$script")/own-traps.sh" "$other/scripts/"
  printf '#!/bin/sh\necho x >"$1"\n' >"$other/grab"
  chmod 0755 "$other" "$other/scripts" "$other/grab"
  chown -R "$id:$id" "$other"
  script_test_cleanup_also() {
    remove_planted
    rm -rf "$other"
  }
  # "${hidden[@]}" COMMAND...: COMMAND as that user, behind a /proc mounted
  # hidepid=2; each program of the chain replaces the one before, so that
  # a command started in the background is $! itself.
  hidden=(unshare -m --propagation private sh -c 'mount -t proc -o hidepid=2 proc /proc && exec "$@"' hidden
    setpriv --reuid="$id" --regid="$id" --clear-groups)
  sleep 1000 &
  hidden_process=$!
  if ! "${hidden[@]}" sh -c '! test -e /proc/$1 && ! kill -0 "$1" 2>/dev/null' hidden "$hidden_process" >"$work/probe" 2>&1; then
    kill "$hidden_process"
    echo "SKIPPED: no /proc that hides root's processes from another user can be mounted here: $(cat "$work/probe")"
    exit 77
  fi

  # Each case: a lock file of root's, the process it names, and why its
  # number is not the screen's. A live one's lock stays as it was; a gone
  # one's may be taken meanwhile by a server of root's on the machine.
  while IFS='|' read -r holder why; do
    case_name="a lock of another user's naming $why: its number stays taken"
    plant_lock "$(printf '%10d' "$holder")" || continue
    rm -f "$other/screen/display"
    "${hidden[@]}" env RUN_SCREEN=xvfb SCREEN_GRAB="$other/grab" setsid "$other/scripts/demo-screen.sh" "$other/screen" \
      </dev/null >"$work/out" 2>&1 &
    session=$!
    for _ in $(seq 1 400); do
      [[ -s "$other/screen/display" ]] && break
      kill -0 "$session" 2>/dev/null || break
      sleep 0.05
    done
    if [[ -s "$other/screen/display" ]]; then
      display=$(head -n1 "$other/screen/display")
      [[ "$display" != ":$planted" ]] || fail "the screen took :$planted"
      kill -TERM "$session"
      expect_end_within 10
    else
      fail "no display within 20 s: $(cat "$work/out" "$other/screen/xserver.log")"
      kill -KILL $(pgrep -s "$session") 2>/dev/null
      session=0
    fi
    if [[ $holder == "$hidden_process" && "$(cat /tmp/.X$planted-lock 2>/dev/null)" != "$planted_text" ]]; then
      fail "the lock of :$planted was changed"
    fi
    remove_planted
  done <<CASES
$hidden_process|a live process, which the /proc of hidepid=2 hides
2147483646|a gone process, which only root may remove
CASES
  kill "$hidden_process"
  wait "$hidden_process" 2>/dev/null
  remove_planted
  finish
fi

case_name="the lock file and socket of a server that died: its display number is taken"
# The lowest number nothing holds, marked as a killed server leaves it: its
# lock file names a process id that no process can have.
if ! plant_lock "$(printf '%10d' 2147483646)"; then
  :
elif [[ ! -w /tmp/.X11-unix ]]; then
  fail "/tmp/.X11-unix cannot be written"
else
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' /tmp/.X11-unix/X$planted
  if start_screen; then
    display=$(head -n1 "$work/screen/display")
    holder=$(cat /tmp/.X$planted-lock 2>/dev/null)
    holder=${holder// /}
    # A lower number that a dead server left is as good; and another server
    # of the machine may have come first and taken the marked one.
    if ((${display#:} > planted)) && ! [[ $holder != 2147483646 && -e /proc/$holder &&
      "$(tr '\0' ' ' </proc/$holder/cmdline)" != *"$work"* ]]; then
      fail "the screen took $display, not :$planted"
    fi
    kill -TERM "$session"
    expect_end_within 10
  fi
fi
remove_planted

case_name="a server it did not start, which lets anyone in, on a number whose lock names a gone process: never changed"
# As a lock file that another user's server rewrote, or one a /proc that
# hides processes made look stale, leads the screen there: the screen's own
# server cannot have that number, while the other answers on it.
if plant_lock "$(printf '%10d' 2147483646)"; then
  # -noreset: a monitor set on it stays after its client's end, to be seen.
  Xvfb ":$planted" -noreset -nolisten tcp >"$work/other.log" 2>&1 &
  other_server=$!
  answers=0
  for _ in $(seq 1 400); do
    if DISPLAY=":$planted" XAUTHORITY=/dev/null xrandr -q >/dev/null 2>&1; then
      answers=1
      break
    fi
    kill -0 "$other_server" 2>/dev/null || break
    sleep 0.05
  done
  if ((answers)); then
    # Its lock now names a gone process, as the screen finds it.
    printf '%s\n' "$planted_text" >/tmp/.X$planted-lock
    if start_screen; then
      display=$(head -n1 "$work/screen/display" 2>/dev/null)
      [[ "$display" != ":$planted" ]] || fail "the screen names the other server's display $display"
      kill -TERM "$session"
      expect_end_within 10
    fi
    DISPLAY=":$planted" XAUTHORITY=/dev/null xrandr --listmonitors >"$work/other.monitors" 2>&1
    ! grep -qE '^ *[0-9]+: [+*]*(panel|inner) ' "$work/other.monitors" ||
      fail "the other server was given the demo's monitors:"$'\n'"$(cat "$work/other.monitors")"
  else
    fail "the other server on :$planted did not answer within 20 s: $(cat "$work/other.log")"
  fi
fi
remove_planted

# A display number of the user's choice: taken where it is free; refused,
# saying why, where a server holds it or where it is no number.
chosen=""
for ((n = 300; n < 400; n++)); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { chosen=$n; break; }
done
case_name="RUN_DISPLAY=$chosen, a free number: the screen takes it"
if [[ -z $chosen ]]; then
  fail "no free number from :300 to :399 to choose"
elif RUN_DISPLAY=$chosen start_screen; then
  display=$(head -n1 "$work/screen/display")
  [[ $display == ":$chosen" ]] || fail "the screen took $display, not :$chosen"
  first=$session
  case_name="RUN_DISPLAY=$chosen while the first screen holds it: refused, naming the holder"
  RUN_DISPLAY=:$chosen RUN_SCREEN=xvfb SCREEN_GRAB="$work/grab" setsid env --default-signal=INT "$script" "$work/second" \
    </dev/null >"$work/second.out" 2>&1 &
  session=$!
  expect_session_end "the second screen" 1
  holder=$(cat /tmp/.X$chosen-lock 2>/dev/null)
  grep -qxF "demo-screen: display :$chosen (RUN_DISPLAY) is taken: a server holds it (/tmp/.X$chosen-lock names process ${holder// /}); choose another" "$work/second.out" ||
    fail "its words: $(cat "$work/second.out")"
  session=$first
  kill -TERM "$session"
  expect_end_within 10
fi
case_name="RUN_DISPLAY=x1: no display number, refused"
RUN_DISPLAY=x1 RUN_SCREEN=xvfb setsid env --default-signal=INT "$script" "$work/third" </dev/null >"$work/third.out" 2>&1 &
session=$!
expect_session_end "the screen" 1
grep -qxF "demo-screen: RUN_DISPLAY=x1 is no display number" "$work/third.out" || fail "its words: $(cat "$work/third.out")"

finish
