/*
 * Builds small image files of known size and content and gives tests their paths and bytes. The
 * first call to Get runs the constructor, which does all the work: the convert commands, then the
 * hand-built PVR and PKM files, and last the two .vtex containers. The containers are converted
 * from dxt5_64.dds read back from disk, so that file has to come before them. A failed command or
 * conversion does not stop construction; it only leaves made false, so a test checks made before
 * it relies on the files.
 */
#pragma once
// Texture files for the renderer tests, made once per test program in a
// scratch folder: DDS and PNG by ImageMagick, 1-bit BMP hit maps by ImageMagick
// (with patched variants), PVR and PKM files built by hand.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/LowLevel/texture_container.h"
#include "io/memory_stream_reader.h"
#include "support/test_support.h"

namespace Velto::Test {

// Overwrites four bytes that must already exist in the string, lowest byte first: 52 becomes 34 00
// 00 00 in hex.
inline void PutLittle32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::uint32_t GetLittle32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Each byte passes through uint8_t because char may be signed: 0x80 would otherwise widen to
    // 0xFFFFFF80 and spoil the higher bytes.
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
    return value;
}

// A legacy 52-byte PVR header followed by dataBytes bytes of a counting pattern.
inline std::string MakePvr(std::uint32_t width, std::uint32_t height, std::uint32_t flags, std::uint32_t bitCount,
                           std::uint32_t alphaMask, std::uint32_t surfaces, std::size_t dataBytes,
                           std::uint32_t headerSize = 52) {
    std::string bytes(headerSize, '\0');
    const std::uint32_t words[13] = {headerSize, height, width, 0, flags, static_cast<std::uint32_t>(dataBytes),
                                     bitCount, 0, 0, 0, alphaMask, 0x21525650, surfaces};
    // words has 13 entries, so headerSize may be at most 52. A smaller one cuts the header short:
    // 44 writes the first 11 words and leaves out the last two.
    for (std::uint32_t i = 0; i < headerSize / 4; ++i)
        PutLittle32(bytes, i * 4, words[i]);
    for (std::size_t i = 0; i < dataBytes; ++i)
        bytes.push_back(static_cast<char>(i * 7 + 3));
    return bytes;
}

// A PKM header ("PKM 10", type 0, big-endian sizes) and ETC1 blocks for the extended size.
inline std::string MakePkm(int extendedWidth, int extendedHeight, int width, int height) {
    std::string bytes = "PKM 10";
    auto put16 = [&](int v) {
        bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
        bytes.push_back(static_cast<char>(v & 0xFF));
    };
    put16(0);
    put16(extendedWidth);
    put16(extendedHeight);
    put16(width);
    put16(height);
    // One 8-byte block covers 4 x 4 pixels. The division rounds down, so the extended sizes should
    // be multiples of four: 8 x 8 gives 2 * 2 = 4 blocks, 32 bytes after the 16-byte header.
    const std::size_t blocks = std::size_t(extendedWidth / 4) * std::size_t(extendedHeight / 4);
    for (std::size_t b = 0; b < blocks; ++b) {
        // The block number in the seventh byte makes neighbouring blocks differ.
        const char block[8] = {char(0x88), char(0x88), char(0x88), 0, 0, 0, char(b & 0xFF), 0};
        bytes.append(block, 8);
    }
    return bytes;
}

class TextureFixtures {
public:
    static const TextureFixtures& Get() {
        static TextureFixtures fixtures;
        return fixtures;
    }

    const std::string& Folder() const { return folderPath_; }
    std::string Path(const std::string& name) const { return dir_.File(name); }
    std::string Bytes(const std::string& name) const { return ReadFileBytes(dir_.File(name)); }
    bool made = false;

    // Every file the damage sweep walks.
    std::vector<std::string> names = {"dxt5_64.dds",  "dxt1_64_mips.dds", "argb_16.dds",
                                      "hit.bmp",      "gradient.png",     "rgba8888.pvr", "pvrtc2_8.pvr",
                                      "pvrtc4_16.pvr", "etc_8.pkm",       "raw.vtex",     "lz4.vtex"};

private:
    TextureFixtures() {
        folderPath_ = dir_.Path().string();
        const std::string alpha = " -alpha set -channel A -fx \"i/w\" +channel ";
        // Opens a single quote that each command closes after the file name, so a folder with
        // spaces stays one shell word.
        const std::string dir = "'" + folderPath_ + "/";
        // The && chain stops at the first command that returns nonzero, and the files after it are
        // not made.
        made = RunTool("convert -size 64x64 gradient:" + alpha +
                       "-define dds:compression=dxt5 -define dds:mipmaps=0 " + dir + "dxt5_64.dds'") == 0 &&
               RunTool("convert -size 256x128 gradient:" + alpha +
                       "-define dds:compression=dxt5 -define dds:mipmaps=0 " + dir + "dxt5_256x128.dds'") == 0 &&
               RunTool("convert -size 64x64 gradient: -define dds:compression=dxt1 " + dir + "dxt1_64_mips.dds'") ==
                   0 &&
               RunTool("convert -size 16x16 gradient:" + alpha + "-define dds:compression=none " + dir +
                       "argb_16.dds'") == 0 &&
               RunTool("convert -size 16x16 gradient: -define dds:compression=none " + dir + "rgb24_16.dds'") == 0 &&
               RunTool("convert -size 300x200 gradient:red-blue " + dir + "gradient.png'") == 0 &&
               RunTool("convert -size 24x24 gradient: -type truecolor BMP3:" + dir + "rgb24.bmp'") == 0 &&
               RunTool("convert -size 20x10 xc:white -fill black -draw 'rectangle 0,0 19,4' -type bilevel BMP3:" +
                       dir + "hit.bmp'") == 0;
        WriteFileBytes(dir_.File("rgba8888.pvr"), MakePvr(4, 4, 16 + 2, 32, 0xFF, 1, 4 * 4 * 4));
        // 8 x 8 pixels at 2 bits are only 16 bytes, but PVRTC data is never smaller than 2 x 2
        // blocks of 8 bytes, hence 32.
        WriteFileBytes(dir_.File("pvrtc2_8.pvr"), MakePvr(8, 8, 16 + 8 + 0x200, 2, 0xFF, 1, 32));
        WriteFileBytes(dir_.File("pvrtc4_16.pvr"), MakePvr(16, 16, 16 + 9 + 0x200, 4, 0, 1, 128));
        WriteFileBytes(dir_.File("etc_8.pkm"), MakePkm(8, 8, 8, 8));
        const std::string dds = Bytes("dxt5_64.dds");
        for (bool compress : {false, true}) {
            auto stream = std::make_shared<CMemoryStreamReader>(dds.data(), static_cast<std::uint32_t>(dds.size()));
            std::vector<std::uint8_t> container;
            // Once made is false the conversion is skipped, container stays empty and an empty
            // file is written.
            made = made && ConvertToTextureContainer(stream, compress, container);
            WriteFileBytes(dir_.File(compress ? "lz4.vtex" : "raw.vtex"),
                           std::string(container.begin(), container.end()));
        }
    }

    TempDir dir_;
    std::string folderPath_;
};

} // namespace Velto::Test
