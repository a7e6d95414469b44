#!/usr/bin/env python3
"""One table of benchmark results: bench_table.py <goals file> <result.json>...

Each result file is a benchmark program's --benchmark_format=json output. For each benchmark
run the table shows our figure (the first counter that times our side: us_per_*, ns_per_*,
ours_ns, ms_per_*), the reference's (reference_* or plain_*), the ratio (the first counter
named *_over_*), the allocations (allocations_per_*), and the goal: the first line of the goals
file whose pattern matches the run's name, "<regex> <max ratio> <max allocations>" (either may be
"-" for none). A run that misses its goal is marked "MISS"; the exit code stays 0, since the
table is a report.
"""
import json
import re
import sys


def read_goals(path):
    goals = []
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        pattern, ratio, allocations = line.split()
        goals.append((re.compile(pattern), None if ratio == "-" else float(ratio),
                      None if allocations == "-" else float(allocations)))
    return goals


def first(counters, test):
    for name, value in counters.items():
        if test(name):
            return name, value
    return None, None


def ours(name):
    return (name.startswith(("us_per_", "ns_per_", "ms_per_")) or name in ("ours_ns", "ours_ms", "us", "ns")) and \
        "reference" not in name


def reference(name):
    return name.startswith(("reference_", "plain_"))


def ratio(name):
    return "_over_" in name


def allocations(name):
    return name.startswith("allocations_per_")


def number(value):
    if value is None:
        return "-"
    if abs(value) >= 100:
        return "%.0f" % value
    if abs(value) >= 10:
        return "%.1f" % value
    return "%.3g" % value


def main(argv):
    goals = read_goals(argv[0])
    rows = []
    for path in argv[1:]:
        try:
            data = json.load(open(path, encoding="utf-8"))
        except (OSError, ValueError) as error:
            rows.append((path, "-", "-", "-", "-", "-", "unreadable: %s" % error))
            continue
        for run in data.get("benchmarks", []):
            if run.get("run_type") == "aggregate":
                continue
            counters = {k: v for k, v in run.items() if isinstance(v, (int, float)) and k not in (
                "family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
                "iterations", "real_time", "cpu_time")}
            our_name, our_value = first(counters, ours)
            if our_value is None:
                our_name, our_value = run.get("time_unit", "ns"), run.get("real_time")
            # The reference's figure in our figure's unit: a run may count other things of the
            # reference too (its passes, its records).
            reference_value = counters.get("reference_%s" % our_name, counters.get("plain_%s" % our_name))
            if reference_value is None:
                _, reference_value = first(counters, lambda name: reference(name) and ours(name.split("_", 1)[1]))
            if reference_value is None:
                _, reference_value = first(counters, reference)
            ratio_name, ratio_value = first(counters, ratio)
            _, allocation_value = first(counters, allocations)
            goal = next(((r, a) for pattern, r, a in goals if pattern.search(run["name"])), (None, None))
            misses = []
            if goal[0] is not None and ratio_value is not None and ratio_value > goal[0]:
                misses.append("ratio")
            if goal[1] is not None and allocation_value is not None and allocation_value > goal[1]:
                misses.append("allocations")
            goal_text = "-" if goal == (None, None) else "<= %s, %s alloc" % (
                number(goal[0]) if goal[0] is not None else "-", number(goal[1]) if goal[1] is not None else "-")
            rows.append((run["name"], "%s %s" % (number(our_value), our_name), number(reference_value),
                         number(ratio_value), number(allocation_value), goal_text,
                         "MISS " + "+".join(misses) if misses else ""))
    header = ("benchmark", "ours", "reference", "ratio", "allocations", "goal", "")
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(row, widths)).rstrip())
    misses = sum(1 for row in rows if row[6].startswith("MISS"))
    print("bench_table.py: %d runs, %d miss their goal" % (len(rows), misses))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
