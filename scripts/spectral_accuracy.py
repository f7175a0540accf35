#!/usr/bin/python3
"""Scores the spectral scan's audio-to-notes extraction against a reference MIDI file, side by side
with aubiopitch (yinfft) and praat (autocorrelation pitch), in one run.

    scripts/spectral_accuracy.py AUDIO REFERENCE.mid [--tool build-release/tools/gk_spectral_extract]
    scripts/spectral_accuracy.py --suite [FOLDER]
    scripts/spectral_accuracy.py --seeds 300-311 [--suite FOLDER]

The classic tracer (harmonic salience over the scan's grid) is scored on its notes alone, as
"classic tracer".

The reference's per-frame f0 follows its notes and its pitch-wheel messages (bend range 2
semitones), so lines with bends and vibrato are scored where they really are. With --suite the
script writes monophonic lines with known bends and vibrato for flute, clarinet and voice "oohs",
renders them with fluidsynth and FluidR3_GM, and prints one table.

A rendered line is monophonic in its MIDI only: each note's release and the synthesiser's reverb
ring on under the next note's attack, and for the first frames of a note the previous one can be
the louder sound, which every tracker then follows. For rendered lines (--suite, or --font with
the SoundFont the audio was rendered with) each note is also rendered alone, and a frame whose
reference note is quieter there than another note takes that note's pitch (its key plus the bend
of the moment): the reference is the predominant pitch, as a melody reference is. The voicing
stays the notes' own. predominant_pitch.py builds it, for voice_accuracy.py too; --plain-reference
scores against the notes' own pitches.

Melody metrics are mir_eval's at 50 cents (see voice_accuracy.py); the note F-measure uses onsets
within 50 ms and pitches within 50 cents, without offsets. Needs Debian's python3-mir-eval,
python3-mido, aubio-tools, praat, and for the suite fluidsynth and fluid-soundfont-gm. These are
test-time references: nothing here is linked into the plug-in.
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile

import mido
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from predominant_pitch import praat_f0, render, render_notes_alone, rows_of, take_predominant  # noqa: E402
from voice_accuracy import find_tool, melody_scores, note_scores, run_aubio_notes, wav_duration  # noqa: E402


def reference_from_midi(path, duration, hop=0.01, bend_range=2.0, with_bends=False):
    """Notes (onset, offset, midi) and per-frame f0 of a monophonic MIDI file, bends applied (and
    the per-frame bend in semitones when with_bends)."""
    events, now = [], 0.0
    for msg in mido.MidiFile(path):
        now += msg.time
        if msg.type in ("note_on", "note_off", "pitchwheel"):
            events.append((now, msg))
    notes, sounding, started, bend = [], None, 0.0, 0.0
    changes = []  # (time, sounding note or None, bend in semitones)
    for t, msg in events:
        if msg.type == "pitchwheel":
            bend = msg.pitch / 8192.0 * bend_range
        elif msg.type == "note_on" and msg.velocity > 0:
            if sounding is not None:
                notes.append((started, t, sounding))
            sounding, started = msg.note, t
        elif sounding == msg.note:
            notes.append((started, t, sounding))
            sounding = None
        changes.append((t, sounding, bend))
    times = np.arange(0.0, duration, hop)
    freqs = np.zeros_like(times)
    bends = np.zeros_like(times)
    k, state = 0, (None, 0.0)
    for i, t in enumerate(times):
        while k < len(changes) and changes[k][0] <= t:
            state = changes[k][1:]
            k += 1
        bends[i] = state[1]
        if state[0] is not None:
            freqs[i] = 440.0 * 2.0 ** ((state[0] + state[1] - 69) / 12.0)
    if with_bends:
        return notes, times, freqs, bends
    return notes, times, freqs


def predominant_reference(midi, duration, font):
    """As reference_from_midi, with the predominant pitch where another note is the louder sound
    (see predominant_pitch.py), and the number of frames changed."""
    notes, times, freqs, bends = reference_from_midi(midi, duration, with_bends=True)
    changed = take_predominant(notes, times, freqs, render_notes_alone(midi, font), bends)
    return notes, times, freqs, changed


def run(cmd):
    return subprocess.run(cmd, capture_output=True, text=True, check=True).stdout


def octave_errors(ref_t, ref_f, est_t, est_f):
    est = np.interp(ref_t, est_t, est_f) if len(est_t) > 1 else np.zeros_like(ref_f)
    both = (ref_f > 0) & (est > 0)
    if not both.any():
        return 0.0
    cents = 1200.0 * np.log2(est[both] / ref_f[both])
    octaves = np.round(cents / 1200.0)
    return float(np.mean((octaves != 0) & (np.abs(cents - 1200.0 * octaves) <= 50)))


def score(tool, audio, midi, font=None):
    if font:
        notes, ref_t, ref_f, changed = predominant_reference(midi, wav_duration(audio), font)
        print("%s: %d of %d voiced reference frames take the louder note's pitch"
              % (os.path.basename(audio), changed, int((ref_f > 0).sum())), file=sys.stderr)
    else:
        notes, ref_t, ref_f = reference_from_midi(midi, wav_duration(audio))
    trackers = {
        "ours": rows_of(run([tool, "f0", audio])),
        "aubio yinfft": rows_of(run(["aubiopitch", "-i", audio, "-p", "yinfft", "-u", "Hz", "-H", "256", "-B", "2048"])),
        "praat ac": praat_f0(audio),
    }
    table = {}
    for name, (t, f) in trackers.items():
        row = melody_scores(ref_t, ref_f, t, f)
        row["OctErr"] = octave_errors(ref_t, ref_f, t, f)
        table[name] = row
    ours_notes = [tuple(float(x) for x in l.split()) for l in run([tool, "notes", audio]).splitlines() if l.strip()]
    table["ours"].update(note_scores(notes, ours_notes))
    classic_notes = [tuple(float(x) for x in l.split()) for l in run([tool, "trace", audio]).splitlines() if l.strip()]
    table["classic tracer"] = note_scores(notes, classic_notes)
    table["aubio yinfft"].update(note_scores(notes, run_aubio_notes(audio)))
    return table


def write_line(path, program, seed):
    """A monophonic line of 12 notes: every third note bends up a semitone over its second half,
    every third carries a 5.5 Hz vibrato of +-30 cents."""
    rng = np.random.default_rng(seed)
    mid = mido.MidiFile(ticks_per_beat=480)
    track = mido.MidiTrack()
    mid.tracks.append(track)
    track.append(mido.MetaMessage("set_tempo", tempo=500000))
    track.append(mido.Message("program_change", program=program))
    events, t, pitch = [], 0.3, 72
    for i in range(12):
        length = float(rng.choice([0.35, 0.5, 0.7]))
        pitch = int(np.clip(pitch + rng.choice([-5, -3, -2, 2, 3, 4, 5]), 62, 84))
        events.append((t, mido.Message("note_on", note=pitch, velocity=96)))
        if i % 3 == 1:
            for k in range(21):
                events.append((t + length * (0.5 + 0.4 * k / 20), mido.Message("pitchwheel", pitch=int(4096 * k / 20))))
        elif i % 3 == 2:
            for k in range(int(length / 0.01)):
                cents = 30.0 * math.sin(2 * math.pi * 5.5 * k * 0.01)
                events.append((t + k * 0.01, mido.Message("pitchwheel", pitch=int(8192 * cents / 200.0))))
        events.append((t + length, mido.Message("note_off", note=pitch, velocity=0)))
        events.append((t + length + 0.005, mido.Message("pitchwheel", pitch=0)))
        t += length + 0.08
    events.sort(key=lambda e: e[0])
    last = 0
    for when, msg in events:
        tick = int(round(when * 960))
        track.append(msg.copy(time=tick - last))
        last = tick
    mid.save(path)


def suite(folder, tool, plain=False):
    font = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
    os.makedirs(folder, exist_ok=True)
    rows = []
    for i, (name, program) in enumerate({"flute": 73, "clarinet": 71, "voice_oohs": 53}.items()):
        mid, wav = os.path.join(folder, name + ".mid"), os.path.join(folder, name + ".wav")
        write_line(mid, program, 200 + i)
        render(mid, wav, font)
        rows.append((name, score(tool, wav, mid, None if plain else font)))
    return rows


def seed_range(text):
    """Seeds from "300-311" or "300,302,305" (ranges and single seeds may be mixed)."""
    seeds = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        seeds.extend(range(int(a), int(b or a) + 1))
    return seeds


def seeds_table(folder, tool, seeds, plain=False):
    """The suite's three instruments on extra melodies (one per seed), and per tracker the mean and
    the worst file of each score (the worst of OctErr is its highest)."""
    font = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
    os.makedirs(folder, exist_ok=True)
    rows = []
    for seed in seeds:
        for name, program in {"flute": 73, "clarinet": 71, "voice_oohs": 53}.items():
            stem = os.path.join(folder, "%s_%d" % (name, seed))
            write_line(stem + ".mid", program, seed)
            render(stem + ".mid", stem + ".wav", font)
            rows.append(("%s %d" % (name, seed), score(tool, stem + ".wav", stem + ".mid", None if plain else font)))
    summary = {}
    for tracker in rows[0][1]:
        mean, worst = {}, {}
        for key in rows[0][1][tracker]:
            values = [table[tracker][key] for _, table in rows if key in table.get(tracker, {})]
            mean[key] = float(np.mean(values))
            worst[key] = float(np.max(values) if key in ("OctErr", "VFA") else np.min(values))
        summary[tracker + " mean"], summary[tracker + " worst"] = mean, worst
    return rows + [("all seeds", summary)]


def print_rows(rows):
    keys = ["RPA", "RCA", "VRec", "VFA", "OctErr", "OnsetF", "NoteF_noOff"]
    print("| file | tracker | " + " | ".join(keys) + " |")
    print("|" + "---|" * (len(keys) + 2))
    for name, table in rows:
        for tracker, row in table.items():
            print("| %s | %s | %s |" % (name, tracker, " | ".join("%.3f" % row[k] if k in row else "" for k in keys)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("audio", nargs="?")
    parser.add_argument("reference", nargs="?")
    parser.add_argument("--tool")
    parser.add_argument("--suite", nargs="?", const="", default=None, help="render and score the test lines (into FOLDER)")
    parser.add_argument("--seeds", help="score extra melodies of the suite's generator, e.g. 300-311")
    parser.add_argument("--font", help="the SoundFont AUDIO was rendered with: score against the predominant pitch")
    parser.add_argument("--plain-reference", action="store_true",
                        help="score against the notes' own pitches even where another note is louder")
    args = parser.parse_args()
    tool = find_tool(args.tool, "gk_spectral_extract")
    if args.seeds:
        folder = args.suite or tempfile.mkdtemp(prefix="gk-spectral-seeds-")
        print_rows(seeds_table(folder, tool, seed_range(args.seeds), args.plain_reference))
    elif args.suite is not None:
        print_rows(suite(args.suite or tempfile.mkdtemp(prefix="gk-spectral-"), tool, args.plain_reference))
    elif args.audio and args.reference:
        font = None if args.plain_reference else args.font
        print_rows([(os.path.basename(args.audio), score(tool, args.audio, args.reference, font))])
    else:
        parser.error("give AUDIO and REFERENCE, or --suite")


if __name__ == "__main__":
    main()
