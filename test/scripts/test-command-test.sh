#!/usr/bin/env bash
# The test command's stages (test.sh, and scripts/tsan.sh within it) on a
# copy of them, with stand-ins for the build: cmake gives each build folder
# the case's own list of tests, which the real ctest runs. Every ctest stage
# (the plain suite, the ASan suite, the fuzz corpora, the TSan tests) is red
# where it finds no test, and where a test skipped without saying why,
# naming the test; a skip that says why is none. Without clang the fuzz
# stage is left out with a line, but under CI=true (where scripts/setup.sh
# has installed clang) the command is red.
#
#   test-command-test.sh REPOSITORY
set -uo pipefail
repository=$1
source "$(dirname "$0")/script-test.sh"

tree=$work/tree
mkdir -p "$tree/scripts" "$tree/test/sanitizers" "$work/bin" "$work/clang" "$work/tests"
cp "$repository/test.sh" "$tree/"
cp "$repository/scripts/tsan.sh" "$repository/scripts/ctest-stage.py" "$repository/scripts/script_arguments.py" \
  "$repository/scripts/ctest-selection.sh" "$tree/scripts/"
cp "$repository/test/sanitizers/env.sh" "$tree/test/sanitizers/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup.sh"
: >"$tree/scripts/check-includes.py"
# The package stage's own test counts its checks; here it stands in passing.
mkdir -p "$tree/test/packaging"
printf '#!/bin/sh\necho "1 passed, 0 failed"\n' >"$tree/test/packaging/package-stage.sh"
chmod +x "$tree/scripts/setup.sh" "$tree/test/packaging/package-stage.sh"
# The systemd stage boots a container: a stand-in that says it ran.
mkdir -p "$tree/test/controller/packaging"
printf '#!/bin/sh\necho "0 passed, 0 failed"\n' >"$tree/test/controller/packaging/systemd-stage.sh"
chmod +x "$tree/test/controller/packaging/systemd-stage.sh"

# Only the tools the command runs, so that clang is there only where a case
# puts it; python3 as itself, not a version manager's shim.
for tool in bash sh ctest nproc dirname basename grep mkdir cp cat rm; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
ln -s "$(python3 -c 'import sys; print(sys.executable)')" "$work/bin/python3"
printf '#!/bin/sh\nexit 0\n' >"$work/clang/clang"
cp "$work/clang/clang" "$work/clang/clang++"
chmod +x "$work/clang/clang" "$work/clang/clang++"

# cmake: a configuration (-B FOLDER) writes the folder's tests, those of
# $work/tests/FOLDER where the case gives any, else every kind of test that
# passes; a build does nothing.
cat >"$work/bin/cmake" <<'EOF'
#!/usr/bin/env bash
[[ $1 == --build ]] && exit 0
while (($#)); do
  [[ $1 == -B ]] && folder=$2
  shift
done
mkdir -p "$folder"
: >"$folder/CMakeCache.txt"
tests=$STAND_IN_TESTS/$(basename "$folder")
[[ -e $tests ]] || tests=$STAND_IN_TESTS/passing
cp "$tests" "$folder/CTestTestfile.cmake"
EOF
chmod +x "$work/bin/cmake"

# A test's line of a CTestTestfile.cmake: NAME, its shell command, and
# whether 77 is its skip.
test_line() {
  printf 'add_test([=[%s]=] "/bin/sh" "-c" [=[%s]=])\n' "$1" "$2"
  [[ ${3:-} == skips ]] && printf 'set_tests_properties([=[%s]=] PROPERTIES SKIP_RETURN_CODE 77)\n' "$1"
}
# Named to match scripts/tsan.sh's pattern too.
{
  test_line loopwake.Passes 'echo passed'
  test_line loopwake.SkipsSayingWhy 'echo "SKIPPED: nothing here to check"; exit 77' skips
  test_line loopwake.SkipsInGoogleTestSayingWhy \
    'printf "[ RUN      ] A.B\nA.cpp:3: Skipped\nno display here\n[  SKIPPED ] A.B (0 ms)\n"; exit 77' skips
} >"$work/tests/passing"
: >"$work/tests/none"
{
  cat "$work/tests/passing"
  test_line loopwake.SkipsWithoutAWord 'exit 77' skips
} >"$work/tests/silent"
{
  cat "$work/tests/passing"
  test_line loopwake.SkipsInGoogleTestWithoutAWord \
    'printf "[ RUN      ] A.B\nA.cpp:3: Skipped\n\n[  SKIPPED ] A.B (0 ms)\n"; exit 77' skips
} >"$work/tests/gtest-silent"

# Runs the command with FOLDER's tests taken from LIST (or every folder
# passing), clang there or not, CI=true or not; its output in $work/out.
run_command() {
  local folder=$1 list=$2 clang=$3 ci=$4 path=$work/bin
  rm -rf "$tree"/build* "$work/case"
  mkdir "$work/case"
  [[ $folder == - ]] || cp "$work/tests/$list" "$work/case/$folder"
  cp "$work/tests/passing" "$work/case/passing"
  [[ $clang == clang ]] && path=$work/bin:$work/clang
  env -i HOME="$HOME" PATH="$path" STAND_IN_TESTS="$work/case" ${ci:+CI=$ci} \
    "$tree/test.sh" >"$work/out" 2>&1
}

# The line of each folder's stage once it passed.
declare -A passed_line=(
  [build]="test.sh: suite passed ("
  [systemd]="test.sh: PLINTH ran under systemd"
  [build-asan]="test.sh: suite passed under ASan"
  [build-fuzz]="test.sh: fuzz corpora passed"
  [build-tsan]="test.sh: threaded tests passed"
)

case_name="every stage with tests that pass or skip saying why"
if ! run_command - - clang true; then
  fail "red:"$'\n'"$(cat "$work/out")"
fi
for folder in "${!passed_line[@]}"; do
  grep -qF "${passed_line[$folder]}" "$work/out" || fail "no \"${passed_line[$folder]}\":"$'\n'"$(cat "$work/out")"
done
grep -qF "test.sh: packages made, installed, upgraded and purged (" "$work/out" ||
  fail "the package stage did not run:"$'\n'"$(cat "$work/out")"

for folder in build build-asan build-fuzz build-tsan; do
  for kind in none silent gtest-silent; do
    [[ $kind == gtest-silent && $folder != build ]] && continue
    case_name="$folder: $kind"
    if run_command "$folder" "$kind" clang true; then
      fail "green:"$'\n'"$(cat "$work/out")"
      continue
    fi
    grep -qF "${passed_line[$folder]}" "$work/out" && fail "its stage passed:"$'\n'"$(cat "$work/out")"
    case $kind in
    none) expected="No tests were found" ;;
    silent) expected="loopwake.SkipsWithoutAWord skipped without saying why" ;;
    gtest-silent) expected="loopwake.SkipsInGoogleTestWithoutAWord skipped without saying why" ;;
    esac
    grep -qF "$expected" "$work/out" || fail "no \"$expected\":"$'\n'"$(cat "$work/out")"
    grep -qE "(SkipsSayingWhy|SkipsInGoogleTestSayingWhy) skipped without" "$work/out" &&
      fail "a skip that says why is named:"$'\n'"$(cat "$work/out")"
  done
done

case_name="no clang, not CI"
if ! run_command - - no-clang ""; then
  fail "red:"$'\n'"$(cat "$work/out")"
fi
grep -qF "test.sh: clang not installed, fuzz targets not built with libFuzzer" "$work/out" ||
  fail "no line for the fuzz stage left out:"$'\n'"$(cat "$work/out")"
grep -qF "${passed_line[build-tsan]}" "$work/out" || fail "the TSan stage did not run:"$'\n'"$(cat "$work/out")"

case_name="no clang, CI=true"
if run_command - - no-clang true; then
  fail "green:"$'\n'"$(cat "$work/out")"
fi
grep -qF "test.sh: clang not installed (scripts/setup.sh installs it)" "$work/out" ||
  fail "the fault is not named:"$'\n'"$(cat "$work/out")"

finish
