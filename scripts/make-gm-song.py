#!/usr/bin/python3
"""Writes a dense General MIDI song for timing and comparing SoundFont renderers.

  make-gm-song.py OUT.mid [SECONDS]

Sixteen channels playing at once for about three minutes (SECONDS, default 180) at 120 bpm:
drums on channel 10 (kick, snare, 16th-note hats, crashes, tom fills), bass, piano with the
sustain pedal, strummed guitar, held string, choir and pad chords, an organ, brass stabs,
arpeggios, a bent lead, plus volume, expression and pan moves. Every 16 bars some channels change
program, a few of them while a note is still held, so a renderer's program handling is exercised
too. Seeded: the same arguments always write the same file.
"""
import random
import sys

import mido

TICKS = 480  # per quarter note; 120 bpm
BAR = 4 * TICKS
SIXTEENTH = TICKS // 4

# Channel (0-based) -> programs used in turn, one per 16-bar section.
PROGRAMS = {
    0: [0, 1, 4],        # pianos
    1: [33, 34, 38],     # basses
    2: [48, 49, 44],     # strings (held, bent)
    3: [25, 24, 27],     # guitars (strummed)
    4: [16, 19, 17],     # organs
    5: [61, 56, 57],     # brass
    6: [73, 71, 68],     # flute, clarinet, oboe
    7: [80, 81, 87],     # leads (bent)
    8: [52, 53, 54],     # choir
    10: [11, 12, 13],    # mallets
    11: [46, 45, 105],   # harp, pizzicato, banjo
    12: [65, 66, 64],    # saxes
    13: [89, 88, 95],    # pads
    14: [7, 6, 21],      # clavinet, harpsichord, accordion
    15: [98, 100, 102],  # effects
}

# I - vi - IV - V in C, then ii - V - I - I, as root keys.
PROGRESSION = [48, 45, 41, 43, 50, 43, 48, 48]
MAJOR = [0, 4, 7]
MINOR = [0, 3, 7]


def chord(root):
    minor = (root % 12) in (9, 2, 4)  # a, d, e minor in C
    return [root + i for i in (MINOR if minor else MAJOR)]


class Track:
    def __init__(self):
        self.events = []  # (tick, order, message)

    def add(self, tick, message, order=1):
        self.events.append((tick, order, message))

    def note(self, channel, key, velocity, start, length):
        key = max(0, min(127, key))
        self.add(start, mido.Message('note_on', channel=channel, note=key, velocity=velocity), 2)
        self.add(start + max(1, length), mido.Message('note_off', channel=channel, note=key, velocity=0), 0)

    def track(self):
        out = mido.MidiTrack()
        last = 0
        for tick, _, message in sorted(self.events, key=lambda e: (e[0], e[1])):
            out.append(message.copy(time=tick - last))
            last = tick
        out.append(mido.MetaMessage('end_of_track', time=BAR))
        return out


def drums(t, rng, bars):
    ch = 9
    for bar in range(bars):
        start = bar * BAR
        fill = bar % 8 == 7
        if bar % 8 == 0:
            t.note(ch, 49, 110, start, TICKS)  # crash
        for step in range(16):
            at = start + step * SIXTEENTH
            if fill and step >= 8:
                t.note(ch, [50, 48, 47, 45, 43, 41][step % 6], 90 + rng.randrange(30), at, SIXTEENTH)
                continue
            t.note(ch, 42 if step % 4 else 46, 60 + rng.randrange(40), at, SIXTEENTH // 2)
            if step in (0, 6, 8, 10):
                t.note(ch, 36, 115, at, SIXTEENTH)
            if step in (4, 12):
                t.note(ch, 38, 105 + rng.randrange(20), at, SIXTEENTH)
            if step % 2 and rng.random() < 0.2:
                t.note(ch, 39, 70, at, SIXTEENTH)


def melodic(t, rng, bars):
    for bar in range(bars):
        start = bar * BAR
        root = PROGRESSION[bar % len(PROGRESSION)]
        notes = chord(root)
        scale = [root + i for i in (0, 2, 4, 5, 7, 9, 11, 12)]
        # Bass: eighths on the root and fifth.
        for step in range(8):
            t.note(1, notes[0] - 12 + (7 if step % 4 == 3 else 0), 100, start + step * TICKS // 2, TICKS // 2 - 20)
        # Piano: chords on every beat under the pedal, changed each bar.
        t.add(start, mido.Message('control_change', channel=0, control=64, value=0), 0)
        t.add(start + 10, mido.Message('control_change', channel=0, control=64, value=127))
        for beat in range(4):
            for k in notes:
                t.note(0, k + 12, 70 + rng.randrange(30), start + beat * TICKS, TICKS // 2)
        # Strings, choir and pad: whole-bar held chords.
        for k in notes:
            t.note(2, k + 12, 80, start, BAR - 10)
            t.note(8, k + 24, 70, start, BAR - 10)
            t.note(13, k, 60, start, BAR - 10)
        # Guitar: strums on the off-beats.
        for beat in range(4):
            for i, k in enumerate(notes + [notes[0] + 12]):
                t.note(3, k + 12, 90, start + beat * TICKS + TICKS // 2 + i * 15, TICKS // 3)
        # Organ: held two-note voicing.
        t.note(4, notes[1] + 12, 75, start, BAR // 2)
        t.note(4, notes[2] + 12, 75, start + BAR // 2, BAR // 2)
        # Brass stabs.
        for at in (TICKS + TICKS // 2, 3 * TICKS):
            for k in notes:
                t.note(5, k + 12, 110, start + at, TICKS // 4)
        # Woodwind melody in eighths.
        for step in range(8):
            if rng.random() < 0.8:
                t.note(6, rng.choice(scale) + 24, 85, start + step * TICKS // 2, TICKS // 2 - 10)
        # Lead: two long notes, bent up and back.
        for half in range(2):
            at = start + half * BAR // 2
            t.note(7, rng.choice(scale) + 24, 100, at, BAR // 2 - 20)
            for k in range(24):
                x = k / 23.0
                amount = x * 2 if x <= 0.5 else 2 - x * 2
                t.add(at + k * (BAR // 2) // 24, mido.Message('pitchwheel', channel=7, pitch=int(amount * 4000)))
            t.add(at + BAR // 2 - 10, mido.Message('pitchwheel', channel=7, pitch=0))
        # Mallets and harp: sixteenth arpeggios.
        for step in range(16):
            t.note(10, notes[step % 3] + 36, 70, start + step * SIXTEENTH, SIXTEENTH)
            t.note(11, notes[(step * 2) % 3] + 24 + 12 * (step % 2), 75, start + step * SIXTEENTH, SIXTEENTH * 2)
        # Sax: syncopated answers.
        for at in (TICKS // 2, 2 * TICKS + TICKS // 2):
            t.note(12, rng.choice(scale) + 12, 95, start + at, TICKS)
        # Clavinet: offbeat chords.
        for step in range(1, 8, 2):
            for k in notes:
                t.note(14, k + 12, 80, start + step * TICKS // 2, TICKS // 4)
        # Effects: one long note every other bar.
        if bar % 2 == 0:
            t.note(15, 60 + rng.randrange(12), 70, start, 2 * BAR - 20)
        # String bends on the held chord, slow.
        for k in range(8):
            t.add(start + k * BAR // 8, mido.Message('pitchwheel', channel=2, pitch=int(600 * ((k % 4) - 1.5))))


def mixing(t, rng, bars):
    for bar in range(bars):
        start = bar * BAR
        for ch in range(16):
            if rng.random() < 0.3:
                t.add(start, mido.Message('control_change', channel=ch, control=7, value=70 + rng.randrange(50)))
            if rng.random() < 0.3:
                t.add(start + TICKS, mido.Message('control_change', channel=ch, control=11, value=80 + rng.randrange(48)))
            if rng.random() < 0.2:
                t.add(start + 2 * TICKS, mido.Message('control_change', channel=ch, control=10, value=rng.randrange(128)))


def programs(t, bars):
    section = 16
    for s in range(0, bars, section):
        index = (s // section) % 3
        for ch, choices in PROGRAMS.items():
            # A few channels change on the bar's second beat, while their notes are held.
            at = s * BAR + (TICKS if ch in (2, 8, 13) and s > 0 else 0)
            t.add(at, mido.Message('program_change', channel=ch, program=choices[index]), 0)


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 1
    seconds = float(argv[2]) if len(argv) == 3 else 180.0
    bars = max(1, int(seconds / 2.0))  # 2 s a bar at 120 bpm
    rng = random.Random(58)
    t = Track()
    t.add(0, mido.MetaMessage('set_tempo', tempo=500000), 0)
    programs(t, bars)
    drums(t, rng, bars)
    melodic(t, rng, bars)
    mixing(t, rng, bars)
    song = mido.MidiFile(ticks_per_beat=TICKS)
    song.tracks.append(t.track())
    song.save(argv[1])
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
