#!/usr/bin/env bash
# The part of package-test.sh that runs in the overlay root (started by
# overlay-root.sh, which names the root OVERLAY_ROOT and its upper layer
# OVERLAY_UPPER): install, run, upgrade, remove and purge the packages in
# WORK/v1 and WORK/v2, appending a PASS or FAIL line per check to
# WORK/results. Every wait is bounded; whatever it starts it stops.
#
#   in-root.sh WORK TOOLS_BIN SOURCE_DIR
set -uo pipefail
work=$1
tools=$2
source_dir=$3
R=$OVERLAY_ROOT
U=$OVERLAY_UPPER
results=$work/results

pass() { echo "PASS: $1" | tee -a "$results"; }
fail() { echo "FAIL: $1" | tee -a "$results"; }
check() {
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
# A command in the root, in the foreground (one started in the background is
# started with chroot itself, so that its process id is the program's).
in_root() { chroot "$R" "$@"; }
# The environment a program started in the root gets, and no other.
clean_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/tmp/home)

started=()
# Stops one program it started (SIGTERM, SIGKILL after 5 s) and forgets it.
stop_one() {
  local pid=$1 kept=() other
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  for other in "${started[@]}"; do [[ $other == "$pid" ]] || kept+=("$other"); done
  started=("${kept[@]}")
}
stop_started() {
  local pid
  for pid in "${started[@]}"; do
    kill -TERM "$pid" 2>/dev/null
  done
  for pid in "${started[@]}"; do
    # Bounded: what does not end on SIGTERM within 5 s gets SIGKILL.
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  started=()
}
trap stop_started EXIT
# A time-out's signal still stops what was started.
trap 'exit 143' TERM INT

# Waits up to SECONDS for COMMAND to succeed.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.2
  done
}

mkdir -p "$R/tmp/debs" "$R/tmp/home" "$R/tmp/xdg"
chmod 0700 "$R/tmp/xdg"
cp -r "$work/v1" "$work/v2" "$R/tmp/debs/"
version_of() { in_root dpkg-query -W -f='${Version}' "$1" 2>/dev/null; }
# The root's paths of the packages of a build (v1, v2), in dependency order.
debs_of() {
  local p
  for p in plinth mirelta-exam mirelta-pcupdater; do
    (cd "$R/tmp/debs/$1" && printf '/tmp/debs/%s/%s\n' "$1" "${p}"_*.deb)
  done
}

# ---------------------------------------------------------------- install
echo "package-test: dpkg -i $(cd "$work/v1" && echo *.deb)"
mapfile -t debs < <(debs_of v1)
if in_root "${clean_env[@]}" DEBIAN_FRONTEND=noninteractive dpkg -i "${debs[@]}" </dev/null >"$work/install.log" 2>&1; then
  pass "dpkg -i installs the three packages"
else
  fail "dpkg -i installs the three packages"
fi
sed 's/^/  | /' "$work/install.log"
v1=$(version_of plinth)

# ---------------------------------------------------------------- the service's files
plinth_user() { in_root getent passwd plinth >/dev/null && in_root getent group plinth >/dev/null; }
check "the user and group plinth exist" plinth_user
state=$(in_root stat -c '%U:%G %a' /var/lib/plinth 2>/dev/null)
check "the state folder /var/lib/plinth is plinth's own, 0700 ($state)" test "$state" = "plinth:plinth 700"

out=$(in_root systemd-analyze verify --man=no /lib/systemd/system/plinth.service 2>&1)
rc=$?
echo "systemd-analyze verify plinth.service: ${out:-no complaint}"
check "the installed unit verifies" test $rc = 0 -a -z "$(grep plinth.service <<<"$out")"

rules=("$R/lib/udev/rules.d/70-plinth.rules" "$R/lib/udev/rules.d/70-mirelta-device.rules")
out=$("$source_dir/test/controller/packaging/verify-packaging.sh" rules "${rules[@]}" 2>&1)
rc=$?
echo "udev rules: $out"
groups_missing=
for group in $(grep -ho 'GROUP="[^"]*"' "${rules[@]}" | sed 's/GROUP="\(.*\)"/\1/' | sort -u); do
  in_root getent group "$group" >/dev/null || groups_missing+=" $group"
done
check "the installed udev rules are well formed and name groups that exist${groups_missing:+ (missing:$groups_missing)}" \
  test $rc = 0 -a -z "$groups_missing"
# The rule's own lines, not its comments.
tool_rule_grants() {
  local rule
  rule=$(grep -v '^[[:space:]]*#' "$R/lib/udev/rules.d/70-mirelta-device.rules" 2>/dev/null)
  grep -q 'TAG+="uaccess"' <<<"$rule" && grep -q 'GROUP="dialout"' <<<"$rule"
}
check "the PC tool's rule gives the tty to the seat's user and to dialout" tool_rule_grants

# ---------------------------------------------------------------- PLINTH as its unit starts it
unit=$R/lib/systemd/system/plinth.service
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
env_file=$(sed -n 's/^EnvironmentFile=-\{0,1\}//p' "$unit")
user=$(sed -n 's/^User=//p' "$unit")
group=$(sed -n 's/^Group=//p' "$unit")
umask_value=$(sed -n 's/^UMask=//p' "$unit")
echo "package-test: the unit starts $exec_start as $user:$group, umask $umask_value, environment from $env_file"

# The devices the udev rules would name: simulators on pseudo-terminals of
# the root, given to the group plinth as the rules give the real ones.
chroot "$R" setsid "$tools/tmcl-sim" --log=/run/tmcl-sim.log >"$R/run/com2.path" </dev/null 2>"$work/tmcl-sim.err" &
started+=($!)
chroot "$R" setsid "$tools/pty-bridge" --path-file /run/com1.path </dev/null >/dev/null 2>"$work/com1.err" &
started+=($!)
chroot "$R" setsid "$tools/pty-bridge" --path-file /run/com3.path --tcp 127.0.0.1:3690 </dev/null >/dev/null 2>"$work/com3.err" &
started+=($!)
has_line() { [[ -s $1 ]]; }
wait_for 10 has_line "$R/run/com2.path" && wait_for 10 has_line "$R/run/com1.path" && wait_for 10 has_line "$R/run/com3.path" ||
  fail "the simulators' pseudo-terminals"
read -r com1 <"$R/run/com1.path"
read -r com2 <"$R/run/com2.path"
read -r com3 <"$R/run/com3.path"
in_root chgrp plinth "$com1" "$com2" "$com3" && in_root chmod 0660 "$com1" "$com2" "$com3"

# The test's own settings, as an operator would give them: a drop-in as
# systemctl edit writes it (in /run: nothing of it stays in the root) that
# names a second environment file. A drop-in's Environment= would not do:
# the package's environment file names the same settings, and under systemd
# the file wins.
mkdir -p "$R/run/systemd/system/plinth.service.d"
cat >"$R/run/plinth-test.env" <<EOF
PLINTH_COM1=$com1
PLINTH_COM2=$com2
PLINTH_COM3=$com3
PLINTH_I2C=sim
PLINTH_DISPLAY=headless
EOF
cat >"$R/run/systemd/system/plinth.service.d/test.conf" <<EOF
[Service]
EnvironmentFile=/run/plinth-test.env
EOF

# The environment as systemd builds it (unit-environment.py, which the
# systemd stage holds to a real systemd's).
mapfile -t plinth_env < <("$source_dir/test/packaging/unit-environment.py" "$R" "${unit#"$R"}")
echo "package-test: PLINTH's environment: ${plinth_env[*]}"
(
  umask "$umask_value"
  exec chroot --userspec="$user:$group" "$R" env -i "${plinth_env[@]}" $exec_start
) </dev/null >"$work/plinth.log" 2>&1 &
plinth_pid=$!
started+=($plinth_pid)

ping_plinth() {
  python3 - "$1" <<'PY'
import socket, struct, sys
# A PING packet of the link: lead-in, number, command (16 bytes), reserved,
# payload length 0; the answer's command field must say RE_SUCCESS.
header = bytes([0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F]) + struct.pack("<H", 1) + b"PING".ljust(16, b"\0") + struct.pack("<II", 0, 0)
try:
    with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=2) as s:
        s.settimeout(5)
        s.sendall(header)
        answer = b""
        while len(answer) < 32:
            piece = s.recv(32 - len(answer))
            if not piece:
                break
            answer += piece
except OSError:
    sys.exit(1)
sys.exit(0 if answer[8:24].rstrip(b"\0") == b"RE_SUCCESS" else 1)
PY
}
if wait_for 30 ping_plinth 3490; then
  pass "the installed PLINTH, started as its unit starts it, answers PING on 127.0.0.1:3490"
else
  fail "the installed PLINTH answers PING on 127.0.0.1:3490"
  sed 's/^/  | /' "$work/plinth.log"
fi
check "PLINTH wrote zentra.conf in its state folder" test -f "$R/var/lib/plinth/zentra.conf"

# ---------------------------------------------------------------- the exam program
# In each language, from /usr/bin, offscreen, against that PLINTH: its
# translations found (it names each one it misses) and its window up, the
# sample exam's first step sending its picture to PLINTH.
settings=$R/etc/mirelta-exam/Settings.ini
for language in Deutsch Englisch; do
  sed -i "s/^language=.*/language=$language/" "$settings"
  before=$(grep -c 'filename (' "$work/plinth.log")
  chroot "$R" "${clean_env[@]}" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/xdg \
    /usr/bin/Mirelta_Exam /usr/share/mirelta-exam/templates/full-exam.vax </dev/null >"$work/exam-$language.log" 2>&1 &
  exam=$!
  started+=($exam)
  more_pictures() { (($(grep -c 'filename (' "$work/plinth.log") > before)); }
  if wait_for 30 more_pictures && kill -0 "$exam" 2>/dev/null; then
    shown=1
  else
    shown=0
  fi
  stop_one "$exam"
  missing=$(grep 'no translation' "$work/exam-$language.log")
  if ((shown)) && [[ -z $missing ]]; then
    pass "the installed exam program starts in $language, its translations found, its exam shown against PLINTH"
  else
    fail "the installed exam program in $language${missing:+ ($missing)}"
    sed 's/^/  | /' "$work/exam-$language.log"
  fi
done

# ---------------------------------------------------------------- the PC tool
# Its update data reaches a stick: a volume as the tool finds drives (a
# device's name, writable), labelled as the update stick.
mkdir -p "$R/run/stick"
mount -t tmpfs /dev/mirelta-test-stick "$R/run/stick"
printf '[autorun]\r\nlabel=Corlane USB-Stick\r\n' >"$R/run/stick/Autorun.inf"
chroot "$R" "${clean_env[@]}" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/xdg \
  /usr/bin/Mirelta_PCUpdater autostarStick lang_Deutsch </dev/null >"$work/pc-tool.log" 2>&1 &
tool=$!
started+=($tool)
data=$R/usr/lib/mirelta-pcupdater/updates/device
copied=$R/run/stick/Mirelta_Updates
all_copied() {
  [[ -f $copied/PLINTH.exe && -f $copied/Mirelta_Exam.exe ]] &&
    (($(ls "$copied/Images" 2>/dev/null | wc -l) == $(ls "$data/Images" | wc -l))) &&
    (($(ls "$copied/Templates" 2>/dev/null | wc -l) == $(ls "$data/Templates" | wc -l))) &&
    cmp -s "$copied/PLINTH.exe" "$data/PLINTH.exe"
}
if wait_for 60 all_copied; then
  pass "the installed PC tool finds its update folder (all of it on the stick)"
else
  fail "the installed PC tool fills the stick from its update folder"
  sed 's/^/  | /' "$work/pc-tool.log"
fi
stop_started
umount "$R/run/stick"
# The override goes with the run: /run/systemd/system would tell the
# maintainer scripts that systemd runs here.
rm -rf "$R/run/systemd" "$R/run/plinth-test.env"

# Nothing started in the root runs on.
running=
for proc in /proc/[0-9]*; do
  if [[ $(readlink "$proc/root" 2>/dev/null) == "$R" ]]; then
    running+=" ${proc#/proc/} ($(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null))"
    kill -KILL "${proc#/proc/}" 2>/dev/null
  fi
done
check "nothing started in the root runs on after its stop${running:+:$running}" test -z "$running"

# ---------------------------------------------------------------- upgrade
sed -i 's/^PLINTH_DISPLAY_WAIT=.*/PLINTH_DISPLAY_WAIT=75/' "$R/etc/default/plinth"
sed -i 's/^connectSeconds=.*/connectSeconds=45/' "$R/etc/mirelta-pcupdater/dSettings.ini"
in_root install -d -o plinth -g plinth -m 0700 /var/lib/plinth/dumps
echo "a refused packet" >"$R/var/lib/plinth/dumps/kept.dump"
kept=(/etc/default/plinth /etc/mirelta-exam/Settings.ini /etc/mirelta-pcupdater/dSettings.ini
  /var/lib/plinth/zentra.conf /var/lib/plinth/dumps/kept.dump)
sums() { (cd "$R" && sha256sum "${@#/}" 2>&1); }
sums "${kept[@]}" >"$work/kept.before"
echo "package-test: dpkg -i $(cd "$work/v2" && echo *.deb) over $v1"
mapfile -t debs < <(debs_of v2)
if in_root "${clean_env[@]}" DEBIAN_FRONTEND=noninteractive dpkg -i "${debs[@]}" </dev/null >"$work/upgrade.log" 2>&1; then
  pass "dpkg -i of the higher version upgrades the three packages"
else
  fail "dpkg -i of the higher version"
fi
sed 's/^/  | /' "$work/upgrade.log"
versions=$(for p in plinth mirelta-exam mirelta-pcupdater; do version_of "$p"; echo; done | sort -u)
v2=$(dpkg-deb -f "$work"/v2/plinth_*.deb Version)
check "every package is at $v2 after the upgrade (was $v1)" test "$versions" = "$v2"
if sums "${kept[@]}" | cmp -s - "$work/kept.before"; then
  pass "the upgrade keeps the changed /etc/default/plinth, Settings.ini, dSettings.ini, zentra.conf and the dumps"
else
  fail "the upgrade changed what it must keep"
  sums "${kept[@]}" | diff "$work/kept.before" - | sed 's/^/  | /'
fi

# ---------------------------------------------------------------- remove
echo "package-test: dpkg -r plinth mirelta-exam mirelta-pcupdater"
in_root "${clean_env[@]}" dpkg -r plinth mirelta-exam mirelta-pcupdater </dev/null >"$work/remove.log" 2>&1 ||
  fail "dpkg -r of the three packages"
sed 's/^/  | /' "$work/remove.log"
check "dpkg -r takes the programs" test ! -e "$R/usr/sbin/PLINTH" -a ! -e "$R/usr/bin/Mirelta_Exam" -a ! -e "$R/usr/bin/Mirelta_PCUpdater"
check "dpkg -r keeps zentra.conf and the dumps" test -f "$R/var/lib/plinth/zentra.conf" -a -f "$R/var/lib/plinth/dumps/kept.dump"
check "dpkg -r keeps the configuration files" test -f "$R/etc/default/plinth" -a -f "$R/etc/mirelta-exam/Settings.ini"

# ---------------------------------------------------------------- purge
echo "package-test: dpkg -P plinth mirelta-exam mirelta-pcupdater"
in_root "${clean_env[@]}" dpkg -P plinth mirelta-exam mirelta-pcupdater </dev/null >"$work/purge.log" 2>&1 ||
  fail "dpkg -P of the three packages"
sed 's/^/  | /' "$work/purge.log"
# What the root holds that the machine does not: only dpkg's own records,
# its log and the cache its man-db trigger refreshes, and the user plinth in
# the account files (Debian keeps system users); a folder of the packages'
# name left is named too. A cache a trigger wrote again as it was (the
# desktop's MIME cache) is no difference.
differs() {
  local path
  while IFS= read -r path; do
    [[ -f $U/$path && ! -L $U/$path && -f /$path ]] && cmp -s "$U/$path" "/$path" && continue
    echo "$path"
  done
}
left=$(cd "$U" && { find . \( -type f -o -type l -o -type c \) -printf '%P\n'; find . -type d \( -iname '*plinth*' -o -iname '*mirelta*' \) -printf '%P/\n'; } |
  differs | grep -vE '^(etc/(passwd|group|shadow|gshadow)-?|etc/\.pwd\.lock|var/lib/dpkg/.*|var/log/(dpkg|alternatives)\.log|var/cache/debconf/.*|var/cache/ldconfig/aux-cache|var/cache/man/index\.db|etc/ld\.so\.cache)$' | sort)
echo "package-test: after the purge the root differs from the machine in: $(cd "$U" && find . \( -type f -o -type l -o -type c \) -printf '%P ' | sort)"
if [[ -z $left ]]; then
  pass "dpkg -P leaves nothing of the packages but the user plinth"
else
  fail "dpkg -P leaves: $left"
fi
check "the user and group plinth stay after the purge" plinth_user
exit 0
