#!/usr/bin/env bash
# Checks the service files of controller/packaging/ with the system's own
# tools where they exist; exit code 77 (skipped) where they do not.
#   verify-packaging.sh unit  PACKAGING_DIR PLINTH_BINARY
#   verify-packaging.sh security PACKAGING_DIR PLINTH_BINARY
#   verify-packaging.sh rules RULES_FILE...
set -uo pipefail
what=$1
dir=$2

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
*)
  echo "usage: verify-packaging.sh unit|security PACKAGING_DIR PLINTH_BINARY | rules RULES_FILE..." >&2
  exit 2
  ;;
esac
