/*
 * Requests the type info of the scene classes and installs the two hook objects through which the
 * hierarchy layer reaches tracks. The hooks receive plain hierarchy objects, so each tests for
 * CTrack itself before it casts. Both hook objects are function-local statics: they are built on
 * first use and outlive the registration call that hands out their addresses.
 */
#include "scene/scene_classes.h"

#include "hierarchy/optimize_hooks.h"
#include "hierarchy/save_hooks.h"
#include "scene/action.h"
#include "scene/dock_object_2d.h"
#include "scene/tap_indicator.h"
#include "scene/wide_scene_2d.h"
#include "scene/zooming_rectangle.h"
#include "scene/fader_scenario.h"
#include "scene/fire_actions_track.h"
#include "scene/group.h"
#include "scene/scenario.h"
#include "scene/scenario_ex.h"
#include "scene/text_overlay.h"
#include "scene/texture_overlay.h"
#include "scene/timer.h"
#include "scene/typed_keys.h"

namespace Velto {
namespace {

// Tracks prune their keys; panels and lip-sync actions keep the answers of
// no hook until the layers that own them answer.
class CSceneOptimizeHooks final : public IOptimizeHooks {
public:
    bool OptimizeTrackKeys(CHierarchyObject& track) override {
        // The kind test is what makes the static_cast below valid. An object that is no track
        // reports false, the same answer a track gives when RemoveRedundantKeys returns false.
        if (!track.IsKindOf(CTrack::StaticClassInfo()))
            return false;
        return static_cast<CTrack&>(track).RemoveRedundantKeys();
    }
    std::string GetPanelTextureName(const CHierarchyObject&) override { return std::string(); }
    void HandOverLipsyncText(CHierarchyObject&) override {}
};

// Tracks make their compact stores before the save lists the tree.
class CSceneSaveHooks final : public ISaveHooks {
public:
    // Objects other than tracks pass through untouched. The predicate goes to the track unchanged;
    // nothing is asked of it here.
    void PrepareForBinarySave(CHierarchyObject& object,
                              const std::function<bool(const CHierarchyObject&)>& referenced) override {
        if (object.IsKindOf(CTrack::StaticClassInfo()))
            static_cast<CTrack&>(object).PrepareForBinarySave(referenced);
    }
};

ISaveHooks& GetSceneSaveHooks() {
    static CSceneSaveHooks hooks;
    return hooks;
}

} // namespace

IOptimizeHooks& GetSceneOptimizeHooks() {
    static CSceneOptimizeHooks hooks;
    return hooks;
}

// The returned type infos are dropped; the calls are made for their effect alone. A new scene
// class needs its own line here to be part of the list.
void RegisterSceneClasses() {
    CActionKey::StaticClassInfo();
    CKey::StaticClassInfo();
    CKeyColor::StaticClassInfo();
    CKeyVec2::StaticClassInfo();
    CKeyVec3::StaticClassInfo();
    CKeyBaseFloat::StaticClassInfo();
    CKeyFloat::StaticClassInfo();
    CKeyAngle::StaticClassInfo();
    CKeyBool::StaticClassInfo();
    CKeyQuaternion::StaticClassInfo();
    CKeyString::StaticClassInfo();
    CKeyFireAction::StaticClassInfo();
    CAction::StaticClassInfo();
    CActionColor::StaticClassInfo();
    CActionVec2::StaticClassInfo();
    CActionVec2Sin::StaticClassInfo();
    CActionVec3::StaticClassInfo();
    CActionFloat::StaticClassInfo();
    CActionBool::StaticClassInfo();
    CActionQuaternion::StaticClassInfo();
    CTrack::StaticClassInfo();
    CFireActionsTrack::StaticClassInfo();
    CTimer::StaticClassInfo();
    CScenario::StaticClassInfo();
    CBaseScene2D::StaticClassInfo();
    CWideScene2D::StaticClassInfo();
    CNonWideScene2D::StaticClassInfo();
    CZoomingRectangle::StaticClassInfo();
    CDockObject2D::StaticClassInfo();
    CTapIndicator::StaticClassInfo();
    CLink::StaticClassInfo();
    CScenarioEx::StaticClassInfo();
    CFaderScenario::StaticClassInfo();
    CGroup::StaticClassInfo();
    CTextOverlay::StaticClassInfo();
    CTextureOverlay::StaticClassInfo();
    // The setters take plain addresses, so the hooks must be objects that stay alive after this
    // function returns.
    SetOptimizeHooks(&GetSceneOptimizeHooks());
    SetSaveHooks(&GetSceneSaveHooks());
}

} // namespace Velto
