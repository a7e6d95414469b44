/*
 * Keeps the one audio device of the process behind a mutex and implements that device on top of an
 * audio system. CreateAudioDevice publishes the core first, because CAudio2Device::Initialize
 * fetches it through GetAudioDeviceCore, and stores the device only once it has initialised.
 * Sounds and music are both CAudio2Sound objects over the device's audio system, whose file reads
 * go back to the engine file system. DestroyAudioDevice clears the core, shuts the device down and
 * then forgets it.
 */
#include "audio/audio2_device.h"

#include "audio/audio2_file.h"
#include "audio/audio2_sound.h"
#include "audio/audio_system.h"
#include "audio/ds_audio_system.h"
#include "audio/null_device.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "io/file_system.h"
#include "io/stream_reader.h"

#include <mutex>

namespace Velto {

namespace {

constexpr int kNullDeviceKind = 2;

struct DeviceState {
    std::mutex mutex;
    std::shared_ptr<IAudioDevice> device;
    IKyve* core = nullptr;
    AudioSystemMaker maker;
};

// A function-local static, so it is constructed on first use, whatever order other static objects
// are initialised in.
DeviceState& State() {
    static DeviceState state;
    return state;
}

} // namespace

AudioSystemMaker SetAudioSystemMaker(AudioSystemMaker maker) {
    std::lock_guard lock(State().mutex);
    AudioSystemMaker previous = std::move(State().maker);
    State().maker = std::move(maker);
    return previous;
}

bool CreateAudioDevice(std::shared_ptr<IFileSystem> fileSystem, IKyve* core, int kind) {
    {
        std::lock_guard lock(State().mutex);
        if (!fileSystem || !core || State().device)
            return false;
        State().core = core;
    }
    std::shared_ptr<IAudioDevice> device;
    if (kind == kNullDeviceKind)
        device = std::make_shared<CNullDevice>();
    else
        device = std::make_shared<CAudio2Device>();
    // Runs without the lock: the device's Initialize takes the same non-recursive mutex, so
    // holding it here would deadlock.
    const bool initialised = device->Initialize(std::move(fileSystem));
    std::lock_guard lock(State().mutex);
    if (!initialised) {
        State().core = nullptr;
        return false;
    }
    State().device = std::move(device);
    return true;
}

std::shared_ptr<IAudioDevice> GetAudioDevice() {
    std::lock_guard lock(State().mutex);
    return State().device;
}

void DestroyAudioDevice() {
    std::shared_ptr<IAudioDevice> device;
    {
        std::lock_guard lock(State().mutex);
        if (!State().device)
            return;
        State().core = nullptr;
        device = State().device;
    }
    // The device stays registered while it shuts down, so CreateAudioDevice refuses a new one
    // until this returns.
    device->Deinitialize();
    std::lock_guard lock(State().mutex);
    // The lock was released during the shutdown, so the slot is cleared only if it still holds
    // this same device.
    if (State().device == device)
        State().device.reset();
}

IKyve* GetAudioDeviceCore() {
    std::lock_guard lock(State().mutex);
    return State().core;
}

CAudio2Device::~CAudio2Device() {
    audioSystem_.reset();
    fileSystem_.reset();
}

bool CAudio2Device::Initialize(std::shared_ptr<IFileSystem> fileSystem) {
    IKyve* core = GetAudioDeviceCore();
    if (!fileSystem || fileSystem_ || !core)
        return false;
    AudioSystemMaker maker;
    {
        std::lock_guard lock(State().mutex);
        // A copy is called after the lock is gone, so a maker may itself use the functions here
        // that take the mutex.
        maker = State().maker;
    }
    audioSystem_ = maker ? maker(0) : CreateAudioSystem(0);
    if (!audioSystem_)
        return false;
    IHost* host = core->GetHost();
    if (!audioSystem_->Initialize(host ? host->GetWindowHandle() : nullptr))
        return false;
    // The audio thread reads through this too: it must not keep the file system alive.
    std::weak_ptr<IFileSystem> files = fileSystem;
    audioSystem_->SetFileSystem(std::make_shared<CAudio2FileSystem>([files](const char* path) {
        std::shared_ptr<IFileSystem> current = files.lock();
        return current && path ? current->OpenForRead(path) : nullptr;
    }));
    // Stored last, as the mark of a completed initialisation: CreateSound and CreateMusic refuse
    // without it, and a second Initialize is refused once it is set.
    fileSystem_ = std::move(fileSystem);
    return true;
}

bool CAudio2Device::Deinitialize() {
    if (audioSystem_) {
        audioSystem_->Deinitialize();
        audioSystem_.reset();
    }
    return true;
}

std::shared_ptr<ISoundLow> CAudio2Device::CreateSound() {
    if (!audioSystem_ || !fileSystem_)
        return nullptr;
    auto sound = std::make_shared<CAudio2Sound>(audioSystem_);
    // The result shares ownership of the whole CAudio2Sound but points at its ISoundLow base.
    return std::shared_ptr<ISoundLow>(sound, static_cast<ISoundLow*>(sound.get()));
}

std::shared_ptr<IMusicLow> CAudio2Device::CreateMusic() {
    if (!audioSystem_ || !fileSystem_)
        return nullptr;
    auto music = std::make_shared<CAudio2Sound>(audioSystem_);
    // Set before the object is handed out, because Load passes this flag on to LoadSound.
    music->SetStreaming(true);
    return std::shared_ptr<IMusicLow>(music, static_cast<IMusicLow*>(music.get()));
}

void CAudio2Device::SetVolume(float volume) {
    if (audioSystem_)
        audioSystem_->SetVolume(volume);
}

float CAudio2Device::GetVolume() { return audioSystem_ ? audioSystem_->GetVolume() : 1.0f; }

void CAudio2Device::FadeOut(float seconds) {
    if (audioSystem_)
        audioSystem_->FadeOut(seconds);
}

void CAudio2Device::FadeIn(float seconds) {
    if (audioSystem_)
        audioSystem_->FadeIn(seconds);
}

bool CAudio2Device::IsPaused() { return false; }

void CAudio2Device::Reserved1() {}

void CAudio2Device::Reserved2() {}

} // namespace Velto
