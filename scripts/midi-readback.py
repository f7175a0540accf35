#!/usr/bin/python3
"""Reads a MIDI file with two independent readers (python3-mido and midicsv) and prints what each
sees, one channel event per line as "track tick channel kind data1 data2", side by side.

  midi-readback.py FILE            side-by-side table, a final line telling whether they agree
  midi-readback.py --mido FILE     mido's lines only
  midi-readback.py --midicsv FILE  midicsv's lines only
  midi-readback.py --both FILE     mido's lines, a line "==", then midicsv's lines

Channels are 1..16; kinds: on, off (a note-on of velocity 0 counts as off), cc, bend (0..16383),
pressure, polyat, program. Meta events show as "meta <type>" with the tempo or text where useful.
Exit status 0 when both readers give the same lines, 1 when they differ, 2 when one fails.
"""
import subprocess
import sys


def mido_lines(path):
    import mido
    mf = mido.MidiFile(path)
    out = []
    for t, track in enumerate(mf.tracks):
        tick = 0
        for m in track:
            tick += m.time
            if m.is_meta:
                if m.type == 'set_tempo':
                    out.append(f"{t} {tick} - meta tempo {m.tempo}")
                elif m.type == 'time_signature':
                    out.append(f"{t} {tick} - meta timesig {m.numerator}/{m.denominator}")
                elif m.type == 'track_name':
                    out.append(f"{t} {tick} - meta name {m.name}")
                continue
            ch = getattr(m, 'channel', None)
            ch = '-' if ch is None else ch + 1
            if m.type == 'note_on' and m.velocity > 0:
                out.append(f"{t} {tick} {ch} on {m.note} {m.velocity}")
            elif m.type in ('note_on', 'note_off'):
                out.append(f"{t} {tick} {ch} off {m.note} {m.velocity}")
            elif m.type == 'control_change':
                out.append(f"{t} {tick} {ch} cc {m.control} {m.value}")
            elif m.type == 'pitchwheel':
                out.append(f"{t} {tick} {ch} bend {m.pitch + 8192} 0")
            elif m.type == 'aftertouch':
                out.append(f"{t} {tick} {ch} pressure {m.value} 0")
            elif m.type == 'polytouch':
                out.append(f"{t} {tick} {ch} polyat {m.note} {m.value}")
            elif m.type == 'program_change':
                out.append(f"{t} {tick} {ch} program {m.program} 0")
    return out


def midicsv_lines(path):
    text = subprocess.run(['midicsv', path], check=True, capture_output=True, text=True,
                          errors='replace').stdout
    out = []
    for row in text.splitlines():
        f = [x.strip() for x in row.split(',', 3)]
        if len(f) < 3:
            continue
        t, tick, kind = int(f[0]) - 1, int(f[1]), f[2]
        rest = [x.strip() for x in f[3].split(',')] if len(f) > 3 else []
        if kind == 'Tempo':
            out.append(f"{t} {tick} - meta tempo {rest[0]}")
        elif kind == 'Time_signature':
            out.append(f"{t} {tick} - meta timesig {rest[0]}/{2 ** int(rest[1])}")
        elif kind == 'Title_t':
            out.append(f"{t} {tick} - meta name {f[3].strip()[1:-1]}")
        elif kind == 'Note_on_c':
            ch, note, vel = int(rest[0]) + 1, rest[1], int(rest[2])
            out.append(f"{t} {tick} {ch} {'on' if vel > 0 else 'off'} {note} {vel}")
        elif kind == 'Note_off_c':
            out.append(f"{t} {tick} {int(rest[0]) + 1} off {rest[1]} {rest[2]}")
        elif kind == 'Control_c':
            out.append(f"{t} {tick} {int(rest[0]) + 1} cc {rest[1]} {rest[2]}")
        elif kind == 'Pitch_bend_c':
            out.append(f"{t} {tick} {int(rest[0]) + 1} bend {rest[1]} 0")
        elif kind == 'Channel_aftertouch_c':
            out.append(f"{t} {tick} {int(rest[0]) + 1} pressure {rest[1]} 0")
        elif kind == 'Poly_aftertouch_c':
            out.append(f"{t} {tick} {int(rest[0]) + 1} polyat {rest[1]} {rest[2]}")
        elif kind == 'Program_c':
            out.append(f"{t} {tick} {int(rest[0]) + 1} program {rest[1]} 0")
    return out


def main(argv):
    if len(argv) == 3 and argv[1] in ('--mido', '--midicsv', '--both'):
        try:
            if argv[1] == '--both':
                lines = mido_lines(argv[2]) + ['=='] + midicsv_lines(argv[2])
            else:
                lines = mido_lines(argv[2]) if argv[1] == '--mido' else midicsv_lines(argv[2])
        except Exception as e:  # noqa: BLE001 - any reader failure is reported the same way
            print(f"read failed: {e}", file=sys.stderr)
            return 2
        print('\n'.join(lines))
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        a, b = mido_lines(argv[1]), midicsv_lines(argv[1])
    except Exception as e:  # noqa: BLE001
        print(f"read failed: {e}", file=sys.stderr)
        return 2
    width = max([len(x) for x in a] + [len('mido')]) + 2
    print('mido'.ljust(width) + '| midicsv')
    differ = 0
    for i in range(max(len(a), len(b))):
        left = a[i] if i < len(a) else ''
        right = b[i] if i < len(b) else ''
        mark = '' if left == right else '   <-- differs'
        differ += left != right
        print(left.ljust(width) + '| ' + right + mark)
    print(f"{len(a)} events (mido), {len(b)} events (midicsv), {differ} lines differ")
    return 0 if differ == 0 else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
