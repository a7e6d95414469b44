/*
 * Implements DirectSound devices and buffers on top of a software mixer. A device owns a sound
 * output and shares its mixer with the buffers it creates; each buffer registers a voice there and
 * removes it when its last reference goes. Play, Stop and the setters only change the voice's
 * state, which the mixer works from, so access to changing voice state goes through the mixer's
 * mutex. Sample data is shared between a buffer and its duplicates, and refills reach it through a
 * Lock and Unlock pair.
 */
#include "platform/dsound/dsound.h"

#include "platform/dsound/sound_mixer.h"
#include "platform/dsound/sound_output.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>

namespace Velto {

namespace {

// Read once when a device is created, so a change affects only devices made afterwards.
std::atomic<DWORD> g_outputRate{48000};

// How far ahead of the play cursor the write cursor is reported.
constexpr DWORD kWriteLeadMilliseconds = 15;
// Staging kept between locks only up to a refill's size.
constexpr std::size_t kKeptStagingBytes = 0x40000;

// The mixer is given the address of voice_, so that member must stay in place from AddVoice to
// RemoveVoice. Objects live on the heap and go away only through Release.
class DirectSoundBuffer final : public IDirectSoundBuffer {
public:
    DirectSoundBuffer(std::shared_ptr<SoundMixer> mixer, std::shared_ptr<SoundMemory> memory, DWORD caps)
        : mixer_(std::move(mixer)), caps_(caps) {
        // The voice is filled in before it is registered, because the mixer may use it as soon as
        // the mutex is released.
        voice_.memory = std::move(memory);
        voice_.frequency = voice_.memory->format.nSamplesPerSec;
        std::lock_guard lock(mixer_->Mutex());
        mixer_->AddVoice(&voice_);
    }

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetCurrentPosition(DWORD* outPlayCursor, DWORD* outWriteCursor) override {
        std::lock_guard lock(mixer_->Mutex());
        const SoundMemory& memory = *voice_.memory;
        // The position is fixed point with the frame number in the upper 32 bits and the fraction
        // of a frame below. The remainder keeps a position at or past the end inside the buffer.
        DWORD frame = static_cast<DWORD>(voice_.position >> 32);
        if (memory.frames != 0)
            frame %= memory.frames;
        DWORD align = memory.format.nBlockAlign;
        if (outPlayCursor)
            *outPlayCursor = frame * align;
        if (outWriteCursor) {
            // At 22050 Hz the lead is 22050 * 15 / 1000 = 330 frames. With 1000 frames of 4 bytes
            // and play frame 900, the write cursor wraps to frame 230, byte 920.
            DWORD lead = static_cast<DWORD>(std::uint64_t{voice_.frequency} * kWriteLeadMilliseconds / 1000);
            *outWriteCursor = memory.frames ? (frame + lead) % memory.frames * align : 0;
        }
        return DS_OK;
    }

    HRESULT GetStatus(DWORD* outStatus) override {
        if (!outStatus)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(mixer_->Mutex());
        *outStatus = 0;
        // Looping is reported only together with playing, so a stopped buffer gives 0 even if it
        // last played in a loop.
        if (voice_.playing)
            *outStatus = DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0);
        return DS_OK;
    }

    HRESULT GetVolume(LONG* outVolume) override {
        if (!outVolume)
            return DSERR_INVALIDPARAM;
        // Volume, pan and frequency can be read or set only if the matching flag was given when
        // the buffer was created; duplicates inherit the flags.
        if (!(caps_ & DSBCAPS_CTRLVOLUME))
            return DSERR_CONTROLUNAVAIL;
        std::lock_guard lock(mixer_->Mutex());
        *outVolume = voice_.volume;
        return DS_OK;
    }

    HRESULT GetPan(LONG* outPan) override {
        if (!outPan)
            return DSERR_INVALIDPARAM;
        if (!(caps_ & DSBCAPS_CTRLPAN))
            return DSERR_CONTROLUNAVAIL;
        std::lock_guard lock(mixer_->Mutex());
        *outPan = voice_.pan;
        return DS_OK;
    }

    HRESULT GetFrequency(DWORD* outFrequency) override {
        if (!outFrequency)
            return DSERR_INVALIDPARAM;
        if (!(caps_ & DSBCAPS_CTRLFREQUENCY))
            return DSERR_CONTROLUNAVAIL;
        std::lock_guard lock(mixer_->Mutex());
        *outFrequency = voice_.frequency;
        return DS_OK;
    }

    // The caller writes into a staging copy, so a refill never races the mixer
    // reading the other half; Unlock copies it in under the mixer's mutex.
    HRESULT Lock(DWORD offset, DWORD bytes, void** outPointer1, DWORD* outBytes1, void** outPointer2,
                 DWORD* outBytes2, DWORD flags) override {
        if (!outPointer1 || !outBytes1)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(mixer_->Mutex());
        // One lock at a time: there is a single staging block and one set of lock fields, which a
        // second Lock would overwrite.
        if (locked_)
            return DSERR_INVALIDCALL;
        SoundMemory& memory = *voice_.memory;
        const DWORD size = static_cast<DWORD>(memory.bytes.size());
        // Replaces the length only. A nonzero offset still counts, and the region then wraps round
        // to the bytes before it.
        if (flags & DSBLOCK_ENTIREBUFFER)
            bytes = size;
        // The caller's offset is ignored and the same write cursor is worked out as in
        // GetCurrentPosition.
        if (flags & DSBLOCK_FROMWRITECURSOR) {
            DWORD frame = memory.frames ? static_cast<DWORD>(voice_.position >> 32) % memory.frames : 0;
            DWORD lead = static_cast<DWORD>(std::uint64_t{voice_.frequency} * kWriteLeadMilliseconds / 1000);
            offset = memory.frames ? (frame + lead) % memory.frames * memory.format.nBlockAlign : 0;
        }
        if (bytes == 0 || bytes > size || offset >= size)
            return DSERR_INVALIDPARAM;
        // A region that passes the end continues at the start: with 1000 bytes, offset 900 and
        // length 300, the first part is 100 bytes and the second 200.
        DWORD first = std::min(bytes, size - offset);
        DWORD second = bytes - first;
        // A wrapped region is refused, not shortened, when the caller has no room for the second
        // part.
        if (second != 0 && (!outPointer2 || !outBytes2))
            return DSERR_INVALIDPARAM;
        staging_.resize(bytes);
        // Staging starts with the current contents, so bytes the caller leaves alone are written
        // back unchanged. Both parts lie one after the other in it.
        std::memcpy(staging_.data(), memory.bytes.data() + offset, first);
        std::memcpy(staging_.data() + first, memory.bytes.data(), second);
        locked_ = true;
        lockOffset_ = offset;
        lockFirst_ = first;
        lockSecond_ = second;
        *outPointer1 = staging_.data();
        *outBytes1 = first;
        // A null second pointer tells the caller that the region did not wrap.
        if (outPointer2)
            *outPointer2 = second ? staging_.data() + first : nullptr;
        if (outBytes2)
            *outBytes2 = second;
        return DS_OK;
    }

    HRESULT Unlock(void* pointer1, DWORD bytes1, void*, DWORD bytes2) override {
        std::lock_guard lock(mixer_->Mutex());
        // The first pointer identifies the lock; a wrong one changes nothing and leaves the buffer
        // locked.
        if (!locked_ || pointer1 != staging_.data())
            return DSERR_INVALIDPARAM;
        SoundMemory& memory = *voice_.memory;
        // The counts say how much was really written and are capped at the locked sizes. The
        // second part is found at lockFirst_ even when bytes1 is smaller.
        std::memcpy(memory.bytes.data() + lockOffset_, staging_.data(), std::min(bytes1, lockFirst_));
        std::memcpy(memory.bytes.data(), staging_.data() + lockFirst_, std::min(bytes2, lockSecond_));
        locked_ = false;
        // Swapping with an empty vector gives the memory back, which clear() would not have to do.
        if (staging_.capacity() > kKeptStagingBytes)
            std::vector<std::uint8_t>().swap(staging_);
        return DS_OK;
    }

    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        std::lock_guard lock(mixer_->Mutex());
        // The position is not touched, so Play resumes where Stop left off, and a call during
        // playback only updates looping.
        voice_.playing = true;
        voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }

    HRESULT Stop() override {
        std::lock_guard lock(mixer_->Mutex());
        voice_.playing = false;
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD position) override {
        std::lock_guard lock(mixer_->Mutex());
        const SoundMemory& memory = *voice_.memory;
        // A position equal to the size is accepted and wraps to frame 0.
        if (position > memory.bytes.size())
            return DSERR_INVALIDPARAM;
        // Rounds down to a whole frame: with 4-byte frames, byte 1002 becomes frame 250, which is
        // read back as byte 1000. The shift also clears the fraction.
        DWORD frame = position / memory.format.nBlockAlign;
        voice_.position = static_cast<std::uint64_t>(memory.frames ? frame % memory.frames : 0) << 32;
        return DS_OK;
    }

    HRESULT SetVolume(LONG volume) override {
        if (!(caps_ & DSBCAPS_CTRLVOLUME))
            return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(mixer_->Mutex());
        voice_.volume = volume;
        // The gains have to be renewed under the same lock, so that the mixer does not run with a
        // new volume and old gains.
        voice_.UpdateGains();
        return DS_OK;
    }

    HRESULT SetPan(LONG pan) override {
        if (!(caps_ & DSBCAPS_CTRLPAN))
            return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(mixer_->Mutex());
        voice_.pan = pan;
        voice_.UpdateGains();
        return DS_OK;
    }

    HRESULT SetFrequency(DWORD frequency) override {
        if (!(caps_ & DSBCAPS_CTRLFREQUENCY))
            return DSERR_CONTROLUNAVAIL;
        // Translated before the range check, which the special value is not meant to face. The
        // format is fixed once the buffer exists, so it is read without the mutex.
        if (frequency == DSBFREQUENCY_ORIGINAL)
            frequency = voice_.memory->format.nSamplesPerSec;
        if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)
            return DSERR_INVALIDPARAM;
        std::lock_guard lock(mixer_->Mutex());
        voice_.frequency = frequency;
        return DS_OK;
    }

    // Copies the original's settings under the mixer's mutex.
    DirectSoundBuffer* Duplicate() {
        // The copy shares the sample memory, so a refill through either buffer is heard in both.
        // Its constructor takes the mixer's mutex itself, which is why the lock below comes only
        // afterwards.
        auto* duplicate = new (std::nothrow) DirectSoundBuffer(mixer_, voice_.memory, caps_);
        if (!duplicate)
            return nullptr;
        std::lock_guard lock(mixer_->Mutex());
        // Position and play state are not copied. The frequency is, because the constructor has
        // set it to the format's rate.
        duplicate->voice_.volume = voice_.volume;
        duplicate->voice_.pan = voice_.pan;
        duplicate->voice_.frequency = voice_.frequency;
        duplicate->voice_.UpdateGains();
        return duplicate;
    }

private:
    ~DirectSoundBuffer() override {
        // Taken so that the voice is not removed in the middle of a mix. The guard ends with this
        // body, before mixer_ and the mutex inside it can be destroyed.
        std::lock_guard lock(mixer_->Mutex());
        mixer_->RemoveVoice(&voice_);
    }

    // Starts at 1, the reference handed to whoever asked for the buffer.
    std::atomic<ULONG> references_{1};
    std::shared_ptr<SoundMixer> mixer_;
    const DWORD caps_;
    SoundVoice voice_;
    std::vector<std::uint8_t> staging_;
    bool locked_ = false;
    DWORD lockOffset_ = 0;
    DWORD lockFirst_ = 0;
    DWORD lockSecond_ = 0;
};

HRESULT CheckFormat(const WAVEFORMATEX& format) {
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return DSERR_BADFORMAT;
    if (format.nChannels != 1 && format.nChannels != 2)
        return DSERR_BADFORMAT;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        return DSERR_BADFORMAT;
    // 2 channels of 16 bits need 4 bytes per frame. This also rules out 0, by which the frame
    // calculations divide.
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8)
        return DSERR_BADFORMAT;
    if (format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX)
        return DSERR_BADFORMAT;
    return DS_OK;
}

class DirectSoundDevice final : public IDirectSound {
public:
    DirectSoundDevice(SoundOutputKind kind, std::unique_ptr<SoundOutput> output, std::shared_ptr<SoundMixer> mixer)
        : kind_(kind), output_(std::move(output)), mixer_(std::move(mixer)) {}

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** outBuffer,
                              void* outer) override {
        if (!description || !outBuffer)
            return DSERR_INVALIDPARAM;
        *outBuffer = nullptr;
        if (outer)
            return DSERR_NOAGGREGATION;
        if (description->dwSize != sizeof(DSBUFFERDESC))
            return DSERR_INVALIDPARAM;
        // The engine makes no primary buffer; the device has no master of its own.
        if (description->dwFlags & DSBCAPS_PRIMARYBUFFER)
            return DSERR_UNSUPPORTED;
        if (!description->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        if (HRESULT result = CheckFormat(*description->lpwfxFormat); FAILED(result))
            return result;
        if (description->dwBufferBytes < DSBSIZE_MIN || description->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        auto memory = std::make_shared<SoundMemory>();
        memory->format = *description->lpwfxFormat;
        try {
            // Filled with silence: 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit
            // PCM is signed around 0.
            memory->bytes.assign(description->dwBufferBytes, memory->format.wBitsPerSample == 8 ? 0x80 : 0);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        // Only whole frames count: 1002 bytes at 4 per frame give 250, and the last 2 bytes belong
        // to none.
        memory->frames = description->dwBufferBytes / memory->format.nBlockAlign;
        auto* buffer = new (std::nothrow) DirectSoundBuffer(mixer_, std::move(memory), description->dwFlags);
        if (!buffer)
            return DSERR_OUTOFMEMORY;
        *outBuffer = buffer;
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** outDuplicate) override {
        if (!original || !outDuplicate)
            return DSERR_INVALIDPARAM;
        // Every buffer this layer hands out is ours.
        *outDuplicate = static_cast<DirectSoundBuffer*>(original)->Duplicate();
        return *outDuplicate ? DS_OK : DSERR_OUTOFMEMORY;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
        // The arguments are checked but not stored; the level has no effect on later calls.
        if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
            return DSERR_INVALIDPARAM;
        return DS_OK;
    }

    SoundOutputKind GetOutputKind() override { return kind_; }
    DWORD GetOutputRate() override { return mixer_->OutputRate(); }

    bool AdvanceClock(DWORD frames, std::int16_t* outMix) override {
        // Only a manual clock is advanced by the caller; for other kinds outMix is left untouched.
        if (kind_ != SoundOutputKind::ManualClock)
            return false;
        mixer_->Mix(frames, outMix);
        return true;
    }

private:
    // Closed explicitly because members are destroyed in reverse order: mixer_ goes before
    // output_, which was opened on that mixer.
    ~DirectSoundDevice() override { output_->Close(); }

    std::atomic<ULONG> references_{1};
    const SoundOutputKind kind_;
    std::unique_ptr<SoundOutput> output_;
    // Buffers keep the mixer; once the output is closed they simply stop advancing.
    std::shared_ptr<SoundMixer> mixer_;
};

} // namespace

HRESULT CreateDirectSoundOn(SoundOutputKind kind, IDirectSound** outDirectSound) {
    if (!outDirectSound)
        return DSERR_INVALIDPARAM;
    *outDirectSound = nullptr;
    auto mixer = std::make_shared<SoundMixer>(g_outputRate.load());
    std::unique_ptr<SoundOutput> output;
    switch (kind) {
    case SoundOutputKind::Device:
        output = CreateSdlOutput();
        // Without a usable device the null output takes over and creation still succeeds. kind
        // changes too, so GetOutputKind reports what is really running.
        if (!output->Open(*mixer)) {
            kind = SoundOutputKind::Null;
            output = CreateNullOutput();
            output->Open(*mixer);
        }
        break;
    case SoundOutputKind::Null:
        output = CreateNullOutput();
        output->Open(*mixer);
        break;
    case SoundOutputKind::ManualClock:
        output = CreateManualClockOutput();
        output->Open(*mixer);
        break;
    default:
        return DSERR_INVALIDPARAM;
    }
    // The output was opened on a reference to the mixer. Moving the shared pointer does not move
    // the mixer itself, so that reference holds.
    auto* device = new (std::nothrow) DirectSoundDevice(kind, std::move(output), std::move(mixer));
    if (!device)
        return DSERR_OUTOFMEMORY;
    *outDirectSound = device;
    return DS_OK;
}

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** outDirectSound, void* outer) {
    if (!outDirectSound)
        return DSERR_INVALIDPARAM;
    *outDirectSound = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    // Only the default device, named by a null GUID, can be opened.
    if (device)
        return DSERR_NODRIVER;
    return CreateDirectSoundOn(SoundOutputKind::Device, outDirectSound);
}

DWORD MixLatencyFrames(DWORD outputRate) { return MixLimiter::LatencyFramesAt(outputRate); }

void SetSoundOutputRate(DWORD framesPerSecond) {
    // A rate outside the range is ignored without notice and the earlier one stays in force.
    if (framesPerSecond >= DSBFREQUENCY_MIN && framesPerSecond <= DSBFREQUENCY_MAX)
        g_outputRate.store(framesPerSecond);
}

} // namespace Velto
