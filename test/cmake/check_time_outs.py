#!/usr/bin/env python3
"""Fails naming every test of the build tree that has no time-out, so that a
hang of any test ends that test instead of stalling the whole run.

    check_time_outs.py CTEST BUILD_DIR WORK_DIR

The tests are listed by a ctest of their own in WORK_DIR (its log lands
there, not in the build tree's, which the running ctest writes)."""
import json
import os
import subprocess
import sys


def main():
    ctest, build, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(work, "CTestTestfile.cmake"), "w") as out:
        out.write('subdirs("%s")\n' % build)
    listing = subprocess.run([ctest, "--show-only=json-v1", "--test-dir", work],
                             check=True, capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    missing = []
    for test in tests:
        timeouts = [p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
        if not timeouts or float(timeouts[0]) <= 0:
            missing.append(test["name"])
    for name in missing:
        print("no time-out: %s" % name)
    print("%d of %d tests have no time-out" % (len(missing), len(tests)))
    return 1 if missing or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
