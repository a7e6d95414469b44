#pragma once
// CSoundExec: the console's "sound" commands, the audio fades and the sound reload. Without
// the audio device or the sound manager they do nothing.
#include <memory>

#include "reflection/rtti_class.h"

namespace Velto {

class CSoundExec : public CRttiClass {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Fades over 2 seconds, or over the given seconds held to 0..100.
    static void Mute();
    static void MuteOver(float seconds);
    static void Unmute();
    static void UnmuteOver(float seconds);
    static void ReloadSounds();
};

} // namespace Velto
