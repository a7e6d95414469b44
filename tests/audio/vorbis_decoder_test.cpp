/*
 * Compares the Ogg Vorbis decoder with PCM produced by the external oggdec program. A helper
 * synthesises a tone with sox, encodes it with oggenc and decodes it with oggdec, which gives a
 * test both the compressed bytes and the samples expected from them. The tests hand the bytes to
 * the decoder as an in-memory file and check a whole decode, reads after seeks, and the refusal of
 * data that is not Vorbis.
 */
#include "audio/vorbis_decoder.h"

#include "audio/audio_file.h"
#include "decode_helpers.h"

#include <gtest/gtest.h>

namespace Velto {
namespace {

struct VorbisFile {
    std::string bytes;
    std::string reference;  // oggdec's 16-bit little-endian signed decode
};

// Returns two empty strings as soon as one tool fails, so a caller asserts on bytes before it uses
// either. The reference is headerless, which makes an offset into it equal to a byte position in
// the decoder's output.
VorbisFile MakeVorbis(const Velto::Test::TempDir& dir, const std::string& name, int rate, int channels) {
    const std::string wav = dir.File(name + ".wav");
    const std::string ogg = dir.File(name + ".ogg");
    const std::string raw = dir.File(name + ".raw");
    if (!Velto::Test::Tool("sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 '" + wav +
                    "' synth 0.7 sine 440 sine 550") ||
        !Velto::Test::Tool("oggenc -Q -q 3 -o '" + ogg + "' '" + wav + "'") ||
        !Velto::Test::Tool("oggdec -Q -R -b 16 -e 0 -s 1 -o '" + raw + "' '" + ogg + "'"))
        return {};
    return {Velto::Test::ReadFileBytes(ogg), Velto::Test::ReadFileBytes(raw)};
}

TEST(VorbisDecoder, MatchesOggdecAndReportsTheStreamFormat) {
    Velto::Test::TempDir dir;
    struct Case {
        const char* name;
        int rate;
        int channels;
    };
    const Case cases[] = {{"mono22050", 22050, 1}, {"stereo44100", 44100, 2}};
    cVorbisDecoder prototype;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VorbisFile file = MakeVorbis(dir, c.name, c.rate, c.channels);
        ASSERT_FALSE(file.bytes.empty());
        std::string pcm;
        SWaveFormat format;
        ASSERT_TRUE(Velto::Test::DecodeAll(prototype, file.bytes, pcm, &format));
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.samplesPerSec, std::uint32_t(c.rate));
        // Two bytes per 16-bit sample: the stereo case gives a block of 4 bytes and 4 * 44100 =
        // 176400 bytes per second.
        EXPECT_EQ(format.blockAlign, 2 * c.channels);
        EXPECT_EQ(format.avgBytesPerSec, std::uint32_t(2 * c.channels * c.rate));
        EXPECT_EQ(format.bitsPerSample, 16);
        EXPECT_EQ(format.extraSize, 20);
        ASSERT_EQ(pcm.size(), file.reference.size());
        EXPECT_TRUE(pcm == file.reference);
    }
}

TEST(VorbisDecoder, SeeksExactlyToSamples) {
    Velto::Test::TempDir dir;
    const VorbisFile file = MakeVorbis(dir, "seek", 44100, 2);
    ASSERT_FALSE(file.bytes.empty());
    cVorbisDecoder decoder;
    ASSERT_TRUE(decoder.Open(Velto::Test::MemoryAudioFile(file.bytes)));
    // Positions are bytes of decoded PCM, all multiples of the 4-byte stereo frame. The clip holds
    // about 0.7 * 44100 * 4 = 123480 bytes, so even the read at 100004 finds its full 8192.
    for (std::uint32_t position : {0u, 4u, 4096u, 40000u, 100004u}) {
        SCOPED_TRACE(position);
        ASSERT_TRUE(decoder.Seek(position));
        std::string pcm(8192, '\0');
        std::uint32_t delivered = 0;
        ASSERT_TRUE(decoder.Read(pcm.data(), 8192, &delivered));
        EXPECT_EQ(delivered, 8192u);
        EXPECT_TRUE(pcm == file.reference.substr(position, 8192));
    }
    // Past the end the read delivers what is left and reports the shortfall.
    ASSERT_TRUE(decoder.Seek(decoder.GetSize() - 400));
    std::string pcm(8192, '\0');
    std::uint32_t delivered = 0;
    EXPECT_FALSE(decoder.Read(pcm.data(), 8192, &delivered));
    EXPECT_EQ(delivered, 400u);
}

TEST(VorbisDecoder, RefusesOtherFilesAndLeavesThePosition) {
    cVorbisDecoder prototype;
    // The explicit length of 12 keeps the zero bytes in the RIFF header. The last entry has the
    // Ogg page marker with nothing valid behind it, so matching the marker alone is not enough to
    // accept a file.
    for (const std::string& bytes : {std::string(), std::string("RIFF\0\0\0\0WAVE", 12), std::string(5000, 'x'),
                                     std::string("OggS") + std::string(200, '\0')}) {
        auto file = Velto::Test::MemoryAudioFile(bytes);
        EXPECT_FALSE(prototype.CanDecode(file));
        // Probing has to put the file back at its start, since the same file object goes to Open
        // next.
        EXPECT_EQ(file->Tell(), 0);
        EXPECT_FALSE(prototype.CreateInstance()->Open(file));
    }
}

} // namespace
} // namespace Velto
