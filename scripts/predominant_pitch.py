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
"""
import os
import subprocess
import tempfile
import wave

import mido
import numpy as np


def render(midi, wav, font, sample_format=None):
    """fluidsynth's render of `midi`; its default 16-bit samples are dithered, `sample_format`
    "s32" renders without dither."""
    options = ["-O", sample_format] if sample_format else []
    subprocess.run(["fluidsynth", "-ni", "-g", "0.8", "-r", "48000"] + options + ["-F", wav, font, midi],
                   check=True, capture_output=True)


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


def take_predominant(notes, times, freqs, renders, bends=None, window=0.02):
    """Re-pitches `freqs` in place: a voiced frame whose note (of `notes`, (onset, offset, key))
    is quieter in its render alone, over the `window` seconds around the frame, than another
    note's takes that note's key plus the frame's bend in semitones. `renders` are the notes
    alone in onset order. Returns the number of frames changed; none when the renders do not
    match the notes."""
    if len(renders) != len(notes):
        return 0
    order = sorted(range(len(notes)), key=lambda j: notes[j][0])
    keys = [notes[j][2] for j in order]
    starts = [notes[j][0] for j in order]
    ends = [notes[j][1] for j in order]

    def level(j, t):
        x, rate = renders[j]
        a = max(0, int((t - window / 2) * rate))
        seg = x[a:a + int(window * rate)]
        return float(np.sqrt(np.mean(seg ** 2))) if seg.size else 0.0

    changed = 0
    for i, t in enumerate(times):
        if freqs[i] <= 0:
            continue
        sounding = [j for j in range(len(keys)) if starts[j] <= t < ends[j]]
        if not sounding:
            continue
        levels = [level(j, t) for j in range(len(keys))]
        loudest = int(np.argmax(levels))
        if loudest != sounding[0] and levels[loudest] > levels[sounding[0]]:
            bend = bends[i] if bends is not None else 0.0
            freqs[i] = 440.0 * 2.0 ** ((keys[loudest] + bend - 69) / 12.0)
            changed += 1
    return changed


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
