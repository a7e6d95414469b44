#!/usr/bin/env python3
"""The suites' shared main turns each ending of a run into the exit code ctest reads.

    verdict_test.py PROBE

PROBE is a suite built with that main whose first case passes, fails or skips as
VELTO_VERDICT_PROBE says; VELTO_ALLOW_DEVICE_SKIPS lets a skip without a device pass as
skipped, on a machine that lacks the device.
"""
import os
import subprocess
import sys
import unittest

PROBE = None


def run(ending, switch=None):
    env = {k: v for k, v in os.environ.items() if k not in ("VELTO_VERDICT_PROBE", "VELTO_ALLOW_DEVICE_SKIPS")}
    env["VELTO_VERDICT_PROBE"] = ending
    if switch is not None:
        env["VELTO_ALLOW_DEVICE_SKIPS"] = switch
    done = subprocess.run([PROBE], env=env, capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout


class Verdict(unittest.TestCase):
    def test_endings(self):
        # (ending, switch, exit code): 77 is what ctest reports as skipped.
        cases = [
            ("pass", None, 0),
            ("pass", "1", 0),
            ("fail", None, 1),
            ("device", None, 1),
            ("device", "0", 1),
            ("device", "", 1),
            ("device", "1", 77),
            ("other", None, 1),
            ("other", "1", 1),
        ]
        for ending, switch, code in cases:
            with self.subTest(ending=ending, switch=switch):
                rc, out = run(ending, switch)
                self.assertEqual(rc, code, out)

    def test_messages_name_the_case(self):
        rc, out = run("device")
        self.assertIn("VerdictProbe.EndsAsTold skipped without its device (VELTO_ALLOW_DEVICE_SKIPS=1 allows", out)
        rc, out = run("device", "1")
        self.assertIn("1 case skipped without the device it needs", out)
        rc, out = run("other")
        self.assertIn("VerdictProbe.EndsAsTold skipped, and its reason is not a device", out)


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
