#!/usr/bin/env bash
# Checks the service files of controller/packaging/: with the system's own
# tools where they exist (exit code 77, skipped, where they do not), and by
# reading them where no tool or container here can try what they promise.
#   verify-packaging.sh unit     PACKAGING_DIR PLINTH_BINARY
#   verify-packaging.sh security PACKAGING_DIR PLINTH_BINARY
#   verify-packaging.sh sandbox  PACKAGING_DIR DIRECTIVES_FILE
#   verify-packaging.sh devices  PACKAGING_DIR
#   verify-packaging.sh trigger  PACKAGING_DIR
#   verify-packaging.sh reboot   PACKAGING_DIR
#   verify-packaging.sh prefix   BUILD_DIR PREFIX
#   verify-packaging.sh rules    RULES_FILE...
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/script-arguments.sh"
arguments_usage verify-packaging.sh "usage: verify-packaging.sh unit|security PACKAGING_DIR PLINTH_BINARY | sandbox PACKAGING_DIR DIRECTIVES_FILE | devices|trigger|reboot PACKAGING_DIR | prefix BUILD_DIR PREFIX | rules RULES_FILE..."
arguments_help "$@"
(($# >= 2)) || arguments_refuse "needs a check and its files"
what=$1
dir=$2
case "$what" in
unit | security | sandbox | prefix) (($# == 3)) || arguments_refuse "$what takes two arguments" ;;
devices | trigger | reboot) (($# == 2)) || arguments_refuse "$what takes one argument" ;;
rules) ;;
*) arguments_refuse_word "$what" ;;
esac

# The unit's directives, "Key=Value" a line, without its comments.
unit_directives() {
  grep -vE '^[[:space:]]*([#;]|$)|^\[' "$1"
}

# The unit in a folder of its own, naming the built program where it names
# the installed one.
unit_with_built_plinth() {
  if ! command -v systemd-analyze >/dev/null 2>&1; then
    echo "systemd-analyze is not installed here: plinth.service not checked"
    exit 77
  fi
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # The unit names the installed program (its place filled in by the
  # install); the built one stands in for it, and the other places are
  # Debian's.
  sed -e "s|^ExecStart=@mirelta_sbindir@/PLINTH$|ExecStart=$1|" -e "s|@mirelta_sysconfdir@|/etc|g" \
    -e "s|@mirelta_statedir@|/var/lib|g" -e "s|@mirelta_docdir@|/usr/share/doc|g" "$dir/plinth.service" >"$tmp/plinth.service"
  if ! grep -q "^ExecStart=$1\$" "$tmp/plinth.service"; then
    echo "plinth.service: no ExecStart=@mirelta_sbindir@/PLINTH line"
    exit 1
  fi
}

case "$what" in
unit)
  unit_with_built_plinth "$3"
  # What the unit promises PLINTH's start and its loop.
  for line in Type=notify NotifyAccess=main WatchdogSec=90 "RestartForceExitStatus=3 4 6" StartLimitBurst=5; do
    if ! grep -qx "$line" "$tmp/plinth.service"; then
      echo "plinth.service: no line \"$line\""
      exit 1
    fi
  done
  out=$(systemd-analyze verify --man=no "$tmp/plinth.service" 2>&1)
  rc=$?
  [[ -n "$out" ]] && echo "$out"
  # Lines it cannot parse are only reported, with the unit's name.
  if ((rc != 0)) || grep -q "plinth.service" <<<"$out"; then
    echo "plinth.service does not verify"
    exit 1
  fi
  echo "plinth.service verifies"
  ;;
security)
  unit_with_built_plinth "$3"
  # systemd's own measure of what the sandbox leaves open: 2.5 at most
  # (the threshold counts in tenths of the printed level).
  systemd-analyze security --offline=yes --threshold=25 "$tmp/plinth.service" >"$tmp/out" 2>&1
  rc=$?
  grep -E "Overall exposure level|✗" "$tmp/out"
  if ((rc != 0)); then
    echo "plinth.service: exposure above 2.5"
    exit 1
  fi
  ;;
sandbox)
  # Every directive of the sandbox by name and value, in the unit's order:
  # the exposure's total alone stays low with one of them gone.
  unit=$dir/plinth.service
  expected=$(grep -vE '^[[:space:]]*(#|$)|^- ' "$3")
  keys=$(sed 's/=.*//' <<<"$expected" | sort -u)
  found=$(unit_directives "$unit" | grep -F -f <(sed 's/$/=/' <<<"$keys") | grep -E "^($(paste -sd'|' <<<"$keys"))=")
  bad=0
  if [[ "$found" != "$expected" ]]; then
    echo "plinth.service: the sandbox is not the one $(basename "$3") lists (- listed, + in the unit):"
    diff <(echo "$expected") <(echo "$found") | grep '^[<>]' | sed -e 's/^</-/' -e 's/^>/+/'
    bad=1
  fi
  # Each directive left out keeps the reason that holds it out.
  while IFS= read -r left; do
    if ! grep -qE "^# - ${left//./\\.}[^:]*: [^[:space:]]" "$unit"; then
      echo "plinth.service: no reason given for leaving out $left (\"# - $left...: why\")"
      bad=1
    fi
  done < <(sed -n 's/^- //p' "$3")
  ((bad == 0)) && echo "plinth.service: the $(wc -l <<<"$expected") directives of the sandbox and $(grep -c '^- ' "$3") left out, each with its reason"
  exit "$bad"
  ;;
devices)
  # The containers here enforce no device policy, so what the unit lets in
  # is read: every device the environment file and the README name, its
  # stable name followed to the node 70-plinth.rules links it to, must be
  # of a class (the name its driver registers in /proc/devices: ttyS for
  # ttyS1, ttyUSB for ttyUSB0, i2c for i2c-0) the unit allows to read and
  # write.
  unit=$dir/plinth.service
  rules=$dir/70-plinth.rules
  mapfile -t allowed < <(unit_directives "$unit" | sed -n 's/^DeviceAllow=\([^ ]*\) *\(r[rwm]*w[rwm]*\|w[rwm]*r[rwm]*\)$/\1/p')
  echo "plinth.service allows: ${allowed[*]}"
  mapfile -t named < <(grep -ohE '/dev/[A-Za-z0-9_./{},-]*[A-Za-z0-9_}]' "$dir/plinth.env" "$dir/README.md" | sort -u)
  bad=0
  checked=0
  for token in "${named[@]}"; do
    for device in $(eval "echo $token"); do
      [[ $device == /dev/plinth ]] && continue
      node=$device
      if [[ $device == /dev/plinth/* ]]; then
        rule=$(grep -vE '^[[:space:]]*#' "$rules" | grep -F "SYMLINK+=\"${device#/dev/}\"")
        kernel=$(sed -n 's/.*KERNEL=="\([^"]*\)".*/\1/p' <<<"$rule")
        if [[ -z $kernel ]]; then
          echo "$device: no rule of 70-plinth.rules links it to a node by KERNEL"
          bad=1
          continue
        fi
        node=/dev/$kernel
      fi
      name=${node#/dev/}
      case "$name" in
      tty*[0-9]) class=${name%%[0-9]*} ;;
      i2c-[0-9]*) class=i2c ;;
      *) class= ;;
      esac
      ok=0
      for a in "${allowed[@]}"; do
        # shellcheck disable=SC2053 # a pattern, as systemd takes it
        if [[ -n $class && $a == char-* && $class == ${a#char-} ]] || [[ $a == "$node" ]]; then ok=1; fi
      done
      ((checked++))
      if ((ok)); then
        echo "$device ($node, class ${class:-none}): allowed"
      else
        echo "$device ($node, class ${class:-none}): not allowed by plinth.service"
        bad=1
      fi
    done
  done
  ((checked > 0)) || { echo "no device named in plinth.env and README.md"; bad=1; }
  exit "$bad"
  ;;
trigger)
  # postinst fires udev's "add" for the devices 70-plinth.rules names
  # (subsystem:kernel name), not for every tty and bus of the machine.
  rules=$(grep -vE '^[[:space:]]*#' "$dir/70-plinth.rules" | sed -n 's/.*SUBSYSTEM=="\([^"]*\)".*KERNEL=="\([^"]*\)".*/\1:\2/p' | sort)
  list=$(sed -n 's/^[[:space:]]*for device in \(.*\); do$/\1/p' "$dir/postinst" | tr ' ' '\n' | sort)
  bad=0
  while IFS= read -r line; do
    if [[ $line != *--sysname-match=* ]]; then
      echo "postinst: a trigger that names no device: ${line#"${line%%[![:space:]]*}"}"
      bad=1
    fi
  done < <(grep 'udevadm trigger' "$dir/postinst")
  if [[ -z $list || "$list" != "$rules" ]]; then
    echo "postinst triggers >$(paste -sd' ' <<<"$list")<, the rules name >$(paste -sd' ' <<<"$rules")<"
    bad=1
  fi
  ((bad == 0)) && echo "postinst triggers the rules' devices alone: $(paste -sd' ' <<<"$rules")"
  exit "$bad"
  ;;
reboot)
  # The unit's ExecStopPost= run as systemd runs it, with the variables an
  # environment file may set, against a systemctl that answers for systemd
  # (ExecMainCode 1 is "exited", 2 "killed") and records a reboot.
  line=$(sed -n 's/^ExecStopPost=+//p' "$dir/plinth.service")
  if [[ -z $line ]]; then
    echo "plinth.service: no ExecStopPost=+ line"
    exit 1
  fi
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  cat >"$tmp/systemctl" <<STUB
#!/bin/bash
case "\$*" in
"show -P ExecMainCode plinth.service") cat "$tmp/code" ;;
"show -P ExecMainStatus plinth.service") cat "$tmp/status" ;;
"--no-block reboot") echo reboot >>"$tmp/calls" ;;
*) echo "systemctl \$*: not a call the rule makes" >>"$tmp/calls" ;;
esac
STUB
  chmod +x "$tmp/systemctl"
  # Specifiers and "$$" as systemd expands them.
  command=${line//%n/plinth.service}
  command=${command//\$\$/\$}
  command=${command//\/usr\/bin\/systemctl/$tmp/systemctl}
  bad=0
  #   systemd's code, status | the environment file's variables | reboot
  while IFS='|' read -r main environment want; do
    read -r code status <<<"$main"
    read -r environment <<<"$environment"
    echo "$code" >"$tmp/code"
    echo "$status" >"$tmp/status"
    : >"$tmp/calls"
    (
      for assignment in $environment; do export "${assignment?}"; done
      eval "$command"
    )
    rc=$?
    got=$(paste -sd' ' "$tmp/calls")
    want=${want// /}
    if [[ $got == "${want:+reboot}" ]] && ((rc == 0)); then
      echo "ended $code/$status, environment file >$environment<: ${got:-no reboot}"
    else
      echo "ended $code/$status, environment file >$environment<: ${got:-no reboot} (exit code $rc), not ${want:-no reboot}"
      bad=1
    fi
  done <<'ROWS'
1 5 | | reboot
1 5 | EXIT_CODE=killed EXIT_STATUS=TERM SERVICE_RESULT=success | reboot
1 0 | EXIT_CODE=exited EXIT_STATUS=5 | 
2 15 | EXIT_CODE=exited EXIT_STATUS=5 SERVICE_RESULT=success | 
1 4 | EXIT_CODE=exited EXIT_STATUS=5 PATH=/nonexistent | 
2 5 | | 
0 0 | EXIT_CODE=exited EXIT_STATUS=5 | 
ROWS
  exit "$bad"
  ;;
prefix)
  # An install under another prefix: the unit's state folder
  # (StateDirectory=, below /var/lib), the environment file's and the
  # postinst's are one, below /var; the unit names the installed files.
  build=$dir
  prefix=$3
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  if ! DESTDIR=$tmp "${MIRELTA_CMAKE:-cmake}" --install "$build" --prefix "$prefix" --component plinth >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log"
    echo "cmake --install --prefix $prefix --component plinth failed"
    exit 1
  fi
  root=$tmp
  unit=$root$prefix/lib/systemd/system/plinth.service
  env=$root$prefix/etc/default/plinth
  bad=0
  for f in "$unit" "$env"; do
    if [[ ! -f $f ]]; then
      echo "not installed: ${f#"$root"}"
      exit 1
    fi
    if grep -n '@[a-z_]*@' "$f"; then
      echo "${f#"$root"}: places left unfilled"
      bad=1
    fi
  done
  state=/var/lib/$(sed -n 's/^StateDirectory=//p' "$unit")
  flash=$(sed -n 's/^PLINTH_ONBOARD_FLASH=//p' "$env")
  dumps=$(sed -n 's/^PLINTH_STATE_DIR=//p' "$env")
  echo "under $prefix: StateDirectory= $state, PLINTH_ONBOARD_FLASH=$flash, PLINTH_STATE_DIR=$dumps"
  [[ $flash == "$state" ]] || { echo "the environment file's zentra.conf folder is not the unit's state folder"; bad=1; }
  [[ $dumps == "$state"/* ]] || { echo "the dumps are not below the unit's state folder"; bad=1; }
  for script in postinst postrm; do
    if ! grep -q "\"\$DPKG_ROOT$state\"" "$build/package-control/plinth/$script"; then
      echo "$script does not make and purge $state: $(grep -o '"$DPKG_ROOT[^"]*"' "$build/package-control/plinth/$script" | sort -u | paste -sd' ')"
      bad=1
    fi
  done
  for directive in ExecStart EnvironmentFile; do
    file=$(sed -n "s/^$directive=-\{0,1\}//p" "$unit")
    [[ -e $root$file ]] || { echo "$directive=$file: not installed"; bad=1; }
  done
  exit "$bad"
  ;;
rules)
  shift
  if command -v udevadm >/dev/null 2>&1 && udevadm verify --help >/dev/null 2>&1; then
    udevadm verify "$@"
    exit $?
  fi
  echo "udevadm verify is not available here: checking the form of each rule only"
  key='[A-Z_]+(\{[^}]+\})?'
  op='(==|!=|\+=|-=|:=|=)'
  bad=0
  for rules in "$@"; do
    if [[ ! -f $rules ]]; then
      echo "$rules: no such file"
      bad=1
      continue
    fi
    n=0
    while IFS= read -r line; do
      ((n++))
      [[ -z "${line//[[:space:]]/}" || "$line" =~ ^[[:space:]]*# ]] && continue
      IFS=',' read -ra pairs <<<"$line"
      for pair in "${pairs[@]}"; do
        pair="${pair#"${pair%%[![:space:]]*}"}"
        pair="${pair%"${pair##*[![:space:]]}"}"
        if ! [[ "$pair" =~ ^${key}${op}\"[^\"]*\"$ ]]; then
          echo "$rules:$n: not a rule item: $pair"
          bad=1
        fi
      done
    done <"$rules"
  done
  exit "$bad"
  ;;
esac
