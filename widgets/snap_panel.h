#pragma once
// CSnapPanel: a panel whose edges follow two anchor objects, snapped on each entry and on the
// editor's "Snap now"; it may tile its texture over the size it gets.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

namespace Velto {

class CSnapPanel : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Only right for a panel neither rotated nor scaled; an anchor that does not resolve
    // skips its step.
    void Snap();

    void OnEnter() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    void SetAnchors(const std::shared_ptr<CHierarchyObject2D>& topLeft,
                    const std::shared_ptr<CHierarchyObject2D>& bottomRight) {
        topLeft_ = topLeft;
        bottomRight_ = bottomRight;
    }
    void SetSnapEdges(bool top, bool left, bool bottom, bool right) {
        snapTop_ = top;
        snapLeft_ = left;
        snapBottom_ = bottom;
        snapRight_ = right;
    }
    void SetTiling(bool horizontal, bool vertical) {
        horizontalTiling_ = horizontal;
        verticalTiling_ = vertical;
    }

private:
    reference_ptr<CHierarchyObject2D> topLeft_;
    reference_ptr<CHierarchyObject2D> bottomRight_;
    bool snapTop_ = true;
    bool snapLeft_ = true;
    bool snapBottom_ = true;
    bool snapRight_ = true;
    bool verticalTiling_ = false;
    bool horizontalTiling_ = false;
};

} // namespace Velto
