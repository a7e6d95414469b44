#pragma once
// Image files for the io tests: those that tests/data/io/make_images.py makes
// with outside tools (once per test program), and small PNG pieces built
// byte by byte.
#include "io/memory_stream_reader.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {

struct ImageFileCase {
    std::string kind; // png, bmp, dds, jpeg
    std::string file;
    std::string reference;
};

// The folder the script filled; empty when it failed.
inline const std::string& GeneratedImageDir() {
    static TempDir dir;
    static const std::string path = [] {
        std::string command = "python3 '" + DataFile("io/make_images.py") + "' '" + dir.Path().string() + "'";
        return RunTool(command) == 0 ? dir.Path().string() : std::string();
    }();
    return path;
}

inline std::vector<ImageFileCase> GeneratedImages(const std::string& kind = {}) {
    std::vector<ImageFileCase> cases;
    const std::string& dir = GeneratedImageDir();
    if (dir.empty()) return cases;
    std::ifstream manifest(dir + "/manifest.txt");
    ImageFileCase entry;
    while (manifest >> entry.kind >> entry.file >> entry.reference) {
        if (kind.empty() || entry.kind == kind) cases.push_back(entry);
    }
    return cases;
}

// A stream over a copy of the bytes.
inline std::shared_ptr<IStreamReader> MakeStringStream(const std::string& bytes) {
    return std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

inline std::string GeneratedFile(const std::string& name) { return ReadFileBytes(GeneratedImageDir() + "/" + name); }

// Netpbm P6 or P5 with maxval 255 as RGB bytes.
inline bool ReadPpm(const std::string& bytes, int& width, int& height, std::string& rgb) {
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> width >> height >> maxValue) || maxValue != 255) return false;
    in.get();
    std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t count = static_cast<std::size_t>(width) * height;
    if (magic == "P6" && pixels.size() == count * 3) {
        rgb = pixels;
        return true;
    }
    if (magic == "P5" && pixels.size() == count) {
        rgb.clear();
        for (char grey : pixels) rgb.append(3, grey);
        return true;
    }
    return false;
}

// ---- PNG pieces -------------------------------------------------------------

inline void PutBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// The decoder does not check CRCs, so these carry zero.
inline std::string PngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    PutBig32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += type + data;
    PutBig32(chunk, 0);
    return chunk;
}

inline std::string PngHeader(std::uint32_t width, std::uint32_t height, int depth, int colourType, int interlace = 0,
                             int compression = 0, int filter = 0) {
    std::string data;
    PutBig32(data, width);
    PutBig32(data, height);
    data += {static_cast<char>(depth), static_cast<char>(colourType), static_cast<char>(compression),
             static_cast<char>(filter), static_cast<char>(interlace)};
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", data);
}

// A zlib stream of stored blocks around raw, with its Adler-32.
inline std::string ZlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    std::size_t pos = 0;
    do {
        std::size_t length = std::min<std::size_t>(raw.size() - pos, 65535);
        bool final = pos + length == raw.size();
        out.push_back(final ? 1 : 0);
        out += {static_cast<char>(length & 255), static_cast<char>(length >> 8),
                static_cast<char>(~length & 255), static_cast<char>((~length >> 8) & 255)};
        out += raw.substr(pos, length);
        pos += length;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(out, b << 16 | a);
    return out;
}

inline std::string PngFile(const std::string& header, const std::string& zlibData, const std::string& before = {}) {
    return header + before + PngChunk("IDAT", zlibData) + PngChunk("IEND", "");
}

// Bits least significant first, as DEFLATE packs them.
class DeflateBits {
public:
    DeflateBits& Put(std::uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) PutBit((value >> i) & 1);
        return *this;
    }
    // Huffman codes go most significant bit first.
    DeflateBits& Code(std::uint32_t code, unsigned length) {
        for (unsigned i = length; i-- > 0;) PutBit((code >> i) & 1);
        return *this;
    }
    DeflateBits& FixedLiteral(unsigned symbol) {
        if (symbol < 144) return Code(0x30 + symbol, 8);
        if (symbol < 256) return Code(0x190 + symbol - 144, 9);
        if (symbol < 280) return Code(symbol - 256, 7);
        return Code(0xC0 + symbol - 280, 8);
    }
    std::size_t BitCount() const { return bitCount_; }
    // With a valid zlib header in front.
    std::string Zlib() const { return "\x78\x01" + bytes_; }
    const std::string& Bytes() const { return bytes_; }

private:
    void PutBit(unsigned bit) {
        if (bitCount_ % 8 == 0) bytes_.push_back(0);
        if (bit) bytes_.back() = static_cast<char>(bytes_.back() | (1 << (bitCount_ % 8)));
        ++bitCount_;
    }
    std::string bytes_;
    std::size_t bitCount_ = 0;
};

} // namespace Velto::Test
