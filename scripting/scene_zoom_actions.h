#pragma once
// The script actions that move a 2D scene's camera: one hands the scene a
// zooming rectangle (or none, for its own defaults), one makes sure the
// scene is zoomed in (or out) at least to a factor. Without "Target Scene"
// both act on the scene that contains them; without any scene they answer
// false and change nothing.
#include "reflection/reference_ptr.h"
#include "scene/base_scene_2d.h"
#include "scene/zooming_rectangle.h"
#include "scripting/action_logic.h"

namespace Velto {

class CSetZoomingRectangleAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CZoomingRectangle> zoomingRectangle;
    reference_ptr<CBaseScene2D> targetScene;
    float timeOfAction = 1.0f;
};

class CEnsureSceneZoomAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // True whenever there is a scene, whether or not it zoomed.
    bool Execute() override;

    reference_ptr<CBaseScene2D> targetScene;
    float zoomFactor = 1.1f;
    float time = 0.25f;
    bool zoomShouldBeGreater = true;
};

// The referenced scene, else the nearest scene around the action.
std::shared_ptr<CBaseScene2D> ResolveActionScene(const CHierarchyObject& action,
                                                 const reference_ptr<CBaseScene2D>& target);

} // namespace Velto
