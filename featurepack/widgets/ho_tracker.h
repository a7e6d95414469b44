#pragma once
// Tells how the player finished a hidden-object instance of its scene: through the
// instance's scene ("OnTriggeredByHoScene") or its minigame ("OnTriggeredByHoGame"), once
// per arming. The first instance that loads its minigame arms the tracker for all of them.
#include <memory>

#include "hierarchy/hierarchy_object.h"

namespace Velto {

class CFPK4HoTracker : public CHierarchyObject {
public:
    static constexpr const char* kSceneGroupName = "OnTriggeredByHoScene";
    static constexpr const char* kGameGroupName = "OnTriggeredByHoGame";
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void OnLoaded() override;

    // Clears the report and connects to the wins of every instance that has a minigame.
    void Init();
    void OnHoSceneFinished();
    void OnHoGameFinished();

    bool HasFired() const { return fired_; }

private:
    bool fired_ = false;
};

} // namespace Velto
