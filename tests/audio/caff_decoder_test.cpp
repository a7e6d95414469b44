/*
 * Checks cCaffDecoder against ffmpeg and against hand-built files. The lossless tests have ffmpeg
 * write a CAF, decode that same file with both decoders and compare the PCM bytes; AAC is compared
 * by signal-to-noise ratio instead. Files that ffmpeg would not write, such as ones with false
 * sizes or missing chunks, come from the caf_builder.h helpers, sometimes with an ALAC cookie
 * lifted from a real ffmpeg file. The tests that encode need a working ffmpeg and keep their files
 * in a TempDir.
 */
#include "audio/caff_decoder.h"

#include "audio/audio_file.h"
#include "caf_builder.h"
#include "decode_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace Velto {
namespace {

using Velto::Test::BigEndianBytes;
using Velto::Test::CafChunk;
using Velto::Test::CafData;
using Velto::Test::CafDescription;
using Velto::Test::CafFile;
using Velto::Test::CafPacketTable;
using Velto::Test::AacCaf;
using Velto::Test::AdtsStream;
using Velto::Test::SplitAdts;

// Silence, a near-silent hiss, tones and noise: zero runs, escapes and prediction all show up.
const char* const kSource =
    "aevalsrc='if(lt(t,0.1),0,0.5*sin(440*2*PI*t)+0.2*random(0))|"
    "if(lt(t,0.2),0.001*random(1),0.4*sin(660*2*PI*t))':s=44100:d=0.6";

// Full-scale noise does not compress: the encoder stores such frames verbatim.
const char* const kNoise = "anoisesrc=amplitude=1:duration=0.3:seed=7:sample_rate=44100";

// Returns an empty path when ffmpeg fails, which callers must assert on before using it. The
// source goes in double quotes because kSource itself contains single quotes.
std::string MakeWithFfmpeg(const Velto::Test::TempDir& dir, const std::string& name, const std::string& args,
                           const char* source = kSource) {
    const std::string path = dir.File(name);
    if (!Velto::Test::Tool(std::string("ffmpeg -nostdin -v error -y -f lavfi -i \"") + source + "\" " + args + " '" +
                    path + "'"))
        return {};
    return path;
}

// referenceFormat is the raw format ffmpeg decodes the CAF to. It has to agree with bits, since
// the two outputs are compared byte by byte.
struct ToolCase {
    const char* name;
    const char* args;
    const char* referenceFormat;
    std::uint16_t bits;
    std::uint16_t channels;
    const char* source = kSource;
};

// The 24-bit cases are encoded from 32-bit samples but compared as packed three-byte samples. The
// 1000-frame case makes packets of another length than the encoder's usual 4096, and the noise
// cases reach the verbatim frames.
const ToolCase kLosslessCases[] = {
    {"alac16_mono.caf", "-ac 1 -c:a alac -sample_fmt s16p", "s16le", 16, 1},
    {"alac16_stereo.caf", "-c:a alac -sample_fmt s16p", "s16le", 16, 2},
    {"alac24_mono.caf", "-ac 1 -c:a alac -sample_fmt s32p", "s24le", 24, 1},
    {"alac24_stereo.caf", "-c:a alac -sample_fmt s32p", "s24le", 24, 2},
    {"alac16_short_frames.caf", "-c:a alac -sample_fmt s16p -frame_size 1000", "s16le", 16, 2},
    {"alac16_noise.caf", "-ac 2 -c:a alac -sample_fmt s16p", "s16le", 16, 2, kNoise},
    {"alac24_noise.caf", "-ac 1 -c:a alac -sample_fmt s32p", "s24le", 24, 1, kNoise},
    {"ima4_mono.caf", "-ac 1 -c:a adpcm_ima_qt", "s16le", 16, 1},
    {"ima4_stereo.caf", "-c:a adpcm_ima_qt", "s16le", 16, 2},
};

TEST(CaffDecoder, DecodesLikeFfmpegByteForByte) {
    Velto::Test::TempDir dir;
    cCaffDecoder prototype;
    for (const ToolCase& c : kLosslessCases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeWithFfmpeg(dir, c.name, c.args, c.source);
        ASSERT_FALSE(path.empty());
        // The reference is decoded from the encoded file, not taken from the source signal, so the
        // loss in IMA4 encoding affects both sides alike and exact equality can be asked for.
        const std::string reference = Velto::Test::FfmpegPcm(dir, path, c.referenceFormat);
        ASSERT_FALSE(reference.empty());

        std::string pcm;
        SWaveFormat format;
        ASSERT_TRUE(Velto::Test::DecodeAll(prototype, Velto::Test::ReadFileBytes(path), pcm, &format));
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.samplesPerSec, 44100u);
        EXPECT_EQ(format.bitsPerSample, c.bits);
        // For example, 24-bit stereo gives 2 * 24 / 8 = 6 bytes per frame, and so 264600 bytes per
        // second.
        EXPECT_EQ(format.blockAlign, c.channels * c.bits / 8);
        EXPECT_EQ(format.avgBytesPerSec, 44100u * format.blockAlign);
        EXPECT_EQ(format.extraSize, 20);
        ASSERT_EQ(pcm.size(), reference.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print both binary strings.
        EXPECT_TRUE(pcm == reference);
    }
}

TEST(CaffDecoder, AlacSeeksToAnyFrame) {
    Velto::Test::TempDir dir;
    const std::string path = MakeWithFfmpeg(dir, "seek.caf", "-c:a alac -sample_fmt s32p");
    ASSERT_FALSE(path.empty());
    const std::string reference = Velto::Test::FfmpegPcm(dir, path, "s24le");
    const std::string bytes = Velto::Test::ReadFileBytes(path);
    cCaffDecoder decoder;
    auto file = Velto::Test::MemoryAudioFile(bytes);
    ASSERT_TRUE(decoder.Open(file));
    const std::uint32_t block = decoder.GetFormat()->blockAlign;
    // The frames lie on both sides of the boundary between the first two 4096-frame packets,
    // inside a later packet, and on the last of the 26460 frames that 0.6 s holds. Starting at
    // 4095, the 3000-frame read must join the end of one packet to the next.
    for (std::uint32_t frame : {0u, 1u, 4095u, 4096u, 4097u, 10000u, 26459u}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(decoder.Seek(frame * block));
        std::string pcm(3000 * block, '\0');
        std::uint32_t delivered = 0;
        ASSERT_TRUE(decoder.Read(pcm.data(), std::uint32_t(pcm.size()), &delivered));
        // substr stops at the end of the reference, so the expected length shrinks near the end.
        // From frame 26459 just one frame of 6 bytes is left, and that short read still has to
        // succeed.
        const std::string expected = reference.substr(frame * block, pcm.size());
        EXPECT_EQ(delivered, expected.size());
        pcm.resize(delivered);
        EXPECT_TRUE(pcm == expected);
    }
    // The end of the stream is not a valid seek target; the last frame is the furthest one.
    EXPECT_FALSE(decoder.Seek(decoder.GetSize()));
}

TEST(CaffDecoder, Ima4SeekDropsTheStartOfThePacket) {
    Velto::Test::TempDir dir;
    const std::string path = MakeWithFfmpeg(dir, "ima4.caf", "-ac 1 -c:a adpcm_ima_qt");
    ASSERT_FALSE(path.empty());
    const std::string reference = Velto::Test::FfmpegPcm(dir, path, "s16le");
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Open(Velto::Test::MemoryAudioFile(Velto::Test::ReadFileBytes(path))));

    // Byte 100 of a mono stream is frame 50 of packet 0.
    ASSERT_TRUE(decoder.Seek(100));
    // 500 frames from frame 50 run through packet 8, so the read also covers joins between
    // packets.
    std::string pcm(1000, '\0');
    std::uint32_t delivered = 0;
    ASSERT_TRUE(decoder.Read(pcm.data(), 1000, &delivered));
    EXPECT_EQ(delivered, 1000u);
    // Equality is exact here because decoding starts at packet 0, just as the reference did, and
    // the predictor carries on from there.
    EXPECT_TRUE(pcm == reference.substr(100, 1000));

    // Later packets restart from their block header, which keeps only the top
    // nine bits of the predictor: close to a decode from the start, not equal.
    const std::uint32_t at = 300 * 128 + 6;
    // Byte 38406 is frame 3 of packet 300, as each mono packet decodes to 64 frames or 128 bytes.
    ASSERT_TRUE(decoder.Seek(at));
    ASSERT_TRUE(decoder.Read(pcm.data(), 1000, &delivered));
    int worst = 0;
    for (std::size_t i = 0; i < 500; ++i) {
        std::int16_t ours, theirs;
        std::memcpy(&ours, pcm.data() + 2 * i, 2);
        std::memcpy(&theirs, reference.data() + at + 2 * i, 2);
        worst = std::max(worst, std::abs(ours - theirs));
    }
    // Nine of the sixteen predictor bits survive in the header, so the seven lost ones can shift a
    // sample by at most 127.
    EXPECT_LE(worst, 127);
    EXPECT_FALSE(decoder.Seek(decoder.GetSize()));
}

// One block is 34 bytes: a two-byte header and 32 bytes of 4-bit codes, giving 64 frames for one
// channel. A packet holds one block per channel, and as the blocks are identical their order does
// not matter.
std::string Ima4Packets(std::uint32_t packets, std::uint32_t channels) {
    // Header: predictor 0, step index 0; codes alternate so the output moves.
    std::string block = std::string("\0\0", 2) + std::string(32, char(0x71));
    std::string out;
    for (std::uint32_t i = 0; i < packets * channels; ++i)
        out += block;
    return out;
}

TEST(CaffDecoder, Ima4SizesFollowThePacketLayout) {
    cCaffDecoder decoder;
    const std::string stereo = CafFile({CafDescription(44100, "ima4", 0, 68, 64, 2, 0), CafData(Ima4Packets(10, 2))});
    ASSERT_TRUE(decoder.Open(Velto::Test::MemoryAudioFile(stereo)));
    // 10 packets of 64 frames at 4 bytes per stereo frame.
    EXPECT_EQ(decoder.GetSize(), 2560u);
    EXPECT_EQ(decoder.GetFormat()->blockAlign, 4);
    decoder.Close();

    // A data chunk that claims more than the file holds decodes what is there.
    std::string cut = CafFile({CafDescription(22050, "ima4", 0, 34, 64, 1, 0),
                               "data" + BigEndianBytes(4 + 34 * 100, 8) + std::string(4, '\0') + Ima4Packets(3, 1)});
    ASSERT_TRUE(decoder.Open(Velto::Test::MemoryAudioFile(cut)));
    // The header claims 100 packets but three are present, so the size must come from the bytes in
    // the file: 3 * 64 frames * 2 bytes = 384.
    EXPECT_EQ(decoder.GetSize(), 3u * 128);
    std::string pcm(4096, '\x55');
    std::uint32_t delivered = 0;
    // Asking for more than those 384 bytes reports failure, yet what could be decoded is still
    // delivered and counted.
    EXPECT_FALSE(decoder.Read(pcm.data(), 4096, &delivered));
    EXPECT_EQ(delivered, 3u * 128);
}

// Takes the first "kuki" in the bytes instead of walking the chunks, which is enough for the
// ffmpeg files used here. The body starts 12 bytes on, after the type and the 8-byte size. Returns
// an empty string if there is no cookie.
std::string AlacCookieFrom(const std::string& cafBytes) {
    const std::size_t at = cafBytes.find("kuki");
    if (at == std::string::npos)
        return {};
    std::size_t size = 0;
    for (int i = 0; i < 8; ++i)
        size = (size << 8) | std::uint8_t(cafBytes[at + 4 + i]);
    return cafBytes.substr(at + 12, size);
}

TEST(CaffDecoder, AcceptsAndRefuses) {
    Velto::Test::TempDir dir;
    const std::string alacPath = MakeWithFfmpeg(dir, "a.caf", "-c:a alac -sample_fmt s16p");
    ASSERT_FALSE(alacPath.empty());
    const std::string alac = Velto::Test::ReadFileBytes(alacPath);
    const std::string cookie = AlacCookieFrom(alac);
    ASSERT_FALSE(cookie.empty());
    const std::string imaData = CafData(Ima4Packets(4, 1));
    const std::string imaDesc = CafDescription(44100, "ima4", 0, 34, 64, 1, 0);
    const std::string alacDesc = CafDescription(44100, "alac", 1, 0, 4096, 2, 0);
    const std::string table = CafPacketTable({10}, 4096, 0, 0);
    std::string badVersionCookie = cookie;
    // The ALAC configuration is the last 24 bytes of the cookie, with its version at offset 4.
    // Counting from the end works whether or not something is wrapped around it.
    badVersionCookie[badVersionCookie.size() - 24 + 4] = 1;

    // accepted is the answer expected from CanDecode and opens the one from Open. They are
    // separate because CanDecode may accept a file that Open then refuses.
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
        bool opens;
    };
    // Wrong headers, other codecs and missing or cut chunks are refused by CanDecode already. IMA4
    // files with impossible packet layouts, a NaN rate, or a packet size spelled with too many
    // bytes pass it and must fail in Open. Each bad file differs from a usable one in as little as
    // possible, so that the named defect is what gets it refused.
    const Case cases[] = {
        {"ffmpeg alac", alac, true, true},
        {"ima4", CafFile({imaDesc, imaData}), true, true},
        {"version 2", CafFile({imaDesc, imaData}, 2, 0), false, false},
        {"nonzero flags", CafFile({imaDesc, imaData}, 1, 1), false, false},
        {"not caff", "caf!" + CafFile({imaDesc, imaData}).substr(4), false, false},
        {"no desc", CafFile({imaData}), false, false},
        {"lpcm", CafFile({CafDescription(44100, "lpcm", 12, 4, 1, 2, 16), imaData}), false, false},
        {"ulaw", CafFile({CafDescription(8000, "ulaw", 0, 1, 1, 1, 8), imaData}), false, false},
        {"mp3", CafFile({CafDescription(44100, ".mp3", 0, 0, 1152, 2, 0), imaData}), false, false},
        {"alac without kuki", CafFile({alacDesc, table, CafData(std::string(10, '\0'))}), false, false},
        {"alac without pakt", CafFile({alacDesc, CafChunk("kuki", cookie), CafData(std::string(10, '\0'))}), false,
         false},
        {"alac cookie version 1",
         CafFile({alacDesc, CafChunk("kuki", badVersionCookie), table, CafData(std::string(10, '\0'))}), false, false},
        {"alac short cookie", CafFile({alacDesc, CafChunk("kuki", cookie.substr(0, 20)), table, CafData("x")}),
         false, false},
        {"ima4 one frame per packet", CafFile({CafDescription(44100, "ima4", 0, 34, 1, 1, 0), imaData}), true, false},
        {"ima4 huge packets", CafFile({CafDescription(44100, "ima4", 0, 34, 0x7FFFFFFF, 1, 0), imaData}), true,
         false},
        {"ima4 wrong packet bytes", CafFile({CafDescription(44100, "ima4", 0, 68, 64, 1, 0), imaData}), true, false},
        {"ima4 three channels", CafFile({CafDescription(44100, "ima4", 0, 102, 64, 3, 0), imaData}), true, false},
        {"ima4 no frames", CafFile({CafDescription(44100, "ima4", 0, 34, 0, 1, 0), imaData}), true, false},
        {"nan rate", CafFile({CafDescription(std::nan(""), "ima4", 0, 34, 64, 1, 0), imaData}), true, false},
        {"packet count beyond table",
         CafFile({alacDesc, CafChunk("kuki", cookie),
                  CafChunk("pakt", BigEndianBytes(1000, 8) + std::string(16, '\0') + "\x0a"), CafData("x")}),
         false, false},
        {"packet size of six bytes",
         CafFile({alacDesc, CafChunk("kuki", cookie),
                  CafChunk("pakt", BigEndianBytes(1, 8) + std::string(16, '\0') + "\x81\x81\x81\x81\x81\x01"),
                  CafData("x")}),
         true, false},
        {"cookie beyond file", CafFile({alacDesc, "kuki" + BigEndianBytes(5000, 8) + cookie}), false, false},
        {"cut chunk header", CafFile({imaDesc, imaData}) + "dat", false, false},
    };
    cCaffDecoder prototype;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = Velto::Test::MemoryAudioFile(c.bytes);
        EXPECT_EQ(prototype.CanDecode(file), c.accepted);
        // Probing has to put the position back to the start, because Open gets the same file
        // object next.
        EXPECT_EQ(file->Tell(), 0);
        // A new instance for each case, so no state from an earlier file can affect the result.
        auto decoder = prototype.CreateInstance();
        EXPECT_EQ(decoder->Open(file), c.opens);
        // A refused Open must rewind as well, leaving the file ready for another decoder. After a
        // successful Open the position is left unchecked.
        if (!c.opens) {
            EXPECT_EQ(file->Tell(), 0);
        }
    }
}

// The cookie is real and the table agrees with the data, so Open succeeds. The fault is only that
// 100000 bytes are given for a packet of 4096 mono 16-bit frames, which decode to 8192 bytes.
TEST(CaffDecoder, AlacPacketLargerThanItsBlockFailsTheRead) {
    Velto::Test::TempDir dir;
    const std::string path = MakeWithFfmpeg(dir, "a.caf", "-ac 1 -c:a alac -sample_fmt s16p");
    ASSERT_FALSE(path.empty());
    const std::string cookie = AlacCookieFrom(Velto::Test::ReadFileBytes(path));
    const std::string caf = CafFile({CafDescription(44100, "alac", 1, 0, 4096, 1, 0), CafChunk("kuki", cookie),
                                     CafPacketTable({100000}, 4096, 0, 0), CafData(std::string(100000, '\x11'))});
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Open(Velto::Test::MemoryAudioFile(caf)));
    std::string pcm(8192, '\0');
    // Starts nonzero so that the check for 0 proves the failing read sets it.
    std::uint32_t delivered = 7;
    EXPECT_FALSE(decoder.Read(pcm.data(), 8192, &delivered));
    EXPECT_EQ(delivered, 0u);
}

// Compares 16-bit samples over all channels together; both strings must hold at least 2 * samples
// bytes.
double SignalToNoiseDb(const std::string& ours, const std::string& reference, std::size_t samples) {
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        std::int16_t a, b;
        std::memcpy(&a, ours.data() + 2 * i, 2);
        std::memcpy(&b, reference.data() + 2 * i, 2);
        signal += double(b) * b;
        // One factor is a double, so the square of a large difference cannot overflow an int.
        noise += double(a - b) * (a - b);
    }
    // The floor of 1.0 keeps identical inputs from dividing by zero.
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

TEST(CaffDecoder, AacMatchesFfmpegWithinTolerance) {
    Velto::Test::TempDir dir;
    struct Case {
        const char* name;
        int rate;
        int channels;
        // When false, the cookie is left out and the decoder has just the description chunk to set
        // itself up from.
        bool withCookie;
        int expectedRate;  // the library doubles low rates
    };
    const Case cases[] = {
        {"stereo 44100", 44100, 2, true, 44100},
        {"mono 44100", 44100, 1, true, 44100},
        {"stereo from desc alone", 44100, 2, false, 44100},
        {"mono 22050", 22050, 1, true, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string adtsPath = dir.File("x.aac");
        ASSERT_TRUE(Velto::Test::Tool("ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=440:sample_rate=" +
                               std::to_string(c.rate) + ":duration=0.6' -ac " + std::to_string(c.channels) +
                               " -c:a aac -b:a 128k -f adts '" + adtsPath + "'"));
        const AdtsStream stream = SplitAdts(Velto::Test::ReadFileBytes(adtsPath));
        // Guards against an encode or split that yielded next to nothing, which would make the
        // later sizes meaningless.
        ASSERT_GT(stream.packets.size(), 10u);
        const std::int64_t sourceFrames = std::int64_t(0.6 * c.rate);
        const std::string caf = AacCaf(stream, c.rate, std::uint32_t(c.channels), sourceFrames, c.withCookie);

        cCaffDecoder prototype;
        std::string pcm;
        SWaveFormat format;
        ASSERT_TRUE(Velto::Test::DecodeAll(prototype, caf, pcm, &format));
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.samplesPerSec, std::uint32_t(c.expectedRate));
        // The same remainder that AacCaf writes into the packet table.
        const std::int64_t remainder = std::int64_t(stream.packets.size()) * 1024 - 1024 - sourceFrames;
        const std::uint32_t factor = std::uint32_t(c.expectedRate / c.rate);
        // The expected length is the valid frames less the remainder. With 27 stereo packets at
        // 44100 Hz that is 26460 - 164 = 26296 frames, or 105184 bytes. At 22050 Hz the factor of
        // 2 doubles the frame count along with the rate.
        EXPECT_EQ(pcm.size(), std::size_t(sourceFrames - remainder) * c.channels * 2 * factor);
        // Output at a doubled rate has no matching samples in ffmpeg's decode, so those cases end
        // with the format and size checks.
        if (factor != 1)
            continue;

        // The library yields nothing for the first packet (here the encoder's
        // priming frame); ffmpeg's decode of the same packets includes it.
        const std::string reference =
            Velto::Test::FfmpegPcm(dir, adtsPath, "s16le").substr(std::size_t(1024) * c.channels * 2);
        // The reference may run longer, since it keeps the padding at the end, but it must cover
        // every sample compared below.
        ASSERT_GE(reference.size(), pcm.size());
        // 60 dB means the noise power is a millionth of the signal's. That leaves room for
        // rounding differences between the decoders, while output shifted against the reference
        // would fall far below it.
        EXPECT_GT(SignalToNoiseDb(pcm, reference, pcm.size() / 2), 60.0);
    }
}

} // namespace
} // namespace Velto
