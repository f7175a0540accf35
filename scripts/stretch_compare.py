#!/usr/bin/python3
"""Compares the scan layers' WSOLA time stretch with Debian's rubberband and soundstretch on one
audio file, side by side in one run.

    scripts/stretch_compare.py AUDIO [--factors 0.8,1.25] [--tool build-release/tools/gk_spectral_extract]

The file is first mixed to mono with sox (the layers stretch their mono mix). Each stretcher makes
it FACTOR times as long; the table gives the length error against FACTOR x the input's length, the
change of f0 at the same place in the music (aubiopitch yinfft on both, frames voiced in both; the
median change and the 90th percentile of its size, in cents) and the wall time of the whole
command (reading and writing included).
Goals for ours: length within 0.5 %, f0 within 5 cents. Needs sox and aubio-tools; rubberband-cli
and soundstretch are used when installed (test-time references, never linked).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from voice_accuracy import find_tool  # noqa: E402


def frames_of(path):
    """Samples per channel (soxi reads the extensible WAV headers the stretchers write)."""
    return int(subprocess.run(["soxi", "-s", path], capture_output=True, text=True, check=True).stdout)


def f0_track(path):
    """Frame times (s) and MIDI pitches by aubiopitch (yinfft); 0 where unvoiced."""
    out = subprocess.run(["aubiopitch", "-i", path, "-p", "yinfft", "-u", "midi", "-H", "256", "-B", "2048"],
                         capture_output=True, text=True, check=True).stdout
    rows = np.array([[float(x) for x in l.split()[:2]] for l in out.splitlines() if len(l.split()) >= 2])
    return (rows[:, 0], rows[:, 1]) if rows.size else (np.zeros(1), np.zeros(1))


def f0_change(before, after, factor):
    """Median and 90th percentile of |change| in cents of the stretched f0 against the original at
    the same place in the music (the stretched times divided by the factor), over frames voiced in
    both and within a semitone of each other (octave slips of the tracker are left out)."""
    t0, f0 = before
    t1, f1 = after
    if len(t1) < 2:
        return None
    moved = np.interp(t0, t1 / factor, f1)
    near = np.interp(t0, t1 / factor, f1, left=0, right=0)
    both = (f0 > 0) & (near > 0)
    cents = (moved[both] - f0[both]) * 100.0
    cents = cents[np.abs(cents) < 100.0]
    if cents.size == 0:
        return None
    return float(np.median(cents)), float(np.percentile(np.abs(cents), 90))


def stretchers(tool):
    """(name, command maker) for every stretcher that is available; a maker takes (in, out, factor)."""
    found = [("ours (WSOLA)", lambda i, o, f: [tool, "stretch", i, "%.6f" % f, o])]
    if shutil.which("rubberband"):
        found.append(("rubberband", lambda i, o, f: ["rubberband", "-q", "-t", "%.6f" % f, i, o]))
        found.append(("rubberband -3", lambda i, o, f: ["rubberband", "-q", "-3", "-t", "%.6f" % f, i, o]))
    if shutil.which("soundstretch"):
        # soundstretch takes a tempo change in percent: the length becomes 1 / (1 + change / 100).
        found.append(("soundstretch", lambda i, o, f: ["soundstretch", i, o, "-tempo=%.6f" % ((1.0 / f - 1.0) * 100.0)]))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("audio")
    parser.add_argument("--factors", default="0.8,1.25")
    parser.add_argument("--tool")
    args = parser.parse_args()
    tool = find_tool(args.tool, "gk_spectral_extract")
    factors = [float(f) for f in args.factors.split(",")]

    with tempfile.TemporaryDirectory() as folder:
        mono = os.path.join(folder, "mono.wav")
        subprocess.run(["sox", args.audio, "-b", "24", "-c", "1", mono], check=True, capture_output=True)
        n = frames_of(mono)
        f0_in = f0_track(mono)
        print("%s: %d samples, %d voiced frames" % (os.path.basename(args.audio), n, int(np.sum(f0_in[1] > 0))))
        print()
        print("| factor | stretcher | length error % | f0 change, median (cents) | abs f0 change, 90th pct (cents) | time (ms) |")
        print("|---|---|---|---|---|---|")
        for factor in factors:
            for name, command in stretchers(tool):
                out = os.path.join(folder, "out.wav")
                if os.path.exists(out):
                    os.unlink(out)
                start = time.monotonic()
                done = subprocess.run(command(mono, out, factor), capture_output=True, text=True)
                ms = (time.monotonic() - start) * 1000.0
                if done.returncode != 0 or not os.path.exists(out):
                    print("| %.2f | %s | failed: %s | | | |" % (factor, name, done.stderr.strip().splitlines()[-1:]))
                    continue
                error = (frames_of(out) / (n * factor) - 1.0) * 100.0
                change = f0_change(f0_in, f0_track(out), factor)
                median, spread = ("-", "-") if change is None else ("%+.1f" % change[0], "%.1f" % change[1])
                print("| %.2f | %s | %+.3f | %s | %s | %.0f |" % (factor, name, error, median, spread, ms))


if __name__ == "__main__":
    main()
