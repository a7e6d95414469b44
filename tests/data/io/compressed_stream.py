#!/usr/bin/python3
# An independent writer and reader of the compressed stream, for cross-checks.
#   compressed_stream.py write PLAIN STREAM [BLOCK_SIZE]
#   compressed_stream.py read STREAM PLAIN
import struct
import sys

import lz4.block

MAGIC = 0xC0AA5E55


def write(plain_path, stream_path, block_size=0x40000):
    data = open(plain_path, 'rb').read()
    block = min(block_size, len(data))
    out = [struct.pack('<III', MAGIC, block, len(data))]
    for start in range(0, len(data), block or 1):
        raw = data[start:start + block]
        packed = lz4.block.compress(raw, store_size=False)
        out.append(struct.pack('<II', len(packed), len(raw)))
        out.append(packed)
    open(stream_path, 'wb').write(b''.join(out))


def read(stream_path, plain_path):
    data = open(stream_path, 'rb').read()
    magic, block, total = struct.unpack_from('<III', data, 0)
    if magic != MAGIC or block > 0x40000 or (total > 0) != (block > 0):
        sys.exit('bad header')
    at, out, blocks = 12, [], 0
    while sum(map(len, out)) < total:
        packed, raw = struct.unpack_from('<II', data, at)
        at += 8
        expected = min(block, total - sum(map(len, out)))
        if raw != expected:
            sys.exit('block %d holds %d bytes, expected %d' % (blocks, raw, expected))
        out.append(lz4.block.decompress(data[at:at + packed], uncompressed_size=raw))
        at += packed
        blocks += 1
    if at != len(data):
        sys.exit('trailing bytes')
    open(plain_path, 'wb').write(b''.join(out))


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        write(sys.argv[2], sys.argv[3], *(int(v, 0) for v in sys.argv[4:]))
    else:
        read(sys.argv[2], sys.argv[3])
