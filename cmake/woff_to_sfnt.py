#!/usr/bin/env python3
"""Unpacks a WOFF 1.0 web font into the plain TrueType/OpenType file it wraps.

JUCE loads fonts through FreeType, which reads TrueType and OpenType but not the web wrappers.
WOFF 1.0 is the sfnt tables, each compressed with zlib, behind a small header, so the standard
library is all it takes. Usage: woff_to_sfnt.py input.woff output.ttf
"""
import struct
import sys
import zlib


def convert(source: bytes) -> bytes:
    (signature, flavor, length, num_tables, reserved, total_sfnt_size,
     _major, _minor, _meta_offset, _meta_length, _meta_orig, _priv_offset, _priv_length) = \
        struct.unpack_from(">4sIIHHIHHIIIII", source, 0)
    if signature != b"wOFF":
        raise ValueError("not a WOFF 1.0 file")
    if length != len(source) or num_tables == 0 or num_tables > 1024:
        raise ValueError("damaged WOFF header")

    entries = []
    for i in range(num_tables):
        tag, offset, comp_length, orig_length, checksum = struct.unpack_from(">4sIIII", source, 44 + 20 * i)
        if offset + comp_length > len(source) or comp_length > orig_length:
            raise ValueError("table %r lies outside the file" % tag)
        data = source[offset:offset + comp_length]
        if comp_length < orig_length:
            data = zlib.decompress(data)
        if len(data) != orig_length:
            raise ValueError("table %r has the wrong length" % tag)
        entries.append((tag, checksum, data))

    entries.sort(key=lambda e: e[0])
    entry_selector = max(n for n in range(16) if (1 << n) <= num_tables)
    search_range = (1 << entry_selector) * 16
    header = struct.pack(">IHHHH", flavor, num_tables, search_range, entry_selector,
                         num_tables * 16 - search_range)

    directory = b""
    body = b""
    offset = 12 + 16 * num_tables
    for tag, checksum, data in entries:
        directory += struct.pack(">4sIII", tag, checksum, offset + len(body), len(data))
        body += data + b"\0" * ((4 - len(data) % 4) % 4)
    result = header + directory + body
    if total_sfnt_size and len(result) != total_sfnt_size:
        raise ValueError("unpacked size %d differs from the header's %d" % (len(result), total_sfnt_size))
    return result


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        result = convert(f.read())
    with open(sys.argv[2], "wb") as f:
        f.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main())
