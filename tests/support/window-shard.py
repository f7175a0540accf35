#!/usr/bin/env python3
"""Runs one shard of the window tests and gives each journey that failed one more run.

The window journeys drive the real app over X and wait on what it paints; on a busy machine one
of some eighty fails now and then on timing. Running the whole shard again lets another journey
fail in its place, so only the journeys that failed run again, on the same display, once each
(in one program run). A journey that fails both times fails the shard; the second run's results
are written beside the first (<results>.rerun.xml), and the log keeps both runs.

A second run hides a fault that comes back, so the journeys that needed one are kept in a record
(--record, a file in the build folder that every shard shares under a lock): a journey that needs
its second run while the record holds it from the last time it ran (the run before, or another
shard or pass of this same run) fails the shard, though it passed its second run. A journey that
passes its first run leaves the record. The journeys that failed the shard so are listed in
<results>.repeated.txt for the summary (scripts/test-summary.py), which names every first failure.

A run whose program reports JUCE's leaks at its own exit (objects still alive when the framework
shut down, printed after GoogleTest's last line) fails the shard, whatever its tests did: a leak at
exit is no timing. A leak report of an app or host a journey started comes inside that journey's
failure, and the journey runs again as any other that failed.

Usage: window-shard.py [--record <file>] <results.xml> <test program> [arguments...]
"""
import fcntl
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

# More failures than this in one shard is no timing: the run fails as it is, without a second run.
MOST_FAILURES_RUN_AGAIN = 5


# What JUCE's leak detector prints, once per class, when objects outlive the framework.
LEAK_REPORT = "*** Leaked objects detected"


# GoogleTest's last line of a run ("[==========] 45 tests from 31 test suites ran. (…)"): the
# program's own leak report comes after it, as its statics go. A leak report before it is a
# journey's: the app or host a journey started leaked, which that journey fails on (and which a
# second run of it may clear).
RUN_ENDED = re.compile(rb"^\[==========\] \d+ tests? from .* ran\.")


def run(command: list, environment=None) -> tuple:
    """Runs the command with its output passed through as it comes; returns its exit code and
    whether the program itself reported leaks at its exit."""
    process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    leaked = ended = False
    for line in iter(process.stdout.readline, b""):
        sys.stdout.buffer.write(line)
        sys.stdout.flush()
        ended = ended or RUN_ENDED.match(line) is not None
        leaked = leaked or (ended and LEAK_REPORT.encode() in line)
    return process.wait(), leaked


def test_cases(results: str) -> list:
    """(full name, failed) of each test that ran in a GoogleTest XML results file."""
    try:
        root = ET.parse(results).getroot()
    except (OSError, ET.ParseError):
        return []
    return [(f"{case.get('classname')}.{case.get('name')}", case.find("failure") is not None)
            for case in root.iter("testcase")
            if case.get("result") != "suppressed" and case.get("status") != "notrun"]


def failed_tests(results: str) -> list:
    """The full names of the tests that failed in a GoogleTest XML results file."""
    return [name for name, failed in test_cases(results) if failed]


def update_record(record: str, ran: list, needed_again: list) -> set:
    """Takes the journeys that ran out of the record and puts back those that needed a second
    run; returns those among them the record held already. The shards share the file: the read
    and the write are one step under a lock."""
    if not record:
        return set()
    with open(record + ".lock", "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            with open(record, encoding="utf-8") as f:
                held = set(json.load(f).get("needed a second run", []))
        except (OSError, ValueError, AttributeError):
            held = set()
        repeated = held & set(needed_again)
        kept = (held - set(ran)) | set(needed_again)
        temporary = record + ".new"
        with open(temporary, "w", encoding="utf-8") as f:
            json.dump({"needed a second run": sorted(kept)}, f, indent=1)
        os.replace(temporary, record)
    return repeated


def sibling(results: str, suffix: str) -> str:
    """<results>.<suffix> beside the results file (its .xml replaced)."""
    stem = results[:-len(".xml")] if results.endswith(".xml") else results
    return f"{stem}.{suffix}"


def main() -> int:
    arguments = sys.argv[1:]
    record = ""
    if len(arguments) >= 2 and arguments[0] == "--record":
        record, arguments = arguments[1], arguments[2:]
    if len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    results, command = arguments[0], arguments[1:]
    repeated_list = sibling(results, "repeated.txt")
    for stale in (results, repeated_list):
        if os.path.exists(stale):
            os.remove(stale)
    first, leaked = run(command + [f"--gtest_output=xml:{results}"])
    if leaked:
        print(f"window-shard: the test program reported leaked objects at its exit ({LEAK_REPORT}): the shard fails")
        return first or 1
    cases = test_cases(results)
    failed = [name for name, failed in cases if failed]
    if first == 0:
        update_record(record, [name for name, _ in cases], [])
        return 0

    if not failed:
        print(f"window-shard: the tests ended with {first} and named no failed test (a crash?): no second run")
        return first
    repeated = update_record(record, [name for name, _ in cases], failed)
    if len(failed) > MOST_FAILURES_RUN_AGAIN:
        print(f"window-shard: {len(failed)} tests failed: no second run")
        return first

    print(f"window-shard: running again once, alone: {' '.join(failed)}", flush=True)
    # The filter names exactly the failed tests, so the shard's own split is left out.
    environment = {k: v for k, v in os.environ.items() if k not in ("GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX")}
    again = [arg for arg in command if not arg.startswith("--gtest_filter=")]
    rerun = sibling(results, "rerun.xml")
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
    repeated -= still
    if repeated:
        with open(repeated_list, "w", encoding="utf-8") as f:
            f.writelines(name + "\n" for name in sorted(repeated))
        for name in sorted(repeated):
            print(f"window-shard: {name} needed its second run the last time it ran too ({record}): the shard fails")
        return 1
    return 0 if second == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
