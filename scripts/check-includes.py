#!/usr/bin/env python3
"""Holds every #include of the project against two rules, and fails naming
the file and line of each include that breaks one:

1. A project header is included by its prefix, which names its program and
   layer: exam/<layer>/... as "<layer>/...", controller/... as
   "plinth/...", updater/... as "pcupdater/...", common/<lib>/... as
   "<lib>/...". (Test headers are the tests' own: they are not checked.)
2. A product folder includes only what its README allows: the folders named
   in its "May include:" line (with "what it may include" taking over the
   named folder's own list), besides itself; "Includes nothing of the
   project" or "Nothing else of the project" allows none. A file falls under
   the README of its nearest folder that has such a line.

    check-includes.py [--root DIR] [--fix]

--fix rewrites the includes of rule 1 to their prefix spelling (it leaves
rule 2 to the developer).
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from script_arguments import Arguments  # noqa: E402

ARGUMENTS = Arguments(
    "check-includes.py", "usage: scripts/check-includes.py [-h | --help] [--root DIR] [--fix]",
    "Checks every include of the project's sources: spelt by its prefix, and in the direction\n"
    "the folders' READMEs allow. --fix rewrites the spellings; --root names the source tree.")

PRODUCT = ("exam", "controller", "updater", "common")
SCANNED = PRODUCT + ("test", "bench")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^(\s*#\s*include\s*)([<"])([^>"]+)([>"])(.*)$')


def spelling(path):
    """The prefix spelling of a product header's path from the root."""
    parts = path.split("/")
    if parts[0] == "exam":
        return "/".join(parts[1:])
    if parts[0] == "controller":
        return "plinth/" + "/".join(parts[1:])
    if parts[0] == "updater":
        return "pcupdater/" + "/".join(parts[1:])
    if parts[0] == "common":
        return "/".join(parts[1:])
    raise ValueError(path)


def walk(root, tops):
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "corpus")
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


class Headers:
    def __init__(self, root):
        self.root = root
        self.paths = set()
        self.by_spelling = {}
        self.by_name = {}
        for path in walk(root, PRODUCT):
            if not path.endswith((".h", ".hpp")):
                continue
            self.by_spelling[spelling(path)] = path
            self.paths.add(path)
            self.by_name.setdefault(os.path.basename(path), []).append(path)
        # Test headers that share a name with a product header: a bare
        # include of the name from a test means the test's own.
        self.test_names = {os.path.basename(p) for p in walk(root, ("test", "bench")) if p.endswith(".h")}

    def resolve(self, including, text, quoted):
        """The product header an include names, and whether it is spelt by
        its prefix; (None, True) for anything else."""
        if text in self.by_spelling:
            return self.by_spelling[text], True
        if quoted:
            near = os.path.normpath(os.path.join(os.path.dirname(including), text)).replace(os.sep, "/")
            if near in self.paths:
                return near, False
            if os.path.isfile(os.path.join(self.root, near)):
                return None, True  # a header of the tests' own, beside the file
        if "/" not in text and text in self.test_names and including.split("/")[0] in ("test", "bench"):
            return None, True
        # A bare or partial path of a project header (found through an
        # include folder of the build).
        candidates = [p for p in self.by_name.get(os.path.basename(text), []) if p.endswith("/" + text)]
        if not candidates:
            return None, True
        if len(candidates) > 1:
            # The header of the including file's own program.
            parts = including.split("/")
            program = parts[1] if parts[0] in ("test", "bench") else parts[0]
            mine = [p for p in candidates if p.startswith(program + "/")]
            if len(mine) == 1:
                candidates = mine
            else:
                same = [p for p in candidates if os.path.dirname(p) == os.path.dirname(including)]
                if len(same) != 1:
                    return "ambiguous: " + " or ".join(candidates), False
                candidates = same
        return candidates[0], False


class Directions:
    """What each product folder may include, read from the READMEs."""

    NONE = re.compile(r"includes nothing of the project", re.IGNORECASE)

    def __init__(self, root):
        self.rules = {}
        for top in PRODUCT:
            for folder, dirs, files in os.walk(os.path.join(root, top)):
                if "README.md" not in files:
                    continue
                rel = os.path.relpath(folder, root).replace(os.sep, "/")
                with open(os.path.join(folder, "README.md"), encoding="utf-8") as f:
                    text = f.read()
                rule = self.parse(text)
                if rule is not None:
                    self.rules[rel] = rule

    @staticmethod
    def parse(text):
        for paragraph in re.split(r"\n\s*\n", text):
            line = " ".join(paragraph.split())
            at = line.find("May include")
            if at >= 0:
                allowed = re.split(r"Never|;", line[at:])[0]
                folders = [f.rstrip("/") for f in re.findall(r"`([a-z][\w./-]*)`", allowed)
                           if f.split("/")[0] in PRODUCT]
                return folders, "what it may include" in allowed
            if Directions.NONE.search(line):
                return [], False
        return None

    def governing(self, path):
        folder = os.path.dirname(path)
        while folder:
            if folder in self.rules:
                return folder
            folder = os.path.dirname(folder)
        return None

    def allowed(self, folder, seen=None):
        seen = seen or set()
        if folder in seen:
            return set()
        seen.add(folder)
        folders, transitive = self.rules[folder]
        result = {folder} | set(folders)
        if transitive:
            for named in folders:
                if named in self.rules:
                    result |= self.allowed(named, seen)
        return result


def within(path, folder):
    return path == folder or path.startswith(folder + "/")


def main():
    words = sys.argv[1:]
    ARGUMENTS.help(words)
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    fix = False
    while words:
        word = words.pop(0)
        if word == "--fix":
            fix = True
        elif word == "--root":
            if not words:
                ARGUMENTS.refuse("--root needs a folder")
            root = words.pop(0)
        else:
            ARGUMENTS.refuse_word(word)
    root = os.path.abspath(root)
    headers = Headers(root)
    directions = Directions(root)
    failures = []
    for path in walk(root, SCANNED):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            lines = f.read().split("\n")
        changed = False
        governing = directions.governing(path) if path.split("/")[0] in PRODUCT else None
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            lead, opening, text, _, rest = match.groups()
            header, spelt = headers.resolve(path, text, opening == '"')
            if header is None:
                continue
            if header.startswith("ambiguous"):
                failures.append('%s:%d: include "%s" is %s; spell it by its prefix' % (path, number, text, header))
                continue
            if not spelt:
                if fix:
                    lines[number - 1] = '%s"%s"%s' % (lead, spelling(header), rest)
                    changed = True
                else:
                    failures.append('%s:%d: include "%s" as "%s"' % (path, number, text, spelling(header)))
            if governing and not any(within(header, f) for f in directions.allowed(governing)):
                failures.append("%s:%d: includes %s, which %s/README.md does not allow (May include: %s)"
                                % (path, number, header, governing,
                                   ", ".join(sorted(directions.allowed(governing) - {governing})) or "nothing"))
        if changed:
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
    for failure in failures:
        print(failure)
    if failures:
        print("%d include(s) break the layout's rules" % len(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
