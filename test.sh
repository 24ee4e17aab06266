#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test. Extra
# arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$jobs" "$@"

# PLINTH and its tools build on a machine without Qt: configured with the Qt
# programs left out, the build must not even look for it.
cmake -S . -B build-noqt -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELTA_WITH_QT=OFF >/dev/null
if grep -q '^Qt6_DIR:' build-noqt/CMakeCache.txt; then
  echo "test.sh: the build without the Qt programs looked for Qt" >&2
  exit 1
fi
cmake --build build-noqt -j"$jobs" --target PLINTH tmcl-sim device_pictures pty-bridge
echo "test.sh: PLINTH and its tools built without Qt"
