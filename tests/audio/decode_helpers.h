#pragma once
// Shared by the audio suites: files made by outside tools, opened as audio
// files over memory, and decoded whole.
#include "audio/audio2_file.h"
#include "audio/decoder.h"
#include "support/byte_streams.h"
#include "support/test_support.h"

#include <cstring>
#include <memory>
#include <string>

namespace Velto::Test {

inline std::shared_ptr<IAudioFile> MemoryAudioFile(const std::string& bytes) {
    return std::make_shared<CAudio2File>(std::make_shared<ByteStringReader>(bytes, "memory"));
}

// Runs a tool quietly; true when it exited with 0.
inline bool Tool(const std::string& commandLine) {
    return RunTool(commandLine + " >/dev/null 2>&1") == 0;
}

// ffmpeg's own decode of a file as raw little-endian PCM ("s16le", "s24le").
inline std::string FfmpegPcm(const TempDir& dir, const std::string& input, const std::string& format) {
    const std::string out = dir.File("ffmpeg_ref.raw");
    if (!Tool("ffmpeg -nostdin -v error -y -i '" + input + "' -f " + format + " '" + out + "'"))
        return {};
    return ReadFileBytes(out);
}

// Opens and reads the whole PCM stream in one read, as a sound buffer does.
inline bool DecodeAll(IDecoder& prototype, const std::string& bytes, std::string& outPcm,
                      SWaveFormat* outFormat = nullptr) {
    auto decoder = prototype.CreateInstance();
    auto file = MemoryAudioFile(bytes);
    if (!decoder->CanDecode(file) || !decoder->Open(file))
        return false;
    if (outFormat)
        *outFormat = *decoder->GetFormat();
    outPcm.assign(decoder->GetSize(), '\0');
    std::uint32_t delivered = 0;
    const bool ok = decoder->Read(outPcm.data(), std::uint32_t(outPcm.size()), &delivered);
    outPcm.resize(delivered);
    return ok;
}

} // namespace Velto::Test
