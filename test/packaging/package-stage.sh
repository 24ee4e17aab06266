#!/usr/bin/env bash
# The package stage of ./test.sh: the one command of the README's section
# for device makers makes the three packages in build-deb/, and
# package-test.sh checks and installs them in a root of its own, with the
# simulators of build/ (the plain suite's build). It needs root's rights (a
# mount namespace, dpkg); CI runs as root, and there a run without them is
# red. Bounded: the checks (a second package build in a folder of another
# name, the install, upgrade and purge) end within 25 minutes at the latest.
#
#   test/packaging/package-stage.sh   (no arguments)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/script-arguments.sh
arguments_usage package-stage.sh "usage: test/packaging/package-stage.sh [-h | --help]" \
  "Makes the three Debian packages in build-deb/ and installs, runs, upgrades and purges them
in a root of its own, with the simulators of build/. Needs root's rights; CI=true makes a
run without them an error, where it is otherwise left out with a line."
arguments_help "$@"
(($# == 0)) || arguments_refuse_word "$1"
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
