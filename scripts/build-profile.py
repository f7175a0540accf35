#!/usr/bin/env python3
"""Where a build's time went, from its build folder (run after a full build).

    scripts/build-profile.py <build folder> [top N]

Reads the folder's .ninja_log (the last run of each step) and ninja's build graph, and prints the
summed time of the steps by kind (JUCE, precompiled headers, the project's code, tests, links),
the slowest steps and the critical path: the longest chain of steps that had to run one after the
other, which no number of cores makes shorter. Step times are wall times, so on a loaded machine
they are longer than the CPU time the steps used; compare runs made under a similar load."""

import collections
import os
import re
import subprocess
import sys


def read_log(folder):
    """Output path -> duration in seconds of its most recent run."""
    steps = {}
    with open(os.path.join(folder, ".ninja_log")) as log:
        for line in log:
            if line.startswith("#"):
                continue
            start, end, _, output, _ = line.rstrip("\n").split("\t")
            steps[output] = (int(end) - int(start)) / 1000.0
    return steps


def read_graph(folder):
    """Output path -> the inputs of the step that makes it (explicit, implicit and order-only)."""
    dot = subprocess.run(["ninja", "-C", folder, "-t", "graph"], check=True,
                         capture_output=True, text=True).stdout
    files, steps = {}, set()
    arrows = []
    for line in dot.splitlines():
        node = re.match(r'"(0x[0-9a-f]+)" \[label="([^"]*)"(, shape=ellipse)?', line)
        if node:
            if node.group(3):
                steps.add(node.group(1))
            else:
                files[node.group(1)] = node.group(2)
            continue
        arrow = re.match(r'"(0x[0-9a-f]+)" -> "(0x[0-9a-f]+)"', line)
        if arrow:
            arrows.append((arrow.group(1), arrow.group(2)))
    # A step with one input and one output is drawn as a single arrow between the two files;
    # any other step is a node of its own, with arrows from its inputs and to its outputs.
    step_inputs, step_outputs = collections.defaultdict(set), collections.defaultdict(set)
    inputs = collections.defaultdict(set)
    for source, target in arrows:
        if source not in files and source not in steps or target not in files and target not in steps:
            continue  # a file nothing else uses is not always drawn
        if target in steps:
            step_inputs[target].add(files[source])
        elif source in steps:
            step_outputs[source].add(files[target])
        else:
            inputs[files[target]].add(files[source])
    for step, outputs in step_outputs.items():
        for output in outputs:
            inputs[output] |= step_inputs[step]
    return inputs


def kind_of(output):
    if "gk_pch" in output or "cmake_pch" in output:
        return "precompiled headers"
    if "gk_juce_" in output or "/juce_" in output or "Glimmerkey.dir" in output or "JuceLibraryCode" in output:
        return "JUCE (module code)"
    if "/fixtures/" in output:
        return "test plug-ins (own JUCE build)"
    if output.endswith(".o"):
        if output.startswith("tests/"):
            return "test sources"
        if output.startswith("bench/"):
            return "benchmark sources"
        return "project sources"
    if output.endswith((".a", ".so", ".clap")) or "/" not in output or "_artefacts" in output \
            or output.startswith(("tests/gk_", "bench/gk_", "tools/")):
        return "links and archives"
    return "other"


def main():
    folder = sys.argv[1]
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    steps = read_log(folder)
    by_kind = collections.defaultdict(lambda: [0, 0.0])
    for output, seconds in steps.items():
        entry = by_kind[kind_of(output)]
        entry[0] += 1
        entry[1] += seconds
    total = sum(seconds for seconds in steps.values())
    print(f"{len(steps)} steps, {total:.0f} s summed")
    for kind, (count, seconds) in sorted(by_kind.items(), key=lambda item: -item[1][1]):
        print(f"  {kind:32} {count:5} steps {seconds:8.0f} s")
    print(f"slowest {top}:")
    for output, seconds in sorted(steps.items(), key=lambda item: -item[1])[:top]:
        print(f"  {seconds:7.1f} s  {output}")

    inputs = read_graph(folder)
    memo = {}

    def longest(output, depth=0):
        if output in memo:
            return memo[output]
        memo[output] = (0.0, [])  # guards against cycles through phony steps
        best = (0.0, [])
        for source in inputs.get(output, ()):
            candidate = longest(source, depth + 1)
            if candidate[0] > best[0]:
                best = candidate
        own = steps.get(output, 0.0)
        memo[output] = (best[0] + own, best[1] + ([output] if own else []))
        return memo[output]

    sys.setrecursionlimit(100000)
    end = max(steps, key=lambda output: longest(output)[0])
    length, chain = longest(end)
    print(f"critical path: {length:.0f} s over {len(chain)} steps")
    for output in chain:
        print(f"  {steps[output]:7.1f} s  {output}")


if __name__ == "__main__":
    main()
