#pragma once
// The 2D scene as the hierarchy's tests meet it: the real scene class with a world matrix
// and a graphics scene (possibly empty) that a test sets by hand. Registered as
// "CSceneStandIn" in tests/hierarchy/hierarchy_object_test.cpp.
#include "scene/base_scene_2d.h"

namespace Velto::Test {

class CSceneStandIn : public CBaseScene2D {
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
