/*
 * Plays one sample through a low sound from the engine's audio device and keeps the sample's
 * settings itself, so they outlast that sound. A file name comes from SetFileName or LoadFromXml,
 * Load opens it, Play starts it, and Update must run each frame to move the fades and notice the
 * end. The level sent is volume times volume multiplier times category factor. Fades work on the
 * first two alone, and the category factor is applied when a fade level is sent.
 */
#include "audio/sound/sample_file.h"

#include "audio/audio_device.h"
#include "audio/sound/sound_log.h"
#include "audio/sound_low.h"
#include "core/kyve_interface.h"
#include "core/value_text.h"
#include "io/file_system.h"
#include "io/xml_node.h"

#include <algorithm>

namespace Velto {

namespace {

// NaN fails every comparison and becomes the low end.
float ClampValue(float value, float low, float high) {
    if (!(value >= low))
        return low;
    return std::min(value, high);
}

} // namespace

float CombinePan(float offset, float pan) {
    offset = ClampValue(offset, -1.0f, 1.0f);
    pan = ClampValue(pan, -1.0f, 1.0f);
    // Each side's gain is the product of what pan and offset leave of it, and the result is their
    // difference, which stays within -1..1. Pan 0.5 with offset 0.5 gives left 1 and right 0.25,
    // so 0.75 and not a full 1; pan -0.5 with offset 0.5 gives 0.5 on both sides and lands in the
    // middle.
    const float left = (1.0f + std::min(pan, 0.0f)) * (1.0f + std::min(offset, 0.0f));
    const float right = (1.0f - std::max(pan, 0.0f)) * (1.0f - std::max(offset, 0.0f));
    return left - right;
}

CSampleFile::CSampleFile() { CreateLowSound(); }

CSampleFile::~CSampleFile() {
    // CollectSounds gives out shared ownership, so the low sound may outlive this object and has
    // to be stopped and unloaded first.
    if (lowSound_)
        Unload();
    lowSound_.reset();
}

bool CSampleFile::CreateLowSound() {
    IKyve* core = GetEngineCore();
    std::shared_ptr<IAudioDevice> device = core ? core->GetAudioDevice() : nullptr;
    if (device)
        lowSound_ = device->CreateSound();
    return lowSound_ != nullptr;
}

void CSampleFile::SendLoudness() {
    if (lowSound_)
        lowSound_->SetVolume(volume_ * volumeMultiplier_ * categoryFactor_);
}

// Start and target are levels with the volume multiplier already in them but without the category
// factor. A fade in progress is replaced.
void CSampleFile::StartFade(float start, float target, float seconds) {
    fading_ = true;
    fadeStart_ = start;
    fadeTarget_ = target;
    fadeDuration_ = seconds;
    fadeRemaining_ = seconds;
}

float CSampleFile::FadeValue() const {
    // A fade without length is already at its target.
    if (!(fadeDuration_ > 0.0f))
        return fadeTarget_;
    // A straight line over the elapsed time: from 0 to 0.8 in 4 seconds with 3 remaining, the
    // value is 0.8 * 1 / 4 = 0.2.
    return fadeStart_ + (fadeTarget_ - fadeStart_) * (fadeDuration_ - fadeRemaining_) / fadeDuration_;
}

void CSampleFile::Play() {
    // A paused sample counts as playing, so Play doesn't resume it; SetPaused(false) does.
    if (IsPlaying())
        return;
    if (!lowSound_) {
        SoundLog(SoundLogMark::Error, debugIndex_, depth_, "Can't play '%s' - there is no sample loaded",
                 name_.c_str());
        return;
    }
    float level = volumeMultiplier_ * volume_;
    if (fadeInTime_ != 0.0f) {
        StartFade(0.0f, level, fadeInTime_);
        level = 0.0f;
    }
    SoundLog(SoundLogMark::Info, debugIndex_, depth_, "CSampleFile::Play sample='%s' , vol=%f , pitch=%f , pan=%f",
             name_.c_str(), volume_, pitch_, pan_);
    // The level goes out before the start, so a sample with a fade-in begins at 0 instead of
    // sounding at full level until the next Update.
    lowSound_->SetVolume(categoryFactor_ * level);
    // The setters are called with the values already kept because they also send them on, combined
    // with the offset and multipliers.
    SetPan(pan_);
    SetPitch(pitch_);
    SetLooped(looped_);
    lowSound_->Play();
    playing_ = true;
    paused_ = false;
}

void CSampleFile::Stop() {
    if (lowSound_)
        lowSound_->Stop();
    paused_ = false;
    fading_ = false;
    playing_ = false;
}

bool CSampleFile::IsPlaying() { return paused_ || playing_; }

void CSampleFile::Load() {
    if (!lowSound_ && !CreateLowSound())
        return;
    // A failed load is logged and the low sound is kept, so the settings below still reach it.
    if (!lowSound_->Load(name_))
        SoundLog(SoundLogMark::Error, debugIndex_, depth_, "Can't load sample file '%s'", name_.c_str());
    SetVolume(volume_);
    SetPan(pan_);
    SetPitch(pitch_);
    SetLooped(looped_);
    fading_ = false;
    // GetDuration answers this stored value, so it is as old as the last Load.
    duration_ = lowSound_->GetDuration();
}

void CSampleFile::Unload() {
    if (!lowSound_)
        return;
    paused_ = false;
    fading_ = false;
    playing_ = false;
    // A looping sound dropped while it plays would go on with no owner.
    lowSound_->Stop();
    lowSound_->Unload();
}

bool CSampleFile::IsReady() { return true; }

void CSampleFile::SetVolume(float volume) {
    volume_ = ClampValue(volume, 0.0f, 1.0f);
    SendLoudness();
}

void CSampleFile::SetPitch(float pitch) {
    pitch_ = ClampValue(pitch, 0.5f, 2.0f);
    // The product is clamped again for the low sound while pitch_ keeps its own value. Pitch 1.5
    // with multiplier 1.5 makes 2.25 and sends 2; setting the multiplier back to 1 sends 1.5
    // again.
    if (lowSound_)
        lowSound_->SetPitch(ClampValue(pitch_ * pitchMultiplier_, 0.5f, 2.0f));
}

void CSampleFile::SetPan(float pan) {
    pan_ = ClampValue(pan, -1.0f, 1.0f);
    if (lowSound_)
        lowSound_->SetPan(CombinePan(panOffset_, pan_));
}

void CSampleFile::SetLooped(bool looped) {
    looped_ = looped;
    if (lowSound_)
        lowSound_->SetLoop(looped_);
}

void CSampleFile::SetVolumeMultiplier(float multiplier) {
    volumeMultiplier_ = ClampValue(multiplier, 0.0f, 1.0f);
    // Passing the stored volume through its setter sends the new product and leaves volume_ as it
    // was.
    SetVolume(volume_);
}

void CSampleFile::SetPitchMultiplier(float multiplier) {
    pitchMultiplier_ = ClampValue(multiplier, 0.5f, 2.0f);
    SetPitch(pitch_);
}

void CSampleFile::SetPanOffset(float offset) {
    panOffset_ = ClampValue(offset, -1.0f, 1.0f);
    SetPan(pan_);
}

void CSampleFile::SetFadeInTime(float seconds) {
    // A fade-in time given in the XML element wins over this call, which therefore acts as a
    // default. The fade-out and forced end times follow the same rule.
    if (!fadeInGiven_)
        fadeInTime_ = seconds;
}

void CSampleFile::SetFadeOutTime(float seconds) {
    if (!fadeOutGiven_)
        fadeOutTime_ = seconds;
}

void CSampleFile::SetForcedEndTime(float seconds) {
    if (!forcedEndGiven_)
        forcedEndTime_ = seconds;
}

void CSampleFile::SetCategoryFactor(float factor) {
    categoryFactor_ = factor;
    // During a fade the full loudness would be heard as a jump; the next Update uses the new
    // factor with the fade's level instead. A sample that isn't playing gets it from Play.
    if (lowSound_ && IsPlaying() && !fading_)
        SendLoudness();
}

bool CSampleFile::LoadFromXml(IXMLNode* element) {
    if (!element)
        return false;
    // An absent attribute falls back to a neutral value: pan 0, pitch 1, volume 1, no fades, and 2
    // seconds for a forced end.
    auto floatOr = [element](const char* name, float fallback) {
        return element->HasAttribute(name) ? CStrToFloat(element->GetAttribute(name)) : fallback;
    };
    const float pan = floatOr("Pan", 0.0f);
    const float pitch = floatOr("Pitch", 1.0f);
    const float volume = floatOr("Volume", 1.0f);
    const std::string fileName = element->HasAttribute("FileName") ? element->GetAttribute("FileName") : "";
    const bool looped = element->HasAttribute("Looped") && CStrToBool(element->GetAttribute("Looped"));
    fadeInGiven_ = element->HasAttribute("FadeInTime");
    fadeInTime_ = floatOr("FadeInTime", 0.0f);
    fadeOutGiven_ = element->HasAttribute("FadeOutTime");
    fadeOutTime_ = floatOr("FadeOutTime", 0.0f);
    forcedEndGiven_ = element->HasAttribute("ForcedEndTime");
    forcedEndTime_ = floatOr("ForcedEndTime", 2.0f);
    // Comes before the setters because it creates a missing low sound, which they then reach. The
    // file itself isn't opened until Load.
    SetFileName(fileName);
    SetVolume(volume);
    SetPan(pan);
    SetPitch(pitch);
    SetLooped(looped);
    return true;
}

bool CSampleFile::SaveToXml(IXMLNode* element) {
    if (!element)
        return false;
    element->SetAttribute("Pan", FloatToString(pan_));
    element->SetAttribute("Pitch", FloatToString(pitch_));
    element->SetAttribute("Volume", FloatToString(volume_));
    element->SetAttribute("FileName", name_);
    element->SetAttribute("Looped", looped_ ? "1" : "0");
    return true;
}

void CSampleFile::Update(float seconds) {
    if (!IsPlaying() || !lowSound_)
        return;
    // The fade-out is timed to finish with the sample: 10 seconds long with a fade-out of 2, it
    // starts once the position passes 8. A looped sample has no end to aim for, and the fading_
    // test keeps the fade from starting over on each frame.
    if (!looped_ && !fading_ && fadeOutTime_ > 0.0f &&
        lowSound_->GetDuration() - fadeOutTime_ < lowSound_->GetPosition())
        StartFade(volumeMultiplier_ * volume_, 0.0f, fadeOutTime_);
    playing_ = fading_ || lowSound_->IsPlaying();
    if (!fading_)
        return;
    fadeRemaining_ -= seconds;
    float value = FadeValue();
    // A fade without length ends here at once, and the first test also keeps it away from the
    // division.
    const bool ended = !(fadeDuration_ > 0.0f) || (fadeDuration_ - fadeRemaining_) / fadeDuration_ >= 1.0f;
    if (ended) {
        fading_ = false;
        value = fadeTarget_;
    }
    lowSound_->SetVolume(categoryFactor_ * value);
    // Reaching silence ends playback, while a finished fade-in plays on. The playing_ flag falls
    // on a later Update, when no fade runs and the low sound has stopped.
    if (ended && value == 0.0f)
        lowSound_->Stop();
}

void CSampleFile::SetPaused(bool paused) {
    if (!IsPlaying() || paused_ == paused)
        return;
    paused_ = paused;
    if (!lowSound_)
        return;
    if (paused)
        lowSound_->Pause();
    else
        lowSound_->Play();
}

void CSampleFile::ForceEnd() {
    if (IsPlaying() && (!lowSound_ || lowSound_->IsPlaying())) {
        SoundLog(SoundLogMark::Info, debugIndex_, depth_, "CSampleFile::ForceEnd()");
        SetLooped(false);
        float start = volumeMultiplier_ * volume_;
        if (fading_) {
            // A fade towards 0 that ends no later than the forced one is left to finish: with a
            // forced end time of 2, one with 1 second left goes on, one with 5 left is replaced. A
            // fade towards an audible level is replaced in either case. The new fade starts from
            // the current value, so the level doesn't jump.
            if (!(forcedEndTime_ < fadeRemaining_ || fadeTarget_ > 0.0f))
                return;
            start = FadeValue();
        }
        StartFade(start, 0.0f, forcedEndTime_);
        return;
    }
    // A low sound that isn't running has nothing to fade, so the state is cleared and the sound
    // stopped directly.
    paused_ = false;
    playing_ = false;
    looped_ = false;
    if (lowSound_)
        lowSound_->Stop();
}

void CSampleFile::FadeTo(float target, float seconds) {
    target = ClampValue(target, 0.0f, 1.0f);
    // Must run before volume_ changes, as the old volume is the starting level. From volume 1 to
    // 0.5 with multiplier 0.8 the fade goes from 0.8 to 0.4, which is also the level the new
    // volume gives afterwards.
    StartFade(volumeMultiplier_ * volume_, target * volumeMultiplier_, seconds);
    volume_ = target;
}

float CSampleFile::GetDuration() { return duration_; }

void CSampleFile::SetFileName(const std::string& name) {
    name_ = name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        std::string caf = name;
        // The dot and three letters are exchanged, so "step.wav" is tried as "step.caf". The new
        // name is taken only if that file exists; otherwise the given name stays.
        caf.replace(dot, 4, ".caf");
        IKyve* core = GetEngineCore();
        std::shared_ptr<IFileSystem> fileSystem = core ? core->GetFileSystem() : nullptr;
        if (fileSystem && fileSystem->Exists(caf))
            name_ = caf;
    }
    if (!lowSound_)
        CreateLowSound();
}

void CSampleFile::CollectSounds(std::vector<std::shared_ptr<ISoundLow>>& outSounds) {
    if (name_.empty())
        return;
    // Load is called for a missing low sound, so the list can gain an entry that didn't exist
    // before. If none can be created, nothing is added.
    if (!lowSound_)
        Load();
    if (lowSound_)
        outSounds.push_back(lowSound_);
}

void CSampleFile::CollectFileNames(std::vector<std::string>& outNames) {
    if (!name_.empty())
        outNames.push_back(name_);
}

std::unique_ptr<CSampleFile> CSampleFile::Clone(bool shareSounds) const {
    auto copy = std::make_unique<CSampleFile>();
    // The settings are copied straight into the fields and reach the copy's low sound when it is
    // loaded or played. Playing, pausing and fading aren't copied, so the copy starts out stopped.
    copy->name_ = name_;
    copy->duration_ = duration_;
    copy->pitch_ = pitch_;
    copy->pan_ = pan_;
    copy->volume_ = volume_;
    copy->pitchMultiplier_ = pitchMultiplier_;
    copy->panOffset_ = panOffset_;
    copy->volumeMultiplier_ = volumeMultiplier_;
    copy->categoryFactor_ = categoryFactor_;
    copy->looped_ = looped_;
    copy->fadeInTime_ = fadeInTime_;
    copy->fadeOutTime_ = fadeOutTime_;
    copy->forcedEndTime_ = forcedEndTime_;
    copy->fadeInGiven_ = fadeInGiven_;
    copy->fadeOutGiven_ = fadeOutGiven_;
    copy->forcedEndGiven_ = forcedEndGiven_;
    copy->depth_ = depth_;
    copy->debugIndex_ = debugIndex_;
    copy->SetFileName(name_);
    // The duplicate takes the place of the low sound the copy made for itself. If Duplicate
    // answers null the copy has none, and Play logs an error until Load or CollectSounds creates
    // one.
    if (shareSounds && lowSound_)
        copy->lowSound_ = lowSound_->Duplicate();
    return copy;
}

} // namespace Velto
