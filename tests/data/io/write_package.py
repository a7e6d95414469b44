#!/usr/bin/python3
"""Writes a data package (.kyv) from files, independently of the engine.

usage: write_package.py OUT [--form plain|scrambled] [--layout indexed|streamed]
                        [--start N] NAME=SOURCE ...

NAME is the entry name stored in the package (repeats allowed); SOURCE is the file
whose bytes the entry holds. The layout is the engine's: a 268-byte header, 264-byte
directory entries, the data, and an 8-byte trailer; little-endian 32-bit numbers.
"""
import argparse
import struct

SCRAMBLE_KEY = 0xA7
CHECKSUM_KEY = bytes([0x3B, 0x91, 0xE4, 0x07, 0x5C, 0xD8, 0x62, 0xAF, 0x14, 0x7E,
                      0xC3, 0x29, 0x86, 0xF0, 0x4D, 0xB5, 0x1A, 0x6F, 0x93, 0xE8])
CHECKSUM_INITIAL = 0x6D2B79F5
CHECKSUM_OFFSET = 0x9E3779B9
HEADER_SIZE = 268
ENTRY_SIZE = 264
MASK = 0xFFFFFFFF


def rotl(value, amount):
    amount %= 32
    return ((value << amount) | (value >> (32 - amount))) & MASK if amount else value


def checksum(data, start):
    start = min(start, 19)
    acc, key_index = CHECKSUM_INITIAL, start
    for byte in data:
        acc = rotl(acc, byte % 32)
        keyed = byte ^ CHECKSUM_KEY[key_index]
        widened = (keyed - 256 if keyed >= 128 else keyed) & MASK
        acc ^= rotl((widened + CHECKSUM_OFFSET) & MASK, (key_index * 5 + 3) % 32)
        acc = rotl(acc, keyed % 32)
        key_index = 0 if key_index == 19 else key_index + 1
    return acc


def header(count):
    raw = b"kyv\0" + b"1.0\0" + struct.pack("<I", count) + b"Paczka danych KYVE\0"
    return raw + bytes(HEADER_SIZE - len(raw))


def entry(name, offset, size):
    encoded = name.encode("utf-8")
    if len(encoded) > 256:
        raise SystemExit("name too long: " + name)
    return encoded + bytes(256 - len(encoded)) + struct.pack("<II", offset, size)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--form", choices=["plain", "scrambled"], default="scrambled")
    parser.add_argument("--layout", choices=["indexed", "streamed"], default="indexed")
    parser.add_argument("--start", type=int, default=7)
    parser.add_argument("files", nargs="*")
    args = parser.parse_intermixed_args()

    files = []
    for spec in args.files:
        name, source = spec.split("=", 1)
        with open(source, "rb") as handle:
            files.append((name, handle.read()))

    body = bytearray()
    if args.layout == "indexed":
        body += header(len(files))
        offset = HEADER_SIZE + len(files) * ENTRY_SIZE
        for name, data in files:
            body += entry(name, offset, len(data))
            offset += len(data)
        for _, data in files:
            body += data
    else:
        body += header(0)
        for name, data in files:
            body += entry(name, len(body) + ENTRY_SIZE, len(data))
            body += data

    if args.form == "scrambled":
        body = bytearray(b ^ SCRAMBLE_KEY for b in body)
        trailer = struct.pack("<II", checksum(body, args.start), min(args.start, 19))
    else:
        trailer = struct.pack("<II", 0xFACEFEED, 0xDEADBEEF)
    with open(args.out, "wb") as handle:
        handle.write(bytes(body) + trailer)


if __name__ == "__main__":
    main()
