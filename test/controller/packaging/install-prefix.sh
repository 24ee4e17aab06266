#!/usr/bin/env bash
# The build installed under a prefix of its own (cmake --install --prefix,
# into a folder of the test's): each file filled in at install time (the
# manual pages, the unit, the environment file, the desktop entries) names
# its places under that prefix, never Debian's /usr, /etc or /lib (the state
# folder alone stays in /var/lib);
# the manual pages are gzip'd without a name or time; the daemon is in
# sbin/ with its probe where it looks for it (../libexec/plinth/).
#
#   install-prefix.sh BUILD_DIR COMPONENT...
set -uo pipefail
if (($# < 2)); then
  echo "usage: install-prefix.sh BUILD_DIR COMPONENT..." >&2
  exit 2
fi
build=$1
shift
components=("$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/install-prefix.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=/opt/mirelta
root=$work/root
bad=0
problem() {
  echo "$1"
  bad=1
}

for component in "${components[@]}"; do
  if ! DESTDIR=$root cmake --install "$build" --prefix "$prefix" --component "$component" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "cmake --install of $component under $prefix failed"
    exit 1
  fi
done

# Every absolute path a file names: under the prefix, or a device's, a
# runtime folder's, the service's state folder (variable data stays in
# /var/lib under every prefix, where StateDirectory= puts it) or a program
# of the system the unit runs (/bin/sh, /usr/bin/systemctl for the reboot).
outside() { # TEXT: the paths outside the prefix, one a line
  grep -oE '(^|[[:space:]"=(>])/[A-Za-z0-9_.][^[:space:]"<)]*' <<<"$1" | sed -E 's/^[^/]//' |
    grep -vE "^$prefix/|^/dev/|^/run/|^/tmp/|^/proc/|^/var/lib/plinth(/|$)|^/bin/sh$|^/usr/bin/systemctl$|^/usr/bin/env$"
}

pages=("$root$prefix"/share/man/man*/*.gz)
((${#pages[@]} == ${#components[@]})) || problem "manual pages: ${#components[@]} expected, found: ${pages[*]}"
for page in "${pages[@]}"; do
  [[ -f $page ]] || continue
  name=${page#"$root"}
  # gzip -n: no file name (flag 0x08) and a time of 0 in the header.
  header=$(od -An -tx1 -N8 "$page" | tr -d ' \n')
  [[ $header == 1f8b080000000000 ]] || problem "$name: gzip header $header (a name or a time in it)"
  text=$(gzip -dc "$page")
  grep -q '@[a-z_]*@' <<<"$text" && problem "$name: places not filled in: $(grep -o '@[a-z_]*@' <<<"$text" | sort -u | tr '\n' ' ')"
  stray=$(outside "$text")
  [[ -z $stray ]] || problem "$name names places outside $prefix: $(tr '\n' ' ' <<<"$stray")"
done

for file in lib/systemd/system/plinth.service etc/default/plinth share/applications/*.desktop; do
  for path in "$root$prefix"/$file; do
    [[ -f $path ]] || continue
    text=$(grep -v '^[[:space:]]*#' "$path")
    stray=$(outside "$text")
    [[ -z $stray ]] || problem "${path#"$root"} names places outside $prefix: $(tr '\n' ' ' <<<"$stray")"
  done
done

grep -qx "ExecStart=$prefix/sbin/PLINTH" "$root$prefix/lib/systemd/system/plinth.service" ||
  problem "plinth.service: no ExecStart=$prefix/sbin/PLINTH ($(grep '^ExecStart=' "$root$prefix/lib/systemd/system/plinth.service"))"
[[ -x $root$prefix/sbin/PLINTH && ! -e $root$prefix/bin/PLINTH ]] || problem "PLINTH is not in $prefix/sbin alone"
[[ -x $root$prefix/sbin/../libexec/plinth/plinth-xprobe ]] || problem "no probe in ../libexec/plinth/ beside $prefix/sbin/PLINTH"

((bad == 0)) && echo "every place under $prefix (${components[*]})"
exit "$bad"
