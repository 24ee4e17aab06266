#!/usr/bin/env bash
# unit-environment.py reads a unit's environment as systemd builds it: a
# table of units, drop-ins and environment files, each with the settings
# systemd gives the service (systemd.exec: an EnvironmentFile= assignment
# overrides an Environment= one, later files override earlier ones, a name
# in /etc hides the same drop-in in /run and /lib, an empty setting forgets
# what came before).
set -uo pipefail
reader=$(cd "$(dirname "$0")" && pwd)/unit-environment.py
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0

# case NAME EXPECTED: the root as the lines before it made it.
case_is() {
  local got
  got=$("$reader" "$root" /lib/systemd/system/x.service 2>&1 | sort | tr '\n' ' ')
  if [[ $got == "$2 " ]]; then
    echo "ok - $1"
  else
    echo "FAIL - $1: got \"$got\", systemd gives \"$2 \""
    failed=1
  fi
  rm -rf "${root:?}"/*
}
unit() { mkdir -p "$root/lib/systemd/system" && printf '%s\n' "[Service]" "$@" >"$root/lib/systemd/system/x.service"; }
drop_in() {
  local folder=$1 name=$2
  shift 2
  mkdir -p "$root/$folder/systemd/system/x.service.d" && printf '%s\n' "[Service]" "$@" >"$root/$folder/systemd/system/x.service.d/$name"
}
file() {
  local path=$1
  shift
  mkdir -p "$(dirname "$root$path")" && printf '%s\n' "$@" >"$root$path"
}

unit "EnvironmentFile=-/etc/default/x" "Environment=A=unit B=unit"
file /etc/default/x "A=file"
case_is "the unit's file wins over the unit's Environment=" "A=file B=unit"

unit "EnvironmentFile=-/etc/default/x"
file /etc/default/x "A=file"
drop_in etc 50-test.conf "Environment=A=drop-in C=drop-in"
case_is "the unit's file wins over a drop-in's Environment=" "A=file C=drop-in"

unit "EnvironmentFile=-/etc/default/x"
file /etc/default/x "A=file" "B=file"
file /run/test.env "A=second"
drop_in run test.conf "EnvironmentFile=/run/test.env"
case_is "a drop-in's file, read after the unit's, wins" "A=second B=file"

unit "Environment=A=unit"
drop_in lib 10-a.conf "Environment=A=lib"
drop_in etc 10-a.conf "Environment=A=etc"
drop_in run 20-b.conf "Environment=B=run"
case_is "a drop-in in /etc hides its name in /lib; drop-ins in the order of their names" "A=etc B=run"

unit "Environment=A=unit" "EnvironmentFile=-/etc/default/x"
file /etc/default/x "A=file"
drop_in etc reset.conf "Environment=" "EnvironmentFile=" "Environment=B=after"
case_is "an empty setting forgets what came before it" "B=after"

unit "EnvironmentFile=-/etc/default/missing" 'Environment="A=two words" B=one'
case_is "a missing optional file; a quoted assignment" "A=two words B=one"

unit "EnvironmentFile=-/etc/default/x"
file /etc/default/x "# A=comment" "; B=comment" "" 'C="quoted value"' "D='single'" "not an assignment"
case_is "an environment file's comments, blank lines and quotes" "C=quoted value D=single"

exit "$failed"
