/*
 * Parses a RIFF header chunk by chunk and then serves the data chunk's bytes unchanged. CanDecode
 * and Open run the same sequence of helpers, each starting where the previous one left the file,
 * so their order matters. Open records where the samples begin; Read and Seek then work in byte
 * offsets from that point and depend on the shared file's own position.
 */
#include "audio/wave_decoder.h"

#include "audio/audio_file.h"

#include <algorithm>
#include <cstring>

namespace Velto {
namespace {

// Packs the first character into the lowest byte, matching ReadU32, so "RIFF" becomes 0x46464952
// and ids compare as plain integers.
constexpr std::uint32_t FourCC(const char (&id)[5]) {
    return std::uint32_t(std::uint8_t(id[0])) | (std::uint32_t(std::uint8_t(id[1])) << 8) |
           (std::uint32_t(std::uint8_t(id[2])) << 16) | (std::uint32_t(std::uint8_t(id[3])) << 24);
}

bool ReadU32(IAudioFile& file, std::uint32_t& out) {
    std::uint8_t b[4];
    if (file.Read(b, 4) != 4)
        return false;
    // Assembled by shifts, so the result does not depend on host byte order: bytes 44 AC 00 00
    // give 0xAC44, or 44100.
    out = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
          (std::uint32_t(b[3]) << 24);
    return true;
}

bool ReadU16(IAudioFile& file, std::uint16_t& out) {
    std::uint8_t b[2];
    if (file.Read(b, 2) != 2)
        return false;
    out = std::uint16_t(b[0] | (b[1] << 8));
    return true;
}

bool CheckRiff(IAudioFile& file) {
    std::uint32_t riff, size, wave;
    return ReadU32(file, riff) && ReadU32(file, size) && ReadU32(file, wave) && riff == FourCC("RIFF") &&
           wave == FourCC("WAVE");
}

// Skips a chunk body with its pad byte; an odd-sized last chunk may lack the pad.
bool SkipChunk(IAudioFile& file, std::uint32_t size) {
    // Keeps the padded size within int, which the file's Skip takes.
    if (size > std::uint32_t(0x7FFFFFFF) - 1)
        return false;
    const int padded = int(size + (size & 1));
    if (file.Skip(padded))
        return true;
    // Without the pad, a 5-byte body is accepted only if skipping 5 rather than 6 bytes ends
    // exactly at the end of the file.
    return (size & 1) && file.Skip(int(size)) && file.Tell() == file.GetSize();
}

// Looks at no more than limit / 8 chunk headers.
bool FindChunk(IAudioFile& file, std::uint32_t id, std::uint32_t limit, std::uint32_t& outSize) {
    for (std::uint32_t headers = 0; headers < limit / 8; ++headers) {
        std::uint32_t chunkId, size;
        if (!ReadU32(file, chunkId) || !ReadU32(file, size))
            return false;
        // On a match the file stands at the first byte of the chunk body, ready for the caller to
        // read.
        if (chunkId == id) {
            outSize = size;
            return true;
        }
        if (!SkipChunk(file, size))
            return false;
    }
    return false;
}

bool ReadFormat(IAudioFile& file, SWaveFormat& format) {
    std::uint32_t size;
    // The fields read below take exactly 16 bytes, so a smaller chunk would run into the next one.
    if (!FindChunk(file, FourCC("fmt "), 2048, size) || size < 16)
        return false;
    SWaveFormat f;
    if (!ReadU16(file, f.formatTag) || f.formatTag != kWaveFormatPcm)
        return false;
    if (!ReadU16(file, f.channels) || !ReadU32(file, f.samplesPerSec) || !ReadU32(file, f.avgBytesPerSec) ||
        !ReadU16(file, f.blockAlign) || !ReadU16(file, f.bitsPerSample))
        return false;
    // Anything else leaves the device dividing by a frame size that does not match the data.
    if (f.blockAlign == 0 || f.blockAlign != std::uint32_t(f.channels) * f.bitsPerSample / 8)
        return false;
    // Steps over any extension, such as 2 bytes of an 18-byte chunk, so the search for "data"
    // begins on a chunk header.
    if (size > 16 && !SkipChunk(file, size - 16))
        return false;
    f.extraSize = 0;
    format = f;
    return true;
}

} // namespace

std::shared_ptr<IDecoder> cWaveDecoder::CreateInstance() {
    return std::make_shared<cWaveDecoder>();
}

bool cWaveDecoder::CanDecode(const std::shared_ptr<IAudioFile>& file) {
    if (!file)
        return false;
    const int start = file->Tell();
    SWaveFormat format;
    std::uint32_t size;
    const bool ok = CheckRiff(*file) && ReadFormat(*file, format) && FindChunk(*file, FourCC("data"), 1024, size);
    // Restored on success and failure alike, so a following Open can parse from the same header.
    file->SeekTo(start);
    return ok;
}

bool cWaveDecoder::Open(const std::shared_ptr<IAudioFile>& file) {
    Close();
    if (!file)
        return false;
    SWaveFormat format;
    std::uint32_t size;
    if (!CheckRiff(*file) || !ReadFormat(*file, format) || !FindChunk(*file, FourCC("data"), 1024, size))
        return false;
    // Members are set only once all parsing has succeeded; a failed Open leaves the decoder
    // closed.
    format_ = format;
    dataSize_ = size;
    dataStart_ = std::uint32_t(file->Tell());
    position_ = 0;
    file_ = file;
    return true;
}

void cWaveDecoder::Close() {
    file_.reset();
    format_ = SWaveFormat();
    dataSize_ = dataStart_ = position_ = 0;
}

bool cWaveDecoder::Read(void* destination, std::uint32_t bytes, std::uint32_t* outDelivered) {
    if (outDelivered)
        *outDelivered = 0;
    if (!file_ || !destination || position_ >= dataSize_)
        return false;
    // With 100 bytes left, a request for 400 becomes 100; the destination past those 100 is not
    // touched.
    std::uint32_t wanted = std::min(bytes, dataSize_ - position_);
    if (wanted > 0x7FFFFFFF)
        wanted = 0x7FFFFFFF;
    const int got = file_->Read(destination, int(wanted));
    const std::uint32_t delivered = got > 0 ? std::uint32_t(got) : 0;
    // A data chunk cut short by the end of the file plays as silence.
    std::memset(static_cast<std::uint8_t*>(destination) + delivered, 0, wanted - delivered);
    // Advances by bytes really read, not by the silence: if 60 of 100 arrive, 40 are zeroed but 60
    // are reported.
    position_ += delivered;
    if (outDelivered)
        *outDelivered = delivered;
    return delivered > 0;
}

bool cWaveDecoder::Seek(std::uint32_t position) {
    if (!file_ || position >= dataSize_)
        return false;
    // Added in 64 bits because the 32-bit sum could wrap and pass the range check.
    const std::uint64_t target = std::uint64_t(dataStart_) + position;
    if (target > 0x7FFFFFFF)
        return false;
    position_ = position;
    return file_->SeekTo(int(target)) != -1;
}

std::uint32_t cWaveDecoder::GetSize() {
    return dataSize_;
}

const SWaveFormat* cWaveDecoder::GetFormat() {
    return &format_;
}

const char* cWaveDecoder::GetName() {
    return "Wave Decoder";
}

} // namespace Velto
