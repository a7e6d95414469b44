#!/usr/bin/env python3
"""Lists the files that cannot share a unity unit with the others of their suite or library.

The test suites (and in the tsan tree the libraries) compile in batches of files
(VELTO_UNITY); which files meet in a batch shifts as files come and go. This configures a
scratch tree in which every suite and library is one unit (the files listed in
velto_compile_alone() too), compiles each unit for syntax only and prints each clash (two
files defining one file-local name) with both places. Fix the clash by renaming (a test file
may put its content in a namespace named after it), or, where a plain name is not the cause,
compile the file alone: velto_compile_alone(<file>) in its folder's CMakeLists.txt.

    scripts/check_unity.py [jobs]        (run under taskset like any build)
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.join(root, "build", "unity-check")
jobs = int(sys.argv[1]) if len(sys.argv) > 1 else 4

subprocess.run(["cmake", "--preset", "debug", "-B", build, "-DVELTO_UNITY=ON",
                "-DVELTO_UNITY_LIBRARIES=ON", "-DVELTO_UNITY_BATCH=0", "-DVELTO_TEST_UNITY_BATCH=0", "-DVELTO_BUILD_BENCH=OFF",
                "-DVELTO_JOIN_ALONE=ON"],
               cwd=root, check=True, stdout=subprocess.DEVNULL)
units = [e for e in json.load(open(os.path.join(build, "compile_commands.json")))
         if re.search(r"/Unity/unity_\d+_cxx\.cxx$", e["file"])]


def drop_pch(args):
    # The scratch tree builds no precompiled headers: the units read the header itself.
    out, i = [], 0
    while i < len(args):
        if args[i] == "-Xclang" and i + 1 < len(args) and args[i + 1] == "-include-pch":
            i += 4
            continue
        out.append(args[i])
        i += 1
    return out


def syntax_only(entry):
    args = drop_pch(shlex.split(entry["command"]))
    kept, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-c"):
            skip = True
        elif arg != "-MD" and not arg.endswith("ccache") and arg != "env" and not arg.startswith("CCACHE_"):
            kept.append(arg)
    kept = [a for a in kept if a != entry["file"]]
    no_limit = "-ferror-limit=0" if "clang" in os.path.basename(kept[0]) else "-fmax-errors=0"
    result = subprocess.run(kept + ["-fsyntax-only", "-w", no_limit, entry["file"]],
                            cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr


clashes = 0
with ThreadPoolExecutor(jobs) as pool:
    for unit, code, errors in pool.map(syntax_only, units):
        target = re.search(r"CMakeFiles/([^/]+)\.dir/", unit).group(1)
        lines = [l.replace(root + "/", "") for l in errors.splitlines()
                 if ": error: " in l or ": fatal error: " in l or "previous definition" in l
                 or "previous declaration" in l]
        if code != 0:
            clashes += 1
            print(f"{target}:")
            for line in lines:
                print("   ", line)
print(f"check_unity: {len(units)} units, {clashes} with clashes")
sys.exit(1 if clashes else 0)
