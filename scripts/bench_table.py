#!/usr/bin/env python3
"""One table of benchmark results: bench_table.py <goals file> <result.json>...

Each result file is a benchmark program's --benchmark_format=json output. For each benchmark
run the table shows our figure (the first counter that times our side: us_per_*, ns_per_*,
ours_ns, ms_per_*), the reference's (reference_* or plain_*), the ratio (the first counter
named *_over_* or over_<name>), the allocations (allocations_per_* or allocs/*), and the goal:
the first line of the goals file whose pattern matches the run's name,
"<regex> <max ratio> <max allocations> [<source>] [floor <bound>]" (either may be "-" for none).
The source says where the ratio comes from when it is not the first ratio counter: a counter's
name (any counter, a stall in milliseconds for instance), or "vs:<run>", another run of the same
results whose time is the reference (the run's name may use the regex's groups, \1). A later
line that matches the same run holds too when it names a source the earlier ones did not: it is
a second row of that run. A run that misses its goal is marked "MISS", and a goal with no figure
to check ("MISS no ratio", "MISS no allocation count") misses too; the exit code stays 0 for
misses, since the table is a report. A run that errored (or a result file that does not read)
misses in every row it has, whatever its goal ("MISS error: <its message>"), and makes the exit
code 1: its figures measure nothing. A goal line ending in "floor <bound>" is kept at a floor it cannot pass
(the object model's, or a format's; the reason in the goals file's comment): its ratio goal is
shown beside the bound, a ratio over the goal but within the bound is marked "FLOOR" and counted
apart, and a ratio over the bound or an allocation over the goal is a miss. A floor line must
give both goals.
"""
import json
import re
import sys


def read_goals(path):
    goals = []
    with open(path, encoding="utf-8") as lines:
        text = lines.read().splitlines()
    for line in text:
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = line.split()
        # A floor goal without a bound, or without an allocation goal, would never miss however
        # slow its row became or however much it allocated.
        bound = None
        if "floor" in fields[3:]:
            if len(fields) < 5 or fields[-2] != "floor" or "-" in fields[1:3]:
                raise ValueError("%s: a floor line needs a ratio and an allocation goal and ends in "
                                 "'floor <bound>': %s" % (path, line))
            bound = float(fields.pop())
            fields.pop()
        pattern, ratio, allocations = fields[:3]
        source = fields[3] if len(fields) > 3 else None
        goals.append((re.compile(pattern), None if ratio == "-" else float(ratio),
                      None if allocations == "-" else float(allocations), source, bound))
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
    return "_over_" in name or re.match(r"over_[a-z]", name) is not None


def allocations(name):
    return name.startswith(("allocations_per_", "allocs/"))


UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def time_ns(run):
    return run.get("real_time", 0.0) * UNIT_NS.get(run.get("time_unit", "ns"), 1.0)


def number(value):
    if value is None:
        return "-"
    if abs(value) >= 100:
        return "%.0f" % value
    if abs(value) >= 10:
        return "%.1f" % value
    return "%.3g" % value


def main(argv):
    try:
        goals = read_goals(argv[0])
    except ValueError as error:
        print("bench_table.py: %s" % error, file=sys.stderr)
        return 2
    rows = []
    runs = []
    errored = False
    for path in argv[1:]:
        try:
            with open(path, encoding="utf-8") as results:
                data = json.load(results)
        except (OSError, ValueError) as error:
            rows.append((path, "-", "-", "-", "-", "-", "MISS unreadable: %s" % error))
            errored = True
            continue
        runs += [run for run in data.get("benchmarks", []) if run.get("run_type") != "aggregate"]
    by_name = {run["name"]: run for run in runs}
    for run in runs:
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
        _, allocation_value = first(counters, allocations)
        held = []
        for pattern, max_ratio, max_allocations, source, bound in goals:
            match = pattern.search(run["name"])
            if match is None or any(source == other for other, _ in held):
                continue
            if held and source is None:
                continue
            held.append((source, (max_ratio, max_allocations, match, bound)))
        if not held:
            held.append((None, (None, None, None, None)))
        for index, (source, (max_ratio, max_allocations, match, bound)) in enumerate(held):
            name = run["name"] if index == 0 else "%s [%s]" % (run["name"], source)
            shown_reference = reference_value
            if source is None:
                _, ratio_value = first(counters, ratio)
            elif source.startswith("vs:"):
                other = by_name.get(match.expand(source[3:]))
                ratio_value = time_ns(run) / time_ns(other) if other and time_ns(other) > 0 else None
                if other is not None and index == 0:
                    shown_reference = other.get("real_time")
            else:
                ratio_value = counters.get(source)
            misses = []
            at_floor = False
            if max_ratio is not None:
                if ratio_value is None:
                    misses.append("no ratio")
                elif bound is not None and ratio_value > bound:
                    misses.append("ratio over the floor's bound")
                elif ratio_value > max_ratio:
                    if bound is None:
                        misses.append("ratio")
                    else:
                        at_floor = True
            if max_allocations is not None:
                if allocation_value is None:
                    misses.append("no allocation count")
                elif allocation_value > max_allocations:
                    misses.append("allocations")
            ratio_goal = "-" if max_ratio is None else number(max_ratio)
            if bound is not None:
                ratio_goal = "%s floor (goal %s)" % (number(bound), ratio_goal)
            goal_text = "-" if (max_ratio, max_allocations) == (None, None) else "<= %s, %s alloc" % (
                ratio_goal, number(max_allocations) if max_allocations is not None else "-")
            if run.get("error_occurred"):
                misses.insert(0, "error: %s" % run.get("error_message", "no message"))
                errored = True
            status = "MISS " + "+".join(misses) if misses else "FLOOR" if at_floor else ""
            rows.append((name, "%s %s" % (number(our_value), our_name) if index == 0 else "",
                         number(shown_reference) if index == 0 else "", number(ratio_value),
                         number(allocation_value) if index == 0 else "", goal_text, status))
    header = ("benchmark", "ours", "reference", "ratio", "allocations", "goal", "")
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(row, widths)).rstrip())
    misses = sum(1 for row in rows if row[6].startswith("MISS"))
    floors = sum(1 for row in rows if row[6].startswith("FLOOR"))
    print("bench_table.py: %d rows, %d miss their goal%s" % (
        len(rows), misses, ", %d over their goal within their floor's bound" % floors if floors else ""))
    if errored:
        print("bench_table.py: a run errored or a result file did not read", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
