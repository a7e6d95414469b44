/*
 * Brings the DirectSound device up and down, loads sounds into buffers on it and keeps them
 * refreshed. The refresh passes run either on a background thread or inside AdvanceAudioClock,
 * depending on a process-wide flag read during Initialize. The device, the decoders and the buffer
 * lists are shared state, reached under the system's lock. CreateAudioSystem must give the object
 * its own shared reference before Initialize, and LoadSound returns null until Initialize has made
 * the device.
 */
#include "audio/ds_audio_system.h"

#include "audio/audio_file.h"
#include "audio/caff_decoder.h"
#include "audio/decoder.h"
#include "audio/ds_sound_buffer.h"
#include "audio/sound_controler.h"
#include "audio/vorbis_decoder.h"
#include "audio/wave_decoder.h"
#include "platform/dsound/dsound.h"
#include "platform/kits/stackwalk/crash_report.h"

#include <atomic>
#include <new>

namespace Velto {

cDSAudioSystem::cDSAudioSystem() = default;

cDSAudioSystem::~cDSAudioSystem() { Deinitialize(); }

namespace {
// Initialize reads this twice, once to pick the device's output and once to decide on the thread,
// so it must keep one value for the whole call.
std::atomic<bool> g_manualClock{false};
} // namespace

void SetAudioOnManualClock(bool manual) { g_manualClock.store(manual); }

bool AdvanceAudioClock(std::uint32_t frames, std::int16_t* outMix) {
    const std::shared_ptr<cDSAudioSystem> system = std::dynamic_pointer_cast<cDSAudioSystem>(GetCurrentAudioSystem());
    if (!system)
        return false;
    // Held over both the mix and the pass, so that a sound's end is handled before another holder
    // of the lock can step in.
    ScopedLock lock(system->GetLock());
    IDirectSound* device = system->GetDirectSound();
    if (!device || !device->AdvanceClock(frames, outMix))
        return false;
    system->Update();
    return true;
}

std::uint32_t GetAudioOutputRate() {
    const std::shared_ptr<cDSAudioSystem> system = std::dynamic_pointer_cast<cDSAudioSystem>(GetCurrentAudioSystem());
    if (!system)
        return 0;
    ScopedLock lock(system->GetLock());
    IDirectSound* device = system->GetDirectSound();
    return device ? device->GetOutputRate() : 0;
}

HRESULT cDSAudioSystem::CreateDirectSound(IDirectSound** outDirectSound) {
    if (g_manualClock.load())
        return CreateDirectSoundOn(SoundOutputKind::ManualClock, outDirectSound);
    return DirectSoundCreate(nullptr, outDirectSound, nullptr);
}

bool cDSAudioSystem::Initialize(HWND window) {
    ScopedLock lock(lock_);
    std::shared_ptr<cAudioSystem> self = LockSelf();
    if (GetCurrentAudioSystem() || !self)
        return false;
    // Any handle the host gives names its window; there is no window list to check.
    if (!window) {
        Log(AudioLogError, "Invalid handle passed to 'Initialize' function");
        return false;
    }
    Log(AudioLogInfo, "Initialize of Direct Sound audio system ...");
    // Reached when this system has a device but is not the current one; nothing is created twice.
    if (directSound_)
        return true;
    if (FAILED(CreateDirectSound(&directSound_)) || !directSound_) {
        directSound_ = nullptr;
        Log(AudioLogError, "Can't create Direct Sound object");
        return false;
    }
    Log(AudioLogInfo, "Direct Sound object created ... OK");
    if (FAILED(directSound_->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
        Log(AudioLogError, "Can't set cooperative level");
        directSound_->Release();
        directSound_ = nullptr;
        return false;
    }
    Log(AudioLogInfo, "Cooperative level set ... OK");
    fileSystem_ = std::make_shared<cAudioFileSystem>();
    decoders_.push_back(std::make_shared<cWaveDecoder>());
    decoders_.push_back(std::make_shared<cVorbisDecoder>());
    decoders_.push_back(std::make_shared<cCaffDecoder>());
    if (!StartUpdateThread()) {
        Log(AudioLogError, "Can't create working thread");
        // Releases the device and drops the decoders made above. It takes lock_ a second time on
        // this thread, so the lock has to be re-entrant.
        Deinitialize();
        return false;
    }
    Log(AudioLogInfo, "Working thread created ... OK");
    // The process-wide gain follows the system that becomes current.
    SetMasterGain(masterVolume_ * fadeFactor_);
    SetCurrent(self);
    return true;
}

// Works on a half-initialised system too, since empty lists and a null device are skipped; a
// second call finds nothing left to release. Buffers are unloaded before the device that made them
// is released.
bool cDSAudioSystem::Deinitialize() {
    ScopedLock lock(lock_);
    for (const std::shared_ptr<IDecoder>& decoder : decoders_)
        decoder->Close();
    decoders_.clear();
    for (const std::shared_ptr<cSoundBuffer>& buffer : playing_)
        buffer->SetInPlayingList(false);
    playing_.clear();
    for (const std::shared_ptr<cSoundBuffer>& buffer : buffers_)
        buffer->Unload();
    buffers_.clear();
    if (directSound_) {
        directSound_->Release();
        directSound_ = nullptr;
    }
    std::shared_ptr<cAudioSystem> current = GetCurrentAudioSystem();
    // Another system may be the current one, for example when Initialize refused this one; its
    // registration is then left alone.
    if (!current || current.get() == this)
        SetCurrent(nullptr);
    Log(AudioLogInfo, "Deinitialize of Direct Sound audio system ... OK");
    return true;
}

std::shared_ptr<ISoundControler> cDSAudioSystem::LoadSound(const char* path, bool stream) {
    ScopedLock lock(lock_);
    if (!path || !fileSystem_ || !directSound_)
        return nullptr;
    auto buffer = std::make_shared<cDSSoundBuffer>();
    if (!buffer->Load(path, stream)) {
        Log(AudioLogWarning, "Can't load audio file '%s'", path);
        return nullptr;
    }
    // The list holds its own strong reference, which Deinitialize drops after unloading the
    // buffer. A failed load never gets this far.
    buffers_.push_back(buffer);
    return std::make_shared<cSoundControler>(buffer);
}

bool cDSAudioSystem::IsInitialised() {
    ScopedLock lock(lock_);
    return directSound_ != nullptr;
}

void cDSAudioSystem::ApplyMasterGain(float gain) {
    ScopedLock lock(lock_);
    // The gain must be stored before the loop, because a buffer multiplies it in when it sends its
    // volume: gain 0.8 and volume 0.5 reach the device as 0.4.
    SetMasterGain(gain);
    for (const std::shared_ptr<cSoundBuffer>& buffer : buffers_)
        buffer->SetVolume(buffer->GetVolume());
}

bool cDSAudioSystem::StartUpdateThread() {
    // On the manual clock the passes run in AdvanceAudioClock.
    if (g_manualClock.load())
        return true;
    std::shared_ptr<cAudioSystem> self = LockSelf();
    if (!self)
        return false;
    // The thread takes a plain pointer, so a strong reference travels in a heap block. Once the
    // thread has started it owns the block and deletes it; if the start fails, it is deleted here.
    auto* handOver = new (std::nothrow) std::shared_ptr<cAudioSystem>(std::move(self));
    if (!handOver)
        return false;
    if (!updateThread_.Start(&cDSAudioSystem::UpdateThreadMain, kAudioThreadStack, handOver)) {
        delete handOver;
        return false;
    }
    return true;
}

std::uint32_t cDSAudioSystem::UpdateThreadMain(void* argument, Thread*) {
    ScopedCrashReport crashReport(kAudioCrashPattern);
    std::weak_ptr<cAudioSystem> weak;
    {
        // The thread must not keep the system alive.
        auto* handOver = static_cast<std::shared_ptr<cAudioSystem>*>(argument);
        weak = *handOver;
        delete handOver;
    }
    for (;;) {
        std::shared_ptr<cAudioSystem> system = weak.lock();
        if (!system)
            break;
        CriticalSection& lock = system->GetLock();
        // Entered and left by hand because the lock is reached through the system: it must be left
        // before the reset below, which may destroy the system.
        lock.Enter();
        // Kept in a local, since the system may be gone when the loop decides whether to end.
        bool initialised = system->IsInitialised();
        if (initialised)
            system->Update();
        lock.Leave();
        // May run the destructor here, on this thread; it then does not wait for us.
        system.reset();
        if (!initialised)
            break;
        ThreadSleep(4);
    }
    return 0;
}

std::shared_ptr<IAudioSystem> CreateAudioSystem(int) {
    auto* raw = new (std::nothrow) cDSAudioSystem();
    if (!raw)
        return nullptr;
    std::shared_ptr<cDSAudioSystem> system(raw);
    // Initialize gets its shared reference through LockSelf and fails without one.
    system->SetSelf(system);
    return system;
}

} // namespace Velto
