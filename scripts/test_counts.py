#!/usr/bin/env python3
"""Counts the cases that ran, failed and skipped in the suites' own XML reports.

    test_counts.py NAME REPORTS_FOLDER

Each ctest entry of a suite writes one gtest XML report into the tree's test-reports folder
(cmake/VeltoTestList.cmake.in). Prints one line of counts for each entry, so that an entry
ctest calls skipped still shows what of it ran, then one line for the tree, each skipped case
with its reason and each failed case, so that a skip is seen and not taken for a pass. Exits 1
when the folder holds no report or a report cannot be read.
"""
import re
import pathlib
import sys
import xml.etree.ElementTree as ET


def entry_order(report):
    """<executable>.<entry number>.xml, in the order the executable's entries were listed."""
    match = re.fullmatch(r"(.*)\.(\d+)", report.stem)
    return (match.group(1), int(match.group(2))) if match else (report.stem, 0)


def entry_name(report, titles):
    """The entry's report and its cases as ctest names the entry: one case, or first..last suite."""
    if len(titles) == 1:
        return f"{report.stem} {titles[0]}"
    suites = list(dict.fromkeys(title.split(".", 1)[0] for title in titles))
    if not suites:
        return f"{report.stem} (no case)"
    return f"{report.stem} {suites[0]}" + (f"..{suites[-1]}" if len(suites) > 1 else "")


def main():
    name, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    reports = sorted(folder.glob("*.xml"), key=entry_order) if folder.is_dir() else []
    run = failed = 0
    skipped = []
    failures = []
    broken = []
    for report in reports:
        try:
            root = ET.parse(report).getroot()
        except ET.ParseError as error:
            broken.append(f"{report.name}: {error}")
            continue
        entry_run = entry_failed = entry_skipped = 0
        titles = []
        for case in root.iter("testcase"):
            if case.get("status", "run") != "run":
                continue
            title = f"{case.get('classname')}.{case.get('name')}"
            titles.append(title)
            if case.get("result") == "skipped" or case.find("skipped") is not None:
                mark = case.find("skipped")
                reason = (mark.get("message", "") if mark is not None else "").strip()
                # gtest puts the place first: "file:line\nreason".
                reason = reason.split("\n", 1)[-1].strip()
                skipped.append(f"{title}: {reason}")
                entry_skipped += 1
                continue
            run += 1
            entry_run += 1
            if case.find("failure") is not None:
                failed += 1
                entry_failed += 1
                failures.append(title)
        print(f"test.sh: {name}: {entry_name(report, titles)}: {entry_run} run, {entry_failed} failed, "
              f"{entry_skipped} skipped")
    print(f"test.sh: {name}: {run} cases run, {failed} failed, {len(skipped)} skipped "
          f"({len(reports)} reports)")
    for line in skipped:
        print(f"test.sh: {name}: skipped {line}")
    for line in failures:
        print(f"test.sh: {name}: failed {line}")
    for line in broken:
        print(f"test.sh: {name}: unreadable report {line}")
    return 1 if broken or not reports else 0


if __name__ == "__main__":
    sys.exit(main())
