#pragma once
// CMorvandel2CheatedItemBox: an item box that claims every drop released inside its
// rectangle, whatever the input found on top of it there, then lets the box's own
// handling run.
#include "game/inventory/item_box.h"

#include <memory>

namespace Velto {

class CMorvandel2CheatedItemBox : public CItemBox {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    ~CMorvandel2CheatedItemBox() override;

    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;

    // The world point lies in the box: measured from the pivot, from -pivot to pivot + size
    // on each axis, both ends included.
    bool ClaimsPoint(const vec2& worldPoint) const;

private:
    void Claim(const vec2& worldPoint, std::shared_ptr<CHierarchyObject>& dropTarget);
};

} // namespace Velto
