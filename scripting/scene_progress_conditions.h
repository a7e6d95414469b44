#pragma once
// The conditions on how far the player has come with one piece of the game: a minigame, a
// hidden-object scene, a cut scene, a zoom, a diary objective, a location. The pieces are
// classes of the layers above, reached through scripting/targets/. A reference that gives
// nothing makes every one of them fail in both senses.
#include "reflection/reference_ptr.h"
#include "scripting/condition.h"

#include <cstdint>

namespace Velto {

// The minigame's "Finished" flag.
class CMinigamePassedCondition : public CCondition {
public:
    static constexpr const char* kMinigameName = "Minigame";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> minigame;
};

// The instance is complete and is not the one being played.
class CHOPassedCondition : public CCondition {
public:
    static constexpr const char* kHoInstanceName = "Ho instance";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> hoInstance;
};

// The invoker's "Already played" flag.
class CCutscenePlayedCondition : public CCondition {
public:
    static constexpr const char* kCutsceneName = "Cutscene";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> cutscene;
};

// The three conditions on a zoom content share "Zoom".
class CZoomCondition : public CCondition {
public:
    reference_ptr<CHierarchyObject> zoom;

protected:
    static bool RegisterZoom(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* zoomName);
};

// Its "Expired Counter" is 0, even for a zoom never opened.
class CZoomFinishedCondition : public CZoomCondition {
public:
    static constexpr const char* kZoomName = "Zoom";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
};

// Its "Shown" flag.
class CZoomShownCondition : public CZoomCondition {
public:
    static constexpr const char* kZoomName = "Zoom";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
};

// It is visible, which it always is while forced shown.
class CZoomCurrentlyOpenCondition : public CZoomCondition {
public:
    static constexpr const char* kZoomName = "Zoom";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
};

// The objective's state (0 locked, 1 unlocked, 2 completed) equals "Objective state".
class CObjectiveStateCondition : public CCondition {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kObjectiveStateName = "Objective state";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> target;
    std::int32_t objectiveState = 0;
};

// The visited mark of the hierarchy the project keeps for the location node: set once a
// logic object of it has been entered. A node without a project or a hierarchy fails in
// both senses.
class CIsLocationVisitedCondition : public CCondition {
public:
    static constexpr const char* kLocationName = "Location";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> location;
};

} // namespace Velto
