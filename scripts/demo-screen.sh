#!/usr/bin/env bash
# The demo device's one X screen of 800 x 1200: the touch panel at 0,0
# (800 x 480) and the inner display at 0,600 (800 x 600), as two RandR
# monitors, so that Qt takes the panel as a screen of its own and the
# full-screen exam window covers the panel only.
#
# With $DISPLAY set the screen is a nested Xephyr window on the user's
# desktop (its pointer acts as the finger on the panel); without, a private
# Xvfb whose picture is written to DIR/screen.png every 1.5 s
# (replaced atomically), for a user on a headless machine. RUN_SCREEN=xvfb
# or RUN_SCREEN=xephyr chooses by hand.
#
# The picture is read by SCREEN_GRAB (controller/tools/screen-grab, which
# run.sh builds): one GetImage of the root window, the screen as the server
# shows it. xwd is no substitute: it reads the root window by window, and
# every dialog Qt maps over the exam window comes out black.
#
# The display number is one no live server may hold, and no server but the
# one started here is ever changed (python3 tells whose its sockets are):
# RUN_DISPLAY (a number, :N) where that is free, else the first free one
# from :20.
#
# Writes the display's name to DIR/display once the screen is ready, keeps
# its authorization cookie in DIR/Xauthority and runs until SIGTERM or
# SIGINT, which end the X server too.
#
# Usage: SCREEN_GRAB=build/bin/screen-grab demo-screen.sh DIR
set -uo pipefail

here=${BASH_SOURCE[0]%/*}
[[ $here != "${BASH_SOURCE[0]}" ]] || here=.
source "$here/script-arguments.sh"
arguments_usage demo-screen.sh "usage: [RUN_SCREEN=xvfb|xephyr] [RUN_DISPLAY=N] [SCREEN_GRAB=TOOL] demo-screen.sh [-h | --help] DIR"
arguments_help "$@"
if (($# != 1)); then
  arguments_refuse "it takes one folder, not $#"
elif [[ $1 == -* ]]; then
  arguments_refuse_word "$1"
fi
dir=$1
if [[ -n ${RUN_DISPLAY:-} && ! ${RUN_DISPLAY#:} =~ ^[0-9]{1,5}$ ]]; then
  echo "demo-screen: RUN_DISPLAY=$RUN_DISPLAY is no display number" >&2
  exit 1
fi
[[ -z ${RUN_DISPLAY:-} ]] || RUN_DISPLAY=$((10#${RUN_DISPLAY#:}))

# The traps come first, before any program runs: a SIGINT that reaches the
# script while a program of its own runs in the foreground, with no trap
# set, is taken by bash for that program's, which did not end by it, and
# lost. And no command substitution runs once they are set: a trap that
# runs during one may be lost too (scripts/own-traps.sh).
source "$here/own-traps.sh"
server=0
server_start=""
ended_server=""
grabber=0
grabber_start=""
grabbing=0
before_grab=""
# The X server's end is waited for with a bound: a server may sleep through
# a SIGTERM that lands just before its pause. A second SIGTERM to this
# script meanwhile (run.sh's own bound) changes nothing.
# Its exit code is 0 for a stop by a signal, and the script's own where it
# ends by itself (a screen that could not start).
stop() {
  local status=${1:-0}
  trap_is_ours EXIT || return 0
  trap '' TERM INT
  trap - EXIT
  # A signal that came between a server's start and its id's note.
  if ((server == 0)) && [[ -n ${!:-} && ${!} != "$ended_server" ]]; then
    server=$!
    read_start "$server" || true
    server_start=$proc_start
  fi
  # A picture being taken is not waited for (its wait is the one the
  # signal cut short, and is not taken up again). One whose start came just
  # before the signal, its id not yet noted, is $!: the start sets it at
  # once, before any trap can run.
  if ((grabbing)) && [[ ${!:-} != "$before_grab" ]]; then
    if [[ $grabber != "$!" || -z $grabber_start ]]; then
      grabber=$!
      read_start "$grabber" || true
      grabber_start=$proc_start
    fi
    await_exec "$grabber"
    if signal_same TERM "$grabber" "$grabber_start"; then
      end_within demo-screen "the screen grab" "$grabber" "$grabber_start" 2 || true
    fi
    rm -f "$dir/screen.png.tmp"
  fi
  if ((server > 0)); then
    kill_started TERM "$server"
    end_within demo-screen "the X server" "$server" "$server_start" 2 || true
  fi
  rm -f "$dir/display"
  exit "$status"
}
trap 'trap_is_ours TERM && stop' TERM
trap 'trap_is_ours INT && stop' INT
trap 'stop $?' EXIT

mkdir -p "$dir"
rm -f "$dir/display" "$dir/screen.png"
mode=${RUN_SCREEN:-}
if [[ -z "$mode" ]]; then
  if [[ -n "${DISPLAY:-}" ]]; then mode=xephyr; else mode=xvfb; fi
fi
od -An -N16 -tx1 /dev/urandom >"$dir/cookie"
read -ra bytes <"$dir/cookie"
rm -f "$dir/cookie"
printf -v cookie '%s' "${bytes[@]}"

export XAUTHORITY="$dir/Xauthority"
: >"$XAUTHORITY"
chmod 600 "$XAUTHORITY"

# Whether process $1 surely no longer runs. kill -0 tells "no such
# process" (ESRCH) from a process this user may not signal (EPERM), another
# user's, which a /proc mounted with hidepid also hides: one that cannot be
# seen may well run.
process_gone() {
  local said=""
  if (LC_ALL=C && kill -0 "$1") 2>"$dir/kill-check"; then
    rm -f "$dir/kill-check"
    return 1
  fi
  read -r said <"$dir/kill-check" || true
  rm -f "$dir/kill-check"
  [[ $said == *"No such process" ]]
}

# Whether the server started here may remove file $1 of the sticky /tmp,
# as it does with a lock file and socket left behind: only its owner (or
# root) may.
may_replace() { ((EUID == 0)) || [[ -O $1 ]]; }

# Whether display number $1 is free: no server's lock file names a process
# that may still run. A server killed or cut off by a power loss leaves its
# lock file and socket, which a new server on that number replaces where
# they are this user's; a socket without a lock file is left alone. Where
# it is not, taken_why says why.
taken_why=""
display_free() {
  local n=$1 holder
  taken_why=""
  if [[ -e /tmp/.X$n-lock ]]; then
    holder=""
    read -r holder 2>/dev/null </tmp/.X$n-lock
    # An empty or unreadable one is a server's that is still writing it.
    if [[ ! $holder =~ ^[0-9]+$ ]] || ! process_gone "$holder"; then
      taken_why="a server holds it (/tmp/.X$n-lock names process ${holder:-none yet})"
      return 1
    fi
    if ! may_replace /tmp/.X$n-lock; then
      taken_why="another user's server left /tmp/.X$n-lock"
      return 1
    fi
    if [[ -e /tmp/.X11-unix/X$n ]] && ! may_replace /tmp/.X11-unix/X$n; then
      taken_why="another user's server left /tmp/.X11-unix/X$n"
      return 1
    fi
  elif [[ -e /tmp/.X11-unix/X$n ]]; then
    taken_why="/tmp/.X11-unix/X$n is there without a lock file"
    return 1
  fi
  return 0
}
# The display number: RUN_DISPLAY where it is set (and free), else the
# first free one from 20.
free_display() {
  local n
  if [[ -n ${RUN_DISPLAY:-} ]]; then
    if display_free "$RUN_DISPLAY"; then
      display_number=$RUN_DISPLAY
      return 0
    fi
    echo "demo-screen: display :$RUN_DISPLAY (RUN_DISPLAY) is taken: $taken_why; choose another" >&2
    return 1
  fi
  for ((n = 20; n < 100; n++)); do
    if display_free "$n"; then
      display_number=$n
      return 0
    fi
  done
  echo "demo-screen: no free display number from :20 to :99 (RUN_DISPLAY chooses one)" >&2
  return 1
}

# Whether the server that answers on :$n is the one started here (or its
# child, where it runs under a wrapper): the process that listens on each
# of the number's sockets, the abstract one that Xlib tries first among
# them, as the kernel tells it on a connection. A server of another user
# that took the number meanwhile, and may let anyone in, is never changed.
server_is_ours() {
  local listener parent ours=0
  python3 - "$n" >"$dir/listeners" <<'LISTENERS'
import socket, struct, sys
for name in ("\0/tmp/.X11-unix/X" + sys.argv[1], "/tmp/.X11-unix/X" + sys.argv[1]):
    probe = socket.socket(socket.AF_UNIX)
    probe.settimeout(0.5)
    try:
        probe.connect(name)
    except OSError:
        continue
    print(struct.unpack("3i", probe.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i")))[0])
LISTENERS
  while read -r listener; do
    read_stat "$listener" || true
    parent=$proc_parent
    if ((listener == server)) || [[ $parent == "$server" ]]; then
      ours=1
    else
      ours=0
      break
    fi
  done <"$dir/listeners"
  rm -f "$dir/listeners"
  ((ours))
}

# The time since boot in microseconds, in $now: read_clock (own-traps.sh).

# The server's start is bounded in time, not by a count of looks, whose
# cost grows with the machine's load: a server that still starts is waited
# for, up to start_limit seconds in all; one that has ended (its number
# taken meanwhile) is started again on the next free number.
start_limit=60
ready=0
read_clock
start_began=$now
start_deadline=$((now + start_limit * 1000000))
for _ in 1 2 3; do
  free_display || exit 1
  n=$display_number
  xauth -q -f "$XAUTHORITY" add ":$n" . "$cookie"
  # -noreset: the monitors below belong to the server's state, which a reset
  # after its last client would drop.
  if [[ "$mode" == xephyr ]]; then
    Xephyr ":$n" -screen 800x1200 -no-host-grab -noreset -nolisten tcp -auth "$XAUTHORITY" \
      -title "Mirelta demo device" >"$dir/xserver.log" 2>&1 &
  else
    Xvfb ":$n" -screen 0 800x1200x24 -noreset -nolisten tcp -auth "$XAUTHORITY" >"$dir/xserver.log" 2>&1 &
  fi
  server=$!
  read_start "$server" || true
  server_start=$proc_start
  while :; do
    if DISPLAY=":$n" xrandr -q >/dev/null 2>&1 && server_is_ours; then
      ready=1
      break
    fi
    kill -0 "$server" 2>/dev/null || break
    read_clock
    ((now < start_deadline)) || break
    sleep 0.05
  done
  ((ready)) && break
  kill_started TERM "$server"
  end_within demo-screen "the X server" "$server" "$server_start" 2 || true
  ended_server=$server
  server=0
  read_clock
  ((now < start_deadline)) || break
done
if ((!ready)); then
  read_clock
  waited=$(((now - start_began) / 100000))
  echo "demo-screen: the X server ($mode) did not start (waited $((waited / 10)).$((waited % 10)) s, at most $start_limit s); see $dir/xserver.log" >&2
  exit 1
fi
export DISPLAY=":$n"

output=""
xrandr -q >"$dir/outputs" 2>/dev/null
while read -r name state _; do
  if [[ $state == connected ]]; then
    output=$name
    break
  fi
done <"$dir/outputs"
rm -f "$dir/outputs"
if ! xrandr --setmonitor panel 800/169x480/101+0+0 "${output:-none}" >/dev/null 2>&1 ||
  ! xrandr --setmonitor inner 800/169x600/127+0+600 none >/dev/null 2>&1; then
  echo "demo-screen: the panel and inner display monitors could not be set" >&2
  exit 1
fi

grab=""
if [[ "$mode" == xvfb ]]; then
  grab=${SCREEN_GRAB:-}
  if [[ -z "$grab" || ! -x "$grab" ]]; then
    echo "demo-screen: no screen grabber (SCREEN_GRAB=${grab:-unset}); no screen picture" >&2
    grab=""
  fi
fi

echo "$DISPLAY" >"$dir/display.tmp" && mv -f "$dir/display.tmp" "$dir/display"
if [[ -n "$grab" ]]; then
  # The pictures are taken here, between looks at the server, with the
  # pauses in the foreground: a stop's trap runs once the pause in hand is
  # over (0.1 s at most), and no picture loop or pause of its own is left to
  # stop, or to outlive the screen holding the demo's output open. The grab
  # itself runs in the background and is waited for, as it takes seconds on
  # a busy machine (a second for a plain screen beside a busy loop on every
  # core): a stop cuts that wait short and ends the grab, whose output is
  # /dev/null, so that the stop never waits for a picture. A picture every
  # 1.5 s, from the start of one grab to the start of the
  # next, so that the grab's own time does not stretch the period; a grab
  # that took longer than that starts the next one at once, and the count
  # starts anew from there. Timed on the clock since boot: a wall clock
  # stepped back would stop the pictures for as long.
  period=1500000
  read_clock
  next=$now
  while kill -0 "$server" 2>/dev/null; do
    before_grab=${!:-}
    grabber_start=""
    grabbing=1
    # A grab that hangs (a server that stopped answering it) has a bound:
    # SIGTERM 10 s after its start, SIGKILL 2 s later, said below.
    timeout --kill-after=2 10 "$grab" "$dir/screen.png.tmp" </dev/null >/dev/null 2>&1 &
    grabber=$!
    read_start "$grabber" || true
    grabber_start=$proc_start
    grabbed=0
    wait "$grabber" || grabbed=$?
    grabbing=0
    grabber=0
    if ((grabbed == 124 || grabbed == 137)); then
      echo "demo-screen: the screen grab still ran 10 s after its start: sent SIGTERM$( ((grabbed == 137)) && echo ", and SIGKILL 2 s later"); no picture this time" >&2
      rm -f "$dir/screen.png.tmp"
    fi
    if ((grabbed == 0)); then
      mv -f "$dir/screen.png.tmp" "$dir/screen.png"
    fi
    next=$((next + period))
    while kill -0 "$server" 2>/dev/null; do
      read_clock
      left=$((next - now))
      if ((left <= 0)); then
        ((left > -period)) || next=$((next - left))
        break
      fi
      ((left < 100000)) || left=100000
      printf -v pause '0.%06d' "$left"
      sleep "$pause"
    done
  done
else
  wait "$server"
fi
echo "demo-screen: the X server ended" >&2
