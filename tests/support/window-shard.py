#!/usr/bin/env python3
"""Runs one shard of the window tests and gives each journey that failed one more run.

The window journeys drive the real app over X and wait on what it paints; on a busy machine one
of some eighty fails now and then on timing. Running the whole shard again lets another journey
fail in its place, so only the journeys that failed run again, on the same display, once each
(in one program run). A journey that fails both times fails the shard; the second run's results
are written beside the first (<results>.rerun.xml), and the log keeps both runs.

A run whose output holds JUCE's leak report (objects still alive when the framework shut down)
fails the shard, whatever its tests did: a leak at exit is no timing.

Usage: window-shard.py <results.xml> <test program> [arguments...]
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

# More failures than this in one shard is no timing: the run fails as it is, without a second run.
MOST_FAILURES_RUN_AGAIN = 5


# What JUCE's leak detector prints, once per class, when objects outlive the framework.
LEAK_REPORT = "*** Leaked objects detected"


def run(command: list, environment=None) -> tuple:
    """Runs the command with its output passed through as it comes; returns its exit code and
    whether the output held a leak report."""
    process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    leaked = False
    for line in iter(process.stdout.readline, b""):
        sys.stdout.buffer.write(line)
        sys.stdout.flush()
        leaked = leaked or LEAK_REPORT.encode() in line
    return process.wait(), leaked


def failed_tests(results: str) -> list:
    """The full names of the tests that failed in a GoogleTest XML results file."""
    try:
        root = ET.parse(results).getroot()
    except (OSError, ET.ParseError):
        return []
    return [f"{case.get('classname')}.{case.get('name')}"
            for case in root.iter("testcase") if case.find("failure") is not None]


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    results, command = sys.argv[1], sys.argv[2:]
    if os.path.exists(results):
        os.remove(results)
    first, leaked = run(command + [f"--gtest_output=xml:{results}"])
    if leaked:
        print(f"window-shard: the test program reported leaked objects at its exit ({LEAK_REPORT}): the shard fails")
        return first or 1
    if first == 0:
        return 0

    failed = failed_tests(results)
    if not failed:
        print(f"window-shard: the tests ended with {first} and named no failed test (a crash?): no second run")
        return first
    if len(failed) > MOST_FAILURES_RUN_AGAIN:
        print(f"window-shard: {len(failed)} tests failed: no second run")
        return first

    print(f"window-shard: running again once, alone: {' '.join(failed)}", flush=True)
    # The filter names exactly the failed tests, so the shard's own split is left out.
    environment = {k: v for k, v in os.environ.items() if k not in ("GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX")}
    again = [arg for arg in command if not arg.startswith("--gtest_filter=")]
    rerun = results[:-len(".xml")] + ".rerun.xml" if results.endswith(".xml") else results + ".rerun.xml"
    second, leaked = run(again + ["--gtest_filter=" + ":".join(failed), f"--gtest_output=xml:{rerun}"], environment)
    if leaked:
        print(f"window-shard: the second run reported leaked objects at its exit ({LEAK_REPORT}): the shard fails")
        return second or 1
    still = set(failed_tests(rerun)) if second != 0 else set()
    if second != 0 and not still:
        print(f"window-shard: the second run ended with {second} and named no failed test")
        return second
    for name in failed:
        print(f"window-shard: {name}: {'failed again' if name in still else 'passed on its second run'}")
    return 0 if second == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
