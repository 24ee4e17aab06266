#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test; then the
# same suite again under ASan and UBSan (build-asan/), and, where clang is
# installed (under CI=true it must be), each fuzz target over its seed corpus
# under libFuzzer (build-fuzz/); last the threaded tests under TSan
# (build-tsan/). After the plain suite, the three Debian packages are made
# (build-deb/) and installed in a root of their own. Extra arguments go to
# the ctest runs of the suite: ctest's choice of tests alone (-R, -E, -L, -LE, --repeat until-fail:N, -V; see --help), any
# other is refused with exit code 2 before anything is installed or built.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/ctest-selection.sh
ctest_selection "$@"
case $ctest_selection_verdict in
  help)
    cat <<USAGE
usage: ./test.sh $ctest_selection_usage
Installs what is missing, builds and runs every test: the suite in build/,
the Debian packages in build-deb/ (installed in a root of their own),
PLINTH under systemd in a container (as root, with systemd-nspawn),
PLINTH without Qt in build-noqt/, the suite under ASan and UBSan in
build-asan/, the fuzz corpora in build-fuzz/ (where clang is installed) and
the threaded tests under TSan in build-tsan/. Its arguments go to the ctest
runs of the suite (build/ and build-asan/):
$ctest_selection_help
Setting: CI=true makes a missing clang, and a systemd stage that cannot
run (not root, no systemd-nspawn), an error, where either stage is
otherwise left out with a line.
USAGE
    exit 0
    ;;
  refuse)
    {
      echo "test.sh: $ctest_selection_refused"
      echo "usage: ./test.sh $ctest_selection_usage"
    } >&2
    exit 2
    ;;
esac

./scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 4)
export QT_QPA_PLATFORM=offscreen
started=$SECONDS
stage() { echo "test.sh: $1 ($((SECONDS - started)) s)"; }
# Every build here treats a warning in the project's own sources as an error
# (scripts/tsan.sh reads it from the environment).
export MIRELTA_WERROR=ON

# Every include by its prefix and in the direction the READMEs state (also a
# test of the suite): a break is named at once, before anything is built.
python3 scripts/check-includes.py
stage "includes follow the layout"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELTA_WERROR=ON
cmake --build build -j"$jobs"
# Each ctest stage is red where it finds no test, and where a test skipped
# without saying why (scripts/ctest-stage.py).
scripts/ctest-stage.py build -j"$jobs" "$@"
stage "suite passed"

# The three Debian packages, made by the README's one command and installed,
# run, upgraded, removed and purged for real in a root of the test's own
# (test/packaging/); it ends with "N passed, N failed".
test/packaging/package-stage.sh
stage "packages made, installed, upgraded and purged"

# PLINTH under a real systemd: a container booted from an overlay of / with
# the plinth package installed, each row of the unit's promises tried as an operator
# would (test/controller/packaging/systemd-stage.sh). It needs root and
# systemd-nspawn; where either is missing it is left out with a line, and
# under CI=true (where both are there) that is a fault.
test/controller/packaging/systemd-stage.sh build build-deb/packages
stage "PLINTH ran under systemd"

# PLINTH and its tools build on a machine without Qt: configured with the Qt
# programs left out, the build must not even look for it.
cmake -S . -B build-noqt -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELTA_WITH_QT=OFF -DMIRELTA_WERROR=ON >/dev/null
if grep -q '^Qt6_DIR:' build-noqt/CMakeCache.txt; then
  echo "test.sh: the build without the Qt programs looked for Qt" >&2
  exit 1
fi
cmake --build build-noqt -j"$jobs" --target PLINTH tmcl-sim device_pictures pty-bridge restart-peer tty-release zentra-conf
stage "PLINTH and its tools built without Qt"

# The whole suite once more with ASan and UBSan (float-cast-overflow
# included); the first report fails its test.
source test/sanitizers/env.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELTA_SANITIZE=address -DMIRELTA_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
scripts/ctest-stage.py build-asan -j"$jobs" "$@"
stage "suite passed under ASan and UBSan"

# Each fuzz target over its seed corpus under libFuzzer; the long hunt is
# scripts/fuzz.sh. CI's machine has clang (scripts/setup.sh installs it), so
# there a missing clang is a fault, not a stage to leave out.
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELTA_FUZZ=ON -DMIRELTA_WERROR=ON >/dev/null
  cmake --build build-fuzz -j"$jobs"
  scripts/ctest-stage.py build-fuzz -j"$jobs"
  stage "fuzz corpora passed under libFuzzer"
elif [[ "${CI:-}" == true ]]; then
  echo "test.sh: clang not installed (scripts/setup.sh installs it): the fuzz targets cannot be built with libFuzzer" >&2
  exit 1
else
  echo "test.sh: clang not installed, fuzz targets not built with libFuzzer"
fi

# The link thread and the controller's threads under TSan.
scripts/tsan.sh
stage "threaded tests passed under TSan"
