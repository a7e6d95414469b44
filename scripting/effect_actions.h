#pragma once
// The actions that reach into a scene's effects and 2D physics: play, stop or collapse a
// particle effect, switch and retune a waver or a fader, push a physics object, and give a
// cloth a new point description. Each acts at once and keeps no state; an unresolved
// reference makes it answer false and change nothing.
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "widgets/fader.h"

#include <string>

namespace Velto {

// Emitters stopped before run again, and a stopped effect starts.
class CPlayFXAction : public CActionLogic {
public:
    static constexpr const char* kParticleName = "Particle";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> particle;
};

class CStopFXAction : public CActionLogic {
public:
    static constexpr const char* kParticleName = "Particle";
    static constexpr const char* kStopOnlyEmittersName = "Stop only emitters";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> particle;
    // Set: the particles out already live out their lifetime.
    bool stopOnlyEmitters = false;
};

// Towards the absolute position of the reference object; both references must resolve.
class CCollapseFXAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> particle;
    reference_ptr<CHierarchyObject2D> referencePoint;
    float duration = 1.0f;
    float particleLifetime = 1.0f;
};

// Without a change flag it only switches the waver (and empties its queue when asked).
class CTriggerWaverAction : public CActionLogic {
public:
    static constexpr const char* kActivateName = "Activate";
    static constexpr const char* kChangeFrequencyName = "Change Frequency";
    static constexpr const char* kChangeAmplitudeName = "Change Amplitude";
    static constexpr const char* kChangeTimeName = "Change Time";
    static constexpr const char* kChangeDelayName = "Change Delay";
    static constexpr const char* kFrequencyName = "Frequency";
    static constexpr const char* kAmplitudeName = "Amplitude";
    static constexpr const char* kClearWaverChangesName = "Clear waver changes";
    static constexpr const char* kWaverName = "Waver";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> waver;
    bool activate = true;
    bool changeAmplitude = false;
    bool changeFrequency = false;
    bool clearChanges = false;
    float amplitude = 0.0f;
    float frequency = 0.0f;
    float changeTime = 0.0f;
    float changeDelay = 0.0f;
};

class CTriggerFaderAction : public CActionLogic {
public:
    static constexpr const char* kActivateName = "Activate";
    static constexpr const char* kSetDampingName = "Set Damping";
    static constexpr const char* kSetFadeName = "Set Fade";
    static constexpr const char* kDampingTimeName = "Damping Time";
    static constexpr const char* kMinimumFadeName = "Minimum Fade";
    static constexpr const char* kMaximumFadeName = "Maximum Fade";
    static constexpr const char* kFaderName = "Fader";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    bool activate = true;
    reference_ptr<CFader> fader;
    bool setDamping = false;
    float dampingTime = 0.0f;
    bool setFade = false;
    float minimumFade = 0.0f;
    float maximumFade = 0.0f;
};

// The impulse is the unit direction times the strength; a zero direction gives none.
class CForceImpulseAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
    bool randomizeValue = false;
    // No order is enforced between the bounds.
    float minValue = 10000.0f;
    float maxValue = 100000.0f;
    float value = 100000.0f;
    bool randomizeDirection = false;
    vec2 direction{};
};

class CChangeClothParams : public CActionLogic {
public:
    static constexpr const char* kPointsDescriptionRelativeName = "Points Description Relative";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::string pointsDescription;
    reference_ptr<CHierarchyObject> target;
};

} // namespace Velto
