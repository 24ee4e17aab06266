#!/usr/bin/env bash
# PLINTH under a real systemd, driven as an operator would: a container
# booted (systemd-nspawn -b) from an overlay of / in a mount namespace of the
# stage's own (test/packaging/overlay-root.sh), with the plinth package
# installed (dpkg -i), the simulated board (PLINTH_I2C=sim), the TMCL
# simulator on a pseudo-terminal, the console and the USB link on
# pseudo-terminals of their own, and a private Xvfb for the window rows.
# Each row prints "ok" or "FAIL", what was done, what systemd did and the
# time it took; the last line is "N passed, N failed". Nothing stays mounted
# or running after it.
#
#   systemd-stage.sh BUILD_DIR PACKAGES_DIR
#
# BUILD_DIR gives the simulators and the test's client (plinth-ask);
# PACKAGES_DIR holds the plinth package (cmake --workflow --preset packages
# makes it in build-deb/packages).
# Needs root and systemd-nspawn (Debian: systemd-container). Where either is
# missing the stage is left out with a line saying why, unless CI=true: there
# (scripts/setup.sh has installed it, and CI runs as root) it is a fault.
set -uo pipefail

left_out() {
  if [[ ${CI:-} == true ]]; then
    echo "systemd stage: $1" >&2
    exit 1
  fi
  echo "systemd stage left out: $1"
  exit 0
}
((EUID == 0)) || left_out "not root (it mounts an overlay of / and boots a container on it)"
for tool in systemd-nspawn unshare nsenter setpriv systemd-machine-id-setup prlimit Xvfb dpkg; do
  command -v "$tool" >/dev/null 2>&1 ||
    left_out "$tool is not installed (scripts/setup.sh installs systemd-container, util-linux, xvfb)"
done

if (($# != 2)) || [[ ! -d $1 || ! -d $2 ]]; then
  echo "usage: systemd-stage.sh BUILD_DIR PACKAGES_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
# The newest plinth package there (an older version may lie beside it).
deb=$(ls -t "$2"/plinth_*.deb 2>/dev/null | head -n1)
if [[ -z $deb ]]; then
  echo "systemd stage: no plinth package (plinth_*.deb) in $2" >&2
  exit 1
fi
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)

# Everything below runs in the overlay root's mount namespace: its mounts end
# with its last process, whatever ends it. The whole stage is bounded: rows
# that hang end it, red (timeout signals its whole process group).
if [[ -z ${OVERLAY_ROOT:-} ]]; then
  exec timeout --kill-after=30 600 "$source_dir/test/packaging/overlay-root.sh" --bare -- bash "$0" "$@"
fi

root=$OVERLAY_ROOT
work=$(mktemp -d /tmp/plinth-systemd-stage.XXXXXX)
nspawn_pid=
pid1=
passed=0
failed=0

cleanup() {
  trap - EXIT INT TERM
  if [[ -n $nspawn_pid ]] && kill -0 "$nspawn_pid" 2>/dev/null; then
    [[ -n $pid1 ]] && timeout 10 nsenter -t "$pid1" -a systemctl poweroff --no-block >/dev/null 2>&1
    for _ in $(seq 100); do kill -0 "$nspawn_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$nspawn_pid" 2>/dev/null; then
      echo "systemd stage: the container did not power off within 10 s: killed"
      [[ -n $pid1 ]] && kill -KILL "$pid1" 2>/dev/null
      kill -KILL "$nspawn_pid" 2>/dev/null
    fi
    wait "$nspawn_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "systemd stage: ended by a signal (its bound of 600 s, or a stop)"; echo "$passed passed, $((failed + 1)) failed"; exit 1' INT TERM

# Milliseconds of the clock, and the seconds since one such time (one decimal).
now() { echo $(($(date +%s%N) / 1000000)); }
since() {
  local ms=$(($(now) - $1))
  echo "$((ms / 1000)).$((ms % 1000 / 100))"
}
# A command in the container, bounded.
ct() { timeout 60 nsenter -t "$pid1" -a "$@"; }
prop() { ct systemctl show -p "$1" --value plinth.service; }
# Until the command succeeds, every 0.1 s, for at most $1 s.
wait_until() {
  local deadline=$(($(now) + $1 * 1000))
  shift
  until "$@"; do
    (($(now) > deadline)) && return 1
    sleep 0.1
  done
}
state_is() { [[ $(prop ActiveState) == "$1" ]]; }

# One row: its name and the function that runs it. The function sets "did"
# (what systemd did) and returns 0 where the row holds.
row() {
  local name=$1 start
  shift
  did=""
  # The rows start PLINTH more often than five times a minute, which the
  # unit's start limit counts: each row begins with the limit's count at
  # nothing (the start limit's row counts its own starts).
  ct systemctl reset-failed plinth.service >/dev/null 2>&1 || true
  start=$(now)
  if "$@"; then
    passed=$((passed + 1))
    echo "ok - $name: $did ($(since "$start") s)"
  else
    failed=$((failed + 1))
    echo "FAIL - $name: $did ($(since "$start") s)"
    echo "  its journal:"
    ct journalctl -u plinth.service -n 15 --no-pager -o short-monotonic 2>&1 | sed 's/^/    /'
  fi
}

# --- the root: PLINTH's package installed -----------------------------
rm -f "$root/etc/machine-id"
systemd-machine-id-setup --root="$root" >/dev/null 2>&1
cp "$deb" "$root/tmp/plinth.deb"
if ! chroot "$root" dpkg -i /tmp/plinth.deb >"$work/dpkg.log" 2>&1; then
  echo "systemd stage: dpkg -i of $deb failed:"
  cat "$work/dpkg.log"
  echo "0 passed, 1 failed"
  exit 1
fi
rm -f "$root/tmp/plinth.deb"
# The rows start it; at the boot its simulated lines are not there yet.
chroot "$root" systemctl disable --quiet plinth.service

# The stage's tools, where the service's user can run them (the build may be
# in a home folder of mode 0700).
tools=/usr/local/lib/plinth-stage
install -d "$root$tools"
for tool in tmcl-sim pty-bridge tty-release plinth-ask; do
  install -m 0755 "$build/bin/$tool" "$root$tools/$tool"
done

# The simulated device, in the package's environment file as an operator
# would change it: its lines are named under /run/plinth-stage.
for setting in PLINTH_COM1=/run/plinth-stage/console PLINTH_COM2=/run/plinth-stage/motors \
  PLINTH_COM3=/run/plinth-stage/usb PLINTH_I2C=sim PLINTH_DISPLAY=headless PLINTH_LISTEN=127.0.0.1; do
  sed -i "/^${setting%%=*}=/d" "$root/etc/default/plinth"
  echo "$setting" >>"$root/etc/default/plinth"
done
sed -i '/^DISPLAY=/d' "$root/etc/default/plinth"
mkdir -p "$root/etc/systemd/system/plinth.service.d"
cat >"$root/etc/systemd/system/plinth.service.d/stage.conf" <<EOF
# What the simulated device differs in. Its lines are pseudo-terminals,
# which the device's unit allows none of.
[Service]
DeviceAllow=char-pts rw
# A pseudo-terminal keeps the exclusive claim of a PLINTH that was killed
# (a real tty drops it with its last user): released before each start, as
# the demo's supervisor does.
ExecStartPre=+/bin/sh -c 'exec 3<>/run/plinth-stage/console 4<>/run/plinth-stage/motors 5<>/run/plinth-stage/usb && exec $tools/tty-release 3 4 5'
EOF
# No udev in the container: the device units the unit waits for never
# come, and a masked unit is no job to wait for.
ln -sf /dev/null "$root/etc/systemd/system/dev-plinth-motors.device"
ln -sf /dev/null "$root/etc/systemd/system/dev-plinth-console.device"

# --- boot -----------------------------------------------------------------
boot() {
  systemd-nspawn -b -D "$root" --private-network --register=no --keep-unit </dev/null >>"$work/nspawn.log" 2>&1 &
  nspawn_pid=$!
  pid1=
  local deadline=$((SECONDS + 30))
  while [[ -z $pid1 ]] && ((SECONDS < deadline)); do
    pid1=$(pgrep -P "$nspawn_pid" | head -n1)
    sleep 0.1
  done
  [[ -n $pid1 ]] || return 1
  until [[ $(timeout 5 nsenter -t "$pid1" -a systemctl is-system-running 2>/dev/null) =~ ^(running|degraded)$ ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}
boot_start=$(now)
if ! boot; then
  echo "systemd stage: the container did not come up within 30 s; its console:"
  tail -n 30 "$work/nspawn.log"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "systemd stage: the container is up ($(since "$boot_start") s)"

# The lines: the motor module, the console and the USB link, each a
# pseudo-terminal of the service's user, and named where PLINTH looks.
ct install -d -o plinth -g plinth /run/plinth-stage
ct systemd-run --quiet --unit=stage-motors -p User=plinth /bin/sh -c \
  "exec $tools/tmcl-sim --log=/run/plinth-stage/tmcl-sim.log >/run/plinth-stage/motors.path"
ct systemd-run --quiet --unit=stage-console -p User=plinth \
  $tools/pty-bridge --path-file /run/plinth-stage/console.path --tcp 127.0.0.1:3700
ct systemd-run --quiet --unit=stage-usb -p User=plinth \
  $tools/pty-bridge --path-file /run/plinth-stage/usb.path --tcp 127.0.0.1:3701
for line in motors console usb; do
  if ! wait_until 10 ct test -s "/run/plinth-stage/$line.path"; then
    echo "systemd stage: no $line line within 10 s"
    echo "0 passed, 1 failed"
    exit 1
  fi
  ct ln -sf "$(ct head -n1 "/run/plinth-stage/$line.path")" "/run/plinth-stage/$line"
done

# --- the rows -------------------------------------------------------------
ask() { ct "$tools/plinth-ask" 3490 "$@"; }
main_pid() { prop MainPID; }
restarts() { prop NRestarts; }
# The environment file with one setting changed (or added); daemon-reload
# is not needed: the file is read at each start.
setting() {
  ct sed -i "/^$1=/d" /etc/default/plinth
  ct sh -c "echo '$1=$2' >>/etc/default/plinth"
}
unsetting() { ct sed -i "/^$1=/d" /etc/default/plinth; }
xvfb_start() { ct systemd-run --quiet --unit=stage-xvfb /usr/bin/Xvfb :5 -ac -nolisten tcp -nolisten local -screen 0 800x1200x24; }
xvfb_stop() { ct systemctl stop stage-xvfb.service; }
# Started again after an end: a new main process, NRestarts one higher,
# within RestartSec (1 s) and what a busy machine adds.
restarted_after() {
  local before=$1 old_pid=$2 since_end=$3 ms
  wait_until 15 sh -c "[ \"\$(nsenter -t $pid1 -a systemctl show -p NRestarts --value plinth)\" -gt $before ]" ||
    { did="$did; not started again within 15 s (NRestarts $(restarts))"; return 1; }
  ms=$(($(now) - since_end))
  did="$did; started again after $(since "$since_end") s (NRestarts $(restarts), new process $(main_pid), was $old_pid)"
  ((ms < 4000))
}
# (Read whole before the search: grep -q ending early would fail the pipe.)
journal_has() {
  local journal
  journal=$(ct journalctl -u plinth.service --no-pager -o cat)
  grep -qF "$1" <<<"$journal"
}

row_start() {
  local start
  start=$(now)
  ct systemctl start plinth.service || { did="systemctl start failed"; return 1; }
  did="systemctl start returned after $(since "$start") s, $(prop ActiveState)"
  local answer
  answer=$(ask PING 1000 | head -n1)
  did="$did; PING at once: ${answer:-no answer}"
  [[ $answer == RE_SUCCESS ]] && state_is active
}

row_kill9() {
  local pid before end
  pid=$(main_pid) before=$(restarts)
  ct kill -9 "$pid"
  end=$(now)
  did="kill -9 $pid"
  restarted_after "$before" "$pid" "$end" && wait_until 20 state_is active && [[ $(ask PING 1000 | head -n1) == RE_SUCCESS ]]
}

row_restart_program() {
  local pid before end
  pid=$(main_pid) before=$(restarts)
  ask RESTART_PROGRAM 500 >/dev/null
  end=$(now)
  did="RESTART_PROGRAM: $(prop ExecMainStatus | sed 's/^/exit code /')"
  restarted_after "$before" "$pid" "$end" && wait_until 20 state_is active
}

# The soft limit of open files at what PLINTH holds: its next accept fails
# (EMFILE), as when the descriptors run out.
row_accept_failed() {
  local pid before end count
  pid=$(main_pid) before=$(restarts)
  count=$(ct ls "/proc/$pid/fd" | wc -l)
  # As PLINTH's own user, who may lower its limit.
  ct setpriv --reuid=plinth --regid=plinth --clear-groups prlimit --pid "$pid" --nofile="$count:" ||
    { did="prlimit failed"; return 1; }
  ask PING 500 >/dev/null
  end=$(now)
  did="prlimit --nofile=$count (what it holds), then a client: exit code $(prop ExecMainStatus)"
  restarted_after "$before" "$pid" "$end" && journal_has "accept failed (24)" && wait_until 20 state_is active
}

# The status text while the start waits for the X server, which then comes.
row_display_wait() {
  setting PLINTH_DISPLAY window
  setting DISPLAY :5
  ct systemctl stop plinth.service
  ct systemctl start --no-block plinth.service
  local status
  if ! wait_until 15 sh -c "nsenter -t $pid1 -a systemctl status plinth.service --no-pager | grep -qF 'Status: \"waiting for the X server :5, up to 60 s\"'"; then
    did="no status text within 15 s: $(ct systemctl status plinth.service --no-pager | grep Status:)"
    return 1
  fi
  status=$(ct systemctl status plinth.service --no-pager | grep -o 'Status: ".*"')
  did="systemctl status while $(prop ActiveState): $status"
  xvfb_start
  wait_until 20 state_is active || { did="$did; not active once Xvfb runs"; return 1; }
  did="$did; active once Xvfb ran, $(prop StatusText)"
}

row_lost_display() {
  local pid before end
  pid=$(main_pid) before=$(restarts)
  xvfb_stop
  end=$(now)
  restarted_after "$before" "$pid" "$end" || return 1
  did="Xvfb stopped: exit code 6$did"
  journal_has "Display connection lost"
}

# While it waits for the X server again (after the loss): a clean stop.
row_stop_in_wait() {
  wait_until 10 sh -c "nsenter -t $pid1 -a systemctl status plinth.service --no-pager | grep -qF 'waiting for the X server'" ||
    { did="not waiting for the X server"; return 1; }
  local was
  was=$(prop ActiveState)
  ct systemctl stop plinth.service
  did="systemctl stop while $was, waiting for the X server: $(prop ActiveState), result $(prop Result)"
  state_is inactive && [[ $(prop Result) == success ]]
}

row_stop_in_run() {
  unsetting DISPLAY
  setting PLINTH_DISPLAY headless
  ct systemctl start plinth.service && state_is active || { did="did not start"; return 1; }
  ct systemctl stop plinth.service
  did="systemctl stop of a running PLINTH: $(prop ActiveState), result $(prop Result)"
  state_is inactive && [[ $(prop Result) == success ]]
}

row_quit_key() {
  ct systemctl start plinth.service || { did="did not start"; return 1; }
  ct bash -c 'exec 3<>/dev/tcp/127.0.0.1/3700 && printf q >&3 && sleep 0.5'
  wait_until 10 state_is inactive || { did="still $(prop ActiveState) after q"; return 1; }
  sleep 2
  did="\"q\" on the console: exit code $(prop ExecMainStatus), $(prop ActiveState) 2 s later, result $(prop Result), NRestarts $(restarts)"
  state_is inactive && [[ $(prop Result) == success ]]
}

row_refused_step() {
  setting PLINTH_COM2 /run/plinth-stage/no-such-line
  ct systemctl start plinth.service 2>/dev/null
  sleep 2
  did="COM2 missing: systemctl start failed, exit code $(prop ExecMainStatus), $(prop ActiveState) 2 s later"
  setting PLINTH_COM2 /run/plinth-stage/motors
  state_is failed && [[ $(prop ExecMainStatus) == 1 ]] && journal_has "InitCOM2Interface Failed!!"
}

row_taken_port() {
  ct systemctl reset-failed plinth.service
  ct systemd-run --quiet --unit=stage-taker $tools/pty-bridge --path-file /run/plinth-stage/taker.path --tcp 127.0.0.1:3490
  wait_until 5 ct test -s /run/plinth-stage/taker.path
  ct systemctl start plinth.service 2>/dev/null
  sleep 2
  did="port 3490 taken: exit code $(prop ExecMainStatus), $(prop ActiveState) 2 s later"
  ct systemctl stop stage-taker.service
  state_is failed && [[ $(prop ExecMainStatus) == 2 ]] && journal_has "Could not listen on port 3490"
}

row_watchdog() {
  ct systemctl reset-failed plinth.service
  ct systemctl start plinth.service || { did="did not start"; return 1; }
  local pid before end
  pid=$(main_pid) before=$(restarts)
  ct kill -STOP "$pid"
  end=$(now)
  did="SIGSTOP of $pid"
  wait_until 110 sh -c "[ \"\$(nsenter -t $pid1 -a systemctl show -p NRestarts --value plinth)\" -gt $before ]" ||
    { did="$did; not started again within 110 s"; return 1; }
  did="$did; ended and started again after $(since "$end") s (WatchdogSec $(prop WatchdogUSec))"
  journal_has "Watchdog timeout" && wait_until 20 state_is active
}

# Killed at once at every start: after five starts in 60 s systemd starts it
# no more.
row_start_limit() {
  local deadline=$((SECONDS + 30)) pid
  ct systemctl reset-failed plinth.service
  while ((SECONDS < deadline)) && ! state_is failed; do
    pid=$(main_pid)
    [[ $pid != 0 ]] && ct kill -9 "$pid" 2>/dev/null
    sleep 0.05
  done
  did="killed at each start: $(prop ActiveState) after NRestarts $(restarts)"
  state_is failed && journal_has "Start request repeated too quickly" &&
    did="$did, \"Start request repeated too quickly\""
}

row_journal_levels() {
  local faults
  faults=$(ct journalctl -u plinth.service -p err --no-pager -o cat)
  did="$(grep -c '^\[PLINTH\]' <<<"$faults") PLINTH lines at err"
  local line
  for line in "InitCOM2Interface Failed!!" "Could not listen on port 3490" "accept failed (24)" "Display connection lost"; do
    grep -qF "$line" <<<"$faults" || { did="$did; \"$line\" missing"; return 1; }
  done
  for line in "InitCOM1Interface done." "has started" "InitCOM2Interface done." "waiting up to 60 s"; do
    grep -qF "$line" <<<"$faults" && { did="$did; the ordinary \"$line\" among them"; return 1; }
  done
  did="$did, the four faults among them, no ordinary line"
}

row_security() {
  local out
  out=$(ct systemd-analyze security --threshold=25 plinth.service 2>&1)
  local rc=$?
  did=$(grep -o 'Overall exposure level for plinth.service: [0-9.]*' <<<"$out")
  ((rc == 0))
}

row_reboot() {
  ct systemctl reset-failed plinth.service
  ct systemctl start plinth.service || { did="did not start"; return 1; }
  ask REBOOT_SYSTEM 500 >/dev/null
  local end
  end=$(now)
  local deadline=$((SECONDS + 30))
  while kill -0 "$nspawn_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
  if kill -0 "$nspawn_pid" 2>/dev/null; then
    did="REBOOT_SYSTEM: the container still runs 30 s later"
    return 1
  fi
  wait "$nspawn_pid"
  local rc=$?
  nspawn_pid= pid1=
  did="REBOOT_SYSTEM: the container rebooted after $(since "$end") s (systemd-nspawn exit code $rc: 133 is a reboot)"
  ((rc == 133))
}

row "systemctl start returns once PING is answered" row_start
row "kill -9: started again" row_kill9
row "RESTART_PROGRAM (4): started again" row_restart_program
row "failed accept (3): started again" row_accept_failed
row "display wait: systemctl status shows the status text" row_display_wait
row "lost X server (6): started again" row_lost_display
row "systemctl stop during a display wait: a clean stop" row_stop_in_wait
row "systemctl stop during a run: a clean stop" row_stop_in_run
row "quit key on the console (0): stays down" row_quit_key
row "refused start-up step (1): stays down" row_refused_step
row "taken port (2): stays down" row_taken_port
row "hung loop (SIGSTOP): the watchdog ends it, started again" row_watchdog
row "start limit: five fast failures in 60 s, failed" row_start_limit
row "journalctl -u plinth -p err: the faults alone" row_journal_levels
row "systemd-analyze security plinth.service: 2.5 or below" row_security
row "REBOOT_SYSTEM (5): the container reboots" row_reboot

echo "$passed passed, $failed failed"
((failed == 0))
