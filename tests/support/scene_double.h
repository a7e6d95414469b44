#pragma once
// The 2D scene as the hierarchy meets it: a hierarchy object registered as
// "CBaseScene2D" whose world matrix is the parent matrix of the 2D objects
// without a 2D ancestor, and whose graphics scene (possibly empty) holds
// their graphics objects. Registered in tests/hierarchy/hierarchy_object_test.cpp.
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy_object.h"

namespace Velto::Test {

class CSceneStandIn : public CHierarchyObject, public IGfxSceneSource {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    Matrix4 GetWorldMatrix() const override { return matrix; }
    std::shared_ptr<IGfxScene2D> GetGfxScene() const override { return gfxScene; }

    Matrix4 matrix;
    std::shared_ptr<IGfxScene2D> gfxScene;
};

} // namespace Velto::Test
