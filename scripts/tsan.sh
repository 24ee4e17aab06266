#!/usr/bin/env bash
# The threaded tests under ThreadSanitizer, built in build-tsan/: the exam
# program's link thread (ZentraCom and its pass-through server), the PC
# tool's link thread and reader (updater/link), the pause both links wake
# (common/loopwake) and the controller's threads (inner display, soft
# timers, TCP and USB links, motors,
# serial ports, and PLINTH itself in the app tests). The first report fails
# its test; test/sanitizers/tsan.supp says which Qt-internal races are
# suppressed and why. Red where no test is found and where a test skipped
# without saying why (scripts/ctest-stage.py). Extra arguments go to ctest.
# MIRELTA_WERROR=ON in the environment (the test command sets it) makes
# warnings errors.
#
#   scripts/tsan.sh [ctest arguments]   (ctest's choice of tests: see --help)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/ctest-selection.sh
ctest_selection "$@"
case $ctest_selection_verdict in
  help)
    cat <<USAGE
usage: scripts/tsan.sh $ctest_selection_usage
Builds the threaded tests under ThreadSanitizer in build-tsan/ and runs them.
Its arguments go to that ctest run:
$ctest_selection_help
Setting: MIRELTA_WERROR=ON makes warnings errors.
USAGE
    exit 0
    ;;
  refuse)
    {
      echo "tsan.sh: $ctest_selection_refused"
      echo "usage: scripts/tsan.sh $ctest_selection_usage"
    } >&2
    exit 2
    ;;
esac

./scripts/setup.sh
source test/sanitizers/env.sh
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELTA_SANITIZE=thread -DMIRELTA_WERROR="${MIRELTA_WERROR:-OFF}" >/dev/null
cmake --build build-tsan -j"$jobs" --target \
  test_devicelink_link test_devicelink_packet_number \
  test_display test_plinth_timers test_plinth_links test_plinth_motors test_plinth_serial \
  test_plinth_app test_plinth_exam_link PLINTH tmcl-sim \
  test_updater_link test_updater_transfer test_updater_reader test_loopwake
export QT_QPA_PLATFORM=offscreen
scripts/ctest-stage.py build-tsan -j"$jobs" \
  -R '^(loopwake|devicelink|display|plinth_(timers|links|motors|serial|app)|updater\.(Cases/)?(PcLink|PcLinkAnswers|PcLinkRefusedSubPacket|FileTransfer|UpdateParts|MidFileFailure|StalledFile|DeviceLists|ProgramPart|Database|Reader|ReaderPieces))\.' \
  -E '^display\.window\.' "$@"
