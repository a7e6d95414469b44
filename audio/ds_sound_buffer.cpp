/*
 * Plays one sound through a DirectSound secondary buffer, used either as a whole sound or as a
 * ring of two halves refilled during playback. CreateBuffer comes first, then FillWhole loads the
 * data and resets the stream state. For streams, repeated UpdateStreaming calls refill the half
 * the play cursor has left and stop the buffer after the last data. The position noted for each
 * half lets GetStreamPosition turn a ring offset into a place in the decoded sound.
 */
#include "audio/ds_sound_buffer.h"

#include "audio/audio_system.h"
#include "audio/decoder.h"
#include "audio/ds_audio_system.h"
#include "platform/dsound/dsound.h"

#include <algorithm>
#include <cstring>

namespace Velto {

namespace {

IDirectSound* DirectSoundOf(cAudioSystem* system) {
    // A null system gives a null cast result, so callers need just one check.
    auto* ds = dynamic_cast<cDSAudioSystem*>(system);
    return ds ? ds->GetDirectSound() : nullptr;
}

} // namespace

cDSSoundBuffer::cDSSoundBuffer() = default;

cDSSoundBuffer::~cDSSoundBuffer() {
    ReleaseBuffer();
    cSoundBuffer::Unload();
}

void cDSSoundBuffer::ReleaseBuffer() {
    if (buffer_) {
        buffer_->Release();
        buffer_ = nullptr;
    }
}

void cDSSoundBuffer::Unload() {
    ReleaseBuffer();
    cSoundBuffer::Unload();
    ResetStreamEnd();
}

void cDSSoundBuffer::ResetStreamEnd() {
    ending_ = false;
    reachedEndHalf_ = false;
    endHalf_ = 0;
    endOffset_ = 0;
    streamFailed_ = false;
}

bool cDSSoundBuffer::CreateBuffer(std::uint32_t bytes, cAudioSystem* system, const SWaveFormat* format) {
    IDirectSound* directSound = DirectSoundOf(system);
    // An existing device buffer is never replaced; Unload has to release it first.
    if (!directSound || buffer_ || !format)
        return false;
    volume_ = 1.0f;
    pitch_ = 1.0f;
    pan_ = 0.0f;
    WAVEFORMATEX wave{};
    wave.wFormatTag = format->formatTag;
    wave.nChannels = format->channels;
    wave.nSamplesPerSec = format->samplesPerSec;
    wave.nAvgBytesPerSec = format->avgBytesPerSec;
    wave.nBlockAlign = format->blockAlign;
    wave.wBitsPerSample = format->bitsPerSample;
    wave.cbSize = format->extraSize;
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    // DirectSound accepts SetFrequency, SetPan and SetVolume only on buffers created with the
    // matching control flag.
    description.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    // Rounds up to an even size: 1001 becomes 1002, while 1000 stays 1000. The rounded size is the
    // one kept in bufferSize_.
    description.dwBufferBytes = (bytes + 1) & ~1u;
    description.lpwfxFormat = &wave;
    if (FAILED(directSound->CreateSoundBuffer(&description, &buffer_, nullptr))) {
        buffer_ = nullptr;
        return false;
    }
    bufferSize_ = description.dwBufferBytes;
    return true;
}

std::uint32_t cDSSoundBuffer::FillWhole(std::uint32_t position, const std::shared_ptr<IDecoder>& decoder) {
    if (!decoder || !buffer_)
        return 0;
    void* pointer = nullptr;
    DWORD bytes = 0;
    if (FAILED(buffer_->Lock(0, bufferSize_, &pointer, &bytes, nullptr, nullptr, 0)))
        return 0;
    ResetStreamEnd();
    firstHalfPosition_ = position;
    // With an 8000-byte buffer filled from position 0, the halves start at 0 and 4000.
    secondHalfPosition_ = position + bufferSize_ / 2;
    std::uint32_t delivered = 0;
    bool read = decoder->Read(pointer, bytes, &delivered);
    // A failed read counts as no data, so the buffer is zeroed and unlocked before 0 is returned.
    if (!read)
        delivered = 0;
    delivered = std::min<std::uint32_t>(delivered, bytes);
    // Clears what the decoder did not fill: 600 bytes delivered into 1000 leave 400 zero bytes at
    // the end. The return value is still the full buffer size.
    std::memset(static_cast<std::uint8_t*>(pointer) + delivered, 0, bytes - delivered);
    buffer_->Unlock(pointer, bytes, nullptr, 0);
    if (!read)
        return 0;
    // Both halves now hold fresh data, so the first refill waits until the cursor enters half 1
    // and half 0 is free.
    watchedHalf_ = 1;
    return bufferSize_;
}

// Returns true only when a half was refilled; the pass that stops a finished stream returns false.
bool cDSSoundBuffer::UpdateStreaming() {
    if (!IsStreaming() || !decoder_ || !buffer_)
        return false;
    std::uint32_t cursor = GetHardwareCursor();
    std::uint32_t half = HalfOf(cursor);
    if (ending_) {
        // Play the last half up to its last byte, never round into stale data.
        bool inEndHalf = half == endHalf_;
        if (inEndHalf) {
            reachedEndHalf_ = true;
            SetStreamLoop(false);
        }
        // Being outside the end half means two things: not there yet, or already past it.
        // reachedEndHalf_ tells them apart, so the buffer is not stopped before the last data has
        // played.
        if ((inEndHalf && cursor >= endOffset_) || (reachedEndHalf_ && !inEndHalf))
            buffer_->Stop();
        return false;
    }
    if (half != watchedHalf_)
        return false;
    // With watchedHalf_ at 1 and the cursor in half 1, half 0 is refilled and becomes the watched
    // one; the next refill comes when the cursor wraps round into it.
    std::uint32_t other = 1 - half;
    void* pointer = nullptr;
    DWORD bytes = 0;
    if (FAILED(buffer_->Lock(other * kStreamHalfSize, kStreamHalfSize, &pointer, &bytes, nullptr, nullptr, 0)))
        return false;
    // Noted before the fill, as it is the position of the first byte about to be written.
    if (other == 0)
        firstHalfPosition_ = decodePosition_;
    else
        secondHalfPosition_ = decodePosition_;
    bool ended = false;
    FillFromDecoder(static_cast<std::uint8_t*>(pointer), kStreamHalfSize, &ended);
    buffer_->Unlock(pointer, bytes, nullptr, 0);
    // A looping stream carries on past its end, but a failed one is ended even when it loops.
    if (ended && (!IsLooping() || streamFailed_)) {
        ending_ = true;
        endHalf_ = other;
        endOffset_ = other * kStreamHalfSize + filledBytes_;
    }
    watchedHalf_ = static_cast<std::uint8_t>(other);
    return true;
}

std::uint32_t cDSSoundBuffer::GetStreamPosition() {
    std::uint32_t cursor = GetHardwareCursor();
    std::uint32_t half = bufferSize_ / 2;
    if (cursor < half)
        return firstHalfPosition_ + cursor;
    // With halves of 4000 bytes, cursor 4100 and a second half that starts at 12000, the result is
    // 12100.
    return secondHalfPosition_ + cursor - half;
}

std::shared_ptr<cSoundBuffer> cDSSoundBuffer::Duplicate(cAudioSystem* system) {
    IDirectSound* directSound = DirectSoundOf(system);
    if (!buffer_ || !directSound)
        return nullptr;
    auto duplicate = std::make_shared<cDSSoundBuffer>();
    // Two refilling buffers over one ring would overwrite each other's data.
    if (IsStreaming())
        return duplicate->Load(name_.c_str(), true) ? duplicate : nullptr;
    // The device shares the sample data between the two buffers, so only the bookkeeping is
    // copied. Volume, pan and pitch are left out on purpose of the defaults sent below, and the
    // decoder object is shared.
    duplicate->totalSize_ = totalSize_;
    duplicate->decodePosition_ = decodePosition_;
    duplicate->name_ = name_;
    duplicate->decoder_ = decoder_;
    duplicate->bufferSize_ = bufferSize_;
    duplicate->bytesPerSecond_ = bytesPerSecond_;
    duplicate->sampleRate_ = sampleRate_;
    duplicate->blockAlign_ = blockAlign_;
    duplicate->firstHalfPosition_ = firstHalfPosition_;
    duplicate->secondHalfPosition_ = secondHalfPosition_;
    if (FAILED(directSound->DuplicateSoundBuffer(buffer_, &duplicate->buffer_))) {
        duplicate->buffer_ = nullptr;
        return nullptr;
    }
    // The device copies the original's settings; the copy starts at its own defaults.
    duplicate->ApplyVolume();
    duplicate->ApplyPan();
    duplicate->ApplyPitch();
    return duplicate;
}

void cDSSoundBuffer::SetHardwarePosition(std::uint32_t position) {
    if (buffer_)
        buffer_->SetCurrentPosition(position);
}

void cDSSoundBuffer::ApplyPan() {
    if (buffer_)
        buffer_->SetPan(PanToHundredths(pan_));
}

void cDSSoundBuffer::ApplyVolume() {
    // The product of both linear gains is converted, because DirectSound takes volume in
    // hundredths of a decibel.
    if (buffer_)
        buffer_->SetVolume(VolumeToHundredths(GetMasterGain() * volume_));
}

void cDSSoundBuffer::ApplyPitch() {
    // Pitch scales the playback rate: 44100 at pitch 0.5 plays at 22050.
    if (buffer_)
        buffer_->SetFrequency(static_cast<DWORD>(static_cast<float>(sampleRate_) * pitch_));
}

void cDSSoundBuffer::HardwarePlay(bool loop) {
    if (buffer_)
        buffer_->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
}

void cDSSoundBuffer::HardwareStopAndRewind() {
    if (!buffer_)
        return;
    buffer_->Stop();
    // Stop leaves the play cursor where it was, so the rewind needs its own call.
    buffer_->SetCurrentPosition(0);
}

bool cDSSoundBuffer::IsCreated() { return buffer_ != nullptr; }

bool cDSSoundBuffer::IsHardwarePlaying() {
    if (!buffer_)
        return false;
    DWORD status = 0;
    if (FAILED(buffer_->GetStatus(&status)))
        return false;
    return (status & DSBSTATUS_PLAYING) != 0;
}

std::uint32_t cDSSoundBuffer::GetHardwareCursor() {
    if (!buffer_)
        return 0;
    DWORD play = 0;
    DWORD write = 0;
    // A failed query reads as the start of the buffer, just like a missing buffer.
    if (FAILED(buffer_->GetCurrentPosition(&play, &write)))
        return 0;
    return play;
}

} // namespace Velto
