/*
 * Common part of the audio system: the master volume with its fade, the decoder list, the buffers
 * in use and the pass that maintains them. Update, run under lock_, feeds streaming buffers,
 * retires those that have finished, unloads those nobody else refers to and moves the fade one
 * step. The process-wide current system and the log sink sit behind a lock of their own. SetVolume
 * is also called with lock_ already held, so that lock has to be re-entrant.
 */
#include "audio/audio_system.h"

#include "audio/audio_file.h"
#include "audio/decoder.h"
#include "audio/sound_buffer.h"
#include "audio/sound_controler.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace Velto {

namespace {

// Never destroyed: the audio thread may run the last system's destructor, which reaches
// these, while the process is already running its exit-time destructors.
CriticalSection& CurrentLock() {
    static auto* lock = new CriticalSection;
    return *lock;
}
std::weak_ptr<cAudioSystem>& CurrentSystem() {
    static auto* current = new std::weak_ptr<cAudioSystem>;
    return *current;
}
AudioLogSink& LogSink() {
    static auto* sink = new AudioLogSink;
    return *sink;
}
std::atomic<float> g_masterGain{1.0f};

} // namespace

std::shared_ptr<cAudioSystem> GetCurrentAudioSystem() {
    ScopedLock lock(CurrentLock());
    // Gives null once the last owner has gone, so a system already being destroyed is not handed
    // out.
    return CurrentSystem().lock();
}

void cAudioSystem::SetCurrent(const std::shared_ptr<cAudioSystem>& system) {
    ScopedLock lock(CurrentLock());
    CurrentSystem() = system;
}

AudioLogSink SetAudioLogSink(AudioLogSink sink) {
    ScopedLock lock(CurrentLock());
    // After the swap the parameter holds the previous sink, which goes back to the caller.
    std::swap(LogSink(), sink);
    return sink;
}

float GetMasterGain() { return g_masterGain.load(); }
void SetMasterGain(float gain) { g_masterGain.store(gain); }

cAudioSystem::cAudioSystem() = default;

cAudioSystem::~cAudioSystem() {
    // The audio thread may itself drop the last reference; it then ends on its own.
    if (updateThread_.IsStarted()) {
        // A thread that joined itself would wait forever, so on the audio thread only the handle
        // is closed.
        if (Thread::CurrentId() != updateThread_.Id())
            updateThread_.Join();
        updateThread_.Close();
    }
    decoders_.clear();
    buffers_.clear();
    playing_.clear();
}

void cAudioSystem::SetSelf(const std::shared_ptr<IAudioSystem>& self) {
    if (self.get() == static_cast<IAudioSystem*>(this))
        self_ = self;
}

std::shared_ptr<cAudioSystem> cAudioSystem::LockSelf() {
    std::shared_ptr<IAudioSystem> self = self_.lock();
    if (!self)
        return nullptr;
    // Shares ownership with self_ but carries the derived type.
    return std::shared_ptr<cAudioSystem>(self, this);
}

void cAudioSystem::Log(int level, const char* format, ...) {
    AudioLogSink sink;
    {
        ScopedLock lock(CurrentLock());
        // The sink is copied here and called outside the lock, so it may itself call
        // SetAudioLogSink.
        sink = LogSink();
    }
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 1023 characters plus the terminating zero.
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    if (sink)
        sink(level, message);
}

std::shared_ptr<ISoundControler> cAudioSystem::DuplicateSound(const std::shared_ptr<ISoundControler>& controler) {
    auto* original = dynamic_cast<cSoundControler*>(controler.get());
    if (!original)
        return nullptr;
    ScopedLock lock(lock_);
    std::shared_ptr<cSoundBuffer> buffer = original->GetBuffer();
    if (!buffer)
        return nullptr;
    std::shared_ptr<cSoundBuffer> duplicate = buffer->Duplicate(this);
    if (!duplicate)
        return nullptr;
    // Once listed here, the copy is unloaded by Update when its controller is gone.
    buffers_.push_back(duplicate);
    return std::make_shared<cSoundControler>(duplicate);
}

void cAudioSystem::SetFileSystem(std::shared_ptr<IAudioFileSystem> fileSystem) {
    ScopedLock lock(lock_);
    fileSystem_ = std::move(fileSystem);
}

std::shared_ptr<IAudioFileSystem> cAudioSystem::GetFileSystem() {
    ScopedLock lock(lock_);
    return fileSystem_;
}

void cAudioSystem::AddDecoder(std::shared_ptr<IDecoder> decoder) {
    if (!decoder)
        return;
    ScopedLock lock(lock_);
    decoders_.push_back(std::move(decoder));
}

// Volumes and fades take the lock: ApplyMasterGain walks the buffer list,
// which the update pass edits.
void cAudioSystem::SetVolume(float volume) {
    ScopedLock lock(lock_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // The gain passed down is the product: volume 0.8 with the fade at 0.5 gives 0.4.
    ApplyMasterGain(masterVolume_ * fadeFactor_);
}

float cAudioSystem::GetVolume() {
    ScopedLock lock(lock_);
    return masterVolume_;
}

float cAudioSystem::GetFadeFactor() {
    ScopedLock lock(lock_);
    return fadeFactor_;
}

void cAudioSystem::StartFade(float seconds, float target) {
    ScopedLock lock(lock_);
    fadeTarget_ = target;
    if (seconds <= 0.0f) {
        fadeFactor_ = target;
        fadeSpeed_ = 1.0f;
        SetVolume(masterVolume_);
    } else {
        // The speed is for the whole range from 0 to 1, so a fade that starts part way ends
        // sooner: FadeOut(2) from 0.5 takes about one second.
        fadeSpeed_ = 1.0f / seconds;
    }
}

void cAudioSystem::FadeOut(float seconds) { StartFade(seconds, 0.0f); }
void cAudioSystem::FadeIn(float seconds) { StartFade(seconds, 1.0f); }

void cAudioSystem::StepFade() {
    if (fadeFactor_ == fadeTarget_ || fadeSpeed_ == 0.0f)
        return;
    // FadeOut(2) sets a speed of 0.5, so one pass moves the factor by 0.5 * 0.004 = 0.002 and a
    // full fade takes about 500 passes. The clamps below land exactly on the target, which the
    // equality test above needs to end the fade.
    float step = fadeSpeed_ * kAudioPassSeconds;
    if (fadeTarget_ > fadeFactor_)
        fadeFactor_ = std::min(fadeFactor_ + step, fadeTarget_);
    else
        fadeFactor_ = std::max(fadeFactor_ - step, fadeTarget_);
    SetVolume(masterVolume_);
}

std::shared_ptr<IDecoder> cAudioSystem::FindDecoder(const std::shared_ptr<IAudioFile>& file) {
    if (!file)
        return nullptr;
    ScopedLock lock(lock_);
    for (const std::shared_ptr<IDecoder>& decoder : decoders_) {
        // The first match wins, so the order of AddDecoder calls sets the priority.
        if (decoder->CanDecode(file))
            return decoder;
    }
    Log(AudioLogWarning, "Can't find decoder for file '%s'", file->GetName());
    return nullptr;
}

void cAudioSystem::AddToPlaying(const std::shared_ptr<cSoundBuffer>& buffer) {
    ScopedLock lock(lock_);
    // The flag keeps a buffer in the list only once without a search; Update clears it when it
    // removes the entry.
    if (!buffer || buffer->IsInPlayingList())
        return;
    playing_.push_back(buffer);
    buffer->SetInPlayingList(true);
}

void cAudioSystem::Update() {
    ScopedLock lock(lock_);
    for (std::size_t i = 0; i < playing_.size();) {
        cSoundBuffer& buffer = *playing_[i];
        if (buffer.UpdatePlayingFlag()) {
            if (buffer.IsStreaming())
                buffer.UpdateStreaming();
            ++i;
            continue;
        }
        buffer.Stop();
        buffer.SetInPlayingList(false);
        // i stays put after an erase, because the next entry has moved into this place.
        playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (std::size_t i = 0; i < buffers_.size();) {
        // A count of 1 means that only buffers_ holds it. A playing buffer is in playing_ as well
        // and is therefore kept, and since finished ones were removed above, they can be unloaded
        // in this same pass.
        if (buffers_[i].use_count() == 1) {
            buffers_[i]->Unload();
            buffers_.erase(buffers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    StepFade();
}

std::size_t cAudioSystem::GetPlayingCount() {
    ScopedLock lock(lock_);
    return playing_.size();
}

std::size_t cAudioSystem::GetBufferCount() {
    ScopedLock lock(lock_);
    return buffers_.size();
}

} // namespace Velto
