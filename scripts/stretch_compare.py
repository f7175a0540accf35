#!/usr/bin/python3
"""Compares the scan layers' WSOLA time stretch with Debian's rubberband and soundstretch on one
audio file, side by side in one run.

    scripts/stretch_compare.py AUDIO [--factors 0.8,1.25] [--tool build-release/tools/gk_spectral_extract]

The file is first mixed to mono with sox (the layers stretch their mono mix). Each stretcher makes
it FACTOR times as long; the table gives the length error against FACTOR x the input's length, the
change of the median f0 (aubiopitch yinfft over the voiced frames, in cents) and the wall time.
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
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from voice_accuracy import find_tool  # noqa: E402


def frames_of(path):
    with wave.open(path) as w:
        return w.getnframes()


def median_f0_midi(path):
    """Median MIDI pitch of the voiced frames, by aubiopitch (yinfft), or None when nothing is voiced."""
    out = subprocess.run(["aubiopitch", "-i", path, "-p", "yinfft", "-u", "midi", "-H", "256", "-B", "2048"],
                         capture_output=True, text=True, check=True).stdout
    values = np.array([float(l.split()[1]) for l in out.splitlines() if len(l.split()) >= 2])
    voiced = values[values > 0]
    return float(np.median(voiced)) if voiced.size else None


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
        f0_in = median_f0_midi(mono)
        print("%s: %d samples, median f0 %s" % (os.path.basename(args.audio), n,
                                                 "none" if f0_in is None else "%.2f MIDI" % f0_in))
        print()
        print("| factor | stretcher | length error % | f0 change (cents) | time (ms) |")
        print("|---|---|---|---|---|")
        for factor in factors:
            for name, command in stretchers(tool):
                out = os.path.join(folder, "out.wav")
                if os.path.exists(out):
                    os.unlink(out)
                start = time.monotonic()
                done = subprocess.run(command(mono, out, factor), capture_output=True, text=True)
                ms = (time.monotonic() - start) * 1000.0
                if done.returncode != 0 or not os.path.exists(out):
                    print("| %.2f | %s | failed: %s | | |" % (factor, name, done.stderr.strip().splitlines()[-1:]))
                    continue
                error = (frames_of(out) / (n * factor) - 1.0) * 100.0
                f0_out = median_f0_midi(out)
                change = "-" if f0_in is None or f0_out is None else "%+.1f" % ((f0_out - f0_in) * 100.0)
                print("| %.2f | %s | %+.3f | %s | %.0f |" % (factor, name, error, change, ms))


if __name__ == "__main__":
    main()
