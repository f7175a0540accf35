#!/usr/bin/python3
"""Scores the voice tracker side by side with aubiopitch (yinfft) on any audio file.

    scripts/voice_accuracy.py AUDIO REFERENCE [--tool PATH]
        REFERENCE is a MIDI file (a monophonic melody: its notes give the f0 and the notes to
        transcribe) or an f0 list (lines "time_seconds f0_hz", 0 = unvoiced).
    scripts/voice_accuracy.py --suite [--tool PATH] [--out DIR] [--plain-reference | --stem-reference]
        renders the test sets (synthetic sweeps and vibrato, fluidsynth melodies on several GM
        instruments and a choir patch, espeak-ng speech with a flat pitch) and prints one table.

The f0 scored is `gk_voice_analyse f0`: the frames a file transcription makes its notes from,
which are the live tracker's frames for the same audio. Melody metrics are mir_eval's at 50 cents:
raw pitch accuracy, raw chroma accuracy, voicing recall and false alarm, gross error (voiced in
both, off by more than 50 cents) and octave errors (off by an octave within 50 cents). With a MIDI
reference the transcribed notes are scored too: onset F-measure at 50 ms, note F-measure without
and with offsets (mir_eval.transcription), for ours and for aubionotes (whose fixed stamping delay,
measured on tones with abrupt starts, is taken off its notes).

A rendered melody is monophonic in its MIDI only: a note's release and the reverb can be the
louder sound for the first frames of the next note. For the rendered set (and with --font for a
single file) the f0 reference is the predominant pitch built by predominant_pitch.py, the same for
both trackers; --plain-reference scores against the notes' own pitches everywhere.
--stem-reference prints three tables, against the plain, the predominant and the stem reference
(praat's pitch of each note rendered alone, where it stays near the key: predominant_pitch.py),
and per rendered file how many frames the stem reference moves and where (attacks, keys the
sample plays off pitch), and how many wrong frames are two-note mixtures.

Needs Debian's python3-mir-eval, python3-mido, aubio-tools, and for the suite fluidsynth,
fluid-soundfont-gm and espeak-ng; praat for --stem-reference. The tool is
build-*/tools/gk_voice_analyse (a Release build is much faster).
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import warnings
import wave

import numpy as np
import mir_eval

warnings.filterwarnings("ignore", module="mir_eval")

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from predominant_pitch import (frame_levels, render, render_notes_alone, solo_sum_mismatch, stem_pitches,  # noqa: E402
                               take_predominant, take_stem_pitch, write_wav)


# ---------------------------------------------------------------------------------------------
# Minimal standard MIDI files: enough to write test melodies and to read monophonic references.

def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def write_midi(path, notes, program=0, tempo_bpm=120.0, ppq=480):
    """notes: list of (onset_s, offset_s, midi_note, velocity)."""
    beat = 60.0 / tempo_bpm
    events = [(0, bytes([0xC0, program]))]
    for on, off, pitch, vel in notes:
        events.append((int(round(on / beat * ppq)), bytes([0x90, pitch, vel])))
        events.append((int(round(off / beat * ppq)), bytes([0x80, pitch, 0])))
    events.sort(key=lambda e: (e[0], e[1][0] == 0x90))
    track = b"\x00\xFF\x51\x03" + struct.pack(">I", int(60e6 / tempo_bpm))[1:]
    last = 0
    for tick, data in events:
        track += _varlen(tick - last) + data
        last = tick
    track += b"\x00\xFF\x2F\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, ppq))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def _read_varlen(data, p):
    value = 0
    while True:
        c = data[p]
        p += 1
        value = (value << 7) | (c & 0x7F)
        if not c & 0x80:
            return value, p


def read_midi_notes(path):
    """Notes (onset_s, offset_s, midi) of every track, tempo changes honoured."""
    data = open(path, "rb").read()
    if data[:4] != b"MThd":
        raise ValueError("not a MIDI file: " + path)
    _, ntracks, division = struct.unpack(">HHH", data[8:14])
    pos = 14
    raw = []  # (tick, kind, a, b) kind: 'tempo', 'on', 'off'
    for _ in range(ntracks):
        if data[pos:pos + 4] != b"MTrk":
            break
        length = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        end = pos + 8 + length
        p = pos + 8
        tick = 0
        status = 0
        while p < end:
            delta, p = _read_varlen(data, p)
            tick += delta
            c = data[p]
            if c & 0x80:
                status = c; p += 1
            if status == 0xFF:
                mtype = data[p]; p += 1
                mlen, p = _read_varlen(data, p)
                if mtype == 0x51:
                    raw.append((tick, "tempo", int.from_bytes(data[p:p + 3], "big"), 0))
                p += mlen
            elif status in (0xF0, 0xF7):
                mlen, p = _read_varlen(data, p)
                p += mlen
            else:
                kind = status & 0xF0
                nbytes = 1 if kind in (0xC0, 0xD0) else 2
                a = data[p]; b = data[p + 1] if nbytes == 2 else 0
                p += nbytes
                if kind == 0x90 and b > 0:
                    raw.append((tick, "on", a, b))
                elif kind == 0x80 or (kind == 0x90 and b == 0):
                    raw.append((tick, "off", a, 0))
        pos = end
    raw.sort(key=lambda e: (e[0], e[1] != "tempo", e[1] == "on"))
    seconds, last_tick, tempo = 0.0, 0, 500000
    open_notes, notes = {}, []
    for tick, kind, a, b in raw:
        seconds += (tick - last_tick) * tempo / 1e6 / division
        last_tick = tick
        if kind == "tempo":
            tempo = a
        elif kind == "on":
            open_notes[a] = seconds
        elif a in open_notes:
            notes.append((open_notes.pop(a), seconds, a))
    notes.sort()
    return notes


def f0_from_notes(notes, duration, hop=0.01):
    times = np.arange(0.0, duration, hop)
    freqs = np.zeros_like(times)
    for on, off, pitch in notes:
        freqs[(times >= on) & (times < off)] = 440.0 * 2.0 ** ((pitch - 69) / 12.0)
    return times, freqs


def read_f0_list(path):
    rows = [l.replace(",", " ").split() for l in open(path) if l.strip() and not l.startswith("#")]
    arr = np.array([[float(r[0]), float(r[1])] for r in rows])
    return arr[:, 0], np.maximum(arr[:, 1], 0.0)


def wav_duration(path):
    with wave.open(path) as w:
        return w.getnframes() / float(w.getframerate())


# ---------------------------------------------------------------------------------------------
# The trackers

def find_tool(explicit, name="gk_voice_analyse"):
    if explicit:
        return explicit
    for folder in ("build-release", "build", "build-asan"):
        candidate = os.path.join(ROOT, folder, "tools", name)
        if os.path.exists(candidate):
            return candidate
    sys.exit(name + " not found: build the target or pass --tool")


def run_ours_f0(tool, audio):
    out = subprocess.run([tool, "f0", audio], capture_output=True, text=True, check=True).stdout
    rows = np.array([[float(x) for x in l.split()[:2]] for l in out.splitlines() if l.strip()])
    if rows.size == 0:
        return np.zeros(1), np.zeros(1)
    return rows[:, 0], rows[:, 1]


def run_ours_notes(tool, audio):
    out = subprocess.run([tool, "notes", audio], capture_output=True, text=True, check=True).stdout
    return [tuple(float(x) for x in l.split()) for l in out.splitlines() if l.strip()]


def run_aubio(audio):
    out = subprocess.run(["aubiopitch", "-i", audio, "-p", "yinfft", "-u", "Hz", "-H", "256", "-B", "2048"],
                         capture_output=True, text=True, check=True).stdout
    rows = np.array([[float(x) for x in l.split()[:2]] for l in out.splitlines() if l.strip()])
    return rows[:, 0], rows[:, 1]


def _aubio_notes_raw(audio):
    out = subprocess.run(["aubionotes", "-i", audio, "-u", "midi"], capture_output=True, text=True, check=True).stdout
    notes = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3:
            notes.append((float(parts[1]), float(parts[2]), float(parts[0])))
    return notes


_aubio_delays = {}


def aubio_notes_delay(rate):
    """aubionotes stamps a note when its pitch has settled, a fixed number of hops after the onset.
    Measured once per sample rate on three tones that start abruptly at known times (none of the
    scored material), so that its notes are scored where they start, as ours are."""
    if rate not in _aubio_delays:
        starts = (0.5, 1.3, 2.1)
        t = np.arange(int(3.0 * rate)) / rate
        x = np.zeros_like(t)
        for start, hz in zip(starts, (440.0, 330.0, 523.25)):
            x += ((t >= start) & (t < start + 0.6)) * 0.5 * np.sin(2 * np.pi * hz * (t - start))
        with tempfile.TemporaryDirectory(prefix="gk-aubio-delay-") as folder:
            wav = os.path.join(folder, "steps.wav")
            write_wav(wav, x, rate)
            onsets = [n[0] for n in _aubio_notes_raw(wav)]
        lags = [min((o - s for o in onsets if o >= s - 0.01), default=None, key=abs) for s in starts]
        lags = [lag for lag in lags if lag is not None and lag < 0.2]
        _aubio_delays[rate] = float(np.median(lags)) if lags else 0.0
    return _aubio_delays[rate]


def run_aubio_notes(audio):
    """aubionotes' notes as (onset_s, offset_s, midi), its fixed stamping delay taken off."""
    with wave.open(audio) as w:
        delay = aubio_notes_delay(w.getframerate())
    return [(max(0.0, on - delay), max(0.0, off - delay), pitch) for on, off, pitch in _aubio_notes_raw(audio)]


# ---------------------------------------------------------------------------------------------
# Scores

def melody_scores(ref_t, ref_f, est_t, est_f):
    ref_v, ref_c, est_v, est_c = mir_eval.melody.to_cent_voicing(ref_t, ref_f, est_t, est_f)
    rec, fa = mir_eval.melody.voicing_measures(ref_v, est_v)
    rpa = mir_eval.melody.raw_pitch_accuracy(ref_v, ref_c, est_v, est_c, cent_tolerance=50)
    rca = mir_eval.melody.raw_chroma_accuracy(ref_v, ref_c, est_v, est_c, cent_tolerance=50)
    both = (ref_v > 0) & (est_v > 0)
    diff = np.abs(ref_c[both] - est_c[both]) if both.any() else np.zeros(0)
    gross = float(np.mean(diff > 50)) if diff.size else 0.0
    octave = float(np.mean(np.abs(np.abs(diff) - 1200) <= 50)) if diff.size else 0.0
    return {"RPA": rpa, "RCA": rca, "VRec": rec, "VFA": fa, "GrossErr": gross, "OctErr": octave}


def note_scores(ref_notes, est_notes):
    if not est_notes:
        return {"OnsetF": 0.0, "NoteF_noOff": 0.0, "NoteF": 0.0}
    ref_iv = np.array([[n[0], n[1]] for n in ref_notes])
    ref_p = np.array([440.0 * 2 ** ((n[2] - 69) / 12.0) for n in ref_notes])
    est_iv = np.array([[n[0], max(n[1], n[0] + 1e-3)] for n in est_notes])
    est_p = np.array([440.0 * 2 ** ((n[2] - 69) / 12.0) for n in est_notes])
    _, _, onset_f = mir_eval.transcription.onset_precision_recall_f1(ref_iv, est_iv, onset_tolerance=0.05)
    f_no = mir_eval.transcription.precision_recall_f1_overlap(ref_iv, ref_p, est_iv, est_p,
                                                              onset_tolerance=0.05, offset_ratio=None)[2]
    f_off = mir_eval.transcription.precision_recall_f1_overlap(ref_iv, ref_p, est_iv, est_p, onset_tolerance=0.05)[2]
    return {"OnsetF": onset_f, "NoteF_noOff": f_no, "NoteF": f_off}


def midi_references(audio, midi, font=None, stem=False):
    """The notes of a MIDI line rendered as `audio` and its f0 references on one 10 ms grid, by
    kind: "plain" (the notes' own pitches); with `font`, the SoundFont it was rendered with,
    "predominant"; and with `stem` too, "stem" (both predominant_pitch.py). Prints the checks of
    each, and returns the notes rendered alone (None without `font`)."""
    notes = read_midi_notes(midi)
    times, plain = f0_from_notes(notes, wav_duration(audio))
    refs = {"plain": plain}
    if not font:
        return notes, times, refs, None
    renders = render_notes_alone(midi, font)
    refs["predominant"] = plain.copy()
    changed = take_predominant(notes, times, refs["predominant"], renders)
    print("%s: the notes rendered alone add up to the full render within %.3f %% (RMS); %d of %d voiced "
          "reference frames take the louder note's pitch"
          % (os.path.basename(audio), 100.0 * solo_sum_mismatch(midi, font), changed, int((plain > 0).sum())),
          file=sys.stderr)
    if stem:
        refs["stem"] = refs["predominant"].copy()
        owners, taken = take_stem_pitch(notes, times, refs["stem"], renders, stem_pitches(renders))
        print_stem_moves(os.path.basename(audio), notes, times, refs["predominant"], refs["stem"], owners, taken)
    return notes, times, refs, renders


def print_stem_moves(name, notes, times, before, after, owners, taken, attack=0.1, moved=20.0):
    """Shows that the stem reference moves only attacks and keys the sample plays off pitch: of
    the frames it moves more than `moved` cents from the predominant pitch, those in the first
    `attack` seconds of their note, those of a note whose stem pitch after its attack sits more
    than `moved` cents off its key (median), and the rest; and their distance from the key."""
    onsets = np.array([n[0] for n in notes])  # read_midi_notes sorts by onset: the renders' order
    key_hz = 440.0 * 2.0 ** ((np.array([n[2] for n in notes]) - 69) / 12.0)
    voiced = owners >= 0
    with np.errstate(all="ignore"):
        shift = np.where(voiced, 1200.0 * np.log2(after / before), 0.0)
        from_key = np.where(voiced, 1200.0 * np.log2(after / key_hz[owners]), 0.0)
    since = times - onsets[np.clip(np.searchsorted(onsets, times, side="right") - 1, 0, None)]
    steady = taken & (since >= attack)
    offsets = {j: float(np.median(from_key[steady & (owners == j)])) for j in range(len(notes))
               if (steady & (owners == j)).any()}
    off_keys = [j for j, c in offsets.items() if abs(c) > moved]
    moves = voiced & (np.abs(shift) > moved)
    in_attack = moves & (since < attack)
    on_off_key = moves & ~in_attack & np.isin(owners, off_keys)
    elsewhere = moves & ~in_attack & ~on_off_key

    def median(values):
        return float(np.median(values)) if values.size else 0.0

    print("%s: %d of %d voiced reference frames take the note's pitch alone (praat); %d move more than %.0f cents: "
          "%d in the first %.0f ms of a note, %d on keys sounding off pitch (key:median cents %s), %d elsewhere "
          "(median size %.0f cents); distance of the moved frames from the key: median %+.0f cents, size %.0f cents"
          % (name, int(taken.sum()), int(voiced.sum()), int(moves.sum()), moved, int(in_attack.sum()), 1000 * attack,
             int(on_off_key.sum()), " ".join("%d:%+.0f" % (notes[j][2], offsets[j]) for j in off_keys) or "none",
             int(elsewhere.sum()), median(np.abs(from_key[elsewhere])), median(from_key[moves]),
             median(np.abs(from_key[moves]))), file=sys.stderr)


def print_wrong_frames(name, tracker, times, ref, est_t, est_f, levels, within_db=6.0):
    """Splits the frames a tracker gets wrong (as raw pitch accuracy counts them) into two-note
    mixtures, where the two loudest notes alone (`levels`, from frame_levels) are within
    `within_db` of each other, and frames one note dominates."""
    ref_v, ref_c, _, est_c = mir_eval.melody.to_cent_voicing(times, ref, est_t, est_f)
    right = (est_c != 0) & (ref_c != 0) & (np.abs(ref_c - est_c) < 50)
    wrong = (ref_v > 0) & ~right
    top = -np.sort(-levels, axis=1)[:, :2] if levels.shape[1] > 1 else np.zeros((len(times), 2))
    mixture = (top[:, 1] > 0) & (top[:, 0] <= top[:, 1] * 10 ** (within_db / 20))
    print("%s %s: %d wrong frames against the stem reference: %d two-note mixtures (the two loudest notes alone "
          "within %.0f dB over 20 ms), %d single-note"
          % (name, tracker, int(wrong.sum()), int((wrong & mixture).sum()), within_db, int((wrong & ~mixture).sum())),
          file=sys.stderr)


def score_file(tool, audio, reference, font=None, stem=False):
    """Scores of ours and aubio as {reference kind: {tracker: scores}}. A MIDI reference is scored
    against its "plain" f0, with `font` (the SoundFont it was rendered with) against the
    "predominant" one instead, and with `stem` too against all three (see midi_references); the
    voicing and the notes stay the MIDI's own. An f0 list is scored against itself ("list")."""
    ref_notes, renders = None, None
    if reference.lower().endswith((".mid", ".midi")):
        ref_notes, ref_t, refs, renders = midi_references(audio, reference, font, stem)
        kinds = ["plain", "predominant", "stem"] if stem else ["predominant"] if font else ["plain"]
        refs = {k: refs[k] for k in kinds}
    else:
        ref_t, ref_f = read_f0_list(reference)
        refs = {"list": ref_f}
    estimates = {"ours": run_ours_f0(tool, audio), "aubio": run_aubio(audio)}
    scores = {kind: {tracker: melody_scores(ref_t, ref_f, t, f) for tracker, (t, f) in estimates.items()}
              for kind, ref_f in refs.items()}
    if ref_notes is not None:
        notes = {"ours": note_scores(ref_notes, run_ours_notes(tool, audio)),
                 "aubio": note_scores(ref_notes, run_aubio_notes(audio))}
        for rows in scores.values():
            for tracker, row in rows.items():
                row.update(notes[tracker])
    if "stem" in refs:
        levels = frame_levels(ref_t, renders)
        for tracker, (t, f) in estimates.items():
            print_wrong_frames(os.path.basename(audio), tracker, ref_t, refs["stem"], t, f, levels)
    return scores


# ---------------------------------------------------------------------------------------------
# The suite

def write_f0(path, times, freqs):
    with open(path, "w") as f:
        for t, hz in zip(times, freqs):
            f.write("%.5f %.4f\n" % (t, hz))


def synthetic_set(out):
    rate, items = 48000, []
    rng = np.random.default_rng(7)

    def harmonic(phase, partials):
        return sum(a * np.sin(k * phase) for k, a in partials)

    cases = {
        # name: (duration, f0(t) in Hz, partials)
        "sweep_sine": (4.0, lambda t: 110.0 * 2 ** (3.0 * t / 4.0), [(1, 0.6)]),
        "sweep_harmonic": (4.0, lambda t: 880.0 * 2 ** (-3.0 * t / 4.0), [(1, 0.4), (2, 0.25), (3, 0.15), (4, 0.1), (5, 0.05)]),
        "vibrato_220": (4.0, lambda t: 220.0 * 2 ** (0.5 / 12 * np.sin(2 * np.pi * 5.5 * t)), [(1, 0.5), (2, 0.2), (3, 0.1)]),
        "vibrato_440_wide": (4.0, lambda t: 440.0 * 2 ** (1.0 / 12 * np.sin(2 * np.pi * 6.0 * t)), [(1, 0.5), (2, 0.15)]),
    }
    for name, (dur, f0, partials) in cases.items():
        t = np.arange(int(dur * rate)) / rate
        freq = f0(t)
        phase = 2 * np.pi * np.cumsum(freq) / rate
        gate = ((t > 0.25) & (t < dur - 0.25)).astype(float)  # silence around the tone: voicing counts
        x = harmonic(phase, partials) * gate + 0.001 * rng.standard_normal(t.size)
        wav = os.path.join(out, name + ".wav")
        write_wav(wav, x)
        ref_t = np.arange(0, dur, 0.01)
        ref_f = np.where((ref_t > 0.25) & (ref_t < dur - 0.25), f0(ref_t), 0.0)
        ref = os.path.join(out, name + ".f0.txt")
        write_f0(ref, ref_t, ref_f)
        items.append((name, wav, ref))
    return items


def melody(seed, count=16):
    rng = np.random.default_rng(seed)
    notes, t, pitch = [], 0.3, 60
    for _ in range(count):
        pitch = int(np.clip(pitch + rng.choice([-5, -3, -2, -1, 1, 2, 3, 4, 5, 7]), 50, 74))
        length = float(rng.choice([0.25, 0.375, 0.5, 0.75]))
        gap = float(rng.choice([0.05, 0.1, 0.15]))
        notes.append((t, t + length, pitch, 100))
        t += length + gap
    return notes


FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def rendered_set(out):
    items = []
    programs = {"piano": 0, "violin": 40, "trumpet": 56, "flute": 73, "choir_aahs": 52, "voice_oohs": 53}
    for i, (name, program) in enumerate(programs.items()):
        mid = os.path.join(out, name + ".mid")
        write_midi(mid, melody(100 + i), program=program)
        wav = os.path.join(out, name + ".wav")
        render(mid, wav, FONT)
        items.append((name, wav, mid))
    return items


def speech_set(out):
    """espeak-ng with a flat-intonation voice variant (pitch range 0, no flutter): the speech keeps
    one f0 wherever it voices. espeak-ng maps the variant's pitch to its own base, so the constant
    is measured here by a plain autocorrelation over the loud frames (independent of both tools),
    and a frame is voiced in the reference when it is loud and periodic at that period."""
    data_src = None
    for candidate in ("/usr/lib/x86_64-linux-gnu/espeak-ng-data", "/usr/share/espeak-ng-data"):
        if os.path.isdir(candidate):
            data_src = candidate
            break
    if data_src is None or shutil.which("espeak-ng") is None:
        return []
    data = os.path.join(out, "espeak-ng-data")
    if not os.path.isdir(data):
        shutil.copytree(data_src, data, symlinks=True)
    items = []
    sentences = ["The quick brown fox jumps over the lazy dog while the band plays on.",
                 "Sing a melody into the microphone and watch the notes appear."]
    for hz in (110, 200):
        with open(os.path.join(data, "voices", "!v", "gkflat%d" % hz), "w") as f:
            f.write("name gkflat%d\npitch %d %d\nflutter 0\n" % (hz, hz, hz))
        for k, text in enumerate(sentences):
            name = "speech_%dhz_%d" % (hz, k)
            raw = os.path.join(out, name + "_raw.wav")
            subprocess.run(["espeak-ng", "--path=" + out, "-v", "en+gkflat%d" % hz, "-w", raw, text],
                           check=True, capture_output=True)
            with wave.open(raw) as w:
                rate = w.getframerate()
                x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32768.0
            wav = os.path.join(out, name + ".wav")
            write_wav(wav, x, rate)
            hop, win = int(rate * 0.01), int(rate * 0.04)
            frames = max(0, (len(x) - win) // hop)
            level = np.array([np.sqrt(np.mean(x[i * hop:i * hop + win] ** 2) + 1e-12) for i in range(frames)])
            loud = level > level.max() * 10 ** (-30 / 20)
            lo, hi = int(rate / 400), int(rate / 60)

            def periodicity(seg):
                seg = seg - seg.mean()
                r = np.correlate(seg, seg, "full")[len(seg) - 1:]
                return r / max(r[0], 1e-12)

            lags = []
            for i in np.nonzero(loud)[0]:
                r = periodicity(x[i * hop:i * hop + win])
                j = lo + int(np.argmax(r[lo:hi]))
                if r[j] > 0.6 and 0 < j < len(r) - 1:
                    a, b, c = r[j - 1], r[j], r[j + 1]
                    lags.append(j + 0.5 * (a - c) / (a - 2 * b + c))
            f0 = rate / float(np.median(lags))
            period = int(round(rate / f0))
            voiced = np.array([loud[i] and periodicity(x[i * hop:i * hop + win])[period] > 0.6 for i in range(frames)])
            ref = os.path.join(out, name + ".f0.txt")
            write_f0(ref, (np.arange(frames) * hop + win / 2) / rate, np.where(voiced, f0, 0.0))
            items.append((name, wav, ref))
    return items


def print_table(rows):
    keys = ["RPA", "RCA", "VRec", "VFA", "GrossErr", "OctErr", "OnsetF", "NoteF_noOff", "NoteF"]
    print("%-22s %-6s " % ("file", "tool") + " ".join("%11s" % k for k in keys))
    for name, tool, scores in rows:
        print("%-22s %-6s " % (name, tool) + " ".join("%11s" % ("%.3f" % scores[k] if k in scores else "-") for k in keys))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("audio", nargs="?")
    parser.add_argument("reference", nargs="?")
    parser.add_argument("--tool")
    parser.add_argument("--suite", action="store_true")
    parser.add_argument("--out")
    parser.add_argument("--font", help="the SoundFont AUDIO was rendered with: score against the predominant pitch")
    parser.add_argument("--plain-reference", action="store_true",
                        help="score against the notes' own pitches even where another note is louder")
    parser.add_argument("--stem-reference", action="store_true",
                        help="score against the plain, the predominant and the stem reference, one table each")
    args = parser.parse_args()
    if args.stem_reference and args.plain_reference:
        parser.error("--stem-reference prints the plain table too: give one of them")
    if args.stem_reference and not (args.suite or args.font):
        parser.error("--stem-reference needs --font (the SoundFont AUDIO was rendered with)")
    tool = find_tool(args.tool)

    if not args.suite:
        if not (args.audio and args.reference):
            parser.error("AUDIO and REFERENCE, or --suite")
        scores = score_file(tool, args.audio, args.reference, None if args.plain_reference else args.font,
                            args.stem_reference)
        for n, (kind, rows) in enumerate(scores.items()):
            if args.stem_reference:
                print("%s%s reference" % ("\n" if n else "", kind))
            print_table([(os.path.basename(args.audio), k, v) for k, v in rows.items()])
        return

    out = args.out or tempfile.mkdtemp(prefix="gk-voice-accuracy-")
    os.makedirs(out, exist_ok=True)
    kinds = ["plain", "predominant", "stem"] if args.stem_reference else [None]
    tables = {kind: [] for kind in kinds}
    for set_name, items in (("synthetic", synthetic_set(out)), ("rendered", rendered_set(out)), ("speech", speech_set(out))):
        totals = {kind: {"ours": [], "aubio": []} for kind in kinds}
        for name, wav, ref in items:
            font = FONT if set_name == "rendered" and not args.plain_reference else None
            scores = score_file(tool, wav, ref, font, args.stem_reference)
            for kind in kinds:
                rows = scores[kind] if kind in scores else next(iter(scores.values()))
                for tool_name, row in rows.items():
                    tables[kind].append((name, tool_name, row))
                    totals[kind][tool_name].append(row)
        for kind in kinds:
            for tool_name, rows in totals[kind].items():
                if rows:
                    mean = {k: float(np.mean([r[k] for r in rows])) for k in rows[0]}
                    tables[kind].append(("MEAN " + set_name, tool_name, mean))
    for n, (kind, table) in enumerate(tables.items()):
        if kind:
            print("%s%s reference (rendered set; the others are scored against their own f0 lists in every table)"
                  % ("\n" if n else "", kind))
        print_table(table)
    print("\nmaterial in", out)


if __name__ == "__main__":
    main()
