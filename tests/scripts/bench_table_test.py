#!/usr/bin/env python3
"""scripts/bench_table.py reads each goal's figure from the right place and marks what misses."""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import bench_table  # noqa: E402

GOALS = r"""
# comments and blank lines are skipped

^BM_Chain 1.5 0 ours_over_plain
^BM_Chain 1 - ours_over_box2d
^BM_Pass(Update)/(\d+)$ 2 0 vs:BM_Plain/\2
^BM_Stall 16 - worst_stall_ms
^BM_NoFigure 5 0
^BM_Puzzle 5 0
^BM_Puzzle 1 1
^BM_Uncounted 5 0
^BM_Floor 3 0 floor 10
^BM_FloorMet 3 0 ours_over_plain floor 4
^BM_FloorOverItsBound 3 0 floor 10
^BM_FloorAllocating 3 0 floor 10
"""

RUNS = [
    # Two ratios: each goal reads its own counter, alphabetical order notwithstanding.
    {"name": "BM_Chain", "us_per_step": 40.0, "plain_us_per_step": 8.0, "ours_over_box2d": 0.9,
     "ours_over_plain": 5.0, "allocations_per_step": 0.0},
    {"name": "BM_PassUpdate/2000", "real_time": 0.3, "time_unit": "ms", "allocs/frame": 1.0},
    {"name": "BM_Plain/2000", "real_time": 200.0, "time_unit": "us"},
    {"name": "BM_Stall/18", "real_time": 0.001, "time_unit": "ms", "worst_stall_ms": 21.7, "over_16ms": 1.0},
    {"name": "BM_NoFigure", "us_per_frame": 3.0, "allocations_per_frame": 0.0},
    # The first matching line holds; a later line naming no other source is not a second goal.
    {"name": "BM_Puzzle", "us_per_frame": 3.0, "reference_us_per_frame": 1.0, "ours_over_reference": 3.0,
     "allocations_per_frame": 0.0},
    # An allocation goal with no counter to read can never hold.
    {"name": "BM_Uncounted", "us_per_frame": 3.0, "ours_over_reference": 1.0},
    # Over a floor's goal within its bound is marked apart, not counted as a miss; over the
    # bound, or any allocation, is a miss.
    {"name": "BM_Floor", "us_per_frame": 9.0, "ours_over_reference": 9.2, "allocations_per_frame": 0.0},
    {"name": "BM_FloorMet", "us_per_frame": 2.0, "ours_over_plain": 2.9, "allocations_per_frame": 0.0},
    {"name": "BM_FloorOverItsBound", "us_per_frame": 9.0, "ours_over_reference": 10.5, "allocations_per_frame": 0.0},
    {"name": "BM_FloorAllocating", "us_per_frame": 9.0, "ours_over_reference": 9.2, "allocations_per_frame": 0.5},
]


def table(goals, runs):
    with tempfile.TemporaryDirectory() as folder:
        goals_path = os.path.join(folder, "goals.txt")
        with open(goals_path, "w", encoding="utf-8") as out:
            out.write(goals)
        results_path = os.path.join(folder, "results.json")
        with open(results_path, "w", encoding="utf-8") as out:
            json.dump({"benchmarks": runs}, out)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
            table.code = bench_table.main([goals_path, results_path])
    rows = {}
    for line in printed.getvalue().splitlines()[1:-1]:
        name = line.split("  ")[0]
        rows[name] = line
    return rows, printed.getvalue().splitlines()[-1]


class BenchTableTest(unittest.TestCase):
    def test_each_goal_reads_its_figure_and_marks_what_misses(self):
        rows, summary = table(GOALS, RUNS)
        cases = [
            # row, the ratio shown, missed or not, what missed
            ("BM_Chain", "5", True, "MISS ratio"),
            ("BM_Chain [ours_over_box2d]", "0.9", False, ""),
            ("BM_PassUpdate/2000", "1.5", True, "MISS allocations"),
            ("BM_Stall/18", "21.7", True, "MISS ratio"),
            ("BM_NoFigure", "-", True, "MISS no ratio"),
            ("BM_Puzzle", "3", False, ""),
            ("BM_Uncounted", "1", True, "MISS no allocation count"),
            ("BM_Floor", "9.2", False, "FLOOR"),
            ("BM_FloorMet", "2.9", False, ""),
            ("BM_FloorOverItsBound", "10.5", True, "MISS ratio over the floor's bound"),
            ("BM_FloorAllocating", "9.2", True, "MISS allocations"),
        ]
        for name, ratio, missed, mark in cases:
            with self.subTest(row=name):
                self.assertIn(name, rows)
                cells = rows[name].split()
                self.assertIn(ratio, cells, rows[name])
                self.assertEqual(missed, "MISS" in rows[name], rows[name])
                if mark:
                    self.assertTrue(rows[name].endswith(mark), rows[name])
        self.assertNotIn("BM_Puzzle [None]", rows)
        self.assertNotIn("FLOOR", rows["BM_FloorMet"])
        # The reader sees the floor's goal beside the bound the row is held to.
        self.assertIn("<= 10.0 floor (goal 3), 0 alloc", rows["BM_Floor"])
        self.assertEqual("bench_table.py: %d rows, 7 miss their goal, 1 over their goal within their floor's bound"
                         % len(rows), summary)
        self.assertEqual(0, table.code, "misses alone are a report")

    def test_an_errored_run_misses_in_every_row_and_sets_the_exit_code(self):
        goals = GOALS + "^BM_Shown - -\n"
        errored = {"error_occurred": True, "error_message": "xmllint failed"}
        runs = [dict(run, **errored) if run["name"] in ("BM_Chain", "BM_Puzzle") else run for run in RUNS] + [
            dict({"name": "BM_Shown", "real_time": 1.0}, **errored),
            dict({"name": "BM_NoGoal", "real_time": 1.0}, **errored)]
        rows, summary = table(goals, runs)
        for name in ("BM_Chain", "BM_Chain [ours_over_box2d]", "BM_Puzzle", "BM_Shown", "BM_NoGoal"):
            with self.subTest(row=name):
                self.assertIn("MISS error: xmllint failed", rows[name])
        self.assertNotIn("error", rows["BM_FloorMet"])
        self.assertEqual(1, table.code)

    def test_a_floor_line_without_both_goals_and_a_bound_is_refused(self):
        for line in ["^BM_Floor 3 0 floor", "^BM_Floor 3 0 ours_over_plain floor", "^BM_Floor 3 - floor 10",
                     "^BM_Floor - 0 floor 10", "^BM_Floor 3 0 floor 10 ours_over_plain"]:
            with self.subTest(line=line):
                printed = io.StringIO()
                with contextlib.redirect_stderr(printed), contextlib.redirect_stdout(io.StringIO()):
                    rows_code = None
                    with tempfile.TemporaryDirectory() as folder:
                        goals_path = os.path.join(folder, "goals.txt")
                        with open(goals_path, "w", encoding="utf-8") as out:
                            out.write(line + "\n")
                        rows_code = bench_table.main([goals_path])
                self.assertEqual(2, rows_code)
                self.assertIn("floor <bound>", printed.getvalue())

    def test_a_missing_reference_run_is_no_ratio(self):
        rows, _ = table(GOALS, [run for run in RUNS if not run["name"].startswith("BM_Plain")])
        self.assertTrue(rows["BM_PassUpdate/2000"].endswith("MISS no ratio+allocations"), rows["BM_PassUpdate/2000"])

    def test_an_unreadable_result_is_a_missed_row_not_a_crash(self):
        with tempfile.TemporaryDirectory() as folder:
            goals_path = os.path.join(folder, "goals.txt")
            with open(goals_path, "w", encoding="utf-8") as out:
                out.write(GOALS)
            broken = os.path.join(folder, "broken.json")
            with open(broken, "w", encoding="utf-8") as out:
                out.write('{"benchmarks": [')
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
                self.assertEqual(1, bench_table.main([goals_path, broken]))
        self.assertIn("MISS unreadable", printed.getvalue())


if __name__ == "__main__":
    unittest.main()
