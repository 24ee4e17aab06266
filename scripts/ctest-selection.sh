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
ctest_selection_usage='[-h | --help] [-R REGEX] [-E REGEX] [-L REGEX] [-LE REGEX] [--repeat MODE:N] [-V | -VV] [--stop-on-failure]'
ctest_selection_help='  -R, --tests-regex REGEX      only the tests whose names match REGEX
  -E, --exclude-regex REGEX    leave out the tests whose names match REGEX
  -L, --label-regex REGEX      only the tests whose labels match REGEX
  -LE, --label-exclude REGEX   leave out the tests whose labels match REGEX
  --repeat MODE:N              each test again: until-fail:N, until-pass:N, after-timeout:N
  -V, -VV, --verbose, --extra-verbose
                               every test'"'"'s output, not only a failed one'"'"'s
  --stop-on-failure            end a stage at its first failed test
  -h, --help                   this text; nothing is installed, built or run'
ctest_selection_verdict=run
ctest_selection_refused=""
ctest_selection() {
  ctest_selection_verdict=run
  ctest_selection_refused=""
  while (($# > 0)); do
    case $1 in
      -h | --help)
        ctest_selection_verdict=help
        return 0
        ;;
      -R | -E | -L | -LE | --tests-regex | --exclude-regex | --label-regex | --label-exclude | --repeat)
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
