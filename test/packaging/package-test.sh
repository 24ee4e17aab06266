#!/usr/bin/env bash
# The three Debian packages as a device maker and a technician meet them:
# lintian on each, their contents, their desktop and AppStream files, the
# same three files again from a build in a folder of another name (byte for
# byte), and then an install for real with dpkg into a root of the test's
# own (test/packaging/overlay-root.sh: an overlay of / in a mount
# namespace, which changes nothing of the machine). There
# the user plinth, the unit, the udev rules, the installed PLINTH started as
# its unit starts it, the installed exam program in German and English
# against it, the installed PC tool filling a stick from its update data; an
# upgrade to a second build of a higher version, a removal and a purge.
# Ends with the line "N passed, N failed".
#
#   package-test.sh SOURCE_DIR PACKAGE_BUILD_DIR TOOLS_BUILD_DIR
#
# PACKAGE_BUILD_DIR is the one command's build folder (its packages in
# packages/); TOOLS_BUILD_DIR a build with the simulators (bin/tmcl-sim,
# bin/pty-bridge), which only the test uses.
set -uo pipefail

if (($# != 3)); then
  echo "usage: package-test.sh SOURCE_DIR PACKAGE_BUILD_DIR TOOLS_BUILD_DIR" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
deb_build=$(cd "$2" && pwd)
tools=$(cd "$3" && pwd)/bin
here=$source_dir/test/packaging

work=$(mktemp -d "${TMPDIR:-/tmp}/package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
results=$work/results
: >"$results"

pass() { echo "PASS: $1" | tee -a "$results"; }
fail() { echo "FAIL: $1" | tee -a "$results"; }
check() { # NAME COMMAND...: passes where COMMAND succeeds
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
finish() {
  local passed failed
  passed=$(grep -c '^PASS: ' "$results")
  failed=$(grep -c '^FAIL: ' "$results")
  echo "$passed passed, $failed failed"
  ((failed == 0 && passed > 0))
  exit $?
}

packages=(plinth mirelta-exam mirelta-pcupdater)
mkdir -p "$work/v1" "$work/v2"
for p in "${packages[@]}"; do
  deb=("$deb_build"/packages/"${p}"_*.deb)
  if ((${#deb[@]} != 1)) || [[ ! -f ${deb[0]} ]]; then
    fail "one package $p in $deb_build/packages (found: ${deb[*]})"
    finish
  fi
  cp "${deb[0]}" "$work/v1/"
done
version=$(dpkg-deb -f "$work"/v1/plinth_*.deb Version)
echo "package-test: the packages of version $version"

# ---------------------------------------------------------------- lintian
# With --pedantic: its errors and warnings shown, the rest counted.
for deb in "$work"/v1/*.deb; do
  name=$(basename "$deb")
  out=$(lintian --no-cfg --pedantic --fail-on error,warning "$deb" 2>&1)
  rc=$?
  faults=$(grep -E '^[EW]: ' <<<"$out")
  echo "lintian --pedantic $name: ${faults:-no error or warning}; $(grep -cE '^I: ' <<<"$out") infos, $(grep -cE '^P: ' <<<"$out") pedantic"
  if ((rc == 0)) && [[ -z $faults ]]; then
    pass "lintian --pedantic: no error and no warning in $name"
  else
    fail "lintian: $name"
  fi
done

# ---------------------------------------------------------------- contents
# Each package's files, every one in a place its package may use; none of
# the tests' programs, benchmarks, fuzzers or simulators.
declare -A allowed=(
  [plinth]='^/usr/sbin/PLINTH$|^/usr/libexec/plinth/plinth-xprobe$|^/lib/systemd/system/plinth\.service$|^/lib/udev/rules\.d/70-plinth\.rules$|^/usr/lib/sysusers\.d/plinth\.conf$|^/usr/lib/modules-load\.d/plinth\.conf$|^/etc/default/plinth$|^/usr/share/plinth/images/[^/]+$|^/usr/share/doc/plinth/(copyright|changelog\.gz|README\.md)$|^/usr/share/man/man8/PLINTH\.8\.gz$|^/usr/share/lintian/overrides/plinth$'
  [mirelta-exam]='^/usr/bin/Mirelta_Exam$|^/etc/mirelta-exam/Settings\.ini$|^/usr/share/mirelta-exam/(Settings\.ini|Languages/[^/]+\.qm|Images/[^/]+|templates/[^/]+\.vax)$|^/usr/share/applications/mirelta-exam\.desktop$|^/usr/share/icons/hicolor/128x128/apps/mirelta-exam\.png$|^/usr/share/doc/mirelta-exam/(copyright|changelog\.gz|README\.md)$|^/usr/share/man/man1/Mirelta_Exam\.1\.gz$|^/usr/share/lintian/overrides/mirelta-exam$'
  [mirelta-pcupdater]='^/usr/bin/Mirelta_PCUpdater$|^/etc/mirelta-pcupdater/dSettings\.ini$|^/usr/lib/mirelta-pcupdater/(dSettings\.ini|Languages/[^/]+\.qm|updates/device/(PLINTH\.exe|Mirelta_Exam\.exe|Images/[^/]+|Templates/[^/]+\.vax))$|^/lib/udev/rules\.d/70-mirelta-device\.rules$|^/usr/share/applications/example\.mirelta\.pcupdater\.desktop$|^/usr/share/icons/hicolor/128x128/apps/mirelta-pcupdater\.png$|^/usr/share/metainfo/example\.mirelta\.pcupdater\.metainfo\.xml$|^/usr/share/doc/mirelta-pcupdater/(copyright|changelog\.gz|README\.md)$|^/usr/share/man/man1/Mirelta_PCUpdater\.1\.gz$|^/usr/share/lintian/overrides/mirelta-pcupdater$'
)
forbidden='(^|/)(test_[^/]*|bench_[^/]*|fuzz_[^/]*|tmcl-sim|pty-bridge|restart-peer|tty-release|screen-grab|zentra-conf|transfer-client|private-run|term-counter|single_instance_probe)$'
for p in "${packages[@]}"; do
  deb=("$work"/v1/"${p}"_*.deb)
  dpkg-deb --fsys-tarfile "${deb[0]}" | tar -t | sed -e 's|^\./|/|' -e '/\/$/d' >"$work/$p.files"
  echo "package-test: $p holds $(wc -l <"$work/$p.files") files"
  stray=$(grep -vE "${allowed[$p]}" "$work/$p.files")
  if [[ -z $stray ]]; then pass "$p: every file in a place of its own"; else fail "$p: files out of place: $stray"; fi
  found=$(grep -E "$forbidden" "$work/$p.files")
  if [[ -z $found ]]; then pass "$p: no test program, benchmark, fuzzer or simulator"; else fail "$p holds $found"; fi
  conffiles=$(dpkg-deb --ctrl-tarfile "${deb[0]}" | tar -xO ./conffiles 2>/dev/null)
  echo "package-test: $p's configuration files: ${conffiles:-none}"
done

# What each package needs beside its libraries: udev, which applies the
# rules that make /dev/plinth/, and the font the forms are laid out for.
declare -A needs=([plinth]=udev [mirelta-exam]=fonts-liberation2 [mirelta-pcupdater]=fonts-liberation2)
for p in "${packages[@]}"; do
  depends=$(dpkg-deb -f "$work"/v1/"${p}"_*.deb Depends)
  echo "package-test: $p depends on $depends"
  if grep -qE "(^|, )${needs[$p]}( |,|$)" <<<"$depends"; then
    pass "$p depends on ${needs[$p]}"
  else
    fail "$p does not depend on ${needs[$p]}"
  fi
done

# The desktop entries and the AppStream file, as the packages hold them.
declare -A desktop_entry=([mirelta-exam]=mirelta-exam [mirelta-pcupdater]=example.mirelta.pcupdater)
for p in mirelta-exam mirelta-pcupdater; do
  mkdir -p "$work/x-$p"
  dpkg-deb -x "$work"/v1/"${p}"_*.deb "$work/x-$p"
  desktop=$work/x-$p/usr/share/applications/${desktop_entry[$p]}.desktop
  out=$(desktop-file-validate "$desktop" 2>&1)
  echo "desktop-file-validate ${desktop_entry[$p]}.desktop: ${out:-valid}"
  if [[ -f $desktop && -z $out ]]; then pass "$p: ${desktop_entry[$p]}.desktop is valid"; else fail "$p: ${desktop_entry[$p]}.desktop: $out"; fi
done
# The whole tree, so that the metainfo's id, its file's name and its
# launchable desktop entry are held against each other.
metainfo=$work/x-mirelta-pcupdater/usr/share/metainfo/example.mirelta.pcupdater.metainfo.xml
out=$(appstreamcli validate-tree --no-net --pedantic "$work/x-mirelta-pcupdater" 2>&1)
rc=$?
echo "appstreamcli validate-tree --pedantic (mirelta-pcupdater):"
sed 's/^/  | /' <<<"$out"
if ((rc == 0)) && [[ -f $metainfo ]] && ! grep -qE '^ *[EW]: ' <<<"$out"; then
  pass "mirelta-pcupdater: appstreamcli validates its metainfo, no error and no warning"
else
  fail "mirelta-pcupdater: appstreamcli validate-tree"
fi

# ---------------------------------------------------------------- reproducible
# The same sources built by the same command in a folder of another name
# make the same three files, byte for byte: every time in them is the
# commit's (the first build's SOURCE_DATE_EPOCH), and no path of the build
# folder reaches them. The copy is of the working tree, so that uncommitted
# changes are in both.
epoch=$(sed -n 's/^set(CPACK_MIRELTA_SOURCE_DATE_EPOCH "\([0-9]*\)")$/\1/p' "$deb_build/CPackConfig.cmake")
copy=$work/elsewhere/mirelta-again
mkdir -p "$copy"
if ! git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIP: a second build elsewhere: $source_dir is no git checkout, whose files alone it would copy"
elif [[ -z $epoch ]]; then
  fail "the first build's time (CPACK_MIRELTA_SOURCE_DATE_EPOCH in $deb_build/CPackConfig.cmake)"
else
  again_start=$SECONDS
  if (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$copy" &&
    (cd "$copy" && SOURCE_DATE_EPOCH=$epoch cmake --workflow --preset packages >"$work/again.log" 2>&1); then
    echo "package-test: the same sources built in $copy ($((SECONDS - again_start)) s)"
    for deb in "$work"/v1/*.deb; do
      name=$(basename "$deb")
      ours=$(sha256sum <"$deb")
      theirs=$(sha256sum <"$copy/build-deb/packages/$name" 2>/dev/null)
      echo "sha256 $name: ${ours%% *} here, ${theirs%% *} there"
      if [[ $ours == "$theirs" ]]; then
        pass "$name: the same byte for byte from a build in a folder of another name"
      else
        fail "$name differs from a build in a folder of another name"
        mkdir -p "$work/cmp/a" "$work/cmp/b"
        diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$copy/build-deb/packages/$name") | head -n 20
        dpkg-deb -R "$deb" "$work/cmp/a" && dpkg-deb -R "$copy/build-deb/packages/$name" "$work/cmp/b" &&
          diff -rq "$work/cmp/a" "$work/cmp/b" | head -n 20
        rm -rf "$work/cmp"
      fi
    done
  else
    tail -n 30 "$work/again.log"
    fail "a second build of the same sources in $copy"
  fi
fi
rm -rf "$work/elsewhere"

# ---------------------------------------------------------------- the second build
# The same tree with the next version: the upgrade's packages. The
# configuration goes back to its own version afterwards.
own=$(sed -n 's/^MIRELTA_VERSION:STRING=//p' "$deb_build/CMakeCache.txt")
IFS=. read -r major minor patch <<<"$own"
next=$major.$minor.$((patch + 1))
if cmake -S "$source_dir" -B "$deb_build" -DMIRELTA_VERSION="$next" >"$work/v2.log" 2>&1 &&
  cmake --build "$deb_build" -j"$(nproc)" >>"$work/v2.log" 2>&1 &&
  (cd "$deb_build" && cpack -B "$work/v2-out" >>"$work/v2.log" 2>&1); then
  cp "$work"/v2-out/*.deb "$work/v2/"
  pass "a second build of version $next"
else
  cat "$work/v2.log"
  fail "a second build of version $next"
fi
cmake -S "$source_dir" -B "$deb_build" -DMIRELTA_VERSION="$own" >/dev/null 2>&1 &&
  cmake --build "$deb_build" -j"$(nproc)" >/dev/null 2>&1 ||
  fail "the package build back at version $own"

# ---------------------------------------------------------------- in a root of its own
# Everything from here runs in-root.sh, in the overlay root; it appends its
# verdicts to the same results. The tools' build is bound into the root, as
# it may lie on a file system the overlay of / does not show.
timeout --kill-after=10 600 "$here/overlay-root.sh" --private-network --bind "$tools" -- \
  bash "$here/in-root.sh" "$work" "$tools" "$source_dir"
rc=$?
((rc == 0)) || fail "the install, upgrade, removal and purge in the root ended with exit code $rc"
finish
