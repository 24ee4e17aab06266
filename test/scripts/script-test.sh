# shellcheck shell=bash
# What the tests of the demo's scripts share, sourced by each: a work folder
# that goes with the test, checks that count their failures, and the session
# a script under test runs in (its leader's pid in $session), so that
# whatever it leaves behind is found, named and then ended. ctest runs each
# test below test-keeper run (CMakeLists.txt), which also ends and names
# whatever the test itself left, in any session, and fails it.
#
#   source script-test.sh
#   case_name="..."; fail TEXT              # a failed check of this case
#   wait_for_text FILE TEXT [line]          # TEXT in FILE (a whole line) within 10 s
#   file_within FILE [SECONDS]              # whether FILE is there within 10 s (SECONDS)
#   session_ended_within SECONDS            # whether the leader has ended by then
#   expect_session_end WHAT STATUS [MORE]   # the leader's status, then nothing of it alive
#   session_processes [PGREP OPTIONS]       # the ids of what runs in $session, if any
#   script_test_cleanup_also() { ...; }     # more to end when the test ends
#   finish                                  # the verdict and the exit code
work=$(mktemp -d)
session=0
failures=0
case_name=""
script_test_cleanup_also() { :; }
# The processes of $session, the session a script under test runs in; none
# (and a failure) where $session names none, for pgrep -s takes an empty
# number or 0 for pgrep's own session: ctest's, with the user's shell and
# every test beside it. This script's own session is never named either.
session_processes() {
  [[ $session =~ ^[0-9]+$ ]] && ((session > 1)) || return 1
  [[ $session != "$(ps -o sid= -p $$ | tr -d ' ')" ]] || return 1
  pgrep -s "$session" "$@"
}
# A signal that lands on a copy of this shell before it has become the
# program it starts (a script under test stopped at once) ends the copy
# through this EXIT trap too: only the test's own shell cleans up, or the
# copy would remove the work folder under the test's feet.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/own-traps.sh"
script_test_cleanup() {
  trap_is_ours EXIT || return 0
  kill -KILL $(session_processes) 2>/dev/null
  script_test_cleanup_also
  rm -rf "$work"
}
trap script_test_cleanup EXIT

fail() {
  echo "FAILED: $case_name: $*"
  failures=$((failures + 1))
}

wait_for_text() {
  local grep_options=-qF
  [[ "${3:-}" == line ]] && grep_options=-qxF
  for _ in $(seq 1 200); do
    grep "$grep_options" -- "$2" "$1" && return 0
    sleep 0.05
  done
  fail "no ${3:-text} \"$2\" within 10 s in $(basename "$1"):"$'\n'"$(cat "$1")"
  return 1
}

file_within() {
  local tries
  for ((tries = 0; tries < ${2:-10} * 20; tries++)); do
    [[ -e "$1" ]] && return 0
    sleep 0.05
  done
  return 1
}

session_ended_within() {
  local tries
  for ((tries = 0; tries < $1 * 20; tries++)); do
    kill -0 "$session" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

expect_session_end() {
  local status=0 left
  wait "$session" || status=$?
  ((status == $2)) || fail "$1 ended with $status, not $2${3:+; $3}"
  left=$(session_processes -a)
  [[ -z "$left" ]] || fail "left running after $1's end:"$'\n'"$left"
  kill -KILL $(session_processes) 2>/dev/null
  session=0
}

finish() {
  if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "every case passed"
  exit 0
}
