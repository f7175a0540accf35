#!/usr/bin/env python3
"""Counts the GoogleTest tests of a CTest run from the XML files the test programs wrote.

CTest runs each test program (or shard of one) as a single entry, so its own count is of programs;
this prints how many tests ran, passed, failed and were skipped, and names the failed ones.
Usage: test-summary.py <folder of XML results>
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    files = sorted(glob.glob(os.path.join(sys.argv[1], "*.xml")))
    total = failed = skipped = 0
    failures = []
    for path in files:
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as error:
            print(f"{path}: unreadable results ({error})")
            continue
        for case in root.iter("testcase"):
            if case.get("result") == "suppressed" or case.get("status") == "notrun":
                continue
            total += 1
            if case.find("failure") is not None:
                failed += 1
                failures.append(f"{case.get('classname')}.{case.get('name')}")
            elif case.find("skipped") is not None or case.get("result") == "skipped":
                skipped += 1
    print(f"GoogleTest: {total} tests in {len(files)} runs: {total - failed - skipped} passed, "
          f"{failed} failed, {skipped} skipped")
    for name in failures:
        print(f"  failed: {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
