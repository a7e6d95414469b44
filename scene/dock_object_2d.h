#pragma once
// CDockObject2D: a 2D object that keeps itself on an edge, a corner or the
// centre of its scene's visible rectangle, re-placed whenever its transform
// is recomputed.
#include "hierarchy/hierarchy_object_2d.h"

#include <cstdint>

namespace Velto {

class CDockObject2D : public CHierarchyObject2D {
public:
    static constexpr std::int32_t kAlignLeft = 0;
    static constexpr std::int32_t kAlignRight = 1;
    static constexpr std::int32_t kAlignCentre = 2;
    static constexpr std::int32_t kAlignBottom = 3;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Nothing without a scene.
    void Dock();

    void OnLoaded() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void OnTransformUpdated() override;

    // 0 left, 1 right, 2 centre, any other value left.
    std::int32_t horizontalAlign = 0;
    // 2 centre, 3 bottom, any other value top.
    std::int32_t verticalAlign = 1;

private:
    bool docking_ = false;
};

} // namespace Velto
