/*
 * Loads a sound and keeps its playback state in step with a device buffer whose hardware
 * operations a subclass supplies. Load picks a decoder, chooses between whole decoding and
 * streaming, and fills the buffer once; FillFromDecoder can then deliver later chunks from
 * decodePosition_ on. The decoder kept is a prototype: GetDecoderAt opens the file again under
 * name_ and seeks, so no open decoder is carried between chunks. The flags hold the requested loop
 * apart from the loop of the stream's ring.
 */
#include "audio/sound_buffer.h"

#include "audio/audio_file.h"
#include "audio/audio_system.h"
#include "audio/decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Velto {

namespace {
constexpr std::int32_t kSilence = -10000;
constexpr std::int32_t kFullRight = 10000;
} // namespace

// Uses the natural logarithm: 1 gives 0, 0.5 gives -693. Zero and below are caught first, as the
// division could not take them.
std::int32_t VolumeToHundredths(float volume) {
    if (volume <= 0.0f)
        return kSilence;
    float hundredths = -1000.0f * std::log(1.0f / volume);
    // Below e^-10 the device would refuse the value and keep the last, louder one.
    return std::clamp(static_cast<std::int32_t>(hundredths), kSilence, 0);
}

// Mirrors the left side from the right: 0.5 leaves 0.5 on the far side and gives 693, -0.5 gives
// -693. At 1 nothing is left, so full right is returned before the division.
std::int32_t PanToHundredths(float pan) {
    if (pan < 0.0f)
        return -PanToHundredths(-pan);
    float away = 1.0f - pan;
    if (away <= 0.0f)
        return kFullRight;
    return std::min(-static_cast<std::int32_t>(-1000.0f * std::log(1.0f / away)), kFullRight);
}

cSoundBuffer::cSoundBuffer() = default;
cSoundBuffer::~cSoundBuffer() = default;

// Leaves kInPlayingList set, since membership in that list is changed through SetInPlayingList
// alone. This base version does not free the device buffer.
void cSoundBuffer::Unload() {
    if (decoder_)
        decoder_->Close();
    decoder_.reset();
    name_.clear();
    flags_ &= static_cast<std::uint8_t>(~(kStreamed | kStreamLooping | kLoopRequested | kPlaying));
    totalSize_ = 0;
    decodePosition_ = 0;
    bufferSize_ = 0;
    bytesPerSecond_ = 0;
    sampleRate_ = 0;
    volume_ = 1.0f;
    pitch_ = 1.0f;
    pan_ = 0.0f;
    streamFailed_ = false;
}

std::uint32_t cSoundBuffer::RefillAt(std::uint32_t position) { return FillWhole(position, GetDecoderAt(position)); }

bool cSoundBuffer::Load(const char* path, bool stream) {
    if (IsCreated() || !path)
        return false;
    std::shared_ptr<cAudioSystem> system = GetCurrentAudioSystem();
    if (!system)
        return false;
    std::shared_ptr<IAudioFileSystem> fileSystem = system->GetFileSystem();
    std::shared_ptr<IAudioFile> file = fileSystem ? fileSystem->Open(path) : nullptr;
    if (!file)
        return false;
    std::shared_ptr<IDecoder> prototype = system->FindDecoder(file);
    if (!prototype)
        return false;
    std::shared_ptr<IDecoder> instance = prototype->CreateInstance();
    if (!instance || !instance->Open(file))
        return false;
    std::uint32_t size = instance->GetSize();
    const SWaveFormat* format = instance->GetFormat();
    if (size <= 1 || !format)
        return false;
    sampleRate_ = format->samplesPerSec;
    // A 1 MiB sound is streamed only on request, one of 6 MiB always, and one of 256 KiB or less
    // never.
    bool streamed = !((!stream && size <= kStreamFlagLimit) || size <= kWholeDecodeLimit);
    // A buffer the device refuses fails the load instead of loading a sound that never plays.
    if (!CreateBuffer(streamed ? kStreamBufferSize : size, system.get(), format))
        return false;
    totalSize_ = size;
    // Set before the first fill, so that IsStreaming already answers correctly while FillWhole
    // runs.
    if (streamed)
        flags_ |= kStreamed;
    decodePosition_ = FillWhole(0, instance);
    name_ = path;
    // The prototype is kept, not the instance that was just read from; later reads create their
    // own instance from it.
    decoder_ = prototype;
    bytesPerSecond_ = format->avgBytesPerSec;
    blockAlign_ = format->blockAlign;
    SetStreamLoop(streamed);
    SetLoop(false);
    return true;
}

bool cSoundBuffer::Play() {
    if (!IsCreated())
        return false;
    // The ring has to loop in the device even for a one-shot, or playback would halt at the end of
    // the ring instead of the end of the sound.
    if (IsStreaming())
        flags_ |= kStreamLooping;
    HardwarePlay((flags_ & (kStreamLooping | kLoopRequested)) != 0);
    flags_ |= kPlaying;
    return true;
}

void cSoundBuffer::Stop() {
    if (!IsCreated())
        return;
    HardwareStopAndRewind();
    flags_ &= static_cast<std::uint8_t>(~kPlaying);
    decodePosition_ = 0;
    ResetStreamEnd();
}

bool cSoundBuffer::UpdatePlayingFlag() {
    bool playing = IsHardwarePlaying();
    if (playing)
        flags_ |= kPlaying;
    else
        flags_ &= static_cast<std::uint8_t>(~kPlaying);
    return playing;
}

void cSoundBuffer::SetInPlayingList(bool in) {
    if (in)
        flags_ |= kInPlayingList;
    else
        flags_ &= static_cast<std::uint8_t>(~kInPlayingList);
}

bool cSoundBuffer::SetPosition(std::uint32_t position) {
    if (position > totalSize_ || !IsCreated())
        return false;
    if (!IsStreaming()) {
        SetHardwarePosition(position);
        return true;
    }
    bool wasPlaying = UpdatePlayingFlag();
    HardwareStopAndRewind();
    flags_ &= static_cast<std::uint8_t>(~kPlaying);
    decodePosition_ = 0;
    // Rounds down to a whole sample frame, or the channels would be swapped or split: with a block
    // of 4 bytes, 1003 becomes 1000.
    std::uint32_t aligned = blockAlign_ ? position / blockAlign_ * blockAlign_ : position;
    decodePosition_ = aligned + RefillAt(aligned);
    // Uses the state taken before the stop, because kPlaying has been cleared since.
    if (wasPlaying)
        Play();
    return true;
}

void cSoundBuffer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void cSoundBuffer::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.5f, 2.0f);
    ApplyPitch();
}

void cSoundBuffer::SetPan(float pan) {
    pan_ = std::clamp(pan, -1.0f, 1.0f);
    ApplyPan();
}

void cSoundBuffer::SetLoop(bool loop) {
    if (IsLooping() == loop)
        return;
    if (loop)
        flags_ |= kLoopRequested;
    else
        flags_ &= static_cast<std::uint8_t>(~kLoopRequested);
    // The device learns of a new loop setting only through HardwarePlay, so a playing sound is
    // started again.
    if ((flags_ & kPlaying) && IsCreated())
        Play();
}

void cSoundBuffer::SetStreamLoop(bool loop) {
    if (((flags_ & kStreamLooping) != 0) == loop)
        return;
    if (loop)
        flags_ |= kStreamLooping;
    else
        flags_ &= static_cast<std::uint8_t>(~kStreamLooping);
    // Calls HardwarePlay directly: Play would set kStreamLooping again on a streamed buffer and
    // undo a request to clear it.
    if ((flags_ & kPlaying) && IsCreated())
        HardwarePlay((flags_ & (kStreamLooping | kLoopRequested)) != 0);
}

// Goes by the recorded flag and does not ask the device; UpdatePlayingFlag brings the flag up to
// date.
std::uint32_t cSoundBuffer::GetPositionIfPlaying() { return (flags_ & kPlaying) ? GetStreamPosition() : 0; }

std::shared_ptr<IDecoder> cSoundBuffer::GetDecoderAt(std::uint32_t position) {
    if (!decoder_)
        return nullptr;
    std::shared_ptr<cAudioSystem> system = GetCurrentAudioSystem();
    std::shared_ptr<IAudioFileSystem> fileSystem = system ? system->GetFileSystem() : nullptr;
    std::shared_ptr<IAudioFile> file = fileSystem ? fileSystem->Open(name_.c_str()) : nullptr;
    if (!file)
        return nullptr;
    std::shared_ptr<IDecoder> instance = decoder_->CreateInstance();
    if (!instance || !instance->Open(file) || !instance->Seek(position))
        return nullptr;
    return instance;
}

// Returns false only without a destination; a decoding failure shows in streamFailed_ and outEnded
// instead. With 300000 bytes in total, position 262144 and n 131072, 37856 bytes remain. A looping
// sound takes the other 93216 from its start and continues at 93216; any other gets zeros there.
bool cSoundBuffer::FillFromDecoder(std::uint8_t* destination, std::uint32_t n, bool* outEnded) {
    *outEnded = false;
    filledBytes_ = 0;
    if (!destination)
        return false;
    std::uint32_t count = decodePosition_ < totalSize_ ? std::min(n, totalSize_ - decodePosition_) : 0;
    std::shared_ptr<IDecoder> decoder;
    bool failed = false;
    if (count > 0) {
        decoder = GetDecoderAt(decodePosition_);
        std::uint32_t delivered = 0;
        bool read = decoder && decoder->Read(destination, count, &delivered);
        // Keeps the length of the memset below from wrapping around if a decoder reports more than
        // was asked.
        delivered = std::min(delivered, count);
        std::memset(destination + delivered, 0, count - delivered);
        filledBytes_ = delivered;
        failed = !read || delivered < count;
    }
    // Always moves on: a chunk that cannot be read is never refilled again.
    decodePosition_ += count;
    // A chunk that ends exactly with the sound is not yet reported as ended; the next call finds
    // count 0 and reports it.
    if (count == n && !failed)
        return true;
    *outEnded = true;
    std::uint32_t rest = n - count;
    if (IsLooping() && !failed) {
        if (!decoder)
            decoder = GetDecoderAt(0);
        else if (!decoder->Seek(0))
            decoder.reset();
        std::uint32_t delivered = 0;
        bool read = decoder && decoder->Read(destination + count, rest, &delivered);
        delivered = std::min(delivered, rest);
        std::memset(destination + count + delivered, 0, rest - delivered);
        filledBytes_ += delivered;
        decodePosition_ = rest;
        // Falling short counts as a failure only if the sound is long enough to fill the rest; a
        // shorter one cannot.
        failed = !read || (delivered < rest && rest <= totalSize_);
    } else {
        std::memset(destination + count, 0, rest);
    }
    if (failed)
        streamFailed_ = true;
    return true;
}

std::uint32_t cSoundBuffer::HalfOf(std::uint32_t cursor) const {
    if (bufferSize_ == 0)
        return 0;
    // Widened to 64 bits so that doubling cannot overflow. In a ring of 0x40000 bytes, 0x20000 is
    // in half 1, and a cursor at the very end wraps to half 0.
    return static_cast<std::uint32_t>(std::uint64_t{cursor} * 2 / bufferSize_) & 1;
}

} // namespace Velto
