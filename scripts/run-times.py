#!/usr/bin/env python3
"""Where a run of scripts/test.sh spent its time: wall and processor seconds of each phase, the
build steps of each build folder summed by JUCE tier, layer, test program and the rest, and
each CTest entry with the processor time its program used.

    scripts/run-times.py <sanitizer build folder> [<other build folder>...]

Reads <sanitizer build folder>/test-phases.tsv (the phases scripts/test.sh timed), the build
folders' .ninja_log (the steps of this run: those that finished after it started), CTest's JUnit
files in <sanitizer build folder>/ctest-results and the GoogleTest results in
<sanitizer build folder>/test-results, whose "processor_seconds" each test program writes
(tests/support/TestMain.cpp). A build step's time is its wall time: it is the processor time the
step used while it had a core to itself, and more when it shared one (the Release build runs
beside the rest at the lowest priority, so its steps wait); its phase's processor time is exact.
scripts/test-summary.py prints these tables at the end of every run."""

import collections
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

LAYERS = ("platform", "rt", "model", "theory", "prefs", "uikit", "instruments", "hosting", "voice", "engines",
          "spectral", "processor", "files", "dialogs", "windows", "pianoroll", "views", "editor", "clap")

JUCE_TIERS = {
    "gk_juce_core": "JUCE core tier",
    "gk_juce_graphics": "JUCE graphics tier",
    "Glimmerkey": "JUCE windows and hosting tier",
    "Glimmerkey_VST3": "JUCE plug-in format glue",
    "Glimmerkey_Standalone": "JUCE plug-in format glue",
}


def read_phases(folder):
    """[(name, start, end, wall, processor)] of the phases test.sh timed (processor None when not
    timed alone, as the whole run)."""
    phases = []
    try:
        lines = open(os.path.join(folder, "test-phases.tsv"), encoding="utf-8").read().splitlines()
    except OSError:
        return phases
    for line in lines:
        fields = line.split("\t")
        if len(fields) < 3:
            continue
        name, start, end = fields[0], float(fields[1]), float(fields[2])
        processor = None
        if len(fields) >= 6 and fields[4] and fields[5]:
            processor = float(fields[4]) + float(fields[5])
        phases.append((name, start, end, end - start, processor))
    return phases


def target_of(output):
    """The CMake target a build step's output belongs to, and whether it is JUCE's module code."""
    if output.endswith((".pch", ".gch")):
        return "precompiled headers", False
    found = re.search(r"CMakeFiles/([^/]+)\.dir/(.*)", output)
    if found:
        return found.group(1), "/juce/modules/" in found.group(2)
    name = os.path.basename(output)
    if "juce_binarydata_gk_font_data" in output:
        return "gk_font_data", False
    if "/fixtures/" in output:
        return "gk_vst3_fixture", False
    if name.endswith("_SharedCode.a"):
        return "Glimmerkey", True
    if "/VST3/" in output:
        return "Glimmerkey_VST3", False
    if "/CLAP/" in output:
        return "Glimmerkey_CLAP", False
    if "/Standalone/" in output:
        return "Glimmerkey_Standalone", False
    if name.endswith("verify_globs"):
        return "configure checks", False
    found = re.fullmatch(r"lib(.+)\.(a|so)", name)
    if found:
        return found.group(1), found.group(1) in ("gk_juce_core", "gk_juce_graphics")
    return name, False


def row_of(target, juce):
    """(section, row) of the table a target's steps are summed in."""
    if juce and target in JUCE_TIERS:
        return "JUCE", JUCE_TIERS[target]
    if target == "gk_vst3_fixture":
        return "other", "test plug-ins (their own JUCE)"
    if target == "precompiled headers" or target.startswith("gk_pch_"):
        return "other", "precompiled headers"
    if target.startswith("gk_") and target[3:] in LAYERS:
        return "layers", target[3:]
    if target == "gk_font_data":
        return "layers", "uikit (fonts)"
    if re.fullmatch(r"gk_\w+_tests", target):
        return "test programs", target[3:-len("_tests")]
    if "benchmarks" in target:
        return "other", "benchmarks"
    if target == "gk_fuzz_sources_compile":
        return "other", "fuzz targets' sources"
    if target.startswith(("gk_test_", "gk_probe_", "gk_module_open_check", "gk_fault_guard_module")):
        return "other", "test support, test host and probes"
    if target.startswith(("gk_sf2_tool", "gk_voice_analyse", "gk_spectral_extract")):
        return "other", "tools"
    if target.startswith("Glimmerkey") or target in ("gk_plugin_entry", "gk_input_sync"):
        return "other", "plug-ins and app (entry, glue, links)"
    return "other", target


def read_steps(folder, since_ns):
    """[(output, seconds)] of the steps in the folder's ninja log that finished after since_ns."""
    steps = []
    try:
        log = open(os.path.join(folder, ".ninja_log"), encoding="utf-8")
    except OSError:
        return steps
    with log:
        for line in log:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5:
                continue
            start, end, mtime, output = int(fields[0]), int(fields[1]), int(fields[2]), fields[3]
            if since_ns and mtime and mtime < since_ns:
                continue
            steps.append((output, (end - start) / 1000.0))
    return steps


def build_table(folder, since_ns):
    steps = read_steps(folder, since_ns)
    if not steps:
        return []
    sums = collections.defaultdict(lambda: [0, 0.0])
    for output, seconds in steps:
        section, row = row_of(*target_of(output))
        sums[(section, row)][0] += 1
        sums[(section, row)][1] += seconds
    total = sum(s for _, s in steps)
    lines = [f"Build steps of {folder} ({len(steps)} steps, {total:.0f} step-seconds):"]
    for section in ("JUCE", "layers", "test programs", "other"):
        rows = sorted(((row, n, s) for (sec, row), (n, s) in sums.items() if sec == section), key=lambda r: -r[2])
        if not rows:
            continue
        lines.append(f"  {section:<44} {sum(n for _, n, _ in rows):>5} {sum(s for _, _, s in rows):>9.1f}")
        for row, n, s in rows:
            lines.append(f"    {row:<42} {n:>5} {s:>9.1f}")
    return lines


def gtest_results(folder):
    """Entry name -> (tests, GoogleTest's wall seconds, processor seconds) from the results files
    (a window shard's second run counted in)."""
    results = {}
    for path in sorted(glob.glob(os.path.join(folder, "test-results", "*.xml"))):
        try:
            root = ET.parse(path).getroot()
        except (OSError, ET.ParseError):
            continue
        name = os.path.basename(path)[:-len(".xml")]
        if name.endswith(".rerun"):
            name = name[:-len(".rerun")]
        tests = sum(1 for case in root.iter("testcase")
                    if case.get("result") != "suppressed" and case.get("status") != "notrun")
        wall = float(root.get("time", 0) or 0)
        processor = root.get("processor_seconds")
        before = results.get(name, (0, 0.0, None))
        cpu = None if processor is None else float(processor) + (before[2] or 0.0)
        results[name] = (before[0] + tests, before[1] + wall, cpu if cpu is not None else before[2])
    return results


def ctest_entries(folder):
    """[(run, entry name, wall seconds, status)] from CTest's JUnit files."""
    entries = []
    for path in sorted(glob.glob(os.path.join(folder, "ctest-results", "*.xml"))):
        run = os.path.basename(path)[:-len(".xml")]
        try:
            root = ET.parse(path).getroot()
        except (OSError, ET.ParseError):
            continue
        for case in root.iter("testcase"):
            entries.append((run, case.get("name"), float(case.get("time", 0) or 0), case.get("status", "")))
    return entries


def test_table(folder):
    entries = ctest_entries(folder)
    if not entries:
        return []
    gtest = gtest_results(folder)
    lines = ["CTest entries (wall seconds as CTest timed them; processor seconds of the test program and the",
             "programs it started and waited for; tests inside):",
             f"  {'entry':<46} {'run':<8} {'wall':>7} {'processor':>9} {'tests':>6}"]
    total_wall = total_cpu = 0.0
    for run, name, wall, status in sorted(entries, key=lambda e: -e[2]):
        tests, _, cpu = gtest.get(name, (None, None, None))
        total_wall += wall
        total_cpu += cpu or 0.0
        mark = "" if status in ("run", "") else f"  ({status})"
        lines.append(f"  {name:<46} {run:<8} {wall:>7.1f} {'' if cpu is None else f'{cpu:.1f}':>9} "
                     f"{'' if tests is None else tests:>6}{mark}")
    lines.append(f"  {'all entries':<46} {'':<8} {total_wall:>7.1f} {total_cpu:>9.1f}")
    return lines


def phase_table(phases):
    if not phases:
        return []
    first = min(p[1] for p in phases)
    lines = ["Phases of the run (from its start, minutes:seconds; wall and processor seconds):",
             f"  {'phase':<46} {'from':>6} {'to':>6} {'wall':>7} {'processor':>9}"]
    timed = 0.0
    for name, start, end, wall, processor in phases:
        if processor is not None:
            timed += processor
        shown = processor if processor is not None else timed
        lines.append(f"  {name:<46} {clock(start - first):>6} {clock(end - first):>6} {wall:>7.0f} {shown:>9.0f}")
    return lines


def clock(seconds):
    return f"{int(seconds) // 60}:{int(seconds) % 60:02d}"


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    folders = sys.argv[1:]
    phases = read_phases(folders[0])
    since_ns = int(min(p[1] for p in phases) * 1e9) if phases else 0
    out = phase_table(phases)
    for folder in folders:
        table = build_table(folder, since_ns)
        if table:
            out += [""] + table
    table = test_table(folders[0])
    if table:
        out += [""] + table
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
