#include "core/compression.h"

#include <lz4.h>
#include <zlib.h>

#include <algorithm>

namespace Velto {

int Lz4CompressBound(int size) {
    return size + size / 255 + 16;
}

int Lz4Compress(const void* source, void* destination, int sourceSize) {
    if (sourceSize < 0 || sourceSize >= kLz4MaxInputSize)
        return -1;
    return LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination), sourceSize,
                                Lz4CompressBound(sourceSize));
}

int Lz4Decompress(const void* source, int compressedSize, void* destination, int uncompressedSize) {
    if (uncompressedSize < 0 || uncompressedSize >= kLz4MaxInputSize || compressedSize < 0)
        return -1;
    // The safe decoder also insists the last sequence ends exactly at compressedSize,
    // so a success means every stored byte was consumed.
    const int produced = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination),
                                             compressedSize, uncompressedSize);
    if (produced != uncompressedSize)
        return produced < 0 ? produced : -2;
    return compressedSize;
}

void DeflateToBuffer(const void* bytes, std::uint32_t length, std::vector<std::uint8_t>& out) {
    out.clear();
    if (length == 0)
        return;
    z_stream stream{};
    // Level 1: speed over ratio, like the one-call compressor with no extra probes.
    if (deflateInit(&stream, 1) != Z_OK)
        return;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
    stream.avail_in = length;
    std::uint8_t chunk[16384];
    int status;
    do {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = deflate(&stream, Z_FINISH);
        if (status == Z_STREAM_ERROR)
            break;
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
    } while (status != Z_STREAM_END);
    deflateEnd(&stream);
}

} // namespace Velto
