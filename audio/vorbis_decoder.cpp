/*
 * Decodes Ogg Vorbis through libvorbisfile into 16-bit PCM and measures sizes and positions in
 * bytes of that output. The library reads through four callbacks over an IAudioFile. Open has to
 * succeed before Read or Seek can; Close returns the decoder to its empty state, and Open calls it
 * first, so one object can be opened repeatedly.
 */
#include "audio/vorbis_decoder.h"

#include "audio/audio_file.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace Velto {
namespace {

std::size_t ReadCallback(void* buffer, std::size_t elementSize, std::size_t count, void* source) {
    const std::size_t bytes = elementSize * count;
    if (bytes == 0)
        return 0;
    const int got = static_cast<IAudioFile*>(source)->Read(buffer, int(std::min<std::size_t>(bytes, 0x7FFFFFFF)));
    // A negative result would turn into a huge count as size_t, so failure is passed on as 0
    // bytes.
    return got > 0 ? std::size_t(got) : 0;
}

int SeekCallback(void* source, ogg_int64_t offset, int origin) {
    return static_cast<IAudioFile*>(source)->Seek(int(std::int32_t(offset)), origin);
}

// Leaves the file alone when ov_clear runs: CanDecode's caller goes on using it, and an opened one
// is released through file_.
int CloseCallback(void*) {
    return 0;
}

long TellCallback(void* source) {
    return static_cast<IAudioFile*>(source)->Tell();
}

constexpr ov_callbacks kCallbacks{ReadCallback, SeekCallback, CloseCallback, TellCallback};

} // namespace

struct cVorbisDecoder::LibraryState {
    OggVorbis_File file{};
    vorbis_info info{};
};

cVorbisDecoder::cVorbisDecoder() : state_(std::make_unique<LibraryState>()) {}

cVorbisDecoder::~cVorbisDecoder() {
    Close();
}

std::shared_ptr<IDecoder> cVorbisDecoder::CreateInstance() {
    return std::make_shared<cVorbisDecoder>();
}

bool cVorbisDecoder::CanDecode(const std::shared_ptr<IAudioFile>& file) {
    if (!file)
        return false;
    const int start = file->Tell();
    OggVorbis_File probe{};
    const int result = ov_test_callbacks(file.get(), &probe, nullptr, 0, kCallbacks);
    // Only a successful test leaves something to free; the library cleans up after a failed one
    // itself.
    if (result == 0)
        ov_clear(&probe);
    // Testing moves the file, and the next user of the same file must find it where it stood.
    file->SeekTo(start);
    return result == 0;
}

bool cVorbisDecoder::Open(const std::shared_ptr<IAudioFile>& file) {
    Close();
    if (!file)
        return false;
    // Held for as long as the library is open, since the library keeps only the raw pointer.
    file_ = file;
    if (ov_open_callbacks(file_.get(), &state_->file, nullptr, 0, kCallbacks) < 0) {
        file_.reset();
        return false;
    }
    opened_ = true;
    const vorbis_info* info = ov_info(&state_->file, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        Close();
        return false;
    }
    state_->info = *info;
    const ogg_int64_t frames = ov_pcm_total(&state_->file, -1);
    // Two bytes per sample and channel: 441000 stereo frames make 1764000 bytes. The library
    // reports a negative total when it cannot tell the length, and the size then becomes 0.
    totalSize_ = frames > 0 ? std::uint32_t(std::uint64_t(frames) * std::uint64_t(info->channels) * 2) : 0;
    format_ = SWaveFormat();
    format_.formatTag = kWaveFormatPcm;
    format_.channels = std::uint16_t(info->channels);
    format_.samplesPerSec = std::uint32_t(info->rate);
    format_.blockAlign = std::uint16_t(info->channels * 2);
    format_.avgBytesPerSec = format_.blockAlign * format_.samplesPerSec;
    format_.bitsPerSample = 16;
    format_.extraSize = 20;
    return true;
}

void cVorbisDecoder::Close() {
    // ov_clear may run only on an opened stream, and before file_ is released, because the library
    // still points at the file.
    if (opened_)
        ov_clear(&state_->file);
    opened_ = false;
    state_->file = OggVorbis_File{};
    file_.reset();
    totalSize_ = 0;
}

bool cVorbisDecoder::Read(void* destination, std::uint32_t bytes, std::uint32_t* outDelivered) {
    if (outDelivered)
        *outDelivered = 0;
    if (!opened_ || !destination)
        return false;
    auto* out = static_cast<char*>(destination);
    // A request beyond the size of the sound counts as met once the whole size has been delivered.
    std::uint32_t remaining = std::min(bytes, totalSize_);
    std::uint32_t delivered = 0;
    while (remaining > 0) {
        int bitstream = 0;
        // ov_read usually hands out less than asked, hence the loop. The arguments ask for
        // little-endian, two-byte, signed samples.
        const long got = ov_read(&state_->file, out, int(std::min<std::uint32_t>(remaining, 0x7FFFFFFF)), 0, 2, 1,
                                 &bitstream);
        if (got < 0) {
            if (outDelivered)
                *outDelivered = delivered;
            return false;
        }
        if (got == 0)
            break;
        out += got;
        delivered += std::uint32_t(got);
        remaining -= std::uint32_t(got);
    }
    if (outDelivered)
        *outDelivered = delivered;
    // An early end gives false too, with the bytes obtained so far in outDelivered.
    return remaining == 0;
}

bool cVorbisDecoder::Seek(std::uint32_t position) {
    if (!opened_ || state_->info.channels <= 0)
        return false;
    // Bytes to frames, rounded down: in stereo, byte 1003 becomes frame 250.
    const ogg_int64_t sample = std::int64_t(position) / (state_->info.channels * 2);
    return ov_pcm_seek(&state_->file, sample) == 0;
}

std::uint32_t cVorbisDecoder::GetSize() {
    return totalSize_;
}

const SWaveFormat* cVorbisDecoder::GetFormat() {
    return &format_;
}

const char* cVorbisDecoder::GetName() {
    return "OGG Vorbis Decoder";
}

} // namespace Velto
