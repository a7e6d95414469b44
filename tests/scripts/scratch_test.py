#!/usr/bin/env python3
"""A test process leaves nothing in the temporary folder, whatever its cases' children did.

    scratch_test.py PROBE

PROBE is a suite built with the suites' shared main whose cases leave folders as a forked
child, a death test's child and a killed program do, each checking that its folder is there
until its end, one whose own process leaves a file and a folder, and a last case checking that
none is left, and two whose tools exit (0 and 1) and leave a file in their temporary folders,
which fails each case; the temporary folder it is given is empty after it, and the sweep named the own
process's two entries alone, for which the run fails too.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROBE = None


class Scratch(unittest.TestCase):
    def test_nothing_is_left(self):
        folder = tempfile.mkdtemp(prefix="velto_test_scratch_")
        try:
            env = dict(os.environ, TMPDIR=folder)
            env.pop("XDG_RUNTIME_DIR", None)
            done = subprocess.run([PROBE], env=env, capture_output=True, text=True, timeout=300)
            # The one case that left files of its own fails the run.
            self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
            self.assertIn("[  PASSED  ] 7 tests", done.stdout)
            # The tool that exited 0 and left its temporary file fails its case, naming the file.
            self.assertIn("[  FAILED  ] ScratchProbe.AToolThatSucceedsAndLeavesAFileFailsTheCase\n", done.stdout)
            self.assertRegex(done.stdout, r"a tool run exited 0 and left left_by_tool\.\w{6} in its temporary folder; "
                                          r"removed\. The run: ")
            # One that exited 1 is held to the same.
            self.assertIn("[  FAILED  ] ScratchProbe.AToolThatFailsAndLeavesAFileFailsTheCase\n", done.stdout)
            self.assertRegex(done.stdout, r"a tool run exited 1 and left left_by_failing_tool\.\w{6} in its temporary "
                                          r"folder; removed\. The run: ")
            self.assertEqual(sorted(os.listdir(folder)), [])
            named = sorted(line for line in done.stdout.splitlines() if line.startswith("[ SCRATCH  ]"))
            self.assertEqual(named, [
                "[ SCRATCH  ] ScratchProbe.ACaseThatLeavesAFileOfItsOwnIsNamed left leaked.txt in the temporary folder; removed",
                "[ SCRATCH  ] ScratchProbe.ACaseThatLeavesAFileOfItsOwnIsNamed left leaked_folder in the temporary folder; removed",
            ])
            failed = [line for line in done.stdout.splitlines() if "in the temporary folder, which nothing" in line]
            self.assertEqual(failed, [
                "[  FAILED  ] ScratchProbe.ACaseThatLeavesAFileOfItsOwnIsNamed left leaked.txt in the temporary folder, which nothing removed",
                "[  FAILED  ] ScratchProbe.ACaseThatLeavesAFileOfItsOwnIsNamed left leaked_folder in the temporary folder, which nothing removed",
            ])
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
