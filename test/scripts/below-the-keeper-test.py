#!/usr/bin/env python3
"""Every scripts.* test of a build runs below the keeper (test-keeper run --
COMMAND), as ctest itself runs it: whatever a script leaves running is then
ended, named, and fails its test. Reads the build's test list from ctest.

    below-the-keeper-test.py BUILD_DIR TEST-KEEPER
"""
import json
import os
import subprocess
import sys


def main():
    if len(sys.argv) != 3:
        print("usage: below-the-keeper-test.py BUILD_DIR TEST-KEEPER", file=sys.stderr)
        return 2
    build, keeper = sys.argv[1], os.path.realpath(sys.argv[2])
    listed = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True,
                            timeout=60)
    if listed.returncode != 0:
        print("FAILED: ctest could not list the tests:\n" + listed.stderr)
        return 1
    scripts = [t for t in json.loads(listed.stdout)["tests"] if t["name"].startswith("scripts.")]
    if not scripts:
        print("FAILED: no scripts.* test in the build's list")
        return 1
    bare = [t["name"] + ": " + " ".join(t.get("command", [])) for t in scripts
            if len(t.get("command", [])) < 4 or os.path.realpath(t["command"][0]) != keeper
            or t["command"][1:3] != ["run", "--"]]
    for line in bare:
        print("FAILED: not below test-keeper run: " + line)
    if bare:
        return 1
    print("every case passed (%d scripts.* tests below the keeper)" % len(scripts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
