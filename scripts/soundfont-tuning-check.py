#!/usr/bin/env python3
"""Checks the tuning arithmetic of the built-in SoundFont player and of fluidsynth against the
format's rule, free of everything else: each case is a font of one looped sine (whole cycles in its
loop, so it repeats without a seam) recorded as a root key with a pitch correction, and a fine
tune, a coarse tune and a scale tuning in its zone, played on one key. The rule's pitch is
    f = sine's frequency * 2^((scale * (key - root + correction / 100) + 100 * coarse + fine) / 1200)
(scale in cents per key: the scale tuning spreads the keys, and the sample's correction with them,
around the root; the coarse and fine tune are added after it, so they hold at a scale of 0;
fluidsynth plays a scaled correction's half cent as the whole cent below)
and each renderer's is read from its output's zero crossings over a second of the held note (a
tenth of a thousandth of a cent for a clean sine). A recorded sample's own pitch drift, its partials
and the renderers' filters and envelopes, which move a pitch tracker by tenths of a cent in the
per-note comparison of scripts/compare-soundfont.sh, play no part here.

    scripts/soundfont-tuning-check.py [ROOT:CORRECTION:KEY[:FINE[:COARSE[:SCALE[:RATE]]]] ...]

Without cases it runs a set from General MIDI fonts' zones. Needs fluidsynth and the release
gk_sf2_tool (cmake --build build-release --target gk_sf2_tool).
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(ROOT, 'build-release', 'tools', 'gk_sf2_tool')
DEFAULT_CASES = ['87:-18:60', '87:-18:87', '69:-15:60', '75:7:48', '71:21:60', '60:-20:61', '60:-20:48', '60:5:72',
                 '57:-8:60', '78:44:48', '68:35:48', '60:33:67', '60:0:60:50', '60:0:48:0:0:50', '75:0:48:7:0:100:22050',
                 '60:0:60:0:0:100:12000',
                 # Scale tunings of 0 (drums, effects), 50 and 150 under coarse and fine tunes.
                 '60:0:72:10:0:0', '60:0:48:0:2:0', '60:30:40:-20:-1:0', '60:0:60:10:0:50', '60:0:72:25:-1:50',
                 '57:-8:45:-7:3:50', '60:0:64:-30:1:150', '60:-20:62:0:0:150', '69:15:60:40:-2:150']
LOOP, CYCLES, LEAD = 400, 4, 100  # samples in the loop, cycles in it, samples before it


def chunk(tag, data):
    if len(data) % 2:
        data += b'\0'
    return tag + struct.pack('<I', len(data)) + data


def form(tag, parts):
    return chunk(b'LIST', tag + b''.join(parts))


def write_font(path, rate, root, correction, zone):
    n = LEAD + LOOP + 8
    wave = struct.pack('<%dh' % n, *(int(round(16000 * math.sin(2 * math.pi * CYCLES * (i - LEAD) / LOOP))) for i in range(n)))
    gen = lambda op, amount: struct.pack('<Hh', op, amount)
    igen = b''.join(gen(op, a) for op, a in zone) + gen(54, 1) + gen(53, 0) + bytes(4)
    pdta = form(b'pdta', [
        chunk(b'phdr', struct.pack('<20sHHHIII', b'sine', 0, 0, 0, 0, 0, 0) + struct.pack('<20sHHHIII', b'EOP', 0, 0, 1, 0, 0, 0)),
        chunk(b'pbag', struct.pack('<HHHH', 0, 0, 1, 0)), chunk(b'pmod', bytes(10)), chunk(b'pgen', gen(41, 0) + bytes(4)),
        chunk(b'inst', struct.pack('<20sH', b'sine', 0) + struct.pack('<20sH', b'EOI', 1)),
        chunk(b'ibag', struct.pack('<HHHH', 0, 0, len(zone) + 2, 0)), chunk(b'imod', bytes(10)), chunk(b'igen', igen),
        chunk(b'shdr', struct.pack('<20sIIIIIBbHH', b'sine', 0, n, LEAD, LEAD + LOOP, rate, root, correction, 0, 1) + bytes(46))])
    info = form(b'INFO', [chunk(b'ifil', struct.pack('<HH', 2, 4)), chunk(b'isng', b'EMU8000\0'), chunk(b'INAM', b'sine\0')])
    body = b'sfbk' + info + form(b'sdta', [chunk(b'smpl', wave + bytes(92))]) + pdta
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


def write_midi(path, key):
    # Two seconds held at 120 beats a minute (480 ticks a beat).
    track = b'\x00\xff\x51\x03\x07\xa1\x20\x00\x90' + bytes([key, 100]) + b'\x8f\x00\x80' + bytes([key, 0]) + b'\x00\xff\x2f\x00'
    with open(path, 'wb') as f:
        f.write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, 480) + b'MTrk' + struct.pack('>I', len(track)) + track)


def read_wav(path):
    data = open(path, 'rb').read()
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from('<I', data, at + 4)[0]
        if tag == b'fmt ':
            fmt = struct.unpack_from('<HHIIHH', data, at + 8)
        elif tag == b'data':
            samples = data[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    code, channels, rate, _, _, bits = fmt
    if code == 3:
        values = struct.unpack('<%df' % (len(samples) // 4), samples)
    elif bits == 16:
        values = struct.unpack('<%dh' % (len(samples) // 2), samples)
    elif bits == 32:
        values = struct.unpack('<%di' % (len(samples) // 4), samples)
    else:
        values = [int.from_bytes(samples[k:k + 3], 'little', signed=True) for k in range(0, len(samples) - 2, 3)]
    return rate, values[0::channels]


def crossing_hz(path):
    rate, x = read_wav(path)
    crossings = [i + x[i] / (x[i] - x[i + 1]) for i in range(int(0.4 * rate), int(1.4 * rate)) if x[i] <= 0 < x[i + 1]]
    return (len(crossings) - 1) * rate / (crossings[-1] - crossings[0])


def main():
    if not os.path.exists(TOOL):
        sys.exit('build the release gk_sf2_tool first: cmake --build build-release --target gk_sf2_tool')
    cases = sys.argv[1:] or DEFAULT_CASES
    print('| root | correction | key | fine | coarse | scale | rate | rule Hz | ours cents | fluidsynth cents | ours - fluidsynth |')
    print('|---|---|---|---|---|---|---|---|---|---|---|')
    worst_ours = worst_apart = 0.0
    with tempfile.TemporaryDirectory() as work:
        font, midi = os.path.join(work, 'sine.sf2'), os.path.join(work, 'note.mid')
        ours, peer = os.path.join(work, 'ours.wav'), os.path.join(work, 'peer.wav')
        for case in cases:
            fields = [int(v) for v in case.split(':')] + [0, 0, 100, 44100][len(case.split(':')) - 3:]
            root, correction, key, fine, coarse, scale, rate = fields[:7]
            zone = [(51, coarse), (52, fine), (56, scale)]
            write_font(font, rate, root, correction, zone)
            write_midi(midi, key)
            subprocess.run(['fluidsynth', '-ni', '-q', '-R', '0', '-C', '0', '-F', peer, '-r', '48000', font, midi], check=True,
                           capture_output=True)
            subprocess.run([TOOL, 'render', font, midi, ours, '48000'], check=True, capture_output=True)
            rule = rate * CYCLES / LOOP * 2 ** ((scale * (key - root + correction / 100) + 100 * coarse + fine) / 1200)
            ours_cents = 1200 * math.log2(crossing_hz(ours) / rule)
            peer_cents = 1200 * math.log2(crossing_hz(peer) / rule)
            worst_ours = max(worst_ours, abs(ours_cents))
            worst_apart = max(worst_apart, abs(ours_cents - peer_cents))
            print('| %d | %+d | %d | %+d | %+d | %d | %d | %.4f | %+.3f | %+.3f | %+.3f |' % (root, correction, key, fine, coarse, scale, rate,
                                                                                      rule, ours_cents, peer_cents, ours_cents - peer_cents))
    print('worst of ours against the rule: %.3f cents; worst of ours against fluidsynth: %.3f cents' % (worst_ours, worst_apart))
    return 0 if worst_ours <= 0.01 else 1


if __name__ == '__main__':
    sys.exit(main())
