#pragma once
// The actions on HUD objects: a tutorial step shown or hidden, map locations and
// connectors enabled, and a counter counted down.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

// A new action (not one being loaded) starts as a hiding action; a loaded one without a
// stored "Show" shows its step.
class CHideTutorialAction : public CActionLogic {
public:
    static constexpr const char* kTutorialName = "Tutorial";
    static constexpr const char* kShowName = "Show";
    static constexpr const char* kFinishName = "Finish";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnCreated(bool createdWhileLoading) override;
    bool Execute() override;

    reference_ptr<CHierarchyObject> tutorial;
    bool show = true;
    bool finish = true;
};

// True without acting when "Map Reference" is no CGameMap.
class CEnableMapElementsAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> mapObjects;
    reference_ptr<CHierarchyObject> map;
    bool enable = true;
    bool markAsVisited = false;
};

// False for an empty "Target" or one that names no counter.
class CDecCounterAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    // A change of a field does not notify the object.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    reference_ptr<CHierarchyObject> target;
};

} // namespace Velto
