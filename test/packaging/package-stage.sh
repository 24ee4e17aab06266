#!/usr/bin/env bash
# The package stage of ./test.sh: the one command of the README's section
# for device makers makes the three packages in build-deb/, and
# package-test.sh checks and installs them in a root of its own, with the
# simulators of build/ (the plain suite's build). It needs root's rights (a
# mount namespace, dpkg); CI runs as root, and there a run without them is
# red. Bounded: the checks (a second package build in a folder of another
# name, the install, upgrade and purge) end within 25 minutes at the latest.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ((EUID != 0)); then
  if [[ ${CI:-} == true ]]; then
    echo "test.sh: the package stage needs root's rights (a mount namespace and dpkg), which CI gives" >&2
    exit 1
  fi
  echo "test.sh: not root: the package stage is left out (it installs with dpkg in a mount namespace of its own)"
  exit 0
fi
cmake --workflow --preset packages
timeout --kill-after=10 1500 test/packaging/package-test.sh . build-deb build
