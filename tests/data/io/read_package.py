#!/usr/bin/python3
"""Reads a data package (.kyv) independently of the engine and lists its entries.

usage: read_package.py PACKAGE [--form plain|scrambled]

Checks the trailer (the marker words, or the keyed checksum of every byte before it),
walks the indexed or the streamed directory and prints one line per entry:
NAME<TAB>SIZE<TAB>HEX-OF-THE-BYTES. Exits with 2 when the trailer does not match and
with 3 when an entry lies outside the file.
"""
import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from write_package import ENTRY_SIZE, HEADER_SIZE, SCRAMBLE_KEY, checksum  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("package")
    parser.add_argument("--form", choices=["plain", "scrambled"], default="scrambled")
    args = parser.parse_args()

    with open(args.package, "rb") as handle:
        stored = handle.read()
    if len(stored) < HEADER_SIZE + 8:
        sys.exit(2)
    body, trailer = stored[:-8], stored[-8:]
    first, second = struct.unpack("<II", trailer)
    if args.form == "plain":
        if (first, second) != (0xFACEFEED, 0xDEADBEEF):
            sys.exit(2)
        data = body
    else:
        if second > 19 or checksum(body, second) != first:
            sys.exit(2)
        data = bytes(b ^ SCRAMBLE_KEY for b in body)

    if data[0:4] != b"kyv\0" or data[4:8] != b"1.0\0" or data[12:31] != b"Paczka danych KYVE\0":
        sys.exit(3)
    if any(data[31:HEADER_SIZE]):
        sys.exit(3)
    (count,) = struct.unpack_from("<I", data, 8)

    def entry_at(position):
        raw = data[position:position + ENTRY_SIZE]
        name = raw[:256].split(b"\0", 1)[0]
        if len(name) > 255 or any(raw[len(name):256]):
            sys.exit(3)
        offset, size = struct.unpack_from("<II", raw, 256)
        if offset + size > len(data):
            sys.exit(3)
        return name.decode("utf-8", "replace"), offset, size

    entries = []
    if count > 0:
        expected = HEADER_SIZE + count * ENTRY_SIZE
        for index in range(count):
            name, offset, size = entry_at(HEADER_SIZE + index * ENTRY_SIZE)
            if offset != expected:
                sys.exit(3)
            expected += size
            entries.append((name, offset, size))
        if expected != len(data):
            sys.exit(3)
    else:
        position = HEADER_SIZE
        while position < len(data):
            if position + ENTRY_SIZE > len(data):
                sys.exit(3)
            name, offset, size = entry_at(position)
            if offset != position + ENTRY_SIZE:
                sys.exit(3)
            entries.append((name, offset, size))
            position = offset + size

    for name, offset, size in entries:
        print("%s\t%d\t%s" % (name, size, data[offset:offset + size].hex()))


if __name__ == "__main__":
    main()
