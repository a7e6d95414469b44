/*
 * Stretches a screen over its scene and opens it once per scene entry. OnEnter only raises
 * openPending_; the next Update clears it and calls the virtual Open, which derived screens fill
 * in. CFPK4MoreGames runs its open actions there and puts off its close actions to the message
 * loop. It also listens for dialogs on its owner, from creation or loading until Destroy takes the
 * connection back.
 */
#include "featurepack/widgets/publisher_screens.h"

#include <cmath>

#include "featurepack/services/feature_pack_internals.h"
#include "input/gesture_event_info.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CFPK4UI, CWidget, "CFPK4UI", 4);
VELTO_RTTI_CLASS(CFPK4MoreGames, CFPK4UI, "CFPK4MoreGames", 0);

namespace {

// A side under one unit would divide by zero.
float FractionScale(float size) {
    const float whole = std::trunc(size);
    // A side of 800.5 gives 800.5 / 800 = 1.000625, and a whole number gives exactly 1.
    return whole != 0.0f ? size / whole : 1.0f;
}

} // namespace

bool CFPK4UI::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPK4UI;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(
                  classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Scaled Container",
                                                                             VELTO_FIELD_OFFSET(C, scaledContainer))),
                  "Scale of this container will be adjusted to match height of the tallest drawn element.") != nullptr;
    ok = AddActionGroupField(classInfo, "Events", kOnOpenName) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", kOnCloseName) != nullptr && ok;
    return ok;
}

void CFPK4UI::Update(float seconds) {
    CWidget::Update(seconds);
    if (!openPending_)
        return;
    // Cleared before the call, so an entry that happens inside Open asks for another opening
    // instead of being lost.
    openPending_ = false;
    Open();
}

void CFPK4UI::OnEnter() {
    CWidget::OnEnter();
    // Only a request: two entries before the next update still open the screen once.
    openPending_ = true;
}

void CFPK4UI::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // During a load the fit waits for OnLoaded, so it comes after the stored values and replaces
    // them.
    if (!createdWhileLoading)
        FitToScene();
}

void CFPK4UI::OnLoaded() {
    CWidget::OnLoaded();
    FitToScene();
}

bool CFPK4UI::ContainsPoint(const vec2&) const { return false; }

void CFPK4UI::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGestureSimpleTouch); }

// Neutral defaults, so a derived screen overrides only what it needs; CFPK4MoreGames replaces Open
// and the Answers without an argument.
void CFPK4UI::ShowOrHide(bool) {}
bool CFPK4UI::Answers(const std::shared_ptr<CHierarchyObject>&) const { return false; }
bool CFPK4UI::Answers() const { return false; }
void CFPK4UI::Open() {}

void CFPK4UI::FitToScene() {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    // Without a 2D scene the widget keeps the place, size and input setting it had.
    if (!scene)
        return;
    const rect area = scene->GetSceneRect();
    const float width = area.right - area.left;
    const float height = area.bottom - area.top;
    // The corner is taken from the rectangle rather than assumed to be (0, 0): an area from -10 to
    // 790 puts the widget at -10 with a width of 800.
    SetPosition({area.left, area.top});
    SetRotation(0.0f);
    SetWidth(width);
    SetHeight(height);
    SetNoInput(false);
    SetScale({FractionScale(width), FractionScale(height)});
}

bool CFPK4MoreGames::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddFunction(MakeFunctionDef(kNotifyFunction, &CFPK4MoreGames::DoShowDialogNotify)) != nullptr;
}

void CFPK4MoreGames::OnCreated(bool createdWhileLoading) {
    CFPK4UI::OnCreated(createdWhileLoading);
    // Loading connects in OnLoaded instead, so a loaded screen does not get a second connection
    // from its creation.
    if (!createdWhileLoading)
        ConnectDialogNotify();
}

void CFPK4MoreGames::OnLoaded() {
    CFPK4UI::OnLoaded();
    ConnectDialogNotify();
}

void CFPK4MoreGames::ConnectDialogNotify() {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    if (!owner)
        return;
    // The owner is remembered only when the connection was made, so Destroy has nothing to undo
    // otherwise. The pointer is weak, so the screen does not keep its owner alive.
    if (owner->ConnectTrigger(kShowDialogEvent, GetSelf(), kNotifyFunction, false))
        connectedOwner_ = owner;
}

void CFPK4MoreGames::Destroy() {
    // The project outlives the screen: its dialogs must not reach a destroyed one.
    if (const std::shared_ptr<CHierarchyObject> owner = connectedOwner_.lock())
        // Made by the creation and again by each load: every one goes.
        while (owner->DisconnectTrigger(kShowDialogEvent, GetSelf(), kNotifyFunction)) {
        }
    connectedOwner_.reset();
    CFPK4UI::Destroy();
}

bool CFPK4MoreGames::Answers() const { return true; }

void CFPK4MoreGames::Open() {
    // The open actions run at once, inside the Update that called Open; the close actions follow
    // later even though the delay is 0.
    RunEventActions(kOnOpenName);
    // The screen may be gone by the time the loop runs the close.
    std::weak_ptr<CHierarchyObject> weak = GetSelf();
    RunAfterDelay(
        [weak] {
            // The callback holds a weak pointer and not this, so a destroyed screen is neither
            // kept alive nor touched; its close actions are then skipped.
            if (const std::shared_ptr<CHierarchyObject> self = weak.lock())
                self->RunEventActions(kOnCloseName);
        },
        0);
}

void CFPK4MoreGames::DoShowDialogNotify() {
    const CHierarchy* own = GetOwningHierarchy();
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    // The owner announces dialogs whatever scene is current, so a screen in another scene, or one
    // whose owner is not a project, ignores them.
    if (own == nullptr || !project || project->GetCurrentScene().get() != own)
        return;
    ShowOrHide(false);
}

} // namespace Velto
