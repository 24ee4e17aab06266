#!/usr/bin/env bash
# PLINTH under a real systemd, driven as an operator would: a container
# booted (systemd-nspawn -b) from an overlay of / in a mount namespace of the
# stage's own (test/packaging/overlay-root.sh), with the plinth package
# installed (apt-get install), the simulated board (PLINTH_I2C=sim), the TMCL
# simulator on a pseudo-terminal, the console and the USB link on
# pseudo-terminals of their own, and a private Xvfb for the window rows.
# Each row prints "ok" or "FAIL", what was done, what systemd did and the
# time it took, and under it whatever its commands wrote; the last line is
# "N passed, N failed". Nothing stays mounted or running after it.
#
# Each container lives in cgroups the stage makes for it (below the stage's
# own, in every hierarchy) and removes after it, so that two stages on one
# machine never share one: systemd-nspawn --keep-unit puts a container's
# payload below the cgroup it was started in.
#
# What the rows cannot show: these containers enforce no device or address
# policy (DevicePolicy=strict still let a service read /dev/zero, and
# IPAddressDeny=any still let PING through), so the unit's DeviceAllow= and
# address lines are checked by reading the unit, not here.
#
#   systemd-stage.sh BUILD_DIR PACKAGES_DIR
#
# BUILD_DIR gives the simulators, the test's client (plinth-ask) and the
# built PLINTH, installed under another prefix for one row (cmake --install
# --component plinth); PACKAGES_DIR holds the plinth package (cmake
# --workflow --preset packages makes it in build-deb/packages).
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
for tool in systemd-nspawn unshare nsenter setpriv systemd-machine-id-setup prlimit Xvfb xauth xhost apt-get findmnt python3 cmake; do
  command -v "$tool" >/dev/null 2>&1 ||
    left_out "$tool is not installed (scripts/setup.sh installs systemd-container, util-linux, xvfb, xauth, x11-xserver-utils)"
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

prepared=$OVERLAY_ROOT
work=$(mktemp -d /tmp/plinth-systemd-stage.XXXXXX)
nspawn_pid=
pid1=
peer_nspawn=
peer_pid1=
passed=0
failed=0

# --- the containers' own cgroups ------------------------------------------
# A container's cgroup NAME is a folder below this shell's cgroup in every
# hierarchy the machine has mounted: cgroup v2 (unified), and v1's
# name=systemd and controller hierarchies where the machine has them (a
# hybrid layout). systemd-nspawn --keep-unit puts the container's payload
# below the cgroup it starts in, so each container is started in its own.
# The mount of the hierarchy a /proc/PID/cgroup line names by its
# controllers (none: cgroup v2).
hierarchy_mount() {
  if [[ -z $1 ]]; then
    findmnt -rn -t cgroup2 -o TARGET | head -n1
  else
    findmnt -rn -t cgroup -o TARGET,OPTIONS | awk -v c="$1" '
      { n = split(c, want, ","); ok = 1
        for (i = 1; i <= n; i++) if (index("," $2 ",", "," want[i] ",") == 0) ok = 0
        if (ok) { print $1; exit } }'
  fi
}
# The cgroup folders of a process, one a hierarchy, in the order of its
# /proc/PID/cgroup.
process_cgroups() {
  local id controllers path mount
  while IFS=: read -r id controllers path; do
    mount=$(hierarchy_mount "$controllers")
    [[ -n $mount ]] && echo "$mount${path%/}"
  done <"/proc/$1/cgroup"
}
cgroup_folders() {
  local folder
  for folder in $(process_cgroups "$BASHPID"); do
    [[ -d $folder ]] && echo "$folder/$1"
  done
}
make_cgroups() {
  local folder parent file
  while IFS= read -r folder; do
    mkdir "$folder" || return 1
    # A v1 cpuset takes no process before it has CPUs and memory nodes.
    parent=$(dirname "$folder")
    for file in cpuset.cpus cpuset.mems; do
      if [[ -f $folder/$file && -z $(<"$folder/$file") ]]; then
        cat "$parent/$file" >"$folder/$file" || return 1
      fi
    done
  done < <(cgroup_folders "$1")
}
# Moves the calling shell (a subshell that then execs) into them.
enter_cgroups() {
  local folder
  while IFS= read -r folder; do
    echo "$BASHPID" >"$folder/cgroup.procs" || return 1
  done < <(cgroup_folders "$1")
}
# Removed, innermost first, once nothing runs in them.
remove_cgroups() {
  local folder left=
  while IFS= read -r folder; do
    [[ -d $folder ]] || continue
    find "$folder" -depth -type d -exec rmdir {} + 2>/dev/null || left+=" $folder"
  done < <(cgroup_folders "$1")
  [[ -z $left ]] || echo "systemd stage: cgroups left (something still runs in them):$left"
}
cgroup_name=$(basename "$work")

# --- the containers' roots ------------------------------------------------
# The prepared root (the package installed, the stage's files in it) is
# written no more once a container boots: each container gets an overlay of
# its own on it (its changes in a tmpfs), so that two may boot from one
# preparation. The layers are the prepared root's upper layer over /, not
# the prepared root itself, which keeps the overlays one deep.
mount -t tmpfs -o mode=0755,size=2g stage-layers "$work" || exit 1
layered_root() {
  mkdir -p "$work/$1/upper" "$work/$1/work" "$work/$1/root"
  mount -t overlay overlay -o "lowerdir=$OVERLAY_UPPER:/,upperdir=$work/$1/upper,workdir=$work/$1/work" "$work/$1/root" &&
    echo "$work/$1/root"
}

# Powers a container off (SIGKILL after 10 s) and removes its cgroups.
power_off() {
  local nspawn=$1 init=$2 name=$3
  if [[ -n $nspawn ]] && kill -0 "$nspawn" 2>/dev/null; then
    [[ -n $init ]] && timeout 10 nsenter -t "$init" -a systemctl poweroff --no-block >/dev/null 2>&1
    for _ in $(seq 100); do kill -0 "$nspawn" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$nspawn" 2>/dev/null; then
      echo "systemd stage: the container $name did not power off within 10 s: killed"
      [[ -n $init ]] && kill -KILL "$init" 2>/dev/null
      kill -KILL "$nspawn" 2>/dev/null
    fi
    wait "$nspawn" 2>/dev/null
  fi
  remove_cgroups "$cgroup_name.$name"
}
cleanup() {
  trap - EXIT INT TERM
  power_off "$peer_nspawn" "$peer_pid1" peer
  power_off "$nspawn_pid" "$pid1" main
  umount -R -l "$work" 2>/dev/null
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
# (what systemd did) and returns 0 where the row holds. What the row's
# commands write comes under its line, so that each row's lines stay with it.
row() {
  local name=$1 start
  shift
  did=""
  # The rows start PLINTH more often than five times a minute, which the
  # unit's start limit counts: each row begins with the limit's count at
  # nothing (the start limit's row counts its own starts). Before the first
  # row's start the unit is not loaded, which reset-failed says.
  ct systemctl reset-failed plinth.service >/dev/null 2>&1 || true
  start=$(now)
  if "$@" >"$work/row.out" 2>&1; then
    passed=$((passed + 1))
    echo "ok - $name: $did ($(since "$start") s)"
  else
    failed=$((failed + 1))
    echo "FAIL - $name: $did ($(since "$start") s)"
    echo "  its journal:"
    ct journalctl -u plinth.service -n 15 --no-pager -o short-monotonic 2>&1 | sed 's/^/    /'
  fi
  if [[ -s $work/row.out ]]; then
    echo "  its commands wrote:"
    sed 's/^/    /' "$work/row.out"
  fi
}

# --- the root: PLINTH's package installed -----------------------------
root=$prepared
rm -f "$root/etc/machine-id"
systemd-machine-id-setup --root="$root" >/dev/null 2>&1
cp "$deb" "$root/tmp/plinth.deb"
# With what it depends on, as apt installs it (the packages the machine's
# apt cache holds, or its sources).
if ! chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends /tmp/plinth.deb \
  </dev/null >"$work/dpkg.log" 2>&1; then
  echo "systemd stage: apt-get install of $deb failed:"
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
install -m 0755 "$source_dir/test/controller/packaging/stage-ask.py" "$root$tools/stage-ask"

# The simulated device, in an environment file as an operator would change
# it: its lines are named under /run/plinth-stage.
stage_settings() {
  local setting
  for setting in PLINTH_COM1=/run/plinth-stage/console PLINTH_COM2=/run/plinth-stage/motors \
    PLINTH_COM3=/run/plinth-stage/usb PLINTH_I2C=sim PLINTH_DISPLAY=headless PLINTH_LISTEN=127.0.0.1; do
    sed -i "/^${setting%%=*}=/d" "$1"
    echo "$setting" >>"$1"
  done
  sed -i '/^DISPLAY=/d' "$1"
}
stage_settings "$root/etc/default/plinth"

# The same PLINTH installed under another prefix (the build's own install,
# not the package), for the row that starts the unit from there. A missing
# build is that row's failure, not the stage's.
other_prefix=/opt/mirelta
if [[ -x $build/bin/PLINTH ]] &&
  DESTDIR=$root cmake --install "$build" --prefix "$other_prefix" --component plinth >"$work/install.log" 2>&1; then
  other_unit=$(cd "$root" && find ".$other_prefix" -name plinth.service -path '*systemd/system*' | head -n1)
  other_unit=${other_unit#.}
  other_env=$(sed -n 's/^EnvironmentFile=-\{0,1\}//p' "$root$other_unit" 2>/dev/null | head -n1)
  [[ -n $other_env && -f $root$other_env ]] && stage_settings "$root$other_env"
else
  other_unit=
fi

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
# Overridden by the environment file's PLINTH_LISTEN, as systemd lets a
# unit's files win over its Environment=: the environment row holds the
# package test's reading of the unit to that.
Environment=PLINTH_LISTEN=0.0.0.0
EOF
# No udev in the container: the device units the unit waits for never
# come, and a masked unit is no job to wait for.
ln -sf /dev/null "$root/etc/systemd/system/dev-plinth-motors.device"
ln -sf /dev/null "$root/etc/systemd/system/dev-plinth-console.device"

# --- boot -----------------------------------------------------------------
# Boots a container from its own overlay of the prepared root, in cgroups of
# its own; sets booted_nspawn and booted_pid1.
boot() {
  local name=$1 croot
  booted_nspawn= booted_pid1=
  croot=$(layered_root "$name") || return 1
  make_cgroups "$cgroup_name.$name" || return 1
  (
    enter_cgroups "$cgroup_name.$name" || exit 1
    exec systemd-nspawn -b -D "$croot" --private-network --register=no --keep-unit </dev/null >>"$work/nspawn-$name.log" 2>&1
  ) &
  booted_nspawn=$!
  # Its first child may be a helper that ends: the container's init is the
  # child that runs systemd.
  local deadline=$((SECONDS + 30))
  until [[ -n $booted_pid1 ]] &&
    [[ $(timeout 5 nsenter -t "$booted_pid1" -a systemctl is-system-running 2>/dev/null) =~ ^(running|degraded)$ ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
    booted_pid1=$(pgrep -x -P "$booted_nspawn" systemd | head -n1)
  done
}

# The lines: the motor module, the console and the USB link, each a
# pseudo-terminal of the service's user, and named where PLINTH looks. The
# motor module's options can be changed while it runs (motors_option).
start_lines() {
  ct install -d -o plinth -g plinth /run/plinth-stage &&
    ct mkfifo -m 0600 /run/plinth-stage/motors.options &&
    ct chown plinth:plinth /run/plinth-stage/motors.options || return 1
  ct systemd-run --quiet --unit=stage-motors -p User=plinth /bin/sh -c \
    "exec $tools/tmcl-sim --log=/run/plinth-stage/tmcl-sim.log <>/run/plinth-stage/motors.options >/run/plinth-stage/motors.path"
  ct systemd-run --quiet --unit=stage-console -p User=plinth \
    $tools/pty-bridge --path-file /run/plinth-stage/console.path --tcp 127.0.0.1:3700
  ct systemd-run --quiet --unit=stage-usb -p User=plinth \
    $tools/pty-bridge --path-file /run/plinth-stage/usb.path --tcp 127.0.0.1:3701
  local line
  for line in motors console usb; do
    if ! wait_until 10 ct test -s "/run/plinth-stage/$line.path"; then
      echo "systemd stage: no $line line within 10 s"
      return 1
    fi
    ct ln -sf "$(ct head -n1 "/run/plinth-stage/$line.path")" "/run/plinth-stage/$line"
  done
}

boot_start=$(now)
boot main
up=$?
nspawn_pid=$booted_nspawn pid1=$booted_pid1
if ((up != 0)); then
  echo "systemd stage: the container did not come up within 30 s; its console:"
  tail -n 30 "$work/nspawn-main.log" 2>/dev/null
  echo "0 passed, 1 failed"
  exit 1
fi
root=$work/main/root
echo "systemd stage: the container is up ($(since "$boot_start") s)"
if ! start_lines; then
  echo "0 passed, 1 failed"
  exit 1
fi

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
# One option line to the running motor module (tmcl-sim), which answers
# "ok" on the line after its terminal's path.
line_count() { ct awk 'END { print NR }' "$1" 2>/dev/null; }
motors_option() {
  local before
  before=$(line_count /run/plinth-stage/motors.path)
  ct sh -c "echo '$1' >/run/plinth-stage/motors.options"
  wait_until 5 sh -c "[ \"\$(nsenter -t $pid1 -a awk 'END { print NR }' /run/plinth-stage/motors.path)\" -gt ${before:-0} ]" &&
    [[ $(ct tail -n1 /run/plinth-stage/motors.path) == ok ]]
}
# The display and filter motors put back off their switches (where a
# search leaves them), and from then on taking commands without moving: a
# search's switches are never reached.
motors_never_arrive() { motors_option start=1:0 && motors_option start=2:0 && motors_option fault=never-arrive; }
# The motor module's log from line $1 on: its frames, "rx"/"tx" and nine bytes.
motor_log_from() { ct tail -n "+$1" /run/plinth-stage/tmcl-sim.log; }
motor_log_lines() { line_count /run/plinth-stage/tmcl-sim.log; }
# The motor stops (TMCL instruction 3) among received frames, "motor N" each.
motor_stops() {
  local dir address instruction type motor rest
  declare -A count=()
  while read -r dir address instruction type motor rest; do
    [[ $dir == rx && $address == 01 && $instruction == 03 ]] && count[$((16#$motor))]=$((${count[$((16#$motor))]:-0} + 1))
  done
  local m out=
  for m in $(printf '%s\n' "${!count[@]}" | sort -n); do out+="${out:+, }motor $m x${count[$m]}"; done
  echo "${out:-none}"
}
# A CALIBRATE of the display and filter motors (mask 6) from a client that
# waits up to $1 s for each answer, its answers' words in calibrate.out.
calibrate_in_background() {
  ct rm -f /run/plinth-stage/calibrate.out
  ct systemd-run --quiet --unit="stage-calibrate-$RANDOM" --collect /bin/sh -c \
    "exec $tools/stage-ask 3490 CALIBRATE 0600 $1 >/run/plinth-stage/calibrate.out 2>&1"
}
calibrate_answers() { ct cat /run/plinth-stage/calibrate.out 2>/dev/null | tr '\n' ' ' | sed 's/ $//'; }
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
  journal=$(ct journalctl -u plinth.service --no-pager -o cat ${2:+--since "$2"})
  grep -qF "$1" <<<"$journal"
}
journal_now() { ct date '+%Y-%m-%d %H:%M:%S'; }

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

# The process of the machine that a container's process is (its number in
# the container's own process namespace).
host_pid() {
  local init=$1 inner=$2 status ns
  ns=$(readlink "/proc/$init/ns/pid")
  for status in /proc/[0-9]*/status; do
    [[ $(readlink "${status%/status}/ns/pid" 2>/dev/null) == "$ns" ]] || continue
    [[ $(awk '/^NSpid:/ { print $NF }' "$status" 2>/dev/null) == "$inner" ]] && { basename "${status%/status}"; return 0; }
  done
  return 1
}
# A second container booted beside this one from the same preparation, in
# cgroups of its own, with a PLINTH of its own: in every hierarchy the two
# PLINTHs are in different cgroups, each plinth.service cgroup holds its own
# PLINTH alone, and a stop in one leaves the other running.
row_side_by_side() {
  side_by_side
  local held=$?
  # The second container goes with the row, whatever the row found.
  power_off "$peer_nspawn" "$peer_pid1" peer
  peer_nspawn= peer_pid1=
  state_is active || ct systemctl start plinth.service || { did="$did; not started again here"; return 1; }
  return "$held"
}
side_by_side() {
  boot peer
  local up=$?
  peer_nspawn=$booted_nspawn peer_pid1=$booted_pid1
  ((up == 0)) || { did="the second container did not come up within 30 s"; return 1; }
  (pid1=$peer_pid1 && start_lines && ct systemctl start plinth.service) ||
    { did="the second container's PLINTH did not start"; return 1; }
  local main_host peer_host peer_main
  peer_main=$(pid1=$peer_pid1 main_pid)
  main_host=$(host_pid "$pid1" "$(main_pid)") && peer_host=$(host_pid "$peer_pid1" "$peer_main") ||
    { did="the two PLINTHs not found among the machine's processes"; return 1; }
  local -a main_cgroups peer_cgroups
  mapfile -t main_cgroups < <(process_cgroups "$main_host")
  mapfile -t peer_cgroups < <(process_cgroups "$peer_host")
  local i shared= crowded= units=0
  for i in "${!main_cgroups[@]}"; do
    [[ ${main_cgroups[i]} == "${peer_cgroups[i]}" ]] && shared+=" ${main_cgroups[i]}"
    local folder pid
    for folder in "${main_cgroups[i]}" "${peer_cgroups[i]}"; do
      [[ $folder == */system.slice/plinth.service ]] || continue
      units=$((units + 1))
      for pid in $(cat "$folder/cgroup.procs"); do
        [[ $pid == "$main_host" && $folder == "${main_cgroups[i]}" ]] ||
          [[ $pid == "$peer_host" && $folder == "${peer_cgroups[i]}" ]] ||
          crowded+=" $folder holds $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-40))"
      done
    done
  done
  did="PLINTH $main_host in ${main_cgroups[0]#/sys/fs/cgroup/}, the second container's $peer_host in ${peer_cgroups[0]#/sys/fs/cgroup/}"
  [[ -z $shared ]] || { did="$did; the same cgroup for both:$shared"; return 1; }
  ((units >= 2)) || { did="$did; no plinth.service cgroup among them"; return 1; }
  [[ -z $crowded ]] || { did="$did; not their own:$crowded"; return 1; }
  ct systemctl stop plinth.service
  local answer
  answer=$(pid1=$peer_pid1 ask PING 1000 | head -n1)
  did="$did; after a stop here: $(prop ActiveState) (result $(prop Result)), there $(pid1=$peer_pid1 prop ActiveState) with the same process ($(pid1=$peer_pid1 main_pid) was $peer_main), PING there: ${answer:-no answer}"
  state_is inactive && [[ $(prop Result) == success ]] && [[ $(pid1=$peer_pid1 prop ActiveState) == active ]] &&
    [[ $(pid1=$peer_pid1 main_pid) == "$peer_main" && $answer == RE_SUCCESS ]]
}

# The package test starts PLINTH in a chroot with the environment it reads
# from the unit (unit-environment.py); here systemd itself builds it, with
# the stage's drop-in naming a setting the environment file names too.
row_environment() {
  local pid model given line wrong=
  pid=$(main_pid)
  model=$("$source_dir/test/packaging/unit-environment.py" "$root" /lib/systemd/system/plinth.service) ||
    { did="unit-environment.py failed"; return 1; }
  given=$(ct cat "/proc/$pid/environ" | tr '\0' '\n')
  while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$given" || wrong+=" $line (systemd: $(grep "^${line%%=*}=" <<<"$given" || echo unset))"
  done <<<"$model"
  did="$(wc -l <<<"$model") settings read from the unit, its drop-in and its environment file; PLINTH_LISTEN $(grep '^PLINTH_LISTEN=' <<<"$given")"
  [[ -z $wrong ]] || { did="$did; read otherwise than systemd gave them:$wrong"; return 1; }
  did="$did, each as systemd gave it"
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
  # PLINTH ends as it answers: the client may see its connection go first.
  ask RESTART_PROGRAM 500 >/dev/null 2>&1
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
  # The client is not served: PLINTH ends on the failed accept.
  ask PING 500 >/dev/null 2>&1
  end=$(now)
  did="prlimit --nofile=$count (what it holds), then a client: exit code $(prop ExecMainStatus)"
  restarted_after "$before" "$pid" "$end" && journal_has "accept failed (24)" && wait_until 20 state_is active
}

# While the start waits for the X server the unit is still activating (no
# READY=1 yet: a unit ordered after it waits too) and its status says why;
# once the X server comes it is active.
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
  local was
  was=$(prop ActiveState)
  status=$(ct systemctl status plinth.service --no-pager | grep -o 'Status: ".*"')
  did="systemctl status while $was: $status"
  [[ $was == activating ]] || { did="$did; $was, not activating, while it waits"; return 1; }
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
  # systemctl says the start failed: what the row looks for.
  ct systemctl start plinth.service 2>/dev/null
  sleep 2
  did="COM2 missing: systemctl start failed, exit code $(prop ExecMainStatus), $(prop ActiveState) 2 s later"
  setting PLINTH_COM2 /run/plinth-stage/motors
  state_is failed && [[ $(prop ExecMainStatus) == 1 ]] && journal_has "InitCOM2Interface Failed!!"
}

row_taken_port() {
  ct systemd-run --quiet --unit=stage-taker $tools/pty-bridge --path-file /run/plinth-stage/taker.path --tcp 127.0.0.1:3490
  wait_until 5 ct test -s /run/plinth-stage/taker.path
  ct systemctl start plinth.service 2>/dev/null
  sleep 2
  did="port 3490 taken: exit code $(prop ExecMainStatus), $(prop ActiveState) 2 s later"
  ct systemctl stop stage-taker.service
  state_is failed && [[ $(prop ExecMainStatus) == 2 ]] && journal_has "Could not listen on port 3490"
}

# A stop 3 s into a reference search whose switches are never reached (the
# motor module takes the commands, its motors never arrive): served within
# a few seconds, a clean stop, the running motors stopped, the client
# answered.
row_stop_in_search() {
  ct systemctl start plinth.service || { did="did not start"; return 1; }
  motors_never_arrive || { did="the motor module took no fault"; return 1; }
  local mark start stop_ms stopped_in result frames
  mark=$(($(motor_log_lines) + 1))
  calibrate_in_background 30
  sleep 3
  start=$(now)
  ct systemctl stop plinth.service
  stop_ms=$(($(now) - start))
  stopped_in=$(since "$start")
  result=$(prop Result)
  # The client's last answer, read as its connection ends.
  wait_until 5 sh -c "nsenter -t $pid1 -a grep -qvx RE_RECEIVED /run/plinth-stage/calibrate.out 2>/dev/null"
  motors_option fault=none
  frames=$(motor_log_from "$mark")
  did="systemctl stop 3 s into a CALIBRATE: $(prop ActiveState) after $stopped_in s, result $result"
  did="$did; $(grep -c '^rx' <<<"$frames") frames to the motor module, its stops: $(motor_stops <<<"$frames")"
  did="$did; the client's answers: $(calibrate_answers)"
  state_is inactive && [[ $result == success ]] && ((stop_ms < 5000)) &&
    [[ $(motor_stops <<<"$frames") == *"motor 1"*"motor 2"* ]] &&
    [[ $(calibrate_answers) == RE_RECEIVED\ * && $(calibrate_answers) != *RE_SUCCESS ]]
}

# A watchdog shorter than a reference search's bound (60 s), for the two
# rows below; the unit's own is longer, which these rows need not wait for.
short_watchdog() {
  ct sh -c "printf '[Service]\nWatchdogSec=$1\n' >/etc/systemd/system/plinth.service.d/watchdog.conf" &&
    ct systemctl daemon-reload
}
no_short_watchdog() {
  ct rm -f /etc/systemd/system/plinth.service.d/watchdog.conf
  ct systemctl daemon-reload
}

# A search that keeps talking to its module runs its bound under it and is
# answered: PLINTH is not ended as hung.
row_watchdog_search() {
  short_watchdog 20 || { did="no drop-in"; return 1; }
  ct systemctl start plinth.service || { did="did not start"; no_short_watchdog; return 1; }
  local pid before since_time start
  pid=$(main_pid) before=$(restarts) since_time=$(journal_now)
  motors_never_arrive || { did="the motor module took no fault"; no_short_watchdog; return 1; }
  start=$(now)
  calibrate_in_background 75
  wait_until 80 sh -c "nsenter -t $pid1 -a grep -qvx RE_RECEIVED /run/plinth-stage/calibrate.out 2>/dev/null || ! nsenter -t $pid1 -a systemctl is-active --quiet plinth"
  did="WatchdogSec $(prop WatchdogUSec), a CALIBRATE whose motors never arrive: answered $(calibrate_answers) after $(since "$start") s"
  motors_option fault=none
  did="$did; $(prop ActiveState), process $(main_pid) (was $pid), NRestarts $(restarts)"
  local held=0
  [[ $(main_pid) == "$pid" && $(restarts) == "$before" ]] && ! journal_has "Watchdog timeout" "$since_time" &&
    [[ $(calibrate_answers) == RE_RECEIVED\ * && $(calibrate_answers) != *RE_SUCCESS ]] &&
    (($(now) - start >= 55000)) && held=1
  ((held)) || did="$did; $(journal_has "Watchdog timeout" "$since_time" && echo "ended by the watchdog")"
  ((held))
}

# A loop that has hung (SIGSTOP) is still ended by the same watchdog.
row_watchdog_hung() {
  short_watchdog 20 || { did="no drop-in"; return 1; }
  ct systemctl start plinth.service || { did="did not start"; no_short_watchdog; return 1; }
  local pid before end since_time
  pid=$(main_pid) before=$(restarts) since_time=$(journal_now)
  ct kill -STOP "$pid"
  end=$(now)
  did="WatchdogSec $(prop WatchdogUSec), SIGSTOP of $pid"
  if ! wait_until 40 sh -c "[ \"\$(nsenter -t $pid1 -a systemctl show -p NRestarts --value plinth)\" -gt $before ]"; then
    did="$did; not started again within 40 s"
    no_short_watchdog
    return 1
  fi
  did="$did; ended and started again after $(since "$end") s"
  no_short_watchdog
  journal_has "Watchdog timeout" "$since_time" && wait_until 20 state_is active
}

# Killed at once at every start: after five starts in 60 s systemd starts it
# no more.
row_start_limit() {
  local deadline=$((SECONDS + 30)) pid
  while ((SECONDS < deadline)) && ! state_is failed; do
    pid=$(main_pid)
    [[ $pid != 0 ]] && ct kill -9 "$pid" 2>/dev/null
    sleep 0.05
  done
  did="killed at each start: $(prop ActiveState) after NRestarts $(restarts)"
  state_is failed && journal_has "Start request repeated too quickly" &&
    did="$did, \"Start request repeated too quickly\""
}

# The unit of a PLINTH installed under another prefix (cmake --install
# --prefix /opt/mirelta) in place of the package's: it starts, from there,
# and answers.
row_other_prefix() {
  [[ -n $other_unit ]] || { did="no install under $other_prefix (is PLINTH built in $build?)"; return 1; }
  ct systemctl stop plinth.service
  ct cp "$other_unit" /etc/systemd/system/plinth.service && ct systemctl daemon-reload || { did="no unit"; return 1; }
  local started=0 answer
  ct systemctl start plinth.service && started=1
  answer=$(ask PING 1000 | head -n1)
  did="$other_unit started: $( ((started)) && echo "returned" || echo "failed"), $(prop ActiveState), $(ct readlink "/proc/$(main_pid)/exe" 2>/dev/null || echo "no process"); PING: ${answer:-no answer}"
  local held=0
  ((started)) && state_is active && [[ $(ct readlink "/proc/$(main_pid)/exe") == "$other_prefix"/* && $answer == RE_SUCCESS ]] && held=1
  ct systemctl stop plinth.service
  ct rm -f /etc/systemd/system/plinth.service
  ct systemctl daemon-reload
  ((held))
}

# The variables systemd gives ExecStopPost= of how PLINTH ended, set in the
# environment file as a reboot's (which systemd lets them override): a
# plain stop is still no reboot.
row_stop_variables() {
  setting EXIT_CODE exited
  setting EXIT_STATUS 5
  setting SERVICE_RESULT success
  local started=0
  ct systemctl start plinth.service && started=1
  ct systemctl stop plinth.service
  sleep 3
  unsetting EXIT_CODE
  unsetting EXIT_STATUS
  unsetting SERVICE_RESULT
  ((started)) || { did="did not start"; return 1; }
  if ! kill -0 "$nspawn_pid" 2>/dev/null; then
    did="EXIT_CODE=exited EXIT_STATUS=5 in the environment file, systemctl stop: the container rebooted"
    return 1
  fi
  did="EXIT_CODE=exited EXIT_STATUS=5 in the environment file, systemctl stop: $(prop ActiveState) (result $(prop Result)), the container still runs 3 s later"
  state_is inactive && [[ $(prop Result) == success ]]
}

# A minimal image without X: no /tmp/.X11-unix (made again after the row).
row_no_x11_folder() {
  ct rm -rf /tmp/.X11-unix
  local started=0 answer
  ct systemctl start plinth.service && started=1
  answer=$(ask PING 1000 | head -n1)
  did="no /tmp/.X11-unix, headless: systemctl start $( ((started)) && echo "returned" || echo "failed"), $(prop ActiveState) (result $(prop Result)); PING: ${answer:-no answer}"
  local held=0
  ((started)) && state_is active && [[ $answer == RE_SUCCESS ]] && held=1
  ct systemctl stop plinth.service
  ct install -d -m 1777 /tmp/.X11-unix
  ((held))
}

# The journal of the unit's current (or last) run.
run_journal() { ct journalctl --no-pager -o cat "_SYSTEMD_INVOCATION_ID=$(prop InvocationID)" | tr -d '\r'; }
# One start of the window on an X server that checks its clients (:6, its
# cookie in /run/plinth-x): "up" where it came up, else "refused" where the
# run's journal has the refusal line naming $1 as the cookie file.
window_start() {
  local journal
  ct systemctl reset-failed plinth.service >/dev/null 2>&1
  if ct systemctl start plinth.service 2>/dev/null && state_is active; then
    journal=$(run_journal)
    ct systemctl stop plinth.service
    grep -qF "refused the connection" <<<"$journal" && echo "up after a refusal" || echo up
    return
  fi
  journal=$(run_journal)
  echo "$(prop ActiveState) (exit code $(prop ExecMainStatus))"
  grep -F "refused the connection" <<<"$journal" | head -n1
}
row_x_cookie() {
  local cookie=/run/plinth-x/Xauthority grant="env DISPLAY=:6 XAUTHORITY=/run/plinth-x/Xauthority xhost"
  ct install -d -m 0750 -o root -g plinth /run/plinth-x &&
    ct install -m 0640 -o root -g plinth /dev/null "$cookie" &&
    ct sh -c "xauth -q -f $cookie add :6 . \$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" &&
    ct chgrp plinth "$cookie" && ct chmod 0640 "$cookie" || { did="no cookie"; return 1; }
  # -noreset: the server keeps the xhost grant once xhost has gone.
  ct systemd-run --quiet --unit=stage-xauth /usr/bin/Xvfb :6 -noreset -auth "$cookie" -nolisten tcp -nolisten local -screen 0 800x1200x24
  if ! wait_until 10 ct test -S /tmp/.X11-unix/X6; then
    did="no X server :6 within 10 s"
    ct systemctl stop stage-xauth.service
    return 1
  fi
  setting PLINTH_DISPLAY window
  setting DISPLAY :6
  setting PLINTH_DISPLAY_WAIT 3
  local group_cookie granted private
  setting XAUTHORITY "$cookie"
  group_cookie=$(window_start)
  unsetting XAUTHORITY
  ct $grant +SI:localuser:plinth >/dev/null
  granted=$(window_start)
  ct $grant -SI:localuser:plinth >/dev/null
  ct chmod 0600 "$cookie"
  setting XAUTHORITY "$cookie"
  private=$(window_start)
  ct systemctl stop stage-xauth.service
  unsetting XAUTHORITY
  unsetting DISPLAY
  unsetting PLINTH_DISPLAY_WAIT
  setting PLINTH_DISPLAY headless
  did="a 0640 root:plinth cookie in /run/plinth-x: $group_cookie; xhost +SI:localuser:plinth, no cookie: $granted; a 0600 root cookie: ${private//$'\n'/, journal: }"
  [[ $group_cookie == up && $granted == up ]] &&
    [[ $private == "failed (exit code 1)"$'\n'*"refused the connection: "*" (cookie file >$cookie<"* ]]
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
  ct systemctl start plinth.service || { did="did not start"; return 1; }
  # PLINTH ends as it answers: the client may see its connection go first.
  ask REBOOT_SYSTEM 500 >/dev/null 2>&1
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
row "a second container beside it: cgroups of its own, a stop here leaves it running" row_side_by_side
row "the package test's reading of the unit's environment is systemd's" row_environment
row "kill -9: started again" row_kill9
row "RESTART_PROGRAM (4): started again" row_restart_program
row "failed accept (3): started again" row_accept_failed
row "display wait: activating, systemctl status shows the status text" row_display_wait
row "lost X server (6): started again" row_lost_display
row "systemctl stop during a display wait: a clean stop" row_stop_in_wait
row "systemctl stop during a run: a clean stop" row_stop_in_run
row "quit key on the console (0): stays down" row_quit_key
row "refused start-up step (1): stays down" row_refused_step
row "taken port (2): stays down" row_taken_port
row "systemctl stop 3 s into a reference search: a clean stop within seconds, the motors stopped" row_stop_in_search
row "a reference search under a shorter WatchdogSec (20 s): runs its bound, answered, not ended" row_watchdog_search
row "hung loop (SIGSTOP) under the same WatchdogSec: the watchdog ends it, started again" row_watchdog_hung
row "start limit: five fast failures in 60 s, failed" row_start_limit
row "the unit installed under $other_prefix: started, PING answered" row_other_prefix
row "no /tmp/.X11-unix (a minimal image): a headless start, PING answered" row_no_x11_folder
row "the X cookie: group plinth's and xhost's let the window up, a 0600 one is refused, named" row_x_cookie
row "EXIT_CODE=exited EXIT_STATUS=5 in the environment file: a stop is no reboot" row_stop_variables
row "journalctl -u plinth -p err: the faults alone" row_journal_levels
row "systemd-analyze security plinth.service: 2.5 or below" row_security
row "REBOOT_SYSTEM (5): the container reboots" row_reboot

echo "$passed passed, $failed failed"
((failed == 0))
