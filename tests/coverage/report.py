#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The coverage build's report of a test run (the target coverage_report).

Merges the run's profiles, writes src/'s report per file (regions, functions,
lines, branches), and fails on each line of src/ that the build compiled and
no test ran, unless the exceptions list gives that line with its reason; an
exception that names no unrun line fails too, so that the list says only
what is so.

  report.py <profiles> <llvm-profdata> <llvm-cov> <tree> <report> <exceptions> <program>...
"""
import pathlib
import re
import subprocess
import sys


def main():
    profiles, profdata, cov, tree, report, exceptions_file = map(pathlib.Path, sys.argv[1:7])
    programs = sys.argv[7:]
    raw = sorted(profiles.glob("*.profraw"))
    if not raw:
        sys.exit(f"no profiles in {profiles}: run the tests first (ctest --preset coverage)")
    merged = profiles / "merged.profdata"
    subprocess.run([profdata, "merge", "-sparse", *raw, "-o", merged], check=True)
    objects = [programs[0]] + [arg for program in programs[1:] for arg in ("-object", program)]
    # The mapping names the sources relative to the tree (cmake/Reproducible.cmake).
    common = [*objects, "-instr-profile", merged, "src"]
    text = subprocess.run([cov, "report", *common], cwd=tree, check=True, capture_output=True, text=True).stdout
    report.write_text(text)
    print(text)
    lcov = subprocess.run([cov, "export", "-format=lcov", *common], cwd=tree, check=True, capture_output=True,
                          text=True).stdout

    exceptions = set()
    for entry in exceptions_file.read_text().splitlines():
        if not entry or entry.startswith("#"):
            continue
        match = re.fullmatch(r"([^:]+): (.*\S) +-- +(\S.*)", entry)
        if not match:
            sys.exit(f"{exceptions_file}: not <file>: <line> -- <reason>: {entry}")
        exceptions.add((match[1], match[2]))

    unrun, listed = [], set()
    lines, name = [], ""
    for record in lcov.splitlines():
        if record.startswith("SF:"):
            path = pathlib.Path(record[3:])
            name = str(path.relative_to(tree) if path.is_absolute() else path)
            lines = (tree / name).read_text().splitlines()
        elif (match := re.fullmatch(r"DA:(\d+),0", record)):
            number = int(match[1])
            line = (name, lines[number - 1].strip())
            if line in exceptions:
                listed.add(line)
            else:
                unrun.append(f"{name}:{number}: {line[1]}")
    stale = [f"listed, but not an unrun line: {name}: {text}" for name, text in sorted(exceptions - listed)]
    if unrun or stale:
        sys.exit(f"Lines of src/ that no test ran, and that {exceptions_file} does not list with a reason:\n" +
                 "\n".join(unrun + stale))
    print(f"Every line of src/ that this build compiles ran, but the {len(listed)} that {exceptions_file} lists")


if __name__ == "__main__":
    main()
