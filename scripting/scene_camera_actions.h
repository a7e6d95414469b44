#pragma once
// The actions on a 2D scene's camera and look: zoom onto a point or back out over a time,
// forbid or allow the player's zooming, show a wide scene's other background, and ask a
// scene of the action's hierarchy to draw itself into its render texture. An unresolved
// scene makes an action answer false and change nothing.
#include "reflection/reference_ptr.h"
#include "scene/base_scene_2d.h"
#include "scene/wide_scene_2d.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <string>

namespace Velto {

// The point comes to the centre at the scene's zoom factor; with "Block zooming" the
// player's zooming is blocked from the same run on, during the animation too.
class CZoomToPointAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CBaseScene2D> target;
    vec2 position{0.0f, 0.0f};
    float time = 1.0f;
    bool blockZooming = false;
};

class CUnzoomAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CBaseScene2D> target;
    float time = 1.0f;
    bool blockZooming = false;
};

class CBlockZoomingAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CBaseScene2D> target;
};

class CUnblockZoomingAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CBaseScene2D> target;
};

// "Current Background" goes from 0 to 1 and back, through the property so the scene shows it.
class CSwapBackgroundAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CWideScene2D> target;
};

// Only the first scene whose "Render Texture Name" is exactly "Texture Name" is asked; true
// also when none matches.
class CRenderToTextureAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::string textureName;
    std::int32_t downscale = 1;
};

} // namespace Velto
