/*
 * Registers the console's audio fades and sound reload and runs them on the engine core. The plain
 * mute and unmute pass a default time to the versions with seconds, which limit it and call the
 * core. The reload goes through a service-creator callback instead and needs the sound manager,
 * not the audio device.
 */
#include "engine/sound_exec.h"

#include "core/kyve_interface.h"
#include "core/service_creators.h"
#include "engine/exec.h"
#include "reflection/class_registration.h"
#include "reflection/function_def.h"
#include "reflection/function_def_impl.h"

namespace Velto {

VELTO_RTTI_CLASS(CSoundExec, CRttiClass, "CSoundExec", kConsoleSetClassFlags);

namespace {

constexpr float kDefaultFadeSeconds = 2.0f;
constexpr float kLongestFadeSeconds = 100.0f;

// Typed text such as "nan" would otherwise reach the fade as a rate.
float ClampFadeSeconds(float seconds) {
    // Negated because every comparison with NaN is false: NaN lands here and gives 0, while a test
    // for "seconds <= 0" would let it through to end up as 100. So -1 gives 0, 3.5 stays 3.5 and
    // 250 gives 100.
    if (!(seconds > 0.0f))
        return 0.0f;
    return seconds < kLongestFadeSeconds ? seconds : kLongestFadeSeconds;
}

IKyve* CoreWithAudio() {
    IKyve* core = GetEngineCore();
    // One null stands for both a missing core and a missing device.
    return core && core->GetAudioDevice() ? core : nullptr;
}

} // namespace

bool CSoundExec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->SetConsoleName("sound");
    // Each name is registered twice, once without and once with the seconds.
    return classInfo->AddFunction(MakeFunctionDef("mute", &CSoundExec::Mute, kFunctionKindConsole)) &&
           classInfo->AddFunction(MakeFunctionDef("mute", &CSoundExec::MuteOver, kFunctionKindConsole)) &&
           classInfo->AddFunction(MakeFunctionDef("unmute", &CSoundExec::Unmute, kFunctionKindConsole)) &&
           classInfo->AddFunction(MakeFunctionDef("unmute", &CSoundExec::UnmuteOver, kFunctionKindConsole)) &&
           classInfo->AddFunction(MakeFunctionDef("reloadsounds", &CSoundExec::ReloadSounds, kFunctionKindConsole));
}

void CSoundExec::Mute() { MuteOver(kDefaultFadeSeconds); }

void CSoundExec::MuteOver(float seconds) {
    if (IKyve* core = CoreWithAudio())
        core->FadeOutAudio(ClampFadeSeconds(seconds));
}

void CSoundExec::Unmute() { UnmuteOver(kDefaultFadeSeconds); }

void CSoundExec::UnmuteOver(float seconds) {
    if (IKyve* core = CoreWithAudio())
        core->FadeInAudio(ClampFadeSeconds(seconds));
}

void CSoundExec::ReloadSounds() {
    IKyve* core = GetEngineCore();
    const auto& reload = GetServiceCreators().soundManager.reloadScripts;
    if (!core || !reload)
        return;
    if (auto soundManager = core->GetSoundManager())
        reload(soundManager);
}

} // namespace Velto
