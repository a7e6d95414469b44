/*
 * Shows, hides and expires the contents that a zoom scene displays, in plain, mini and pop-up
 * kinds. ShowFrom is the common way in: it finds the scene, or moves a shared content into the
 * current one, fills transition_, lets the content and its opener adjust it, hands the content to
 * the scene and then runs the events. Hide works through the scene as well. expiredCounter_ blocks
 * showing once it reaches 0, and contentNode_ remembers where a moved content came from, so that
 * DetachFromZoomScene can put it back.
 */
#include "game/zoom/zoom_content.h"

#include "core/value_text.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/zoom_scene.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CZoomContent, CLogicObject, "CZoomContent", 0);
VELTO_RTTI_CLASS(CMiniZoomContent, CZoomContent, "CMiniZoomContent", 0);
VELTO_RTTI_CLASS(CPopUpContent, CZoomContent, "CPopUpContent", 0);

namespace {

constexpr const char* kForceOneScene = "Force One Scene";
constexpr const char* kDynamicGroup = "Dynamic";
// Start point when no opener widget is known; the position offset is not added to it.
const vec2 kDefaultStart{512.0f, 384.0f};

// The nearest ancestor whose class is exactly the zoom scene's; derived classes do not count.
std::shared_ptr<CZoomScene> FindOwningZoomScene(const CHierarchyObject& object) {
    for (std::shared_ptr<CHierarchyObject> up = object.GetParent(); up; up = up->GetParent())
        if (up->GetClassName() == "CZoomScene")
            return DynamicCast<CZoomScene>(up);
    return nullptr;
}

// The first zoom scene of the project's current scene, for a content shared among locations.
std::shared_ptr<CZoomScene> FindCurrentSceneZoomScene(const CHierarchyObject& object) {
    // Gives null when the owner is not a project, no scene is current, or the current scene has no
    // zoom scene.
    const auto project = DynamicCast<CProject>(object.GetHierarchyOwner());
    const std::shared_ptr<CHierarchy> current = project ? project->GetCurrentScene() : nullptr;
    if (!current)
        return nullptr;
    const std::shared_ptr<CHierarchyObjectCollection> scenes = current->CollectObjectsOfClass(CZoomScene::StaticClassInfo());
    if (!scenes || scenes->GetCount() == 0)
        return nullptr;
    return DynamicCast<CZoomScene>(scenes->GetItem(0));
}

// Null without a service or an active inventory, so callers test the result before use.
IHOInventory* ActiveHOInventory() {
    IHiddenObjectService* service = GetHiddenObjectService();
    return service != nullptr ? service->GetActiveHOInventory() : nullptr;
}

// Null when the class is not registered. The root is used unchecked, so callers must pass an
// existing one.
std::shared_ptr<CHierarchyObjectCollection> CollectNamedClass(const std::shared_ptr<CHierarchyObject>& root,
                                                              const char* className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo ? root->CollectDescendantsOfClass(classInfo) : nullptr;
}

} // namespace

bool CZoomContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CZoomContent;
    bool ok = true;
    // The field is already added when the lambda runs, so a failure is remembered in ok without
    // skipping later fields.
    const auto check = [&ok](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    CClassTypeInfo::BeginGroup("Logic");
    check(SetFieldDescription(
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Content Node", VELTO_FIELD_OFFSET(C, contentNode_))),
        "The node where the content of a Zoom will be displayed."));
    check(SetFieldDescription(
        classInfo->AddField(CreateIntField("", "Expired Counter", VELTO_FIELD_OFFSET(C, expiredCounter_))),
        "When this value reaches 0, the Zoom will be closed and deactivated automatically. This value can be "
        "decremented using actions."));
    check(SetFieldDescription(classInfo->AddField(CreateBoolField("", "Shared", VELTO_FIELD_OFFSET(C, shared_))),
                              "Select this flag to indicate that this ZoomContent is shared among different locations."));
    check(SetFieldDescription(
        classInfo->AddField(CreateVec2Field("", "Position Offset", VELTO_FIELD_OFFSET(C, positionOffset_))),
        "An offset applied to default Zoom position for this ZoomContent object."));
    // Stored as the kShown bit of objectFlags_, the same bit that ShowFrom sets to run
    // "OnFirstShow" just once while it stays set.
    check(ApplyFieldFlags(classInfo->AddField(CreateFlagField("", "Shown", VELTO_FIELD_OFFSET(C, objectFlags_), kShown)),
                          kFieldFlagReported));
    check(ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "HO zoom", VELTO_FIELD_OFFSET(C, hoZoom_))),
                          kFieldFlagReported));
    CClassTypeInfo::BeginGroup("");
    // These group names must match the strings passed to RunEventActions.
    for (const char* event : {"OnExpired", "OnShow", "OnFirstShow", "OnHiding", "OnHide"})
        check(AddActionGroupField(classInfo, "Events", event));
    classInfo->AddFunction(MakeFunctionDef("DecExpiredCounter", &C::DecExpiredCounter));
    classInfo->AddTrigger(CreateVoidTriggerDef("AfterShow"));
    classInfo->AddTrigger(CreateVoidTriggerDef("OnHiding"));
    return ok;
}

CZoomContent::CZoomContent() = default;

CZoomContent::~CZoomContent() = default;

void CZoomContent::SetSoundNames(const char* openSound, const char* closeSound) {
    openSound_ = openSound;
    closeSound_ = closeSound;
}

// forcedShown_ works one way in this and the next two methods: it can turn a negative base answer
// into a positive one, never the reverse. IsActive follows through IsVisible.
bool CZoomContent::IsVisible() const { return forcedShown_ || CLogicObject::IsVisible(); }

bool CZoomContent::IsEnabled() const { return forcedShown_ || CLogicObject::IsEnabled(); }

bool CZoomContent::IsInputEnabled() const { return forcedShown_ || CLogicObject::IsInputEnabled(); }

bool CZoomContent::IsActive() const { return IsVisible(); }

// Only exactly 0 is expired; a negative counter means no limit.
bool CZoomContent::IsExpired() const { return expiredCounter_ == 0; }

// The sender of the event becomes the opener, whose position starts the transition if it is a
// widget.
void CZoomContent::Show(const SEventCallInfo& info) { ShowFrom(info.sender); }

void CZoomContent::ShowNow() { ShowFrom(nullptr); }

void CZoomContent::ShowFrom(const std::shared_ptr<CRttiClass>& opener) {
    // Events and the scene's steps may delete the content.
    const auto self = std::static_pointer_cast<CZoomContent>(GetSelf());
    std::shared_ptr<CZoomScene> scene = FindOwningZoomScene(*this);
    // A scene that is visible but disabled turns the request away before anything has changed.
    if (scene && scene->IsVisible() && !scene->IsEnabled())
        return;
    // A shared content outside a zoom scene is hidden and moved under the current one. It must not
    // be visible afterwards, or the check below would end the request. The scene is looked up
    // again because AttachToZoomScene leaves the content in place when the scene offers no node
    // for its class.
    if (!scene && shared_) {
        if (const std::shared_ptr<CZoomScene> shared = FindCurrentSceneZoomScene(*this)) {
            if (const std::shared_ptr<IProperty> visible = FindProperty("Visible", ""))
                visible->SetBool(false);
            AttachToZoomScene(shared);
            scene = FindOwningZoomScene(*this);
        }
    }
    if (IsExpired() || IsVisible())
        return;

    const std::shared_ptr<CWidget> openerWidget = DynamicCast<CWidget>(opener);
    // The opener's position is absolute, so the offset is converted to world space before the two
    // are added. An opener at (300, 200) with a converted offset of (10, -20) starts the
    // transition at (310, 180).
    const vec2 offset = scene ? scene->LocalVectorToWorld(positionOffset_) : positionOffset_;
    transition_.opener = openerWidget;
    transition_.prepared = 1;
    if (openerWidget) {
        const vec2& at = openerWidget->GetPositionAbsolute();
        transition_.startPosition = vec2{at.x + offset.x, at.y + offset.y};
    } else {
        transition_.startPosition = kDefaultStart;
    }
    // transition_ outlives a single show, so each field is reset here; otherwise settings of an
    // earlier opener would carry over.
    transition_.hasHideTarget = 0;
    transition_.hideTargetPosition = vec2{};
    transition_.scaleFromOpenerOnHide = 0;
    transition_.useRotation = 0;
    transition_.useCustomSize = 0;
    transition_.rotation = 0.0f;
    transition_.hideOpenerOnShow = 0;
    transition_.showOpenerAfterHide = 0;
    transition_.showParticles = 0;
    transition_.hostsMiniHO = 0;
    // The content adjusts first and the opener second, so the opener wins where both write the
    // same field.
    AdjustZoomParameters(transition_);
    if (openerWidget)
        openerWidget->AdjustZoomParameters(transition_);
    // Without a scene the request ends with transition_ filled in, but nothing is shown and no
    // event runs.
    if (!scene)
        return;

    // Showing a pop-up while a pop-up is open closes the open one instead.
    if (const std::shared_ptr<CZoomContent> current = scene->GetContent();
        current && current->GetClassName() == GetClassName() && GetClassName() == kPopUpClass) {
        // The request is used up by closing; this pop-up needs another Show to appear.
        scene->Hide();
        return;
    }
    // Converted only now, since the adjusting steps may have changed both points. A mini zoom
    // keeps world coordinates unless the scene has a first position key for it.
    const bool isMiniZoom = IsKindOf(CMiniZoomContent::StaticClassInfo().get());
    if (!isMiniZoom || scene->GetPositionFirstKey(*this)) {
        transition_.startPosition = scene->WorldToLocal(transition_.startPosition, false);
        transition_.hideTargetPosition = scene->WorldToLocal(transition_.hideTargetPosition, false);
    }
    scene->SetContent(self);
    // Set after the adjusting steps, so the search result replaces anything they wrote to this
    // field.
    transition_.hostsMiniHO = ContainsHOInstance() ? 1 : 0;
    scene->ShowNow();
    if (IHintService* hints = GetHintService())
        hints->CancelHint();
    RunEventActions("OnShow");
    if (!WasShown()) {
        // Marked before the actions run, so WasShown is already true for them. "OnShow" comes
        // before "OnFirstShow" on the first showing.
        objectFlags_ |= kShown;
        RunEventActions("OnFirstShow");
    }
    PlayNamedSound(openSound_);
}

// Does nothing unless the scene is showing this very content, so that one content cannot close
// another's close-up.
void CZoomContent::Hide() {
    const std::shared_ptr<CZoomScene> scene = FindOwningZoomScene(*this);
    if (scene && scene->GetContent().get() == this)
        scene->Hide();
}

void CZoomContent::AttachToZoomScene(const std::shared_ptr<CZoomScene>& scene) {
    // Must precede Reparent, which changes the parent. A home already set is kept, so attaching
    // again does not replace it with a zoom node.
    if (contentNode_.IsNull())
        contentNode_ = GetParent();
    objectFlags_ &= ~kVisible;
    const std::shared_ptr<CHierarchyObject> node = scene ? scene->GetContentNode(GetClassName()) : nullptr;
    if (!node)
        return;
    Reparent(node, false);
    // Pop-ups and mini zooms sit at the node's origin. A plain zoom is centred if the scene allows
    // custom sizes: 600 by 400 in an 800 by 600 area goes to (100, 100). Otherwise the position
    // stays unchanged.
    const std::string& className = GetClassName();
    if (className == kPopUpClass || className == kMiniZoomClass) {
        SetPosition(vec2{});
    } else if (className == kZoomClass && scene->AllowsCustomSizeZooms()) {
        const vec2& area = scene->GetDefaultZoomSize();
        SetPosition(vec2{(area.x - GetWidth()) * 0.5f, (area.y - GetHeight()) * 0.5f});
    }
}

void CZoomContent::DetachFromZoomScene() {
    // Without a home that resolves the content stays where it is rather than losing its parent.
    const std::shared_ptr<CHierarchyObject> home = contentNode_.Lock();
    if (!home)
        return;
    Reparent(home, false);
    // The remembered home is given up only after the move back has been made.
    contentNode_.SetGuid(KYVE_GUID{});
}

void CZoomContent::PlayCloseSound() { PlayNamedSound(closeSound_); }

// Going from 2 to 1 has no further effect; going from 1 to 0 closes the zoom and then runs
// "OnExpired". From then on ShowFrom refuses to show the content.
void CZoomContent::DecExpiredCounter() {
    // The default -1 never counts down, and 0 stays 0.
    if (expiredCounter_ < 1)
        return;
    --expiredCounter_;
    if (expiredCounter_ != 0)
        return;
    // Holds the object through the closing and the actions, either of which may drop other
    // references to it.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    Hide();
    RunEventActions("OnExpired");
}

// Runs the actions while one count is left and does not change the counter.
void CZoomContent::FireLastUse() {
    if (expiredCounter_ == 1)
        RunEventActions("OnExpired");
}

// Takes the step as a member pointer, so that resuming and suspending walk the descendants in the
// same way.
void CZoomContent::ForEachLogicObject(void (CLogicObject::*step)()) {
    const std::shared_ptr<CHierarchyObjectCollection> objects =
        CollectDescendantsOfClass(CLogicObject::StaticClassInfo());
    if (!objects)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : objects->GetObjects())
        if (const auto logic = DynamicCast<CLogicObject>(object))
            (logic.get()->*step)();
}

void CZoomContent::OnZoomShown() {
    ForEachLogicObject(&CLogicObject::Resume);
    if (IHOInventory* inventory = ActiveHOInventory())
        inventory->NotifyEffects();
}

// Concerns the hidden object inventory alone; the logic objects are suspended later, in
// OnZoomHidden.
void CZoomContent::OnZoomHiding() {
    if (IHOInventory* inventory = ActiveHOInventory())
        inventory->RunPendingEffects();
}

void CZoomContent::OnZoomHidden() {
    ForEachLogicObject(&CLogicObject::Suspend);
    if (IHOInventory* inventory = ActiveHOInventory())
        inventory->NotifyEffects();
}

bool CZoomContent::ContainsHOInstance() const {
    IHiddenObjectService* service = GetHiddenObjectService();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (service == nullptr || !self)
        return false;
    // Collecting by the base class covers descendants of every kind; the search ends at the first
    // instance found.
    const std::shared_ptr<CHierarchyObjectCollection> all = self->CollectDescendantsOfClass(CHierarchyObject::StaticClassInfo());
    if (!all)
        return false;
    for (const std::shared_ptr<CHierarchyObject>& object : all->GetObjects())
        if (service->IsHOInstance(*object))
            return true;
    return false;
}

// The button belongs to the scene, so there is none to return while no zoom scene is visible.
std::shared_ptr<CWidget> CZoomContent::GetCloseButton() const {
    const std::shared_ptr<CZoomScene> scene = GetVisibleZoomScene();
    return scene ? FindCloseButton(scene->GetCloseButtonHost()) : nullptr;
}

// A live property takes precedence over the value kept from loading. With neither, the result is
// false and outValue is untouched, so callers must check the result before reading the value.
bool CZoomContent::ReadForceOneScene(bool& outValue) const {
    if (const std::shared_ptr<IProperty> property = FindProperty(kForceOneScene, kDynamicGroup))
        return property->GetBool(outValue);
    if (!forceOneScene_)
        return false;
    outValue = *forceOneScene_;
    return true;
}

bool CZoomContent::ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) {
    if (name != kForceOneScene || group != kDynamicGroup)
        return CLogicObject::ApplyUnknownProperty(name, group, text);
    bool value = false;
    // Text that does not parse leaves the stored value alone, yet the property still counts as
    // handled.
    if (TryParseBool(text.data(), text.size(), value))
        forceOneScene_ = value;
    return true;
}

// The search starts at the parent of the mini zoom node, so it also finds a button placed beside
// that node.
std::shared_ptr<CWidget> CMiniZoomContent::GetCloseButton() const {
    const std::shared_ptr<CZoomScene> scene = GetVisibleZoomScene();
    const std::shared_ptr<CHierarchyObject> node = scene ? scene->GetMiniZoomNode() : nullptr;
    return node ? FindCloseButton(node->GetParent()) : nullptr;
}

// Runs after the base constructor, so these names replace the sounds set there.
CPopUpContent::CPopUpContent() { SetSoundNames("Pop-Up_in_Generic", "Pop-Up_out_Generic"); }

// A pop-up carries its own button, so the search covers its subtree and needs no visible scene.
std::shared_ptr<CWidget> CPopUpContent::GetCloseButton() const { return FindCloseButton(GetSelf()); }

void CPopUpContent::OnActivate() {
    // Skips the 2D object's step, which would start every picture whatever the visibility.
    CVisibleObject::OnActivate();
    if (IsVisible())
        for (const auto& object : GetGfxObjects())
            object->Activate();
}

// Keeps the pictures in step with later visibility changes, where OnActivate covers only the
// moment of activation.
void CPopUpContent::UpdateGfxVisibility() {
    CZoomContent::UpdateGfxVisibility();
    ActivateGfxWithVisibility(*this);
}

// Plain buttons are considered only when there is no image button. Among several, the first
// visible one wins; if all are hidden, the first of the list is returned. A single button is
// returned without a visibility check.
std::shared_ptr<CWidget> FindCloseButton(const std::shared_ptr<CHierarchyObject>& root) {
    if (!root)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> found = CollectNamedClass(root, "CImageButton");
    if (!found || found->GetCount() == 0)
        found = CollectNamedClass(root, "CButton");
    if (!found || found->GetCount() == 0)
        return nullptr;
    if (found->GetCount() > 1)
        for (const std::shared_ptr<CHierarchyObject>& button : found->GetObjects())
            if (button->IsVisible())
                return DynamicCast<CWidget>(button);
    return DynamicCast<CWidget>(found->GetItem(0));
}

// Leaves the pictures alone while the hierarchy is missing or inactive, so that a visibility
// change cannot start them early.
void ActivateGfxWithVisibility(CHierarchyObject2D& object) {
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    if (hierarchy == nullptr || !hierarchy->IsActive())
        return;
    const bool visible = object.IsVisible();
    for (const auto& gfx : object.GetGfxObjects()) {
        if (visible)
            gfx->Activate();
        else
            gfx->Deactivate();
    }
}

} // namespace Velto
