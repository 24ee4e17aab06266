#!/usr/bin/env python3
"""One ctest stage of the test command (test.sh, scripts/tsan.sh): ctest over
a build folder, with the output of every failed test, red where it finds no
test and where a test skipped without saying why.

    ctest-stage.py BUILD_DIR [ctest arguments...]

A pattern that matches nothing, or a build that lost its tests, would
otherwise pass with "No tests were found!!!". A test counts as skipped by its
exit code alone (77, SKIP_RETURN_CODE), and it says why in its output: a
skip with no line of its own there (blank lines and GoogleTest's own frame
lines say nothing) turns the stage red, naming the test. The GoogleTest
programs fail such a skip themselves (test/support/testmain/RunTests.h);
this holds the scripts and every other program to it too.
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from script_arguments import Arguments  # noqa: E402

ARGUMENTS = Arguments(
    "ctest-stage.py", "usage: scripts/ctest-stage.py [-h | --help] BUILD_DIR [ctest arguments...]",
    "Runs ctest over BUILD_DIR with the output of every failed test; red where it finds no\n"
    "test and where a test skipped without saying why. The ctest arguments go to that run.")

# What GoogleTest prints around a test whatever it says itself.
GTEST_FRAME = re.compile(
    r"^(\[[ =A-Z-]{10}\]|Note: (Google Test filter|Randomizing tests' orders)|Running main\(\) from "
    r"|\s*YOU HAVE \d+ DISABLED TESTS?$|.*:\d+: Skipped$)")


def says_why(output):
    return any(line.strip() and not GTEST_FRAME.match(line) for line in output.splitlines())


def silent_skips(report):
    names = []
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.find("skipped") is None:
            continue
        out = case.find("system-out")
        if not says_why((out.text or "") if out is not None else ""):
            names.append(case.get("name"))
    return names


def main():
    ARGUMENTS.help(sys.argv[1:])
    if len(sys.argv) < 2:
        ARGUMENTS.refuse("no BUILD_DIR given")
    if sys.argv[1].startswith("-"):
        ARGUMENTS.refuse_word(sys.argv[1])
    if not os.path.isdir(sys.argv[1]):
        ARGUMENTS.refuse("no build folder " + sys.argv[1])
    build = os.path.abspath(sys.argv[1])
    report = os.path.join(build, "Testing", "Temporary", "ctest-stage.xml")
    if os.path.exists(report):
        os.remove(report)
    result = subprocess.run(["ctest", "--test-dir", build, "--output-on-failure", "--no-tests=error",
                             "--output-junit", report] + sys.argv[2:]).returncode
    if not os.path.exists(report):
        if result == 0:
            print(f"ctest-stage: ctest wrote no report of its tests ({report})", file=sys.stderr)
        return result or 1
    silent = silent_skips(report)
    for name in silent:
        print(f"ctest-stage: {name} skipped without saying why (no line of its own in its output)",
              file=sys.stderr)
    return result or (1 if silent else 0)


if __name__ == "__main__":
    sys.exit(main())
