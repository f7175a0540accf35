"""JUCE's MemoryBlock base-64 form and copyXmlToBinary, for handling plug-in states by hand."""
import struct, re
TABLE = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"

def jdecode(s):
    size_s, enc = s.strip().split('.', 1)
    size = int(size_s); out = bytearray(size); bit = 0
    for ch in enc:
        v = TABLE.index(ch)
        for k in range(6):
            if bit >= size * 8: break
            if v & (1 << k): out[bit >> 3] |= 1 << (bit & 7)
            bit += 1
    return bytes(out)

def jencode(data):
    n = ((len(data) * 8) + 5) // 6
    bits = int.from_bytes(data, 'little')
    return str(len(data)) + '.' + ''.join(TABLE[(bits >> (6 * i)) & 63] for i in range(n))

def from_binary(d):
    magic, size = struct.unpack('<II', d[:8]); assert magic == 0x21324356
    return d[8:8 + size].rstrip(b'\0').decode('utf-8'), d[8 + size:]

def to_binary(xml):
    b = xml.encode('utf-8') + b'\0'
    return struct.pack('<II', 0x21324356, len(b)) + b
