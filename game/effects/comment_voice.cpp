/*
 * Shows a comment's text on the HUD and speaks it through a single current voice.
 * InvokeDefaultComment leads into InvokeCommentText, which fills the live comment and then hands
 * the same key to PlayCommentVoiceOver. The functions share one static state without a lock: the
 * current voice and two permissions, both of which must be true for a voice to start. The
 * permission setters and the two ending functions act on that voice, and the getters answer from
 * it.
 */
#include "game/effects/comment_voice.h"

#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "game/objects/game_services.h"
#include "scripting/targets/hud_targets.h"

namespace Velto {

namespace {

struct SCommentVoice {
    std::shared_ptr<CSoundInstance> sound;
    std::string textKey;
    bool flag = true;
};

struct SCommentVoiceState {
    // Null, or a voice that received a sound: PlayCommentVoiceOver stores nothing else here. It
    // stays set after the sound has ended, so ask IsPlaying before treating it as audible.
    std::shared_ptr<SCommentVoice> current;
    bool allowed = true;
    // "Suppressed" is stored as its permission: true lets voices play.
    bool notSuppressed = true;
};

SCommentVoiceState& State() {
    static SCommentVoiceState state;
    return state;
}

bool IsPlaying(const std::shared_ptr<SCommentVoice>& voice) {
    return voice && voice->sound && voice->sound->IsPlaying();
}

void StopCurrentVoice() {
    SCommentVoiceState& state = State();
    if (IsPlaying(state.current))
        state.current->sound->Stop();
}

} // namespace

void PlayCommentVoiceOver(const std::string& textKey, bool flag) {
    SCommentVoiceState& state = State();
    if (!state.allowed || !state.notSuppressed)
        return;
    // Repeating a key counts as a duplicate only while it is still heard; once the sound has
    // ended, the same key plays again.
    if (IsPlaying(state.current) && state.current->textKey == textKey)
        return;
    auto voice = std::make_shared<SCommentVoice>();
    IKyve* core = GetEngineCore();
    const std::shared_ptr<CSoundManager> sounds = core != nullptr ? core->GetSoundManager() : nullptr;
    if (sounds && !textKey.empty())
        voice->sound = sounds->PlaySound(textKey + ".snd");
    // The old voice is stopped only after the new sound exists, so an empty key, a missing sound
    // manager or a failed start leaves it playing.
    if (voice->sound) {
        StopCurrentVoice();
        state.current = voice;
    }
    voice->textKey = textKey;
    voice->flag = flag;
}

bool InvokeCommentText(const std::string& commentName, const std::string& presetName, const std::string& textKey,
                       float seconds, const std::shared_ptr<CHierarchyObject>& owner, bool playVoice,
                       bool voiceFlag) {
    // A copy of the pointer keeps the owner alive to the end of the call, even if showing the text
    // makes the caller drop its own reference.
    const std::shared_ptr<CHierarchyObject> keepOwner = owner;
    ICommentService* comments = GetCommentService();
    if (comments == nullptr)
        return false;
    const std::shared_ptr<CHierarchyObject> found = comments->FindLiveComment(commentName);
    // The cast gives null both when no comment was found and when the object found is no comment
    // target, so one check covers both.
    auto* comment = dynamic_cast<ICommentTarget*>(found.get());
    if (comment == nullptr)
        return false;
    comment->ShowCommentText(presetName, textKey, seconds);
    if (playVoice)
        PlayCommentVoiceOver(textKey, voiceFlag);
    // True means the text was shown; whether the voice started is not reported.
    return true;
}

bool InvokeDefaultComment(const std::string& textKey, float seconds, const std::shared_ptr<CHierarchyObject>& owner,
                          bool playVoice, bool voiceFlag) {
    if (textKey.empty())
        return true;
    return InvokeCommentText("Minor", "Default", textKey, seconds, owner, playVoice, voiceFlag);
}

namespace {

// Unless both switches let voices play, the current voice stops and is forgotten.
void ApplyVoiceSwitches() {
    SCommentVoiceState& state = State();
    if (state.allowed && state.notSuppressed)
        return;
    // Turning a permission back on resumes nothing, because the voice was already dropped here.
    StopCurrentVoice();
    state.current.reset();
}

} // namespace

void SetCommentVoiceAllowed(bool allowed) {
    State().allowed = allowed;
    ApplyVoiceSwitches();
}

void SetCommentVoiceSuppressed(bool suppressed) {
    State().notSuppressed = !suppressed;
    ApplyVoiceSwitches();
}

void SetVoiceOversEnabled(bool enabled) { SetCommentVoiceSuppressed(!enabled); }

// Unlike the permission setters, this keeps the ended voice as current, so its key can still be
// read afterwards.
void EndCommentVoice(bool letFinish, bool halfVolume) {
    const std::shared_ptr<SCommentVoice>& current = State().current;
    if (!IsPlaying(current))
        return;
    if (!letFinish) {
        current->sound->Stop();
        return;
    }
    if (halfVolume)
        current->sound->SetVolume(0.5f);
    current->sound->ForceEnd();
}

void EndCommentVoiceOnLeave() {
    const std::shared_ptr<SCommentVoice>& current = State().current;
    // A voice started with the flag false is left alone and plays on past the scene.
    if (current && current->flag)
        EndCommentVoice(true, false);
}

std::weak_ptr<CSoundInstance> GetCurrentCommentVoiceSound() {
    const std::shared_ptr<SCommentVoice>& current = State().current;
    return current ? std::weak_ptr<CSoundInstance>(current->sound) : std::weak_ptr<CSoundInstance>();
}

bool IsCommentVoiceAllowed() { return State().allowed; }

bool IsCommentVoiceSuppressed() { return !State().notSuppressed; }

std::string GetCurrentCommentVoiceKey() {
    const std::shared_ptr<SCommentVoice>& current = State().current;
    return current ? current->textKey : std::string();
}

bool IsCurrentCommentVoicePlaying() { return IsPlaying(State().current); }

void ResetCommentVoice() { State() = SCommentVoiceState{}; }

} // namespace Velto
