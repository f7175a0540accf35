"""Puts a plug-in state saved by the test host (its "save PATH" command) into an Ardour session's
Glimmerkey processor, as the VST3 chunk Ardour keeps for it.

Usage: ardour_put_state.py SESSION.ardour HOST_STATE.bin
"""
import base64, re, struct, sys
import os
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import juce_state as jucestate

def parse_chunk(b):
    assert b[:4] == b'VST3'
    ver, = struct.unpack('<i', b[4:8]); cid = b[8:40]; listoff, = struct.unpack('<q', b[40:48])
    assert b[listoff:listoff+4] == b'List'
    n, = struct.unpack('<i', b[listoff+4:listoff+8])
    entries = []
    for i in range(n):
        e = b[listoff+8+20*i: listoff+8+20*(i+1)]
        entries.append((e[:4], *struct.unpack('<qq', e[4:20])))
    return ver, cid, entries

def build_chunk(cid, parts):
    out = bytearray(b'VST3' + struct.pack('<i', 1) + cid + struct.pack('<q', 0))
    table = []
    for tag, data in parts:
        table.append((tag, len(out), len(data))); out += data
    listoff = len(out)
    out += b'List' + struct.pack('<i', len(table))
    for tag, off, size in table:
        out += tag + struct.pack('<qq', off, size)
    out[40:48] = struct.pack('<q', listoff)
    return bytes(out)

session, state = sys.argv[1], sys.argv[2]
text = open(session).read()
m = re.search(r'(<Processor[^>]*name="Glimmerkey MIDI FX".*?<chunk>)(.*?)(</chunk>)', text, re.S)
old = base64.b64decode(m.group(2))
ver, cid, entries = parse_chunk(old)
print('old chunk', ver, cid, [(t, o, s) for t, o, s in entries])
hostxml, _ = jucestate.from_binary(open(state, 'rb').read())
comp = jucestate.jdecode(re.search(r'<IComponent>(.*?)</IComponent>', hostxml, re.S).group(1))
inner, _ = jucestate.from_binary(comp)
print('notes in the state:', inner.count('<Note ') or inner.count('<note'), 'noteCount', re.search(r'noteCount="(\d+)"', inner).group(1))
parts = [(b'Comp', comp)] + [(t, old[o:o+s]) for t, o, s in entries if t != b'Comp']
new = build_chunk(cid, parts)
text = text[:m.start(2)] + base64.b64encode(new).decode() + text[m.end(2):]
open(session, 'w').write(text)
print('patched', session)
