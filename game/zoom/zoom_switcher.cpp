/*
 * Opens a close-up from a widget in a location: by a click, by using an item on it, or by holding
 * a dragged item over it for a while. All three ways end in OpenZoom, which passes the switcher to
 * the target as its opener; click and item use are first checked by MayOpenFromHere, the drag
 * timer only by IsActive. The drag way shares an armed flag, an anchor point and one named timer
 * between the drag handlers. Separately, hovering drives a glow: enter and leave only set its
 * direction, and Update advances its progress and colour.
 */
#include "game/zoom/zoom_switcher.h"

#include "config/porting_manager.h"
#include "core/log.h"
#include "game/objects/location.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "core/kyve_interface.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/objects/game_services.h"
#include "game/objects/highlight_settings_service.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_scene.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/group_snapshot.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/group_condition.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CZoomSwitcher, CGameObject, "CZoomSwitcher", 0);

namespace {

constexpr const char* kItemDragTimer = "ItemDrag";

// Unlike a comparison of names this accepts derived classes too. A class name that is not
// registered gives false.
bool IsOfClass(const CHierarchyObject& object, const char* className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo && object.IsKindOf(classInfo.get());
}

float DwellRestartDistance() {
    IKyve* core = GetEngineCore();
    const float dpi = core != nullptr ? GetDeviceDpi(core->GetDeviceTypeInfo().get(), core->IsDeviceSimulation())
                                      : GetDeviceDpi(nullptr, false);
    // Dividing by 2.54 turns dots per inch into dots per centimetre, so the distance is 4 mm on
    // any screen: 254 dpi gives 100 * 0.4 = 40 pixels.
    return dpi / 2.54f * 0.4f;
}

// Without an inventory or a hint system 1 s; without a selected item the inventory's drag
// time; otherwise that time when the hint system finds a use for the item in the target, and
// the longer "bad item" time when it does not.
float DwellSeconds(const std::shared_ptr<CZoomContent>& target) {
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    IHintService* hints = GetHintService();
    if (!inventory || hints == nullptr)
        return 1.0f;
    const std::shared_ptr<CItem> item = inventory->GetSelectedItem();
    if (!item || hints->ItemHasUseIn(target, item))
        return inventory->GetItemDragTimeOverZoomSwitcher();
    return inventory->GetBadItemDragTimeOverZoomSwitcher();
}

// False without the settings or their "ZoomSwitcher" group.
bool ZoomSwitcherHighlight(SHighlightGroupSettings& outSettings) {
    IHighlightSettingsService* settings = GetHighlightSettingsService();
    return settings != nullptr && settings->GetGroup("ZoomSwitcher", outSettings);
}

// The class's own "Conditions" entry while it is registered: the group is then checked every
// frame without a look-up by name, its walk kept by the switcher.
std::weak_ptr<CClassField>& SwitcherConditionsField() {
    static std::weak_ptr<CClassField> field;
    return field;
}

const std::string& SwitcherConditionsName() {
    static const std::string name = "Conditions";
    return name;
}

} // namespace

bool CZoomSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CZoomSwitcher;
    const std::shared_ptr<CClassField> conditions = AddConditionGroupField(classInfo);
    // Held weakly, so this does not keep the entry alive; once it is gone, CheckConditions goes
    // back to the look-up by name.
    SwitcherConditionsField() = conditions;
    bool ok = conditions != nullptr;
    // The call stands before "&& ok" so that every later member is still registered after an
    // earlier one failed; the other order would skip it.
    ok = AddActionGroupField(classInfo, "Events", "OnCloseUp") != nullptr && ok;
    ok = classInfo->AddField(CreateIntField("", "Cursor Type", VELTO_FIELD_OFFSET(C, cursorType_))) != nullptr && ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateReferenceField<CZoomContent>("", "Target", VELTO_FIELD_OFFSET(C, target_))),
             "Select the ZoomContent object which this switcher should open.") != nullptr &&
         ok;
    // The field is one bit of objectFlags_, not a bool of its own.
    ok = classInfo->AddField(CreateFlagField("", "Turn off glimmering after visit", VELTO_FIELD_OFFSET(C, objectFlags_),
                                             kNoGlimmerAfterVisit)) != nullptr &&
         ok;
    ok = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &C::UseOnObject)) && ok;
    // ArmDwell gives the timer this name as a string, so the two must stay the same or the dwell
    // never opens anything.
    ok = classInfo->AddFunction(MakeFunctionDef("DraggedOverEvent", &C::DraggedOverEvent)) && ok;
    return ok;
}

// Clears just this bit and leaves the other bits of the shared flags as they were.
CZoomSwitcher::CZoomSwitcher() { objectFlags_ &= ~kNoGlimmerAfterVisit; }

CZoomSwitcher::~CZoomSwitcher() = default;

std::shared_ptr<CZoomContent> CZoomSwitcher::GetTarget() const { return target_.Lock(); }

// Null or an object that is not a zoom content is ignored, so this cannot be used to clear the
// target. The target is stored by GUID through the reflected property.
void CZoomSwitcher::SetTarget(const std::shared_ptr<CHierarchyObject>& object) {
    if (const std::shared_ptr<CZoomContent> content = DynamicCast<CZoomContent>(object))
        if (const std::shared_ptr<IProperty> property = FindProperty("Target", ""))
            property->SetGuid(content->GetGuid());
}

bool CZoomSwitcher::CheckConditions() {
    if (SwitcherConditionsField().expired())
        return CheckConditionGroup(SwitcherConditionsName(), 1);
    return CheckRegisteredConditionGroup(*this, SwitcherConditionsName(), 1, &conditionsCache_);
}

// Beyond the base state and the conditions, the target must resolve and must not be expired; a
// switcher without a target is therefore never active.
bool CZoomSwitcher::IsActive() const {
    if (!CGameObject::IsActive())
        return false;
    // The condition group is evaluated through the widget's non-const walk.
    if (!const_cast<CZoomSwitcher*>(this)->CheckConditions())
        return false;
    const std::shared_ptr<CZoomContent> target = target_.Lock();
    return target && !target->IsExpired();
}

void CZoomSwitcher::WarnOfDataMistakes() const {
    CGameObject::WarnOfDataMistakes();
    const std::shared_ptr<CZoomContent> target = target_.Lock();
    std::shared_ptr<CHierarchyObject> scene = target ? target->GetParent() : nullptr;
    // Climbs to the nearest zoom scene above the target. A target outside every zoom scene ends
    // with a null scene and gives no warning, nor does one in the switcher's own tree.
    while (scene && scene->GetClassName() != "CZoomScene")
        scene = scene->GetParent();
    CHierarchy* tree = scene ? scene->GetOwningHierarchy() : nullptr;
    if (tree == nullptr || tree == GetOwningHierarchy())
        return;
    // A tree without a location (the HUD's) is shown over every place.
    const std::shared_ptr<CHierarchyObjectCollection> places = tree->CollectObjectsOfClass(CLocation::StaticClassInfo());
    if (places && places->GetCount() != 0)
        WarnOfTargetInAnotherPlace(DataPlaceOf(*this), scene->GetFullPath());
}

void CZoomSwitcher::WarnOfTargetInAnotherPlace(const std::string& place, const std::string& zoomScene) {
    VELTO_LOG(LogWarning,
              "%s: \"Target\" is a close-up in another place's zoom scene (%s): it opens there, unseen, and a click "
              "here shows nothing; move it under this place's zoom scene, or out of every zoom scene with \"Shared\" "
              "set",
              place.c_str(), zoomScene.c_str());
}

bool CZoomSwitcher::MayOpenFromHere() {
    if (!CheckConditions() || !IsActive())
        return false;
    // A switcher behind an open close-up does not react.
    return !IsZoomOpen() || IsInOpenZoom();
}

void CZoomSwitcher::OpenZoom() {
    const std::shared_ptr<CZoomContent> target = target_.Lock();
    // A visible target is left alone, so a second click or a timer that fires late neither
    // restarts the show nor runs "OnCloseUp" again.
    if (!target || target->IsVisible())
        return;
    if ((objectFlags_ & kNoGlimmerAfterVisit) != 0)
        SetGlimmerEnabled(false);
    target->ShowFrom(LockSelf());
    RunEventActions("OnCloseUp");
}

void CZoomSwitcher::MouseClick(std::int32_t button, const vec2& position) {
    // A handler run by the base click may drop the last outside reference to this switcher; the
    // local one keeps it alive until the method returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CGameObject::MouseClick(button, position);
    // Other buttons still reach the base class but open nothing.
    if ((button == 0 || button == 3) && MayOpenFromHere())
        OpenZoom();
}

void CZoomSwitcher::UseOnObject(std::shared_ptr<CHierarchyObject> item) { TryUseItem(item); }

// True means that the switcher accepted the item, also when OpenZoom then found the target already
// visible.
bool CZoomSwitcher::TryUseItem(const std::shared_ptr<CHierarchyObject>& item) {
    if (!item || !AcceptsItems() || !MayOpenFromHere())
        return false;
    OpenZoom();
    return true;
}

void CZoomSwitcher::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    // The cursor changes only for a switcher that can be used, while MouseLeave resets it in every
    // case.
    if (IsActive())
        if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
            cursor->SetCursorType(kCursorLayer, GetCursorType());
    // The glow fades in whether or not the switcher can open.
    SHighlightGroupSettings settings;
    if (!ZoomSwitcherHighlight(settings) || !settings.enabled || GetTextureName().empty())
        return;
    // Created on the first hover and kept for later ones. If creation fails the state is left
    // alone, and the next hover tries again.
    if (!highlightImage_) {
        highlightImage_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (!highlightImage_)
            return;
        highlightImage_->SetBlendMode(GfxBlendAdditive);
        highlightImage_->SetImage(GetTextureName());
        highlightImage_->SetSize(GetWidth(), GetHeight());
        // Dark until the next update gives it its colour.
        highlightImage_->SetColor(color{0.0f, 0.0f, 0.0f, 1.0f});
        highlightImage_->SetVisible(true);
    }
    // The progress is not reset, so entering during a fade-out brightens from the current level
    // without a jump.
    highlightState_ = kFadingIn;
}

void CZoomSwitcher::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kCursorLayer, std::string());
    if (highlightImage_)
        highlightState_ = kFadingOut;
}

void CZoomSwitcher::Update(float seconds) {
    CGameObject::Update(seconds);
    SHighlightGroupSettings settings;
    if (ZoomSwitcherHighlight(settings)) {
        if (highlightState_ == kFadingIn) {
            // With a fade-in time of 0.5 s a frame of 0.1 s adds 0.2, so the glow is full after
            // five frames. The lower bound on the time prevents a division by zero and makes a
            // time of 0 finish practically at once.
            highlightProgress_ += seconds / (settings.fadeInTime > 0.0001f ? settings.fadeInTime : 0.0001f);
            if (highlightProgress_ >= 1.0f) {
                highlightProgress_ = 1.0f;
                highlightState_ = kIdle;
            }
        } else if (highlightState_ == kFadingOut) {
            highlightProgress_ -= seconds / (settings.fadeOutTime > 0.0001f ? settings.fadeOutTime : 0.0001f);
            if (highlightProgress_ <= 0.0f) {
                highlightProgress_ = 0.0f;
                highlightState_ = kIdle;
            }
        }
        // Applied on every update, not just while fading, so the glow follows changes of the
        // widget's own colour.
        ApplyHighlightColor(settings.intensity);
    }
    // Asks the base on purpose: this class's IsActive is already false for an expired target, and
    // the input would then never be disabled.
    if (!CGameObject::IsActive() || !CheckConditions())
        return;
    if (const std::shared_ptr<CZoomContent> target = target_.Lock(); target && target->IsExpired())
        DisableInput();
}

void CZoomSwitcher::ApplyHighlightColor(float intensity) {
    if (!highlightImage_)
        return;
    color tint = GetColorAbsolute();
    // Intensity and progress scale the alpha only: an alpha of 1 with intensity 0.8 at half
    // progress gives 0.4.
    tint.a *= intensity * highlightProgress_;
    highlightImage_->SetColor(tint);
}

void CZoomSwitcher::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!highlightImage_ || !field)
        return;
    // The glow is a separate image with its own size, so it has to be resized along with the
    // widget.
    if (const std::string& name = field->GetName(); name == "Width" || name == "Height")
        highlightImage_->SetSize(GetWidth(), GetHeight());
}

// The base call goes first, so the glow takes its order number after any that the base takes.
void CZoomSwitcher::UpdateGfxLayer(bool changed) {
    CGameObject::UpdateGfxLayer(changed);
    if (IGfxRenderer* renderer = GetGfxRendererPointer(); renderer != nullptr && highlightImage_)
        highlightImage_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

void CZoomSwitcher::UpdateGfxObjects() {
    CGameObject::UpdateGfxObjects();
    SHighlightGroupSettings settings;
    if (ZoomSwitcherHighlight(settings))
        ApplyHighlightColor(settings.intensity);
}

void CZoomSwitcher::Destroy() {
    // The base releases the drawables, the glow among them.
    CGameObject::Destroy();
    highlightImage_.reset();
    target_.SetGuid(KYVE_GUID{});
}

void CZoomSwitcher::ObjectDragEnter(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) {
    if (!object)
        return;
    // Only dragged inventory objects start the dwell; anything else leaves it unarmed, and
    // ObjectDragMove then ignores the drag.
    const bool item = IsOfClass(*object, "CInventorySlot") || IsOfClass(*object, "CItemBox") ||
                      IsOfClass(*object, "CItemObject") || IsOfClass(*object, "CItemV2Widget");
    if (item)
        ArmDwell(info.position);
}

void CZoomSwitcher::ObjectDragMove(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo& info) {
    if (!dragArmed_)
        return;
    const float dx = info.position.x - dragAnchor_.x;
    const float dy = info.position.y - dragAnchor_.y;
    // Measured from the anchor, not from the previous move, so slow drifting adds up. At 254 dpi a
    // move of 30 pixels keeps the timer running, and a second one the same way, now 60 from the
    // anchor, starts the wait again from there.
    if (std::sqrt(dx * dx + dy * dy) > DwellRestartDistance())
        ArmDwell(info.position);
}

bool CZoomSwitcher::ObjectDragLeave(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {
    DisarmDwell();
    return false;
}

// A drop only ends the dwell; it does not open the close-up by itself.
bool CZoomSwitcher::ObjectDragDrop(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) {
    DisarmDwell();
    return false;
}

void CZoomSwitcher::DraggedOverEvent() {
    // Opens without the open-zoom rule of the click, and stays armed.
    if (dragArmed_ && IsActive())
        OpenZoom();
}

// Used for the first entry and for each restart. The waiting time is worked out anew each time, so
// it follows the item selected at that moment.
void CZoomSwitcher::ArmDwell(const vec2& point) {
    dragArmed_ = true;
    dragAnchor_ = point;
    StartTimer(kItemDragTimer, "DraggedOverEvent", DwellSeconds(target_.Lock()), false);
}

void CZoomSwitcher::DisarmDwell() {
    // Leave and drop may both arrive for one drag; the second finds nothing armed and does not
    // touch the timer.
    if (!dragArmed_)
        return;
    StopTimer(kItemDragTimer);
    dragArmed_ = false;
}

} // namespace Velto
