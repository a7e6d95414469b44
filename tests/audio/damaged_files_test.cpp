// Truncated and bit-flipped audio files: every case is refused, fails a read,
// or decodes; none crashes, reads outside a buffer or loops.
#include "audio/audio_file.h"
#include "audio/caff_decoder.h"
#include "audio/vorbis_decoder.h"
#include "audio/wave_decoder.h"

#include "caf_builder.h"
#include "decode_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace Velto {
namespace {

// The prototype pointer is borrowed: it points at a decoder on the test's stack and is used for
// CanDecode and CreateInstance, while the reading is done by the instance it makes.
struct Fixture {
    const char* name;
    std::function<std::string(const Velto::Test::TempDir&)> make;
    IDecoder* prototype;
    // Truncated copies decode a prefix of the whole file's PCM.
    bool truncationKeepsPrefix;
};

// An empty string stands for a failed tool run; the test asserts on empty bytes, so a missing tool
// shows up as a failure instead of a silent pass.
std::string MadeBy(const Velto::Test::TempDir& dir, const std::string& command, const std::string& output) {
    if (!Velto::Test::Tool(command))
        return {};
    return Velto::Test::ReadFileBytes(dir.File(output));
}

const char* const kTone = "-f lavfi -i 'sine=frequency=500:duration=0.25' -af 'volume=0.8'";

// The defaults describe a refused file: both flags false and no PCM. A file that opens but fails
// its read still carries the bytes delivered up to then.
struct Outcome {
    bool opened = false;
    bool readOk = false;
    std::string pcm;
};

// Opens, reads everything, then seeks to the middle and reads again.
Outcome Exercise(IDecoder& prototype, const std::string& bytes) {
    Outcome outcome;
    auto file = Velto::Test::MemoryAudioFile(bytes);
    // The answer is ignored on purpose, so Open also has to cope with files that this check turns
    // down. The check may move the read position, hence the seek back to the start before Open.
    prototype.CanDecode(file);
    file->SeekTo(0);
    auto decoder = prototype.CreateInstance();
    if (!decoder->Open(file))
        return outcome;
    outcome.opened = true;
    // Sizes come from the file; read at most what a short test file could hold.
    const std::uint32_t size = std::min<std::uint32_t>(decoder->GetSize(), 1u << 21);
    // The whole fixtures are far below the 2 MiB cap: 0.25 s of 44100 Hz stereo 16-bit PCM is
    // 44100 bytes. Only a damaged size field comes near it, and the cap then bounds this
    // allocation.
    outcome.pcm.assign(size, '\0');
    std::uint32_t delivered = 0;
    outcome.readOk = decoder->Read(outcome.pcm.data(), size, &delivered);
    // A decoder that reports more than it was asked for fails here; the min in the resize below
    // keeps such a count from growing the string with bytes nobody delivered.
    EXPECT_LE(delivered, size);
    outcome.pcm.resize(std::min(delivered, size));
    // The target can fall inside a sample frame: 44100 / 2 is 22050, two bytes into a 4-byte
    // stereo frame. Whether the read after it succeeds doesn't matter, only that its count stays
    // within the buffer.
    if (decoder->Seek(size / 2)) {
        std::string again(4096, '\0');
        decoder->Read(again.data(), 4096, &delivered);
        EXPECT_LE(delivered, 4096u);
    }
    decoder->Close();
    return outcome;
}

TEST(DamagedAudioFiles, TruncationsAndFlipsNeverCrash) {
    Velto::Test::TempDir dir;
    cWaveDecoder wave;
    cVorbisDecoder vorbis;
    cCaffDecoder caff;
    // The lambdas capture by reference, so this path and the decoders are declared ahead of the
    // table and outlive it.
    const std::string wav = dir.File("t.wav");
    const Fixture fixtures[] = {
        {"wav stereo 16", [&](auto& d) { return MadeBy(d, "sox -n -r 22050 -c 2 -b 16 '" + wav + "' synth 0.25 sine 440", "t.wav"); },
         &wave, true},
        {"ogg vorbis",
         [&](auto& d) {
             return MadeBy(d, "sox -n -r 22050 -c 2 -b 16 '" + d.File("v.wav") + "' synth 0.25 sine 440 && oggenc -Q -o '" +
                                  d.File("v.ogg") + "' '" + d.File("v.wav") + "'",
                           "v.ogg");
         },
         &vorbis, false},
        {"alac 16 stereo",
         [&](auto& d) {
             return MadeBy(d, std::string("ffmpeg -nostdin -v error -y ") + kTone + " -ac 2 -c:a alac -sample_fmt s16p -frame_size 1024 '" +
                                  d.File("a.caf") + "'",
                           "a.caf");
         },
         &caff, true},
        {"alac 24 mono",
         [&](auto& d) {
             return MadeBy(d, std::string("ffmpeg -nostdin -v error -y ") + kTone + " -c:a alac -sample_fmt s32p -frame_size 1024 '" +
                                  d.File("b.caf") + "'",
                           "b.caf");
         },
         &caff, true},
        {"ima4 stereo",
         [&](auto& d) {
             return MadeBy(d, std::string("ffmpeg -nostdin -v error -y ") + kTone + " -ac 2 -c:a adpcm_ima_qt '" +
                                  d.File("i.caf") + "'",
                           "i.caf");
         },
         &caff, true},
        {"aac stereo",
         [&](auto& d) {
             const std::string adts = MadeBy(d, std::string("ffmpeg -nostdin -v error -y ") + kTone +
                                                    " -ac 2 -c:a aac -f adts '" + d.File("x.aac") + "'",
                                             "x.aac");
             // The tone lasts 0.25 s, which at 44100 Hz is 11025 frames.
             return Velto::Test::AacCaf(Velto::Test::SplitAdts(adts), 44100, 2, 11025);
         },
         &caff, false},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const std::string bytes = fixture.make(dir);
        ASSERT_FALSE(bytes.empty());
        // The undamaged file is the reference. The test stops if it doesn't decode, as comparing
        // prefixes with it would prove nothing.
        const Outcome whole = Exercise(*fixture.prototype, bytes);
        ASSERT_TRUE(whole.opened);
        ASSERT_TRUE(whole.readOk);

        // Every length through the headers, then steps through the body.
        std::vector<std::size_t> lengths;
        // Starts at length 0, so the empty file is tried too.
        for (std::size_t n = 0; n < std::min<std::size_t>(bytes.size(), 160); ++n)
            lengths.push_back(n);
        // The step is rounded up, which gives at most 40 lengths whatever the file size: 20000
        // bytes step by 501.
        for (std::size_t n = 160; n < bytes.size(); n += bytes.size() / 40 + 1)
            lengths.push_back(n);
        for (std::size_t n : lengths) {
            const Outcome cut = Exercise(*fixture.prototype, bytes.substr(0, n));
            // A truncated copy may fail its read or deliver nothing; what it did deliver has to
            // match the start of the whole PCM.
            if (fixture.truncationKeepsPrefix && cut.opened) {
                SCOPED_TRACE(n);
                ASSERT_LE(cut.pcm.size(), whole.pcm.size());
                // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary strings.
                EXPECT_TRUE(cut.pcm == whole.pcm.substr(0, cut.pcm.size()));
            }
        }

        // Flip bits at every header byte, then through the body.
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 200); ++i)
            positions.push_back(i);
        // At most 60 more positions, by the same rounding.
        for (std::size_t i = 200; i < bytes.size(); i += bytes.size() / 60 + 1)
            positions.push_back(i);
        for (std::size_t i : positions) {
            // The first mask changes a byte by one, the second inverts it: 0x10 becomes 0x11, then
            // 0xEF.
            for (std::uint8_t mask : {std::uint8_t(0x01), std::uint8_t(0xFF)}) {
                // A fresh copy for each flip, so just one byte differs from the whole file.
                std::string damaged = bytes;
                damaged[i] = char(damaged[i] ^ mask);
                // The outcome is dropped because a flipped file may rightly decode to other sound;
                // the count checks inside Exercise still apply.
                Exercise(*fixture.prototype, damaged);
            }
        }
    }
}

} // namespace
} // namespace Velto
