"""The predominant-pitch reference for rendered monophonic lines, shared by the accuracy scripts.

A line rendered by a synthesiser is monophonic in its MIDI only: each note's release and the
reverb ring on under the next note's attack, and for the first frames of a note the previous one
can be the louder sound, which every tracker then follows. Each note is rendered alone (every
other message kept) and a voiced reference frame whose note is quieter there, over the 20 ms
around the frame, than another note takes that note's pitch (its key plus the bend of the
moment): the reference is the predominant pitch, as a melody reference is. The voicing stays the
notes' own. The same reference serves every tracker scored.

The re-pitching is only fair when the notes rendered alone add up to the full render (a
synthesiser that limits polyphony or shares state between notes would break that);
`solo_sum_mismatch` measures it.

The stem reference goes one step further, as melody datasets annotate f0: an established
monophonic tracker (praat's autocorrelation pitch) runs on each note rendered alone, and where a
frame's predominant note is voiced there within 300 cents of its key, that pitch is the
reference. A sample's own attack (a bowed scoop, an octave-high first cycle) and a key the
SoundFont plays a little flat are then scored where they sound, not where the MIDI key says;
praat's own octave slips fall outside the reach and keep the predominant pitch.
"""
import os
import subprocess
import tempfile
import wave

import mido
import numpy as np

PRAAT_SCRIPT = """form Pitch
  sentence file
endform
Read from file: file$
To Pitch (ac): 0.01, 60, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, 2000
n = Get number of frames
for i to n
  t = Get time from frame number: i
  f = Get value in frame: i, "Hertz"
  appendInfoLine: fixed$ (t, 5), " ", fixed$ (f, 3)
endfor
"""


def render(midi, wav, font, sample_format=None):
    """fluidsynth's render of `midi`; its default 16-bit samples are dithered, `sample_format`
    "s32" renders without dither."""
    options = ["-O", sample_format] if sample_format else []
    subprocess.run(["fluidsynth", "-ni", "-g", "0.8", "-r", "48000"] + options + ["-F", wav, font, midi],
                   check=True, capture_output=True)


def write_wav(path, x, rate=48000):
    x = np.clip(x, -1.0, 1.0)
    with wave.open(path, "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
        w.writeframes((x * 32767).astype("<i2").tobytes())


def read_mono(path):
    with wave.open(path) as w:
        width, channels, rate = w.getsampwidth(), w.getnchannels(), w.getframerate()
        data = w.readframes(w.getnframes())
    if width == 2:
        x = np.frombuffer(data, dtype="<i2").astype(float) / 32768.0
    elif width == 4:
        x = np.frombuffer(data, dtype="<i4").astype(float) / 2147483648.0
    else:
        raise ValueError("unsupported sample width in " + path)
    return x.reshape(-1, channels).mean(axis=1), rate


def render_notes_alone(path, font, sample_format=None):
    """Each note of a monophonic MIDI file rendered alone (every other message kept), in onset
    order, as (samples, rate)."""
    source = mido.MidiFile(path)
    timeline, tick = [], 0
    for msg in mido.merge_tracks(source.tracks):
        tick += msg.time
        timeline.append((tick, msg))
    onsets = [i for i, (_, m) in enumerate(timeline) if m.type == "note_on" and m.velocity > 0]
    renders = []
    with tempfile.TemporaryDirectory(prefix="gk-alone-") as folder:
        for j, on in enumerate(onsets):
            key = timeline[on][1].note
            off = next((i for i in range(on + 1, len(timeline))
                        if timeline[i][1].type in ("note_on", "note_off") and timeline[i][1].note == key), None)
            track, last = mido.MidiTrack(), 0
            for i, (when, msg) in enumerate(timeline):
                if msg.type in ("note_on", "note_off") and i not in (on, off):
                    continue
                track.append(msg.copy(time=when - last))
                last = when
            alone = mido.MidiFile(ticks_per_beat=source.ticks_per_beat)
            alone.tracks.append(track)
            mid, wav = os.path.join(folder, "alone%d.mid" % j), os.path.join(folder, "alone%d.wav" % j)
            alone.save(mid)
            render(mid, wav, font, sample_format)
            renders.append(read_mono(wav))
    return renders


def frame_levels(times, renders, window=0.02):
    """The RMS of each render (notes alone, in onset order) over the `window` seconds around each
    of `times`, as an array (frames, notes)."""
    levels = np.zeros((len(times), len(renders)))
    for j, (x, rate) in enumerate(renders):
        for i, t in enumerate(times):
            a = max(0, int((t - window / 2) * rate))
            seg = x[a:a + int(window * rate)]
            levels[i, j] = float(np.sqrt(np.mean(seg ** 2))) if seg.size else 0.0
    return levels


def predominant_notes(notes, times, freqs, levels):
    """Per frame, the frame's own note and the note the predominant pitch follows (indices in
    onset order): another note where that one's render alone is louder (`levels`, from
    frame_levels) than the own note's, else the own note; -1 for both where `freqs` is unvoiced
    or no note sounds."""
    order = sorted(range(len(notes)), key=lambda j: notes[j][0])
    starts = [notes[j][0] for j in order]
    ends = [notes[j][1] for j in order]
    own = np.full(len(times), -1)
    owners = np.full(len(times), -1)
    for i, t in enumerate(times):
        if freqs[i] <= 0:
            continue
        sounding = next((j for j in range(len(order)) if starts[j] <= t < ends[j]), None)
        if sounding is None:
            continue
        loudest = int(np.argmax(levels[i]))
        own[i] = sounding
        owners[i] = loudest if loudest != sounding and levels[i, loudest] > levels[i, sounding] else sounding
    return own, owners


def take_predominant(notes, times, freqs, renders, bends=None, window=0.02):
    """Re-pitches `freqs` in place: a voiced frame whose note (of `notes`, (onset, offset, key))
    is quieter in its render alone, over the `window` seconds around the frame, than another
    note's takes that note's key plus the frame's bend in semitones. `renders` are the notes
    alone in onset order. Returns the number of frames changed; none when the renders do not
    match the notes."""
    if len(renders) != len(notes):
        return 0
    keys = [n[2] for n in sorted(notes, key=lambda n: n[0])]
    own, owners = predominant_notes(notes, times, freqs, frame_levels(times, renders, window))
    changed = 0
    for i in np.nonzero(owners != own)[0]:
        bend = bends[i] if bends is not None else 0.0
        freqs[i] = 440.0 * 2.0 ** ((keys[owners[i]] + bend - 69) / 12.0)
        changed += 1
    return changed


def rows_of(text):
    """Rows "time f0" of a tracker's text output as (times, freqs), 0 where unvoiced."""
    rows = []
    for line in text.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        try:
            rows.append((float(parts[0]), float(parts[1])))
        except ValueError:  # praat's "--undefined--"
            rows.append((float(parts[0]), 0.0))
    arr = np.array(rows) if rows else np.zeros((1, 2))
    return arr[:, 0], np.maximum(arr[:, 1], 0.0)


def praat_f0(audio):
    """praat's autocorrelation pitch of a file, every 10 ms, as (times, freqs)."""
    with tempfile.NamedTemporaryFile("w", suffix=".praat", delete=False) as f:
        f.write(PRAAT_SCRIPT)
        script = f.name
    try:
        out = subprocess.run(["praat", "--run", script, os.path.abspath(audio)],
                             capture_output=True, text=True, check=True).stdout
        return rows_of(out)
    finally:
        os.unlink(script)


def stem_pitches(renders):
    """praat's pitch of each note rendered alone, as (times, freqs) in the renders' order."""
    pitches = []
    with tempfile.TemporaryDirectory(prefix="gk-stem-") as folder:
        for j, (x, rate) in enumerate(renders):
            wav = os.path.join(folder, "stem%d.wav" % j)
            write_wav(wav, x, rate)
            pitches.append(praat_f0(wav))
    return pitches


def take_stem_pitch(notes, times, freqs, renders, stems, window=0.02, reach=300.0):
    """Re-pitches `freqs` in place where the frame's predominant note (see take_predominant) is
    voiced in its stem pitch (`stems`, from stem_pitches, at the stem frame nearest in time)
    within `reach` cents of its key: the frame takes that pitch. Frames elsewhere keep theirs.
    Returns the predominant note of each frame (index in onset order, -1 where unvoiced) and
    whether the frame took the stem pitch."""
    keys = [n[2] for n in sorted(notes, key=lambda n: n[0])]
    _, owners = predominant_notes(notes, times, freqs, frame_levels(times, renders, window))
    taken = np.zeros(len(times), dtype=bool)
    if len(renders) != len(notes) or len(stems) != len(notes):
        return owners, taken
    for i in np.nonzero(owners >= 0)[0]:
        stem_t, stem_f = stems[owners[i]]
        k = int(np.argmin(np.abs(stem_t - times[i])))
        if abs(stem_t[k] - times[i]) > 0.0051 or stem_f[k] <= 0:
            continue
        key_hz = 440.0 * 2.0 ** ((keys[owners[i]] - 69) / 12.0)
        if abs(1200.0 * np.log2(stem_f[k] / key_hz)) <= reach:
            freqs[i] = stem_f[k]
            taken[i] = True
    return owners, taken


def solo_sum_mismatch(path, font):
    """How far the notes of a MIDI file rendered alone are from adding up to its full render: the
    RMS of (sum - full) relative to the full render's RMS, over the full render's length. Both are
    rendered here in 32 bits: fluidsynth dithers 16-bit renders with the same noise in every
    render, so a sum of n renders would carry n times the dither and hide what the synthesis does."""
    with tempfile.TemporaryDirectory(prefix="gk-sum-") as folder:
        wav = os.path.join(folder, "full.wav")
        render(path, wav, font, "s32")
        x, rate = read_mono(wav)
    total = np.zeros_like(x)
    for y, r in render_notes_alone(path, font, "s32"):
        if r != rate:
            raise ValueError("a note alone was rendered at another rate")
        n = min(len(y), len(total))
        total[:n] += y[:n]
    full_rms = float(np.sqrt(np.mean(x ** 2))) if x.size else 0.0
    return float(np.sqrt(np.mean((total - x) ** 2))) / full_rms if full_rms > 0 else 0.0
