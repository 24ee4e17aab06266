# shellcheck shell=bash
# The arguments that test.sh and scripts/tsan.sh pass on to ctest: its
# choice of tests and how much it says, nothing else, as the rest of a run
# (its jobs, its report, the output of a failed test) is the stage's own.
# Anything else, a typo among it, is refused before anything is installed
# or built, as ctest itself would only refuse it after the build.
#
#   source scripts/ctest-selection.sh
#   ctest_selection "$@"   # sets ctest_selection_verdict: run, help or refuse
#                          # (then ctest_selection_refused says why)
#   echo "usage: ./test.sh $ctest_selection_usage"
ctest_selection_usage='[-h | --help] [-R REGEX] [-E REGEX] [-L REGEX] [-LE REGEX] [--repeat until-fail:N] [-V | -VV] [--stop-on-failure]'
ctest_selection_help='  -R, --tests-regex REGEX      only the tests whose names match REGEX
  -E, --exclude-regex REGEX    leave out the tests whose names match REGEX
  -L, --label-regex REGEX      only the tests whose labels match REGEX
  -LE, --label-exclude REGEX   leave out the tests whose labels match REGEX
  --repeat until-fail:N        each test up to N times, ending at its first
                               failure (a failed test is never run again)
  -V, -VV, --verbose, --extra-verbose
                               every test'"'"'s output, not only a failed one'"'"'s
  --stop-on-failure            end a stage at its first failed test
  -h, --help                   this text; nothing is installed, built or run'
ctest_selection_verdict=run
ctest_selection_refused=""
ctest_selection() {
  ctest_selection_verdict=run
  ctest_selection_refused=""
  local given=$#
  while (($# > 0)); do
    case $1 in
      -h | --help)
        # Alone, as for every command (scripts/script-arguments.sh).
        if ((given == 1)); then
          ctest_selection_verdict=help
        else
          ctest_selection_verdict=refuse
          ctest_selection_refused="$1 takes no other arguments"
        fi
        return 0
        ;;
      --repeat)
        # Only the repeat that hunts a fault: a test that fails now and then
        # has a cause to find, and a run that tries it again would hide it.
        if (($# < 2)) || [[ ! $2 =~ ^until-fail:[1-9][0-9]*$ ]]; then
          ctest_selection_verdict=refuse
          ctest_selection_refused="--repeat takes until-fail:N alone (a failed test is not run again)"
          return 0
        fi
        shift 2
        ;;
      -R | -E | -L | -LE | --tests-regex | --exclude-regex | --label-regex | --label-exclude)
        if (($# < 2)); then
          ctest_selection_verdict=refuse
          ctest_selection_refused="$1 needs a value"
          return 0
        fi
        shift 2
        ;;
      -V | -VV | --verbose | --extra-verbose | --stop-on-failure)
        shift
        ;;
      *)
        ctest_selection_verdict=refuse
        ctest_selection_refused="unknown argument $(printf '%q' "$1")"
        return 0
        ;;
    esac
  done
}
