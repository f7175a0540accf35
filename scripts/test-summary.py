#!/usr/bin/env python3
"""Counts the GoogleTest tests of a CTest run from the XML files the test programs wrote.

CTest runs each test program (or shard of one) as a single entry, so its own count is of programs;
this prints how many tests ran, passed, failed and were skipped, and names the failed ones.
A window shard's second run of the journeys that failed in it (<shard>.rerun.xml) decides those
journeys: one that passed there counts as passed and is named with what failed the first time,
unless it needed a second run the last time it ran too (<shard>.repeated.txt, written by
tests/support/window-shard.py): then it counts as failed, with its first failure.
With --times, the tables of scripts/run-times.py follow: where the run's time went, by phase, build
step and test program, so that growth shows from one run to the next.
Usage: test-summary.py <folder of XML results> [--times <build folder>...]
"""
import glob
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def main() -> int:
    arguments = sys.argv[1:]
    times = []
    if "--times" in arguments:
        at = arguments.index("--times")
        arguments, times = arguments[:at], arguments[at + 1:]
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    if times:
        print()
        subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "run-times.py"), *times])
        print()
    files = sorted(path for path in glob.glob(os.path.join(arguments[0], "*.xml")) if not path.endswith(".rerun.xml"))
    total = failed = skipped = 0
    failures = []
    passed_again = []
    for path in files:
        root = parse(path)
        if root is None:
            continue
        rerun = parse(path[:-len(".xml")] + ".rerun.xml", missing_ok=True)
        second = {full_name(case): case for case in rerun.iter("testcase")} if rerun is not None else {}
        repeated = read_names(path[:-len(".xml")] + ".repeated.txt")
        for case in root.iter("testcase"):
            if case.get("result") == "suppressed" or case.get("status") == "notrun":
                continue
            total += 1
            name = full_name(case)
            failure = case.find("failure")
            if failure is not None and name in repeated:
                failed += 1
                failures.append(f"{name} (it needed a second run the last time it ran too; this first run: "
                                f"{first_lines(failure)})")
            elif failure is not None and name in second and second[name].find("failure") is None:
                passed_again.append((name, failure))
            elif failure is not None:
                failed += 1
                failures.append(name)
            elif case.find("skipped") is not None or case.get("result") == "skipped":
                skipped += 1
    print(f"GoogleTest: {total} tests in {len(files)} runs: {total - failed - skipped} passed, "
          f"{failed} failed, {skipped} skipped")
    for name in failures:
        print(f"  failed: {name}")
    for name, failure in passed_again:
        print(f"  passed on its second run: {name} (first run: {first_lines(failure)})")
    return 0


def first_lines(failure) -> str:
    """The start of a failure's message, on one line."""
    message = failure.get("message", "")
    return " / ".join(line.strip() for line in message.splitlines()[:4] if line.strip())


def read_names(path: str) -> set:
    """The names listed one a line in a file; none when it is missing."""
    try:
        with open(path, encoding="utf-8") as f:
            return {line.strip() for line in f if line.strip()}
    except OSError:
        return set()


def full_name(case) -> str:
    return f"{case.get('classname')}.{case.get('name')}"


def parse(path: str, missing_ok: bool = False):
    """The root of a results file; None (said, unless it is missing and may be) when unreadable."""
    if missing_ok and not os.path.exists(path):
        return None
    try:
        return ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"{path}: unreadable results ({error})")
        return None


if __name__ == "__main__":
    sys.exit(main())
