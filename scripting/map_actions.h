#pragma once
// The actions that drive the game map: refresh it, lock or unlock its locations and roads,
// mark locations visited, show, hide or toggle it, and make a location the current one. Each
// does its whole work at once and answers true, also when a reference names nothing or an
// object of another class.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CRefreshMapAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> map;
};

// Locations and roads among the targets take the lock; nothing is refreshed, so the map
// shows the change at its next refresh.
class CLockMapElementsAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    std::vector<reference_ptr<CHierarchyObject>> targets;
    // Saved and edited only.
    reference_ptr<CHierarchyObject> gameMap;
    bool lock = true;
};

// "Locked" is left as it is.
class CMarkAsVisitedAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    std::vector<reference_ptr<CHierarchyObject>> targets;
};

// The map is the one of the action's own hierarchy, found on the first run and kept while it
// lives.
class CControlMapAction : public CActionLogic {
public:
    static constexpr std::int32_t kShow = 0;
    static constexpr std::int32_t kHide = 1;
    static constexpr std::int32_t kToggle = 2;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    std::int32_t controlType = kToggle;
    bool instant = false;

private:
    std::weak_ptr<CHierarchyObject> cachedMap_;
};

class CForceCurrentMapLocationAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> location;
};

} // namespace Velto
