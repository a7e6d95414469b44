/*
 * Checks the WAVE decoder with files made by sox and ffmpeg and with RIFF images assembled byte by
 * byte. The small builders nest: a format body goes into a chunk, and chunks go into a RIFF file,
 * which lets a case break one field at a time. Every image is served from memory and passed to the
 * decoder, either directly or through a prototype that probes the file and creates an instance.
 * The tests cover matching PCM, the headers that are accepted or refused, the bounds of reads and
 * seeks, and data shorter than its header claims.
 */
#include "audio/wave_decoder.h"

#include "audio/audio_file.h"
#include "decode_helpers.h"

#include <gtest/gtest.h>

namespace Velto {
namespace {

// Writes the low byte first and drops whatever does not fit in the given count. Le(22050, 4) turns
// 0x5622 into the bytes 22 56 00 00.
std::string Le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i, v >>= 8)
        out += char(v & 0xFF);
    return out;
}

// The size field counts the body only, not the pad byte that brings an odd body to an even length.
// A body of "abc" records size 3 but takes 4 + 4 + 3 + 1 = 12 bytes.
std::string Chunk(const char* id, const std::string& body, bool pad = true) {
    std::string out = std::string(id, 4) + Le(std::uint32_t(body.size()), 4) + body;
    if (pad && (body.size() & 1))
        out += '\0';
    return out;
}

// Gives the 16-byte PCM format body. The byte rate is derived from the block align, 22050 * 4 =
// 88200 for the usual format, so a case with a bad block align carries a matching byte rate.
std::string FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                       std::uint16_t bits) {
    return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * blockAlign, 4) + Le(blockAlign, 2) + Le(bits, 2);
}

// The RIFF size covers the "WAVE" tag as well as the chunks, hence the extra 4, but not the 8
// bytes of "RIFF" and the size itself.
std::string Riff(const std::string& chunks) {
    return "RIFF" + Le(std::uint32_t(chunks.size() + 4), 4) + "WAVE" + chunks;
}

// Two stereo 16-bit frames. All bytes differ and none is zero, so a shifted read or filled-in
// silence cannot pass for sample data.
const std::string kSamples = "\x01\x02\x03\x04\x05\x06\x07\x08";
const std::string kFmt = Chunk("fmt ", FormatBody(1, 2, 22050, 4, 16));

TEST(WaveDecoder, MatchesSoxForToolMadeFiles) {
    Velto::Test::TempDir dir;
    struct Case {
        const char* name;
        const char* soxArgs;
        std::uint16_t channels;
        std::uint16_t bits;
        std::uint32_t rate;
    };
    const Case cases[] = {
        {"stereo16.wav", "-r 44100 -c 2 -b 16", 2, 16, 44100},
        {"mono16.wav", "-r 22050 -c 1 -b 16", 1, 16, 22050},
        {"mono8.wav", "-r 11025 -c 1 -b 8", 1, 8, 11025},
        {"stereo8.wav", "-r 8000 -c 2 -b 8", 2, 8, 8000},
        // wavpcm keeps format tag 1 where sox would otherwise write an extensible header.
        {"stereo24.wav", "-t wavpcm -r 48000 -c 2 -b 24", 2, 24, 48000},
        {"mono24.wav", "-t wavpcm -r 44100 -c 1 -b 24", 1, 24, 44100},
    };
    cWaveDecoder prototype;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        ASSERT_TRUE(Velto::Test::Tool(std::string("sox -n ") + c.soxArgs + " '" + path + "' synth 0.3 sine 440 sine 660"));
        // Raw output keeps the sample size and encoding of the input and drops the header, which
        // leaves exactly the bytes the decoder should deliver.
        ASSERT_TRUE(Velto::Test::Tool("sox '" + path + "' -t raw '" + dir.File("ref.raw") + "'"));
        std::string pcm;
        SWaveFormat format;
        ASSERT_TRUE(Velto::Test::DecodeAll(prototype, Velto::Test::ReadFileBytes(path), pcm, &format));
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.bitsPerSample, c.bits);
        EXPECT_EQ(format.samplesPerSec, c.rate);
        // Bytes per frame: 2 channels of 24 bits give 2 * 24 / 8 = 6.
        EXPECT_EQ(format.blockAlign, c.channels * c.bits / 8);
        EXPECT_EQ(format.extraSize, 0);
        EXPECT_TRUE(pcm == Velto::Test::ReadFileBytes(dir.File("ref.raw")));
    }

    // ffmpeg puts a LIST chunk between "fmt " and "data".
    const std::string path = dir.File("ffmpeg.wav");
    ASSERT_TRUE(Velto::Test::Tool("ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=0.2 -c:a pcm_s16le '" + path + "'"));
    const std::string bytes = Velto::Test::ReadFileBytes(path);
    // Makes sure the file really has the extra chunk; without it the comparison below would not
    // exercise the skipping of unknown chunks.
    ASSERT_NE(bytes.find("LIST"), std::string::npos);
    std::string pcm;
    ASSERT_TRUE(Velto::Test::DecodeAll(prototype, bytes, pcm));
    EXPECT_TRUE(pcm == Velto::Test::FfmpegPcm(dir, path, "s16le"));
}

TEST(WaveDecoder, AcceptsAndRefuses) {
    Velto::Test::TempDir dir;
    const std::string floatPath = dir.File("float.wav");
    const std::string extensiblePath = dir.File("ext.wav");
    ASSERT_TRUE(Velto::Test::Tool("sox -n -r 44100 -c 1 -e floating-point -b 32 '" + floatPath + "' synth 0.1 sine 440"));
    ASSERT_TRUE(Velto::Test::Tool("sox -n -r 44100 -c 2 -b 24 '" + extensiblePath + "' synth 0.1 sine 440"));

    // The number of chunks the decoder walks through is bounded. One hundred unknown chunks before
    // the data are accepted and 129 are refused, so the two strings bracket the limit.
    std::string manyChunks;
    for (int i = 0; i < 129; ++i)
        manyChunks += Chunk("junk", "ab");
    std::string someChunks;
    for (int i = 0; i < 100; ++i)
        someChunks += Chunk("junk", "ab");

    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // Block align must agree with the other fields: 2 channels of 16 bits need 4, so both 0 and 3
    // are refused. Cutting the format body to 14 bytes removes the bits-per-sample field, while
    // extra bytes after the 16 known ones do no harm. The format chunk has to come before the
    // data.
    const Case cases[] = {
        {"plain", Riff(kFmt + Chunk("data", kSamples)), true},
        {"LIST chunk", Riff(kFmt + Chunk("LIST", "INFOISFT\x04\0\0\0abc") + Chunk("data", kSamples)), true},
        {"odd chunk with pad", Riff(kFmt + Chunk("note", "abc") + Chunk("data", kSamples)), true},
        {"long fmt chunk", Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 4, 16) + "xyz") + Chunk("data", kSamples)),
         true},
        {"100 chunks", Riff(kFmt + someChunks + Chunk("data", kSamples)), true},
        {"129 chunks", Riff(kFmt + manyChunks + Chunk("data", kSamples)), false},
        {"data before fmt", Riff(Chunk("data", kSamples) + kFmt), false},
        {"float (sox)", Velto::Test::ReadFileBytes(floatPath), false},
        {"extensible (sox)", Velto::Test::ReadFileBytes(extensiblePath), false},
        {"block align 0", Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 0, 16)) + Chunk("data", kSamples)), false},
        {"block align 3", Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 3, 16)) + Chunk("data", kSamples)), false},
        {"no channels", Riff(Chunk("fmt ", FormatBody(1, 0, 22050, 0, 16)) + Chunk("data", kSamples)), false},
        {"short fmt", Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 4, 16).substr(0, 14)) + Chunk("data", kSamples)),
         false},
        {"no data", Riff(kFmt), false},
        {"not RIFF", "RIFX" + Riff(kFmt + Chunk("data", kSamples)).substr(4), false},
        {"not WAVE", Riff(kFmt + Chunk("data", kSamples)).replace(8, 4, "AVI "), false},
        {"empty", "", false},
    };
    cWaveDecoder prototype;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = Velto::Test::MemoryAudioFile(c.bytes);
        EXPECT_EQ(prototype.CanDecode(file), c.accepted);
        // The position is checked for refused files too, because Open below starts from the same
        // file object.
        EXPECT_EQ(file->Tell(), 0);
        auto decoder = prototype.CreateInstance();
        ASSERT_EQ(decoder->Open(file), c.accepted);
        if (!c.accepted)
            continue;
        std::string pcm(8, '\0');
        std::uint32_t delivered = 0;
        EXPECT_TRUE(decoder->Read(pcm.data(), 8, &delivered));
        EXPECT_EQ(delivered, 8u);
        EXPECT_EQ(pcm, kSamples);
    }
}

TEST(WaveDecoder, ReadsAndSeeksInsideTheDataOnly) {
    cWaveDecoder decoder;
    ASSERT_TRUE(decoder.Open(Velto::Test::MemoryAudioFile(Riff(kFmt + Chunk("data", kSamples) + Chunk("tail", "zz")))));
    EXPECT_EQ(decoder.GetSize(), 8u);
    // The filler value shows which bytes a read leaves alone.
    std::string pcm(16, '\x7f');
    std::uint32_t delivered = 99;
    ASSERT_TRUE(decoder.Seek(4));
    // A short read still succeeds as long as it delivers something. Only 4 bytes remain after the
    // seek, and neither the "tail" chunk nor silence may appear in the other 12.
    EXPECT_TRUE(decoder.Read(pcm.data(), 16, &delivered));
    EXPECT_EQ(delivered, 4u);
    EXPECT_EQ(pcm.substr(0, 4), kSamples.substr(4));
    EXPECT_EQ(pcm.substr(4), std::string(12, '\x7f'));

    EXPECT_FALSE(decoder.Read(pcm.data(), 4, &delivered));  // at the end of the data
    EXPECT_EQ(delivered, 0u);
    // The end itself is not a valid target: with 8 bytes of data, 7 is the last position accepted,
    // even though it lies inside a frame.
    EXPECT_FALSE(decoder.Seek(8));
    EXPECT_TRUE(decoder.Seek(7));
    decoder.Close();
    EXPECT_FALSE(decoder.Seek(0));
    EXPECT_FALSE(decoder.Read(pcm.data(), 4, &delivered));
}

TEST(WaveDecoder, TruncatedDataPlaysAsSilence) {
    // The data chunk claims 64 bytes; the file holds 6 of them.
    const std::string bytes = Riff(kFmt + "data" + Le(64, 4) + kSamples.substr(0, 6));
    cWaveDecoder decoder;
    ASSERT_TRUE(decoder.Open(Velto::Test::MemoryAudioFile(bytes)));
    EXPECT_EQ(decoder.GetSize(), 64u);
    std::string pcm(64, '\x55');
    std::uint32_t delivered = 0;
    // The read runs to the claimed size and succeeds. The count tells how many bytes came from the
    // file, and the remaining 64 - 6 = 58 are cleared to zero.
    EXPECT_TRUE(decoder.Read(pcm.data(), 64, &delivered));
    EXPECT_EQ(delivered, 6u);
    EXPECT_EQ(pcm, kSamples.substr(0, 6) + std::string(58, '\0'));
    // Beyond the bytes the file holds the seek itself fails.
    EXPECT_FALSE(decoder.Seek(40));
}

} // namespace
} // namespace Velto
