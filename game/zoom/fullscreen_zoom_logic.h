#pragma once
// CFullscreenZoomLogic: counts how often a full-screen zoom may still be used. When the count
// runs out it runs "OnExpired", switches off the switcher that opens the zoom and leaves the
// zoom through the first back switcher of its hierarchy.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/zooms.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CFullscreenZoomSwitcher;

class CFullscreenZoomLogic : public CHierarchyObject, public IFullscreenZoomLogicTarget {
public:
    CFullscreenZoomLogic();
    ~CFullscreenZoomLogic() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Nothing while the counter is 0 or less (the idle state); reaching 0 runs the expiry once.
    void DecrementCounter() override;
    // "OnExpired" when exactly one use is left, without counting.
    void FireExpiredIfLast();

    std::int32_t GetExpiredCounter() const override { return expiredCounter_; }
    void SetExpiredCounter(std::int32_t counter) { expiredCounter_ = counter; }
    void SetSwitcher(const std::shared_ptr<CFullscreenZoomSwitcher>& switcher);

private:
    std::int32_t expiredCounter_ = -1;
    reference_ptr<CFullscreenZoomSwitcher> switcher_;
};

// Appends the object when it is a "CBackSwitcher" (or derived), then its children's, depth
// first in child order.
void CollectDescendantsOfType(const std::shared_ptr<CHierarchyObject>& object,
                              std::vector<std::shared_ptr<CHierarchyObject>>& outList);

} // namespace Velto
