#pragma once
// CBookPassiveElement: a passive element on a page of a page-flipping book. It answers use
// like any passive element and hands its drags to the page it lies on, so that dragging
// across it turns the page; outside any page it ignores drags.
#include "game/objects/passive_element.h"

#include <memory>
#include <set>

namespace Velto {

class CBookPage;

class CBookPassiveElement : public CPassiveElement {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    ~CBookPassiveElement() override;

    // The passive element's load, then the nearest page among the ancestors.
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Empty before the load and outside any page.
    std::shared_ptr<CBookPage> GetPage() const { return page_.lock(); }

private:
    std::weak_ptr<CBookPage> page_;
};

} // namespace Velto
