#!/usr/bin/env bash
# Starts the whole device as a demo on this machine: installs what is
# missing, builds into build/, then runs
# - one X screen of 800 x 1200 holding the touch panel (0,0, 800 x 480) and
#   the inner display (0,600, 800 x 600): a nested Xephyr window when
#   $DISPLAY is set, else a private Xvfb whose picture is written to
#   demo/screen/screen.png (scripts/demo-screen.sh);
# - PLINTH on simulated hardware: a simulated motor module on COM2, the
#   simulated board, pseudo-terminals for its console (COM1, on this
#   terminal) and its USB link (COM3, on a local TCP port), its inner display
#   as a window on that screen, and pictures of its own under demo/;
# - the supervisor that stands in for the device's launcher: RESTART_PROGRAM,
#   REBOOT_SYSTEM and a lost display start PLINTH again, and so does a
#   restart request of the exam program on its port (3595);
# - Mirelta_Exam with the full sample exam on the touch panel, connected to
#   PLINTH, printing to demo/report.pdf; its settings, demo/exam/Settings.ini
#   (the language among them), are written at the first start and kept.
# "q" or Ctrl-C stops everything it started, saying how PLINTH and the exam
# program ended (on the output and on standard error); started without a
# terminal, it prints the line that stops it. One demo runs at a time for
# each user: while it runs, a second run.sh refuses at its start and changes
# nothing. Its ports are set in one place each (the table names them), and
# a start that cannot have one is refused before anything starts.
set -euo pipefail

# It takes no arguments, its settings being the environment's: an argument
# is a help request or a mistake, and neither starts anything.
run_usage='usage: ./run.sh [-h | --help]   (no arguments; its settings are environment variables, see --help)'
source "$(dirname "$0")/scripts/script-arguments.sh"
IFS= read -r -d '' run_help <<USAGE || true
Installs what is missing, builds into build/ and starts the demo device on
simulated hardware: the screen, PLINTH under its supervisor, the motor
module, the links and the exam program. "q" or Ctrl-C stops it.
Settings (environment variables):
  RUN_BUILD_DIR     the build folder (default build/)
  RUN_DEMO_DIR      the demo's files, relative to the repository or absolute (default demo/)
  RUN_SCREEN        xvfb (headless, its picture in demo/screen/screen.png) or xephyr
                    (a window on \$DISPLAY); default xephyr when DISPLAY is set, else xvfb
  RUN_RESTART_PORT  the restart peer's port, given to the exam program too (default 3595)
  RUN_PASS_PORT     the exam program's pass-through port (default 3596)
  RUN_USB_PORT      the TCP port of PLINTH's USB link (default 3690)
  RUN_DISPLAY       the X screen's display number (default the first free one from :20)
  PLINTH_DISPLAY    window (default) or headless, PLINTH_DISPLAY_DUMP its frame's file
                    when headless (default demo/frame.png), PLINTH_LISTEN the address
                    PLINTH's ports bind (default 127.0.0.1)
The command and transfer ports are portnormal and porttransfer in
demo/flash/zentra.conf. See README.md.
USAGE
arguments_usage run.sh "$run_usage" "${run_help%$'\n'}"
arguments_help "$@"
(($# == 0)) || arguments_refuse_word "$1"

cd "$(dirname "$0")"
root=$(pwd)

# RUN_BUILD_DIR and RUN_DEMO_DIR move the build and the demo's files elsewhere.
build="${RUN_BUILD_DIR:-$root/build}"
demo="${RUN_DEMO_DIR:-$root/demo}"
# Absolute, so that the lines printed below work from any folder.
[[ "$demo" == /* ]] || demo="$root/$demo"

source ./scripts/demo-programs.sh
# shellcheck disable=SC2016 # the $(...) is the pasted line's own
stop_text=$(printf 'if flock -n %q true; then echo "no demo runs"; else kill -TERM $(head -n1 %q); fi' "$demo/run.lock" "$demo/run.lock")

# Takes the lock of FILE, open on FD; fails where another demo holds it.
# One that the watchdog of a demo whose run.sh was killed holds (named in
# FILE, or not yet: FILE still names a run.sh that has gone) is waited for
# while that watchdog stops the demo, as each of its stops is bounded; one
# whose FILE names no process that runs, for 2 s at most (a start that has
# just taken it writes its id at once).
lock_or_wait() {
  local fd=$1 file=$2 holder said=0 tries=0
  local -a holder_command
  until flock -n "$fd"; do
    holder=""
    { IFS= read -r holder || true; } <"$file"
    holder_command=()
    [[ ! $holder =~ ^[0-9]+$ ]] || mapfile -d '' -t holder_command 2>/dev/null <"/proc/$holder/cmdline" || true
    if [[ ${holder_command[1]:-} == */demo-watchdog.sh ]]; then
      tries=0
    elif ((${#holder_command[@]} == 0 && tries < 20)); then
      tries=$((tries + 1))
    else
      return 1
    fi
    if ((!said)); then
      echo "run.sh: the last demo is still being stopped (its run.sh was killed; its watchdog stops what it started): waiting for that" >&2
      said=1
    fi
    sleep 0.1
  done
}

# One demo for each user of the machine, wherever its folder and whatever
# its temporary or runtime folder: a second one would meet the first's
# ports, and its exam program would end at once (that program runs once for
# each user), also once the first's has been closed and its PLINTH runs on.
# So run.sh holds a lock of the user's for its whole life, whose file names
# its folder and its stop line. It is in /run/user/UID where that is the
# user's own 0700 folder, else in /tmp/mirelta-demo-UID: neither TMPDIR nor
# XDG_RUNTIME_DIR, which two terminals of one user may set apart (su, ssh,
# a desktop's terminal). The lock's folder is one of the user's own (0700):
# in a shared /tmp, a folder named by the user's id could have been put
# there, or linked elsewhere, by another user. It is taken first: a start
# it refuses leaves nothing behind, not even the folder of its demo.
# (MIRELTA_DEMO_LOCK_DIR, for the demo's own tests, gives each test a lock
# folder of its own, under the same checks.)
runtime_own() {
  [[ -n "$1" && "$1" == /* && -d "$1" && ! -L "$1" && -O "$1" ]] &&
    find "$1" -maxdepth 0 -perm 0700 2>/dev/null | grep -q .
}
if [[ -n "${MIRELTA_DEMO_LOCK_DIR:-}" ]]; then
  user_dir=$MIRELTA_DEMO_LOCK_DIR
elif runtime_own "/run/user/$EUID"; then
  user_dir="/run/user/$EUID/mirelta-demo"
else
  user_dir="/tmp/mirelta-demo-$EUID"
fi
mkdir -m 0700 "$user_dir" 2>/dev/null || true
# Its own and no link: then its mode is this user's to set. One that
# another user made is not this user's to remove.
if [[ -L "$user_dir" || ! -d "$user_dir" || ! -O "$user_dir" ]] || ! chmod 0700 "$user_dir"; then
  if find "$user_dir" -maxdepth 0 -user "$EUID" 2>/dev/null | grep -q .; then
    echo "run.sh: $user_dir is not a folder of this user's own (mode 0700), which the demo's lock needs; nothing was started: remove it" >&2
  else
    echo "run.sh: $user_dir, which the demo's lock needs as a folder of this user's own (mode 0700), is another user's; nothing was started: its owner or the administrator can remove it" >&2
  fi
  exit 1
fi
user_lock_file="$user_dir/demo.lock"
exec {user_lock}<>"$user_lock_file"
if ! lock_or_wait "$user_lock" "$user_lock_file"; then
  {
    IFS= read -r holder || holder=""
    IFS= read -r holder_folder || holder_folder=""
    IFS= read -r holder_stop || holder_stop=""
  } <"$user_lock_file"
  if [[ -n "$holder_folder" && "$holder_folder" -ef "$demo" ]]; then
    echo "run.sh: a demo already runs from $demo (run.sh, process id ${holder:-unknown}); nothing was changed there" >&2
  else
    echo "run.sh: a demo of this user already runs from ${holder_folder:-a folder it did not name} (run.sh, process id ${holder:-unknown}); nothing was started" >&2
  fi
  echo "run.sh: one demo runs at a time for each user; stop that one first (\"q\" or Ctrl-C in its terminal), or with: ${holder_stop:-kill -TERM ${holder:-its run.sh}}" >&2
  exit 1
fi

# The demo folder is one demo's: a second run.sh on it (another user's)
# would remove the running one's pid file and screen files, replace its
# screen cookie and copy the pictures over a PC-tool update before it
# failed on the USB link's port. So run.sh holds a lock on the folder for
# its whole life, taken before anything else (the build too, which would
# relink the running PLINTH's program), and the lock file names its process
# id while it holds the lock. Every program it starts, the setup and the
# build among them, is given the lock's descriptor closed ({demo_lock}>&-,
# as the user's lock): the lock ends with run.sh, even one killed
# mid-build, but for its watchdog, which holds both locks until it has
# stopped what a killed run.sh left. And run.sh empties the file as it
# ends, however it ends (SIGKILL aside, where the watchdog does), so that
# an id in it is always one that runs; the stop line asks the lock itself
# first, for that one case. A folder that run.sh makes is marked as the
# demo's, for git to leave out whatever its name.
# A start that is refused before it has started anything removes what it
# made of the folder (the folder itself, and the parents it made for it).
demo_made=""
start_refused=0
if [[ ! -d "$demo" ]]; then
  demo_made=${demo%"${demo##*[!/]}"}
  while [[ $demo_made == /*/* && ! -e ${demo_made%/*} ]]; do demo_made=${demo_made%/*}; done
  mkdir -p "$demo"
  printf '# A demo folder of run.sh: none of its files are the repository'"'"'s.\n*\n' >"$demo/.gitignore"
fi
# Opened without truncating: the id in it is the running demo's.
exec {demo_lock}<>"$demo/run.lock"
if ! lock_or_wait "$demo_lock" "$demo/run.lock"; then
  holder=""
  { IFS= read -r holder || true; } <"$demo/run.lock"
  {
    echo "run.sh: a demo already runs from $demo (run.sh, process id ${holder:-unknown}); nothing was changed there"
    echo "run.sh: one demo runs at a time in a folder; stop it first (\"q\" or Ctrl-C in its terminal), or with: $stop_text"
  } >&2
  exit 1
fi
echo "$$" >"$demo/run.lock"
held_user_lock=$user_lock_file
printf '%s\n%s\n%s\n' "$$" "$demo" "$stop_text" >"$user_lock_file"

# Until the programs start, each step of the start runs in the background
# and is waited for: a signal's trap cuts that wait short and ends the start
# at once (in the foreground, bash would run the trap only once the step
# has ended). The traps are set before any program runs: a SIGINT that
# reaches a script with no trap while a program of its own runs in the
# foreground is taken for that program's, and lost. No command substitution
# runs from here on, as a trap that runs during one may be lost too
# (scripts/own-traps.sh).
step=0
step_start=""
run_step() {
  local status=0
  "$@" <&0 {demo_lock}>&- {user_lock}>&- &
  step=$!
  read_start "$step" || true
  step_start=$proc_start
  # The step's own end, however long a build takes; a stop never waits
  # here: its trap ends run.sh, whose exit stops the step within a bound.
  wait "$step" || status=$?
  step=0
  return "$status"
}
# The build's output, copied to its log and, until a stop, to the output
# (by a copier of its own, which a Ctrl-C to run.sh's group leaves be).
build_copier=0
build_log=""
build_step() {
  local status=0 tries
  build_log="$demo/build.log"
  : >"$build_log"
  exec {build_out}> >(
    trap '' INT HUP
    quiet=0
    trap 'quiet=1' USR1
    while :; do
      got=0
      IFS= read -r line || got=$?
      if ((got == 0)) || [[ -n $line ]]; then
        printf '%s\n' "$line" >>"$build_log"
        ((quiet)) || printf '%s\n' "$line" 2>/dev/null || true
      fi
      # A read that the stop's USR1 cut short goes on.
      ((got == 0 || got > 128)) || break
    done
  )
  build_copier=$!
  # As run_step, the output the step's alone: a trap that runs meanwhile
  # speaks on run.sh's own.
  "$@" <&0 {demo_lock}>&- {user_lock}>&- >&"$build_out" 2>&1 &
  step=$!
  read_start "$step" || true
  step_start=$proc_start
  wait "$step" || status=$?
  step=0
  exec {build_out}>&-
  end_copier
  return "$status"
}
# The copier's end, once it has copied the rest: bounded, where a program
# the build left holds its input open; then reaped, so that nothing of
# run.sh's outlives it.
end_copier() {
  local tries
  ((build_copier > 0)) || return 0
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$build_copier" 2>/dev/null || break
    sleep 0.02
  done
  ((tries < 100)) || kill -KILL "$build_copier" 2>/dev/null || true
  wait "$build_copier" 2>/dev/null || true
  build_copier=0
}
watchdog=0
watchdog_start=""
run_record="$demo/run-$$.programs"
run_mark=""
# A second Ctrl-C (or SIGTERM) while it stops is let pass, as in
# demo_stop_all. A build step (setsid in front) leads a session of its own:
# it is stopped whole, as cmake alone outlives a SIGTERM until its
# compilers have ended, and Ctrl-C on the terminal no longer reaches them.
unlock_demo() {
  trap_is_ours EXIT || return 0
  trap '' INT TERM HUP
  # A build that is stopped: what its tools say of their end ("Terminated",
  # "Error 2") goes to its log alone, and run.sh says the stop once.
  if ((build_copier > 0)); then kill -USR1 "$build_copier" 2>/dev/null || true; fi
  if ((step > 0)) && signal_group_same TERM "$step" "$step_start"; then
    end_within run.sh "the start's step" "$step" "$step_start" 5 signal_group_same || true
    if ((build_copier > 0)); then
      exec {build_out}>&-
      end_copier
      demo_say "run.sh: the build was stopped; its output is in $build_log"
    fi
  fi
  # What the step or a program started and left (a build's compilers, a
  # PLINTH whose supervisor had to be killed).
  if [[ -n "$run_mark" ]]; then
    demo_stop_marked run.sh "$run_mark"
    if ((${#demo_marked[@]} > 0)); then
      printf -v left '%s, ' "${demo_marked[@]}"
      demo_say "run.sh: stopped ${left%, }, which ran on"
    fi
  fi
  rm -f "$run_record"
  if ((watchdog > 0)) && signal_same TERM "$watchdog" "$watchdog_start"; then
    end_within run.sh "the watchdog" "$watchdog" "$watchdog_start" 2 || true
  fi
  if ((start_refused)) && [[ -n "$demo_made" ]]; then
    rm -rf -- "$demo_made"
  else
    : >"$demo/run.lock"
  fi
  [[ -z "$held_user_lock" ]] || : >"$held_user_lock"
}
# Ends a start refused before anything of it ran.
refuse_start() {
  start_refused=1
  exit 1
}
trap unlock_demo EXIT
trap 'trap_is_ours INT && exit 130' INT
trap 'trap_is_ours TERM && exit 143' TERM


# The demo's ports, each set in one place, from which every program of the
# demo takes it: PLINTH's command and transfer ports in its own zentra.conf
# (its defaults until its first start writes them there), which the exam
# program is given too; the restart peer's, the exam program's pass-through
# port and the USB link's as run.sh's settings.
conf="$demo/flash/zentra.conf"
# Its ports as PLINTH reads them, from PLINTH's own reader (zentra-conf), so
# that a file run.sh would read otherwise (a key twice, a value PLINTH
# counts as its default) cannot split the table and the exam program from
# where PLINTH listens. Before the build they are known only from a tool an
# earlier build left (1 where there is none, or where it does not run: a
# tool cut short, which the build makes again), and then again from the one
# just built, which must tell them.
read_conf_ports() {
  command_port=""
  transfer_port=""
  [[ -x "$bin/zentra-conf" ]] || return 1
  local line
  command_refused=""
  transfer_refused=""
  if ! run_step "$bin/zentra-conf" --log "$conf" portnormal porttransfer >"$demo/conf-ports" 2>"$demo/conf-ports.log" ||
    ! { read -r command_port && read -r transfer_port; } <"$demo/conf-ports"; then
    command_port=""
    transfer_port=""
    if [[ ${1:-} == built ]]; then
      # Why it did not run, without the reader's own lines.
      while IFS= read -r line; do
        [[ $line == "[PLINTH] "* ]] || printf '%s\n' "$line" >&2
      done <"$demo/conf-ports.log"
    fi
    rm -f "$demo/conf-ports" "$demo/conf-ports.log"
    [[ ${1:-} == built ]] || return 1
    echo "run.sh: $bin/zentra-conf could not tell the ports of $conf; nothing was started" >&2
    refuse_start
  fi
  # PLINTH's words on a port value it refused, for the table: which value,
  # what is wrong with it, and the port used instead.
  while IFS= read -r line; do
    line=${line%$'\r'}
    case $line in
      "[PLINTH] Value >"*"< of portnormal "*) command_refused=${line#"[PLINTH] "} ;;
      "[PLINTH] Value >"*"< of porttransfer "*) transfer_refused=${line#"[PLINTH] "} ;;
    esac
  done <"$demo/conf-ports.log"
  rm -f "$demo/conf-ports" "$demo/conf-ports.log"
}
bin="$build/bin"
read_conf_ports || true
setting_port() {
  local value=${!1:-$2}
  if [[ ! "$value" =~ ^[0-9]{1,5}$ ]] || ((10#$value < 1 || 10#$value > 65535)); then
    echo "run.sh: $1=$value is no port (1..65535); nothing was started" >&2
    refuse_start
  fi
  port=$((10#$value))
}
setting_port RUN_RESTART_PORT 3595
restart_port=$port
setting_port RUN_PASS_PORT 3596
pass_port=$port
setting_port RUN_USB_PORT 3690
usb_port=$port
export PLINTH_LISTEN="${PLINTH_LISTEN:-127.0.0.1}"
# The screen's display number, where the user chooses it (":N" or N): one
# that is no number is refused here; one that a server holds, by the screen.
if [[ -n ${RUN_DISPLAY:-} ]]; then
  if [[ ! ${RUN_DISPLAY#:} =~ ^[0-9]{1,5}$ ]] || ((10#${RUN_DISPLAY#:} > 65535)); then
    echo "run.sh: RUN_DISPLAY=$RUN_DISPLAY is no display number (0..65535, as :N or N); nothing was started" >&2
    refuse_start
  fi
  export RUN_DISPLAY=$((10#${RUN_DISPLAY#:}))
fi

# Every port the demo needs, as its program will bind it (on its address,
# with SO_REUSEADDR, as each of them does), so that a start that cannot
# have one is refused before anything starts, naming the port, what needs
# it and the setting that moves it: a taken port would otherwise be found
# by one program after the others had started, or by none (the restart
# peer's, found only as the exam program's restart request goes elsewhere).
# Checked before the setup (the exam program is built wherever the setup can
# build it), and again once the build is over, when the build says which
# programs the demo runs.
exam_program=1
if grep -qx 'MIRELTA_WITH_QT:BOOL=OFF' "$build/CMakeCache.txt" 2>/dev/null; then exam_program=0; fi
check_ports() {
  local -a rows=(
    "127.0.0.1|$restart_port|the restart peer's port (the exam program's restart requests)|RUN_RESTART_PORT"
    "127.0.0.1|$usb_port|the port of the USB link's bridge (COM3)|RUN_USB_PORT"
  )
  # A zentra.conf that PLINTH's first start has not written yet is one for
  # the user to make.
  local normal_setting="portnormal in $conf" transfer_setting="porttransfer in $conf"
  if [[ ! -e "$conf" ]]; then
    normal_setting="a line \"portnormal = PORT\" in $conf, a file to make (PLINTH's first start writes it)"
    transfer_setting="a line \"porttransfer = PORT\" in $conf, a file to make (PLINTH's first start writes it)"
  fi
  [[ -z "$command_port" ]] || rows=(
    "$PLINTH_LISTEN|$command_port|PLINTH's command port (the exam program's link)|$normal_setting"
    "$PLINTH_LISTEN|$transfer_port|PLINTH's transfer port (the data-transfer client's)|$transfer_setting"
    "${rows[@]}"
  )
  ((!exam_program)) || rows+=("127.0.0.1|$pass_port|the exam program's pass-through port|RUN_PASS_PORT")
  run_step python3 - "${rows[@]}" <<'PORTS'
import socket, sys
rows = [row.split("|", 3) for row in sys.argv[1:]]
refused = False
seen = {}
for address, port, what, setting in rows:
    if port in seen:
        print("run.sh: port %s is both %s and %s: move one (%s, %s)" % (port, seen[port][0], what, seen[port][1], setting), file=sys.stderr)
        refused = True
        continue
    seen[port] = (what, setting)
    try:
        family, kind, proto, _, where = socket.getaddrinfo(address, int(port), type=socket.SOCK_STREAM)[0]
        probe = socket.socket(family, kind, proto)
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        probe.bind(where)
        probe.listen(1)
        probe.close()
    except OSError as error:
        print("run.sh: %s:%s is taken (%s): it is %s; move it with %s" % (address, port, error.strerror or error, what, setting), file=sys.stderr)
        refused = True
if refused:
    print("run.sh: nothing was started", file=sys.stderr)
sys.exit(1 if refused else 0)
PORTS
}

# The watchdog, started first, stops what run.sh started should run.sh end
# without its stop (SIGKILL, the OOM killer): the programs noted in the
# record, and every process that carries this run's mark in its
# environment. run.sh's own stop sends it away. It holds both locks open
# (not closed for it as for the others): no new demo starts before it has
# stopped a killed run.sh's. The record's first line is the mark, for the
# line that stops a demo whose watchdog was killed too
# (demo-watchdog.sh --left).
read_start "$$"
printf -v run_mark '%08x%08x%08x-%d' "${SRANDOM:-$RANDOM}" "${SRANDOM:-$RANDOM}" "${SRANDOM:-$RANDOM}" "$$"
printf 'mark %s\n' "$run_mark" >"$run_record"
watchdog_arguments=("$$" "$proc_start" "$run_record" "$demo/run.lock" "$user_lock_file" "$run_mark")
if [[ -t 0 ]]; then
  # The terminal as it was, for the console bridge killed in its raw mode.
  terminal_settings=""
  terminal=""
  { stty -g && tty; } >"$run_record.tty" 2>/dev/null || true
  { read -r terminal_settings && read -r terminal; } <"$run_record.tty" || true
  rm -f "$run_record.tty"
  [[ -z "$terminal_settings" || -z "$terminal" ]] || watchdog_arguments+=("$terminal" "$terminal_settings")
fi
setsid ./scripts/demo-watchdog.sh "${watchdog_arguments[@]}" </dev/null >/dev/null &
watchdog=$!
read_start "$watchdog" || true
watchdog_start=$proc_start
export MIRELTA_DEMO_RUN=$run_mark
demo_record=$run_record

# The exam program runs once for each user of a machine: a start while one
# runs brings that one to the front and ends at once. So a demo whose exam
# program would end so (one started by hand, or a demo's from before its
# user's lock) is refused here, before anything starts, naming the process
# that holds the program's guard: a local socket in the temporary folder. A
# socket file that nobody answers on is one left behind.
exam_socket="${TMPDIR:-/tmp}/Mirelta_Exam-$EUID"
check_exam_program() {
  local exam_holder=""
  run_step python3 - "$exam_socket" >"$demo/exam-holder" <<'PROBE' || { rm -f "$demo/exam-holder"; return 0; }
import os, socket, struct, sys
probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
probe.settimeout(0.5)
try:
    probe.connect(sys.argv[1])
except (FileNotFoundError, ConnectionRefusedError):
    sys.exit(1)
except OSError:
    sys.exit(0)  # one that does not answer in time still runs, as the program counts it
# The process that holds the listening socket: the one whose file is this
# socket file (by its inode, as the kernel's socket table tells it), found
# among the open files of every process. Not the one that the connection
# names (SO_PEERCRED): that is the socket's creator, which may have ended
# while a child it started holds the socket on. The socket's own name is
# not looked up either, as Qt binds it under a temporary one and renames it.
def listeners():
    """The inodes of the listening sockets bound to this file (sock_diag)."""
    found = os.stat(sys.argv[1])
    # The device as the kernel keeps it (major << 20 | minor).
    device = (os.major(found.st_dev) << 20) | os.minor(found.st_dev)
    netlink = socket.socket(socket.AF_NETLINK, socket.SOCK_DGRAM, 4)  # NETLINK_SOCK_DIAG
    netlink.settimeout(1)
    # A unix_diag_req for listening sockets (state 10), with their file.
    request = struct.pack("=BBHIIIII", socket.AF_UNIX, 0, 0, 1 << 10, 0, 2, 0xFFFFFFFF, 0xFFFFFFFF)
    netlink.send(struct.pack("=IHHII", 16 + len(request), 20, 0x301, 1, 0) + request)
    inodes = []
    while True:
        data = netlink.recv(65536)
        offset = 0
        while offset + 16 <= len(data):
            length, kind = struct.unpack_from("=IH", data, offset)
            if kind == 3:  # NLMSG_DONE
                return inodes
            if kind == 2:  # NLMSG_ERROR
                raise OSError("sock_diag refused")
            inode = struct.unpack_from("=I", data, offset + 16 + 4)[0]
            attribute = offset + 16 + 16
            while attribute + 4 <= offset + length:
                size, what = struct.unpack_from("=HH", data, attribute)
                if size < 4:
                    break
                if what == 1 and struct.unpack_from("=II", data, attribute + 4) == (found.st_ino, device):
                    inodes.append(inode)
                attribute += (size + 3) & ~3
            offset += (length + 3) & ~3
def holders(inodes):
    names = {"socket:[%d]" % inode for inode in inodes}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            for fd in os.listdir("/proc/%s/fd" % entry):
                if os.readlink("/proc/%s/fd/%s" % (entry, fd)) in names:
                    yield int(entry)
                    break
        except OSError:
            continue
# Whether it is an exam program, by the program it runs: any other that
# listens there (a plain listener) is named as what it is.
def describe(pid):
    program = os.readlink("/proc/%d/exe" % pid)
    return ("exam" if os.path.basename(program) == "Mirelta_Exam" else "other"), "process id %d, %s" % (pid, program)
try:
    held = sorted(holders(listeners()))
except OSError:
    held = []
if not held:
    # Where the socket table cannot be asked: the connection's creator.
    held = [struct.unpack("3i", probe.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i")))[0]]
kinds = []
for pid in held:
    try:
        kinds.append(describe(pid))
    except OSError:
        kinds.append(("unknown", "process id %d" % pid))
kind = "exam" if any(k == "exam" for k, _ in kinds) else kinds[0][0]
print(kind)
print("; ".join(text for _, text in kinds))
PROBE
  local kind=""
  { read -r kind && read -r exam_holder; } <"$demo/exam-holder" || true
  rm -f "$demo/exam-holder"
  if [[ $kind == other ]]; then
    {
      echo "run.sh: a program answers on the exam program's socket $exam_socket ($exam_holder), and it is not the exam program"
      echo "run.sh: this demo's exam program would take it for one that runs and end at once: nothing was started; end that program first (kill -TERM its process id)"
    } >&2
    return 1
  fi
  {
    echo "run.sh: an exam program already runs for this user (it answers on $exam_socket; ${exam_holder:-its process not found})"
    echo "run.sh: this demo's would end at once, as one exam program runs at a time: nothing was started; close that one first (Escape on its window, or kill -TERM its process id)"
  } >&2
  return 1
}

# Both before the setup where python3, which they ask, is there already:
# it may be the setup's to install.
checked=0
if command -v python3 >/dev/null; then
  check_exam_program && check_ports || refuse_start
  checked=1
fi
run_step ./scripts/setup.sh
((checked)) || { check_exam_program && check_ports; } || refuse_start

jobs=4
if nproc >"$demo/jobs" 2>/dev/null; then read -r jobs <"$demo/jobs" || jobs=4; fi
rm -f "$demo/jobs"
# Configured only where it is not yet, from these sources and so: a build
# folder that is configures itself again where a CMakeLists.txt changed.
if ./scripts/build-configured.sh "$build" "$root" RelWithDebInfo; then
  echo "run.sh: building into $build (configured from these sources already)"
  # A Makefile build configures itself again within the make call that
  # builds, too late for a target that a changed CMakeLists.txt has added
  # and that is named on its command line (exam-language, once): its build
  # system first.
  if grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$build/CMakeCache.txt" 2>/dev/null; then
    build_step setsid cmake --build "$build" --target cmake_check_build_system
  fi
else
  echo "run.sh: configuring and building into $build"
  build_step setsid cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=(PLINTH tmcl-sim device_pictures pty-bridge restart-peer tty-release screen-grab zentra-conf)
exam_program=0
# Into a file, not through a command substitution: a trap that runs during
# one may be lost (scripts/own-traps.sh).
run_step cmake --build "$build" --target help >"$demo/targets" 2>/dev/null || true
if grep -qw Mirelta_Exam "$demo/targets"; then
  targets+=(Mirelta_Exam exam-language)
  exam_program=1
fi
rm -f "$demo/targets"
build_step setsid cmake --build "$build" -j"$jobs" --target "${targets[@]}"
if ! read_conf_ports built; then
  echo "run.sh: the build left no $bin/zentra-conf, which tells the ports of $conf; nothing was started" >&2
  exit 1
fi
check_ports || refuse_start

# The process id of the PLINTH that runs, written by its supervisor.
plinth_pid="$demo/plinth.pid"
mkdir -p "$demo/flash" "$demo/volume/Images" "$demo/state"
# The screen's display file too: one that an earlier demo's screen could
# not remove (killed, or a power cut) would name a display of no server.
rm -f "$demo"/com1.path "$demo"/com3.path "$demo"/tmcl-sim.path "$plinth_pid" "$demo/screen/display"
# The pictures: the controller's own, the demo's and every chart of the
# sample templates, as the build drew them.
run_step cp -f "$build/volume/images/"* "$demo/volume/Images/"

# Last started, first stopped: the exam program before PLINTH, the screen
# last.
demo_stop_on_exit run.sh
trap 'demo_stop_all; unlock_demo' EXIT

# Waits for FILE, written by the program started last ($!) once it is
# ready: up to SECONDS (10) on the clock since boot, and not past that
# program's end (the screen bounds its own start, and says why it failed).
wait_for_file() {
  local pid=$! deadline
  read_clock
  deadline=$((now + ${3:-10} * 1000000))
  until [[ -s "$1" ]]; do
    read_clock
    if ((now >= deadline)) || ! kill -0 "$pid" 2>/dev/null; then
      echo "run.sh: $2 did not start" >&2
      exit 1
    fi
    sleep 0.05
  done
}

# Every program runs in a session of its own (setsid): Ctrl-C on this
# terminal would reach every program of run.sh's process group at once, the
# X server with PLINTH and the exam program still on it; so it reaches
# run.sh alone, whose cleanup stops them one at a time, the screen last.
# (Started in the background, setsid is no group leader and runs the program
# in place: $! is the program itself.)

# The device's screen: both programs draw on it.
user_display="${DISPLAY:-}"
screen_mode="${RUN_SCREEN:-}"
if [[ -z "$screen_mode" ]]; then
  if [[ -n "$user_display" ]]; then screen_mode=xephyr; else screen_mode=xvfb; fi
fi
RUN_SCREEN="$screen_mode" SCREEN_GRAB="$bin/screen-grab" setsid ./scripts/demo-screen.sh "$demo/screen" </dev/null {demo_lock}>&- {user_lock}>&- &
# Each named as the table names it, for the watchdog's lines.
demo_started $! "" screen
wait_for_file "$demo/screen/display" "the X screen" 70
read -r DISPLAY <"$demo/screen/display"
export DISPLAY
export XAUTHORITY="$demo/screen/Xauthority"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# COM2: the simulated TMCL motor module; its first output line is its terminal.
setsid "$bin/tmcl-sim" --log="$demo/tmcl-sim.log" >"$demo/tmcl-sim.path" </dev/null {demo_lock}>&- {user_lock}>&- &
demo_started $! "" "motors (COM2), tmcl-sim"
wait_for_file "$demo/tmcl-sim.path" tmcl-sim
read -r com2 <"$demo/tmcl-sim.path"

# COM3: the USB link, raw packet bytes on a local TCP port.
setsid "$bin/pty-bridge" --path-file "$demo/com3.path" --tcp "127.0.0.1:$usb_port" </dev/null {demo_lock}>&- {user_lock}>&- &
demo_started $! "" "USB link (COM3), pty-bridge"
wait_for_file "$demo/com3.path" "the USB link bridge"

# COM1: the debug console, on this terminal (which it reads, not being in
# the terminal's session, without any job-control stop).
setsid "$bin/pty-bridge" --path-file "$demo/com1.path" <&0 {demo_lock}>&- {user_lock}>&- &
demo_started $! "" "console (COM1), pty-bridge"
wait_for_file "$demo/com1.path" "the console bridge"

export PLINTH_ONBOARD_FLASH="$demo/flash"
export PLINTH_MOUNTED_VOLUME="$demo/volume"
export PLINTH_STATE_DIR="$demo/state"
read -r PLINTH_COM1 <"$demo/com1.path"
export PLINTH_COM1
export PLINTH_COM2="$com2"
read -r PLINTH_COM3 <"$demo/com3.path"
export PLINTH_COM3
export PLINTH_I2C="sim:$demo/i2c.log"
# The inner display is a window at 0,600 of the demo's screen, below the panel.
export PLINTH_DISPLAY="${PLINTH_DISPLAY:-window}"
if [[ "$PLINTH_DISPLAY" == headless ]]; then
  export PLINTH_DISPLAY_DUMP="${PLINTH_DISPLAY_DUMP:-$demo/frame.png}"
fi


# The exam program's folder: its own Settings.ini (the build's sample,
# printing to demo/report.pdf, written only where it is missing, so that a
# user's language stays), the build's translations and pictures.
exam_folder="$demo/exam"
mkdir -p "$exam_folder"
ln -sfn "$bin/Languages" "$exam_folder/Languages"
ln -sfn "$bin/Images" "$exam_folder/Images"
./scripts/demo-settings.sh exam "$bin/Settings.ini" "$demo/report.pdf" "$exam_folder/Settings.ini"
# The language as the program reads its settings and acts on them
# (exam-language, built from the program's own code): a name it has no
# texts of keeps its texts German, which the table says, as the program
# itself says it only in its log, and with them the icons it then picks.
# The user's text, quoted where it holds what the terminal would act on.
language_text=""
if ((exam_program)); then
  language_texts=""
  language_icons=""
  settings_read=""
  settings_unread=""
  exam_language=""
  if run_step "$bin/exam-language" "$exam_folder" >"$demo/exam-language" &&
    { read -r _ language_texts && read -r _ language_icons && read -r _ settings_read settings_unread &&
      { IFS= read -r -d '' exam_language || true; }; } <"$demo/exam-language"; then
    language_shown=$exam_language
    [[ -n $language_shown && $language_shown != *[![:print:]]* ]] || printf -v language_shown '%q' "$language_shown"
    # The icons that follow the language: the contrast and glare steps'.
    icons_text="the English C+/C- icons of the contrast steps"
    [[ $language_icons != Deutsch ]] || icons_text="the German K+/K- icons of the contrast steps"
    if [[ $settings_read == unread ]]; then
      [[ $settings_unread != *[![:print:]]* ]] || printf -v settings_unread '%q' "$settings_unread"
      language_text="language $language_shown, as the program could not read its settings ($settings_unread: each is its default):"
    elif [[ $language_texts == "$exam_language" ]]; then
      language_text="language $language_shown:"
    else
      language_text="language $language_shown: not known, so its texts are German, with $icons_text;"
    fi
  else
    language_text="language not known (exam-language could not read it);"
  fi
  rm -f "$demo/exam-language"
fi
template="$root/exam/templates/full-exam.vax"

if [[ "$screen_mode" == xephyr ]]; then
  screen_text="the Xephyr window \"Mirelta demo device\" on $user_display (the pointer is the finger)"
else
  screen_text="a private Xvfb $DISPLAY, its picture in $demo/screen/screen.png"
fi
# The panel's "next" (the lower right of the exam window), pressed from
# outside as the end-to-end test does, and the kill line: quoted, as they are
# pasted into a shell (the demo folder's path may hold a blank).
printf -v press_text 'DISPLAY=%q XAUTHORITY=%q xdotool mousemove 770 404 click 1' "$DISPLAY" "$XAUTHORITY"
# shellcheck disable=SC2016 # the $(...) is the pasted line's own
printf -v kill_text 'kill -9 $(cat %q)' "$plinth_pid"
# "q" and Ctrl-C need the terminal: without one (a start in the background,
# its input from /dev/null) the demo is stopped by its stop line.
if [[ -t 0 ]]; then
  console_text='this terminal: "1" and "2" log a command line, "q" quits,
                   any other key is echoed by the console'
  stop_line='Stop with "q" or Ctrl-C.'
else
  console_text="none: standard input is not a terminal"
  stop_line="Stop with: $stop_text"
fi
if ((exam_program)); then
  exam_text="Mirelta_Exam on the panel, log in $demo/exam.log; reports to $demo/report.pdf
                   $language_text key language in $exam_folder/Settings.ini
                   (Deutsch, Englisch or Francais; kept, read at the next start)"
else
  exam_text="not built in this tree"
fi
cat <<INFO

Mirelta demo device
  screen           800 x 1200: touch panel at 0,0 (800 x 480), inner display at 0,600 (800 x 600),
                   $screen_text
  press "next"     $press_text
  exam program     $exam_text
  console (COM1)   $console_text
  command port     $PLINTH_LISTEN:$command_port (exam program; portnormal in $conf)${command_refused:+
                   refused: $command_refused}
  transfer port    $PLINTH_LISTEN:$transfer_port (data-transfer client; porttransfer there)${transfer_refused:+
                   refused: $transfer_refused}
  restart peer     127.0.0.1:$restart_port (RUN_RESTART_PORT): a restart request of the exam program starts PLINTH again
  pass-through     127.0.0.1:$pass_port (RUN_PASS_PORT): the exam program's pass-through server
  kill PLINTH      $kill_text
                   (this demo's PLINTH alone; down until the exam program's restart request)
  USB link (COM3)  raw link packets on 127.0.0.1:$usb_port (RUN_USB_PORT)
                   (the PC update tool: scripts/run-pc-tool.sh in another terminal)
  motors (COM2)    tmcl-sim, frames logged to $demo/tmcl-sim.log
  board (I2C)      simulated, every bus transfer logged to $demo/i2c.log
  inner display    $PLINTH_DISPLAY${PLINTH_DISPLAY_DUMP:+, frame written to $PLINTH_DISPLAY_DUMP}
  pictures         $demo/volume/Images (DISPLAY_IMAGE "images/Landolt_test.png")
  dump files       $demo/state
$stop_line

INFO

# As the device's launcher does, RESTART_PROGRAM (exit code 4),
# REBOOT_SYSTEM (5), a lost display (6) and a restart request on
# its port start PLINTH again; "q" (0), SHUTDOWN_SYSTEM (0), a start-up
# failure or Ctrl-C end the demo.
setsid ./scripts/supervise-plinth.sh --restart-peer "$bin/restart-peer" --restart-listen "127.0.0.1:$restart_port" \
  --pid-file "$plinth_pid" "$bin/PLINTH" {demo_lock}>&- {user_lock}>&- &
supervisor=$!
# PLINTH has started once its pid file is there (the supervisor removes it
# only as it ends): a supervisor that ends without it never started PLINTH.
demo_started "$supervisor" PLINTH "PLINTH's supervisor" "$plinth_pid"

if ((exam_program)); then
  # The device's sibling program starts the exam with the template's path,
  # every blank written as "|".
  MIRELTA_EXAM_FOLDER="$exam_folder" MIRELTA_EXAM_PORTS="$command_port,$restart_port,$pass_port" setsid "$bin/Mirelta_Exam" "${template// /|}" \
    </dev/null >"$demo/exam.log" 2>&1 {demo_lock}>&- {user_lock}>&- &
  exam=$!
  demo_started "$exam" Mirelta_Exam
fi

status=0
if ((exam_program)); then
  demo_wait_first "$supervisor" "$exam" || status=$?
  if ((demo_ended == exam)); then
    demo_say "run.sh: its log is $demo/exam.log; PLINTH runs on, \"q\" stops the demo"
    status=0
    demo_wait_first "$supervisor" || status=$?
  fi
else
  demo_wait_first "$supervisor" || status=$?
fi
exit "$status"
