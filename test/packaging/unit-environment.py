#!/usr/bin/env python3
"""The environment systemd gives a service's processes from its unit file,
read as systemd reads it, for a root where no systemd runs (a chroot).

    unit-environment.py ROOT UNIT_FILE

UNIT_FILE is the unit's path in ROOT. Its Environment= assignments come
first, then those of its drop-ins; after them every EnvironmentFile= in the
same order, whose assignments override the Environment= ones (a drop-in's
Environment= does not win over the unit's file). The drop-ins are the
*.conf files of NAME.d/ in /etc, /run and /lib's systemd/system, a name in
/etc hiding the same name in /run and /lib, taken in the order of their
names. An empty Environment= or EnvironmentFile= forgets what came before
it. Prints NAME=VALUE, one a line, each name once with the value systemd
would give it.
"""
import os
import re
import shlex
import sys

USAGE = "usage: unit-environment.py ROOT UNIT_FILE"
NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


def unit_lines(path):
    """The unit file's lines, continuation lines joined, comments left out."""
    lines, pending = [], ""
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not pending and line.lstrip().startswith(("#", ";")):
                continue
            if line.endswith("\\"):
                pending += line[:-1] + " "
                continue
            lines.append((pending + line).strip())
            pending = ""
    if pending:
        lines.append(pending.strip())
    return lines


def drop_ins(root, unit_name):
    chosen = {}
    for folder in ("lib", "run", "etc"):  # later folders hide earlier ones
        d = os.path.join(root, folder, "systemd/system", unit_name + ".d")
        if os.path.isdir(d):
            for name in os.listdir(d):
                if name.endswith(".conf"):
                    chosen[name] = os.path.join(d, name)
    return [chosen[name] for name in sorted(chosen)]


def assignments_of_file(path):
    """An environment file's NAME=VALUE lines, as systemd reads them: comments
    (# or ;) and blank lines left out, quotes taken off the value."""
    found = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith(("#", ";")) or "=" not in line:
                continue
            name, value = line.split("=", 1)
            name = name.strip()
            if not NAME.match(name):
                continue
            words = shlex.split(value, comments=False, posix=True) if value.strip() else [""]
            found.append((name, " ".join(words)))
    return found


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(USAGE)
        print(__doc__.strip())
        return 0
    if len(argv) != 3:
        print("unit-environment.py: " + ("unknown argument " + argv[3] if len(argv) > 3 else "ROOT and UNIT_FILE needed"), file=sys.stderr)
        print(USAGE, file=sys.stderr)
        return 2
    root, unit = argv[1], argv[2]
    environment, files = [], []
    for path in [os.path.join(root, unit.lstrip("/"))] + drop_ins(root, os.path.basename(unit)):
        for line in unit_lines(path):
            key, sep, value = line.partition("=")
            key, value = key.strip(), value.strip()
            if not sep:
                continue
            if key == "Environment":
                if not value:
                    environment = []
                for word in shlex.split(value, posix=True):
                    name, eq, _ = word.partition("=")
                    if eq and NAME.match(name):
                        environment.append(tuple(word.split("=", 1)))
            elif key == "EnvironmentFile":
                if not value:
                    files = []
                else:
                    files.append(value)
    result = dict(environment)
    for entry in files:
        optional = entry.startswith("-")
        path = os.path.join(root, entry.lstrip("-").lstrip("/"))
        if not os.path.isfile(path):
            if optional:
                continue
            print(f"unit-environment.py: the environment file {entry.lstrip('-')} is missing (the unit would not start)", file=sys.stderr)
            return 1
        for name, value in assignments_of_file(path):
            result[name] = value
    for name, value in result.items():
        print(f"{name}={value}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
