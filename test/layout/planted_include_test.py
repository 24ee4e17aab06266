#!/usr/bin/env python3
"""The include check on a copy of the tree: the copy passes as it is, and
fails, naming file and line, once an include against the layout is planted
in it. Cases: an include against the stated direction (also between two
folders of the framework), and a project header included without its prefix."""
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(sys.argv[1])
CHECK = os.path.join(SOURCE, "scripts", "check-includes.py")

CASES = [
    # (planted file, its text, what the check must say)
    ("exam/model/Planted.cpp", '#include "model/Eyes.h"\n#include "framework/steps/TestStep.h"\n',
     "exam/model/Planted.cpp:2: includes exam/framework/steps/TestStep.h, which exam/model/README.md does not allow"),
    ("exam/answerpanels/dog/Planted.cpp", '#include "charts/acuity/AcuityTestStep.h"\n',
     "exam/answerpanels/dog/Planted.cpp:1: includes exam/charts/acuity/AcuityTestStep.h, which "
     "exam/answerpanels/README.md does not allow"),
    ("updater/link/Planted.cpp", '#include "plinth/platform/serial/PseudoTerminal.h"\n',
     "updater/link/Planted.cpp:1: includes controller/platform/serial/PseudoTerminal.h, which "
     "updater/README.md does not allow"),
    ("exam/framework/images/Planted.cpp", '#include "framework/symbols/SymbolWidget.h"\n',
     "exam/framework/images/Planted.cpp:1: includes exam/framework/symbols/SymbolWidget.h, which "
     "exam/framework/images/README.md does not allow"),
    ("exam/shell/Planted.cpp", '#include <Eyes.h>\n',
     'exam/shell/Planted.cpp:1: include "Eyes.h" as "model/Eyes.h"'),
]


def copy_tree(target):
    for top in ("exam", "controller", "updater", "common", "scripts"):
        for folder, dirs, files in os.walk(os.path.join(SOURCE, top)):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            for name in files:
                if name.endswith((".h", ".cpp", ".md", ".py")):
                    source = os.path.join(folder, name)
                    dest = os.path.join(target, os.path.relpath(source, SOURCE))
                    os.makedirs(os.path.dirname(dest), exist_ok=True)
                    shutil.copyfile(source, dest)


def check(root):
    run = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
    return run.returncode, run.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="includes-") as root:
        copy_tree(root)
        code, out = check(root)
        if code != 0:
            failures.append("the unplanted copy fails:\n" + out)
        for path, text, expected in CASES:
            planted = os.path.join(root, path)
            with open(planted, "w", encoding="utf-8") as f:
                f.write(text)
            code, out = check(root)
            os.remove(planted)
            if code == 0 or expected not in out:
                failures.append("%s: exit %d, expected a line with\n  %s\ngot:\n%s" % (path, code, expected, out))
    for failure in failures:
        print("FAIL " + failure)
    print("%d of %d cases failed" % (len(failures), len(CASES) + 1))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
