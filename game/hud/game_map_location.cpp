/*
 * Keeps the state of places on the map and turns it into textures, markers, hover effects and
 * clicks. The base class fades and scales a highlight: Zoom and Unzoom set a signed speed, and
 * Update moves hoverProgress_ by it. A location binds itself to the root of its scene at the first
 * successful enter, and its flags change as scenes are entered and neighbours revealed. A
 * macro-location sets its own flags from its sub-locations each time RefreshLook runs, and a
 * sub-location's RefreshLook calls it. Flags must therefore be set before RefreshLook is called.
 */
#include "game/hud/game_map_location.h"

#include "core/kyve_interface.h"
#include "game/hud/game_map.h"
#include "game/hud/game_map_connector.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_nodes.h"
#include "game/zoom/hierarchy_switcher.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/hierarchy_root.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <iterator>

namespace Velto {

VELTO_RTTI_CLASS(CGameMapLocationBase, CPanel, "CGameMapLocationBase", 0);
VELTO_RTTI_CLASS(CGameMapLocation, CGameMapLocationBase, "CGameMapLocation", 0);
VELTO_RTTI_CLASS(CGameMapMacroLocation, CGameMapLocationBase, "CGameMapMacroLocation", 0);

namespace {

constexpr float kMarkerDefaultSize = 100.0f;
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

std::shared_ptr<ICursor> MapCursor() { return GetCoreCursor(); }

Matrix4 Translation(float x, float y) { return Matrix4::MakeTranslation(vec3{x, y, 0.0f}); }

} // namespace

std::shared_ptr<CGameMap> FindOwningGameMap(const CHierarchyObject& object) {
    return DynamicCast<CGameMap>(object.FindAncestorOfClass(CGameMap::StaticClassInfo().get()));
}

std::shared_ptr<CProject> FindOwningProject(const CHierarchyObject& object) {
    // The owner of the object's hierarchy comes first; the global project is used only when that
    // owner is not a project.
    if (std::shared_ptr<CProject> owner = DynamicCast<CProject>(object.GetHierarchyOwner()))
        return owner;
    return CProject::GetProject();
}

// Without an engine core, a profile manager or an active profile the result is kNoActiveProfile,
// so callers can tell a missing profile from a difficulty.
std::int32_t ActiveProfileMode() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<CProfileManager> profiles = core != nullptr ? core->GetProfileManager() : nullptr;
    const std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    return profile ? profile->GetDifficulty() : kNoActiveProfile;
}

// CGameMapLocationBase.

bool CGameMapLocationBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGameMapLocationBase;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        // After the add: only then does a text field's editor flag choose its editor.
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Normal Texture", VELTO_FIELD_OFFSET(C, normalTexture)), kFieldFlagFileName);
    add(CreateStringField("", "Grey Texture", VELTO_FIELD_OFFSET(C, greyTexture)), kFieldFlagFileName);
    add(CreateStringField("", "Available Texture", VELTO_FIELD_OFFSET(C, availableTexture)), kFieldFlagFileName);
    add(CreateStringField("", "Over Texture", VELTO_FIELD_OFFSET(C, overTexture)), kFieldFlagFileName);
    add(CreateStringField("", "Locked Texture", VELTO_FIELD_OFFSET(C, lockedTexture)), kFieldFlagFileName);
    add(CreateStringField("", "Context String", VELTO_FIELD_OFFSET(C, contextString)), kFieldFlagStringEditor14);
    add(CreateVec2Field("", "Action Available Offset", VELTO_FIELD_OFFSET(C, actionAvailableOffset)));
    add(CreateVec2Field("", "You Are Here Offset", VELTO_FIELD_OFFSET(C, youAreHereOffset)));
    add(CreateBoolField("", "Additive Over", VELTO_FIELD_OFFSET(C, additiveOver)));
    add(CreateVec2Field("", "Saved Scale", VELTO_FIELD_OFFSET(C, savedScale)), kFieldFlagReported);
    add(CreateBoolField("", "First Load", VELTO_FIELD_OFFSET(C, firstLoad)), kFieldFlagReported);
    add(CreateBoolField("", "Reachable", VELTO_FIELD_OFFSET(C, reachable)), kFieldFlagReported);
    add(CreateBoolField("", "Visited", VELTO_FIELD_OFFSET(C, visited)), kFieldFlagReported);
    add(CreateBoolField("", "Revealed", VELTO_FIELD_OFFSET(C, revealed)), kFieldFlagReported);
    add(CreateBoolField("", "Locked", VELTO_FIELD_OFFSET(C, locked)), kFieldFlagReported);
    // The call stands before ok in the expression, so the remaining events are still registered
    // after one has failed.
    for (const char* event :
         {"OnLocationClicked", "OnLocationClickedEx", "OnLocationZoomed", "OnLocationUnzoomed", "OnRemoveMeHideRequest"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CGameMapLocationBase::CGameMapLocationBase() = default;

CGameMapLocationBase::~CGameMapLocationBase() = default;

std::int32_t CGameMapLocationBase::GetCursorType(const CGameMap* map) const {
    return map != nullptr ? map->GetMapCursorType() : 0;
}

// Gives a blank image of default size, or null when no 2D image can be made. The real texture and
// size come in OnLoaded, once the map is known; the marker helpers below accept null.
std::shared_ptr<IGfxImage2D> CGameMapLocationBase::MakeMarker(bool visible) {
    const std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!image)
        return nullptr;
    image->SetImage(std::string());
    image->SetBlendMode(GfxBlendNormal);
    image->SetColor(kWhite);
    image->SetSize(kMarkerDefaultSize, kMarkerDefaultSize);
    image->SetVisible(visible);
    return image;
}

void CGameMapLocationBase::SetupMarker(const std::shared_ptr<IGfxImage2D>& marker, const std::string& texture,
                                       const vec2& size) {
    if (!marker)
        return;
    marker->SetImage(texture);
    marker->SetSize(size.x, size.y);
}

void CGameMapLocationBase::SetMarkerVisible(const std::shared_ptr<IGfxImage2D>& marker, bool visible) {
    if (marker)
        marker->SetVisible(visible);
}

// Puts the marker's centre at the pivot plus position, measured in unscaled units. With scale 2,
// width 100, pivot 50 and position 30, the offset is 50 + (30 - 50) / 2 = 40 and the image is
// drawn at half size, which the location's scale doubles back to 100. A scale of zero is treated
// as 1 so that the divisions stay valid.
void CGameMapLocationBase::PlaceMarker(const std::shared_ptr<IGfxImage2D>& marker, const vec2& position) const {
    if (!marker)
        return;
    const vec2& scale = GetScale();
    const float sx = scale.x != 0.0f ? scale.x : 1.0f;
    const float sy = scale.y != 0.0f ? scale.y : 1.0f;
    const float width = marker->GetWidth();
    const float height = marker->GetHeight();
    const vec2& pivot = GetPivot();
    // The marker keeps its size on screen whatever the location's scale.
    const Matrix4 place = Matrix4::Multiply(Matrix4::MakeScale(1.0f / sx, 1.0f / sy, 1.0f),
                                            Translation(pivot.x + (position.x - width / 2.0f) / sx,
                                                        pivot.y + (position.y - height / 2.0f) / sy));
    marker->SetMatrix(place);
}

void CGameMapLocationBase::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    // Only a newly made location gets a centred pivot; one being loaded is left with the pivot it
    // has.
    if (!createdWhileLoading)
        SetPivotInCenter(true);
    hoverImage_ = MakeMarker(actionAvailable_);
    youAreHereMarker_ = MakeMarker(current_);
    actionMarker_ = MakeMarker(actionAvailable_);
}

void CGameMapLocationBase::OnLoaded() {
    CPanel::OnLoaded();
    const std::shared_ptr<CGameMap> map = FindOwningGameMap(*this);
    map_ = map;
    // Without a map there are no textures or offsets to use, so the markers stay blank and
    // firstLoad is kept for a later load.
    if (!map)
        return;
    // The defaults overwrite fields, so they are applied once and never in an inspection
    // hierarchy. The flag is cleared after the call because CGameMapLocation::RefreshLook, which
    // runs inside it, reads the flag.
    if (firstLoad && !IsInInspectionHierarchy(*this)) {
        ApplyFirstLoadDefaults();
        firstLoad = false;
    }
    const bool shown = IsVisible();
    // The map's common offset and the location's own are added and kept, so OnTransformUpdated can
    // place the marker again without asking the map.
    youAreHerePosition_ = vec2{map->GetYouAreHereOffset().x + youAreHereOffset.x,
                               map->GetYouAreHereOffset().y + youAreHereOffset.y};
    SetupMarker(youAreHereMarker_, map->GetYouAreHereTexture(), map->GetYouAreHereSize());
    // PlaceMarker centres by the marker's current size, so SetupMarker has to come first.
    PlaceMarker(youAreHereMarker_, youAreHerePosition_);
    SetMarkerVisible(youAreHereMarker_, current_ && shown);
    if (actionMarker_) {
        actionPosition_ = vec2{map->GetActionAvailableOffset().x + actionAvailableOffset.x,
                               map->GetActionAvailableOffset().y + actionAvailableOffset.y};
        SetupMarker(actionMarker_, map->GetActionAvailableTexture(), map->GetActionAvailableSize());
        PlaceMarker(actionMarker_, actionPosition_);
        SetMarkerVisible(actionMarker_, actionAvailable_ && shown);
    }
    if (hoverImage_) {
        hoverImage_->SetImage(GetOverTexture());
        hoverImage_->SetSize(GetWidth(), GetHeight());
        // The hover image is visible from the start but fully transparent; the fade brings it in
        // by raising its alpha.
        hoverImage_->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        hoverImage_->SetVisible(shown);
        hoverImage_->SetBlendMode(additiveOver ? GfxBlendAdditive : GfxBlendNormal);
    }
}

// Fills empty texture names from the panel's own texture. The overrides refresh the look only
// after this, because RefreshLook picks from these names.
void CGameMapLocationBase::ApplyFirstLoadDefaults() {
    Hide();
    savedScale = GetScale();
    const std::string& own = GetTextureName();
    for (std::string* texture : {&normalTexture, &overTexture, &greyTexture, &lockedTexture})
        if (texture->empty())
            *texture = own;
    // This has to follow the loop, which may have just filled greyTexture. If both names were
    // empty, the available texture ends up as the panel's own; if only grey was set, it takes the
    // grey one.
    if (availableTexture.empty())
        availableTexture = greyTexture;
}

// Chooses the texture from three flags. A visited place is normal only while reachable and
// unlocked, and otherwise locked. An unvisited place is locked if its lock is set, else available
// when reachable and grey when not. For example, visited but unreachable gives the locked texture
// even though the lock is off. GetOverTexture of the macro-location follows the same cases and
// must be kept in step.
void CGameMapLocationBase::RefreshLook() {
    SetVisible(revealed);
    if (visited)
        SetTexture(reachable && !locked ? normalTexture : lockedTexture);
    else if (locked)
        SetTexture(lockedTexture);
    else
        SetTexture(reachable ? availableTexture : greyTexture);
}

void CGameMapLocationBase::UpdateGfxVisibility() {
    CPanel::UpdateGfxVisibility();
    const bool shown = IsVisible();
    SetMarkerVisible(youAreHereMarker_, current_ && shown);
    SetMarkerVisible(actionMarker_, actionAvailable_ && shown);
    // The hover image has no condition of its own, since its alpha already hides it while there is
    // no highlight.
    SetMarkerVisible(hoverImage_, shown);
}

void CGameMapLocationBase::OnTransformUpdated() {
    CPanel::OnTransformUpdated();
    PlaceMarker(youAreHereMarker_, youAreHerePosition_);
    PlaceMarker(actionMarker_, actionPosition_);
}

void CGameMapLocationBase::UpdateGfxObjects() {
    CPanel::UpdateGfxObjects();
    if (hoverImage_) {
        color tint = GetColorAbsolute();
        // Hover progress scales the inherited alpha, so the highlight fades with the panel: alpha
        // 0.8 at half progress gives 0.4.
        tint.a *= hoverProgress_;
        hoverImage_->SetColor(tint);
    }
}

void CGameMapLocationBase::UpdateGfxLayer(bool changed) {
    CPanel::UpdateGfxLayer(changed);
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr)
        return;
    // Above the location, in this order.
    const std::shared_ptr<IGfxImage2D>* images[] = {&GetImage(), &hoverImage_, &youAreHereMarker_, &actionMarker_};
    for (const std::shared_ptr<IGfxImage2D>* image : images)
        if (*image)
            (*image)->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

void CGameMapLocationBase::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CPanel::CollectPropertyPairs(list);
    // The font name stays empty when there is no HUD, and the pair is added all the same.
    std::string font;
    if (IGameHud* hud = GetGameHud())
        hud->GetCursorLabelFont(font);
    list.emplace_back(font, contextString);
}

// Turns a fade time into progress per second: 0.25 seconds gives a speed of 4. A time of zero uses
// a fixed speed instead of dividing by zero.
float CGameMapLocationBase::HoverFadeSpeed(const CGameMap& map) const {
    const float time = map.GetMouseOverFadeTime();
    return time == 0.0f ? kInstantFadeSpeed : 1.0f / time;
}

// Starts the fade in; Update carries it out. The highlight and cursor need a map and CanHighlight,
// while the HUD text and the event do not, so a place that cannot be highlighted still shows its
// context string. The argument is not read.
void CGameMapLocationBase::Zoom(bool) {
    if (const std::shared_ptr<CGameMap> map = map_.lock(); map && CanHighlight()) {
        hoverSpeed_ = HoverFadeSpeed(*map);
        if (const std::shared_ptr<ICursor> cursor = MapCursor())
            cursor->SetCursorType(kCursorLayer, GetCursorType(map.get()));
        // The texture is asked for again at each zoom because a macro-location's choice depends on
        // flags that may have changed since loading.
        if (hoverImage_)
            hoverImage_->SetImage(GetOverTexture());
    }
    if (IGameHud* hud = GetGameHud()) {
        hud->SetContextObject(SetsHudContext() ? GetSelf() : nullptr);
        hud->ShowCursorTextEx(GetContextString(), false, kWhite);
    }
    RunEventActions("OnLocationZoomed");
}

// Reverses the fade from wherever it stands. With a fade time of 0.5 seconds and progress at 0.5,
// the speed is -2 and the highlight is gone after 0.25 seconds.
void CGameMapLocationBase::Unzoom() {
    if (const std::shared_ptr<CGameMap> map = map_.lock(); map && CanHighlight()) {
        hoverSpeed_ = -HoverFadeSpeed(*map);
        if (const std::shared_ptr<ICursor> cursor = MapCursor())
            cursor->SetCursor(kCursorLayer, std::string());
    }
    if (IGameHud* hud = GetGameHud()) {
        hud->HideCursorTextEx(false);
        hud->SetContextObject(nullptr);
    }
    RunEventActions("OnLocationUnzoomed");
}

void CGameMapLocationBase::ApplyHoverTransform() {
    const std::shared_ptr<CGameMap> map = map_.lock();
    if (!map)
        return;
    const vec2& end = map->GetMouseOverEndScale();
    // Goes from scale 1 at no progress to the map's end scale at full progress: an end scale of
    // 1.2 gives 1.1 halfway.
    const float kx = 1.0f + (end.x - 1.0f) * hoverProgress_;
    const float ky = 1.0f + (end.y - 1.0f) * hoverProgress_;
    const float halfWidth = GetWidth() / 2.0f;
    const float halfHeight = GetHeight() / 2.0f;
    // Scaled about the centre.
    const Matrix4 transform = Matrix4::Multiply(
        Matrix4::Multiply(Translation(-halfWidth, -halfHeight), Matrix4::MakeScale(kx, ky, 1.0f)),
        Translation(halfWidth, halfHeight));
    if (hoverImage_) {
        hoverImage_->SetMatrix(transform);
        hoverImage_->SetColor(color{1.0f, 1.0f, 1.0f, hoverProgress_});
    }
    // The panel's own image takes the same matrix as the hover image, so the two stay aligned
    // while they grow.
    if (const std::shared_ptr<IGfxImage2D>& image = GetImage())
        image->SetMatrix(transform);
}

void CGameMapLocationBase::Update(float seconds) {
    CPanel::Update(seconds);
    // A speed of zero means that no fade is running, so a resting location skips the transform
    // work.
    if (hoverSpeed_ == 0.0f || map_.expired())
        return;
    hoverProgress_ += seconds * hoverSpeed_;
    // Overshoot is cut to exactly 1 or 0 and the speed cleared before the transform is applied, so
    // the last frame draws the exact end state. With speed 2 and frames of 0.3 seconds, progress
    // goes 0.6, then 1.2, which is cut to 1.
    if (hoverSpeed_ > 0.0f && hoverProgress_ >= 1.0f) {
        hoverProgress_ = 1.0f;
        hoverSpeed_ = 0.0f;
    } else if (hoverSpeed_ < 0.0f && hoverProgress_ <= 0.0f) {
        hoverProgress_ = 0.0f;
        hoverSpeed_ = 0.0f;
    }
    ApplyHoverTransform();
}

void CGameMapLocationBase::MouseClick(std::int32_t button, const vec2& position) {
    // The click may take the location away.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CPanel::MouseClick(button, position);
    const std::shared_ptr<CGameMap> map = map_.lock();
    constexpr std::int32_t kTouch = 3;
    // The two-tap handling is left out when a click on the map chooses a destination; there a
    // single tap acts at once. Without a map, touch still takes two taps.
    if (button == kTouch && (!map || map->GetClickActionType() != CGameMap::kClickChooseDestination)) {
        // On touch screens the first tap highlights and the second travels.
        if (unzoomed_) {
            Zoom(true);
            unzoomed_ = false;
        } else {
            Unzoom();
            unzoomed_ = true;
            OnClicked();
            // Set again because OnClicked runs the map's handler, which may have changed it. The
            // next tap then starts with the highlight whatever happened in between.
            unzoomed_ = true;
        }
        return;
    }
    OnClicked();
    unzoomed_ = true;
}

void CGameMapLocationBase::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CPanel::GetExpectedGestures(kinds);
    // Asks for first touches, which OnGestureRecognized needs to notice a touch made elsewhere.
    kinds.insert(kGestureFirstTouch);
}

void CGameMapLocationBase::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget,
                                               const SGestureEventInfo& event) {
    CPanel::OnGestureRecognized(widget, event);
    // A touch on another widget takes back the highlight of the first tap. Touches on this
    // location are left out: otherwise the touch that begins the second tap would reset unzoomed_,
    // and that tap would only highlight again.
    if (event.kind == kGestureFirstTouch && widget.get() != this && !unzoomed_) {
        Unzoom();
        unzoomed_ = true;
    }
}

// CGameMapLocation.

bool CGameMapLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGameMapLocation;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CProject_Location>(
                  "", "Location Reference", VELTO_FIELD_OFFSET(C, locationReference))) != nullptr;
    ok = classInfo->AddField(CreateBoolField("", "Has Background", VELTO_FIELD_OFFSET(C, hasBackground))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceVectorField<CWidget>("", "Linked Widgets",
                                                                 VELTO_FIELD_OFFSET(C, linkedWidgets))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CGameMapMacroLocation>("", "Macro-Location",
                                                                         VELTO_FIELD_OFFSET(C, macroLocation))) !=
             nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CHierarchyRoot>(
                             "", "Location Root", VELTO_FIELD_OFFSET(C, locationRoot))),
                         kFieldFlagReported) != nullptr &&
         ok;
    // Stored as one bit of objectFlags_ and not as a bool of its own, so the field is given the
    // mask as well as the offset.
    ok = ApplyFieldFlags(classInfo->AddField(CreateFlagField("", "First enter location",
                                                             VELTO_FIELD_OFFSET(C, objectFlags_), kFirstEnterLocation)),
                         kFieldFlagReported) != nullptr &&
         ok;
    // ConnectLocationRoot binds the scene's triggers to these functions by name, so the names here
    // and there must match.
    ok = classInfo->AddFunction(MakeFunctionDef("OnEnterLocation", &C::OnEnterLocation)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnLeaveLocation", &C::OnLeaveLocation)) != nullptr && ok;
    return ok;
}

// A new location starts with its scene unconnected; OnEnter clears the bit once the connection is
// made.
CGameMapLocation::CGameMapLocation() { objectFlags_ |= kFirstEnterLocation; }

CGameMapLocation::~CGameMapLocation() = default;

std::shared_ptr<CHierarchyRoot> CGameMapLocation::GetLocationRoot() const { return locationRoot.Lock(); }

std::shared_ptr<CProject_Location> CGameMapLocation::GetLocationReference() const { return locationReference.Lock(); }

void CGameMapLocation::Reveal() {
    revealed = true;
    SetVisible(true);
    RefreshLook();
}

// The visited flag is kept. If a visited place is concealed and then revealed, it shows the locked
// texture until it is reachable again.
void CGameMapLocation::Conceal() {
    reachable = false;
    revealed = false;
    SetVisible(false);
    RefreshLook();
}

// Sets both flags that OnClicked asks for, so the location can be clicked afterwards. The lock is
// left as it is and still decides the texture.
void CGameMapLocation::MarkVisited() {
    revealed = true;
    visited = true;
    reachable = true;
    SetVisible(true);
    RefreshLook();
}

void CGameMapLocation::MarkVisitedByScript() {
    visited = true;
    reachable = true;
    revealed = true;
    SetVisible(true);
    RefreshLook();
}

void CGameMapLocation::ApplyFirstLoadDefaults() {
    CGameMapLocationBase::ApplyFirstLoadDefaults();
    RefreshLook();
}

// The marker flags are brought up to date before the macro-location is refreshed, since it
// collects the hint state of its sub-locations.
void CGameMapLocation::RefreshLook() {
    CGameMapLocationBase::RefreshLook();
    RefreshActionMarker();
    // During its own first load the location does not touch its macro-location:
    // ApplyFirstLoadDefaults gets here while firstLoad is still set.
    if (!firstLoad)
        if (const std::shared_ptr<CGameMapMacroLocation> macro = macroLocation.Lock())
            macro->RefreshLook();
}

// The base class runs first to find the map and apply the defaults. The location then enters
// itself in its macro-location's list, except in an inspection hierarchy, where that list must not
// change.
void CGameMapLocation::OnLoaded() {
    CGameMapLocationBase::OnLoaded();
    if (const std::shared_ptr<CGameMapMacroLocation> macro = macroLocation.Lock();
        macro && !IsInInspectionHierarchy(*this))
        macro->AddSubLocation(DynamicCast<CGameMapLocation>(GetSelf()));
    // Finds nothing if the scene root is not known yet; OnEnter collects again after connecting
    // it.
    CollectSwitchers();
}

void CGameMapLocation::Destroy() {
    neighbours_.clear();
    // These are shared pointers to objects of the location's scene, so they are let go before the
    // base class tears the location down.
    switchers_.clear();
    CGameMapLocationBase::Destroy();
}

// Follows the chain from project to node to scene to root. If any link is missing it returns false
// before changing anything, so OnEnter can safely try again.
bool CGameMapLocation::ConnectLocationRoot() {
    const std::shared_ptr<CProject> project = FindOwningProject(*this);
    const std::shared_ptr<CProject_Location> node = GetLocationReference();
    const std::shared_ptr<CHierarchy> scene = project && node ? project->GetHierarchyOfNode(node) : nullptr;
    const std::shared_ptr<CHierarchyRoot> root = scene ? DynamicCast<CHierarchyRoot>(scene->GetRoot()) : nullptr;
    if (!root)
        return false;
    locationRoot = root;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    root->ConnectTrigger("OnEnterLocation", self, "OnEnterLocation", false);
    root->ConnectTrigger("OnLeaveLocation", self, "OnLeaveLocation", false);
    return true;
}

void CGameMapLocation::OnEnter() {
    CGameMapLocationBase::OnEnter();
    // The flag goes only once the scene was found and connected: a scene not loaded yet is
    // tried again at the next enter.
    if (IsFirstEnterPending() && ConnectLocationRoot()) {
        objectFlags_ &= ~kFirstEnterLocation;
        CollectSwitchers();
        const CHierarchy* own = GetOwningHierarchy();
        const std::shared_ptr<CHierarchyRoot> root = GetLocationRoot();
        // When the map lies in the very scene this location stands for, the trigger was connected
        // only during this enter, so the handler is called directly.
        if (own != nullptr && root && root->GetOwningHierarchy() == own)
            OnEnterLocation();
    }
    RefreshActionMarker();
}

// Runs from the scene's trigger, or directly from OnEnter. The flags are set before the look is
// refreshed, and linked widgets that no longer exist are skipped.
void CGameMapLocation::OnEnterLocation() {
    visited = true;
    reachable = true;
    revealed = true;
    SetVisible(true);
    RefreshLook();
    for (const reference_ptr<CWidget>& linked : linkedWidgets)
        if (const std::shared_ptr<CWidget> widget = linked.Lock())
            widget->SetVisible(true);
    if (const std::shared_ptr<CGameMap> map = map_.lock())
        map->SetCurrentLocation(DynamicCast<CGameMapLocation>(GetSelf()));
    // Comes after SetCurrentLocation, so the marker follows current_ as the map has left it.
    SetMarkerVisible(youAreHereMarker_, current_ && IsVisible());
}

// Does not clear current_: leaving the scene does not by itself make another place current.
void CGameMapLocation::OnLeaveLocation() { SetMarkerVisible(youAreHereMarker_, current_ && IsVisible()); }

void CGameMapLocation::RecheckHint() {
    const std::shared_ptr<CHierarchyRoot> root = GetLocationRoot();
    if (IHintService* hints = GetHintService(); hints != nullptr && root) {
        // The guard is lowered just for the query and must be raised again straight after it.
        // Without a hint service or a scene root, the previous hintFound_ is kept.
        CGameMap::SetMapHintGuard(false);
        hintFound_ = hints->HasHintIn(std::dynamic_pointer_cast<CHierarchy>(root->GetHierarchy()));
        CGameMap::SetMapHintGuard(true);
    }
    hintCheckPending_ = false;
    // Carries the new result on to the action marker and to the macro-location.
    RefreshLook();
}

// hintAvailable_ holds the plain hint result, while actionAvailable_ also asks for a visited place
// and a mode that allows map help. A hint in an unvisited place therefore sets the first and not
// the second.
void CGameMapLocation::RefreshActionMarker() {
    hintAvailable_ = false;
    actionAvailable_ = false;
    if (GetHintService() != nullptr && GetLocationRoot()) {
        hintAvailable_ = hintFound_;
        actionAvailable_ = hintAvailable_ && visited && ActiveProfileMode() != kNoMapHelpMode;
    }
    SetMarkerVisible(actionMarker_, actionAvailable_ && IsVisible());
}

void CGameMapLocation::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameMapLocationBase::MouseEnter(previous, position);
    // An unvisited or hidden place gives no hover effect, no text and no event.
    if (visited && revealed)
        Zoom(false);
}

void CGameMapLocation::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameMapLocationBase::MouseLeave(next);
    if (visited && revealed)
        Unzoom();
}

void CGameMapLocation::OnClicked() {
    if (!reachable || !visited)
        return;
    if (const std::shared_ptr<CGameMap> map = map_.lock())
        map->OnLocationClicked(DynamicCast<CGameMapLocation>(GetSelf()));
}

void CGameMapLocation::CollectSwitchers() {
    // The list is rebuilt from nothing, so calling this again adds no duplicates, and a missing
    // root leaves it empty.
    switchers_.clear();
    const std::shared_ptr<CHierarchyRoot> root = GetLocationRoot();
    if (!root)
        return;
    if (const auto found = root->CollectDescendantsOfClass(CHierarchySwitcher::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
            if (auto switcher = DynamicCast<CHierarchySwitcher>(object))
                switchers_.push_back(std::move(switcher));
}

// A switcher leads to a project node, not to a map location, so the other location is matched by
// its reference. Inactive switchers are passed over, and a location without a reference is never
// found.
std::shared_ptr<CHierarchySwitcher> CGameMapLocation::FindSwitcherTo(const CGameMapLocation& other) const {
    const std::shared_ptr<CProject_Location> node = other.GetLocationReference();
    if (!node)
        return nullptr;
    for (const std::shared_ptr<CHierarchySwitcher>& switcher : switchers_)
        if (switcher->IsActive() && switcher->GetTargetHierarchy() == node)
            return switcher;
    return nullptr;
}

// Adds the other location only when an active switcher leads there. Duplicates are not filtered
// here.
void CGameMapLocation::AddNeighbour(const std::shared_ptr<CGameMapLocation>& other) {
    if (other && FindSwitcherTo(*other))
        neighbours_.push_back(other);
}

// Reveals places joined to this one by an unlocked connector, provided this scene has an active
// switcher to them. For a one-way link from A to B, calling it on A can reveal B, but calling it
// on B does nothing for A. The list must hold no null connectors.
void CGameMapLocation::RevealNeighbours(const std::vector<std::shared_ptr<CGameMapConnector>>& connectors) {
    neighbours_.clear();
    for (const std::shared_ptr<CGameMapConnector>& connector : connectors) {
        if (connector->IsLocked())
            continue;
        const std::shared_ptr<CGameMapLocation> start = connector->GetStartLocation();
        const std::shared_ptr<CGameMapLocation> end = connector->GetEndLocation();
        // Revealing needs no revealed neighbour: this is how new places appear on the map.
        if (start.get() == this && end && !end->locked && FindSwitcherTo(*end)) {
            end->Reveal();
            end->reachable = true;
        }
        if (!connector->oneWay && end.get() == this && start && !start->locked && FindSwitcherTo(*start)) {
            start->Reveal();
            start->reachable = true;
        }
    }
}

// CGameMapMacroLocation.

bool CGameMapMacroLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGameMapMacroLocation;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        // After the add: only then does a text field's editor flag choose its editor.
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Over Normal Texture", VELTO_FIELD_OFFSET(C, overNormalTexture)), kFieldFlagFileName);
    add(CreateStringField("", "Over Grey Texture", VELTO_FIELD_OFFSET(C, overGreyTexture)), kFieldFlagFileName);
    add(CreateStringField("", "Over Available Texture", VELTO_FIELD_OFFSET(C, overAvailableTexture)),
        kFieldFlagFileName);
    add(CreateStringField("", "Over Locked Texture", VELTO_FIELD_OFFSET(C, overLockedTexture)), kFieldFlagFileName);
    add(CreateVec2Field("", "Sub-Location Available Offset", VELTO_FIELD_OFFSET(C, subLocationAvailableOffset)));
    add(CreateReferenceField<CGameMapLocation>("", "Main Location", VELTO_FIELD_OFFSET(C, mainLocation)));
    add(CreateStringField("", "Locked Context String", VELTO_FIELD_OFFSET(C, lockedContextString)),
        kFieldFlagStringEditor14);
    add(CreateBoolField("", "SubLocation Available Visible", VELTO_FIELD_OFFSET(C, subLocationAvailableVisible)),
        kFieldFlagReported);
    add(CreateReferenceVectorField<CGameMapLocation>("", "Connected Locations",
                                                     VELTO_FIELD_OFFSET(C, connectedLocations)),
        kFieldFlagReported);
    return ok;
}

CGameMapMacroLocation::CGameMapMacroLocation() = default;

CGameMapMacroLocation::~CGameMapMacroLocation() = default;

void CGameMapMacroLocation::AddSubLocation(const std::shared_ptr<CGameMapLocation>& location) {
    if (!location)
        return;
    // Sub-locations call this whenever they load, and the list is a registered field that may
    // already hold them, so an existing entry is not added twice.
    for (const reference_ptr<CGameMapLocation>& entry : connectedLocations)
        if (entry.Lock() == location)
            return;
    connectedLocations.emplace_back(location);
}

std::string CGameMapMacroLocation::GetOverTexture() const {
    if (visited)
        return reachable && !locked ? overNormalTexture : overLockedTexture;
    if (locked)
        return overLockedTexture;
    return reachable ? overAvailableTexture : overGreyTexture;
}

std::string CGameMapMacroLocation::GetContextString() const { return reachable ? contextString : lockedContextString; }

std::int32_t CGameMapMacroLocation::GetCursorType(const CGameMap* map) const {
    // A reachable place not yet visited gets cursor type 0, a visited one the map's cursor, and an
    // unreachable one the locked cursor even if it was visited before.
    if (map == nullptr || (reachable && !visited))
        return 0;
    return reachable ? map->GetMapCursorType() : map->GetLockedMacroLocationCursorType();
}

void CGameMapMacroLocation::ApplyFirstLoadDefaults() {
    CGameMapLocationBase::ApplyFirstLoadDefaults();
    // The base defaults have just hidden the panel; refreshing the look shows it again.
    RefreshLook();
}

void CGameMapMacroLocation::OnClicked() {
    if (!reachable || !visited)
        return;
    if (const std::shared_ptr<CGameMap> map = map_.lock())
        map->OnMacroLocationClicked(DynamicCast<CGameMapMacroLocation>(GetSelf()));
}

void CGameMapMacroLocation::RefreshLook() {
    // A copy of the state, compared at the end so that the graphics are updated only when
    // something has changed.
    const bool before[] = {revealed, reachable, visited, locked, current_, actionAvailable_, subLocationAvailable_};
    revealed = false;
    reachable = false;
    visited = false;
    // The lock starts as true because it is joined with and: one unlocked sub-location opens the
    // whole. The other flags start as false and are joined with or. An empty list therefore gives
    // a locked, unreachable macro-location.
    locked = true;
    current_ = false;
    actionAvailable_ = false;
    subLocationAvailable_ = false;
    for (const reference_ptr<CGameMapLocation>& entry : connectedLocations) {
        const std::shared_ptr<CGameMapLocation> sub = entry.Lock();
        if (!sub)
            continue;
        // Taken from reachable, not from the sub-location's own revealed flag. With one
        // sub-location visited, reachable and unlocked and a second locked and untouched, the
        // macro-location is revealed, reachable, visited and unlocked.
        revealed = revealed || sub->reachable;
        reachable = reachable || sub->reachable;
        visited = visited || sub->visited;
        locked = locked && sub->locked;
        current_ = current_ || sub->IsCurrent();
        actionAvailable_ = actionAvailable_ || (sub->IsHintAvailable() && sub->reachable && sub->visited);
        subLocationAvailable_ = subLocationAvailable_ || (sub->reachable && !sub->visited);
    }
    // The two markers make sense only on a place the player can enter, so both flags are dropped
    // while it is locked, unvisited or unrevealed.
    const bool open = revealed && !locked && visited;
    current_ = current_ && open;
    actionAvailable_ = actionAvailable_ && open;
    // Needs no entry in the comparison below: it follows from three flags that are compared there.
    subLocationAvailableVisible = subLocationAvailable_ && revealed && visited;
    // Unlike a plain location, a macro-location needs an active profile for its marker.
    const std::int32_t mode = ActiveProfileMode();
    if (mode == kNoActiveProfile || mode == kNoMapHelpMode)
        actionAvailable_ = false;
    // The base version picks the texture from the flags just worked out. It also sets visibility
    // from revealed, so the call after it must stay in that order.
    CGameMapLocationBase::RefreshLook();
    // A macro-location is always shown.
    SetVisible(true);
    const bool after[] = {revealed, reachable, visited, locked, current_, actionAvailable_, subLocationAvailable_};
    if (!std::equal(std::begin(before), std::end(before), std::begin(after)))
        UpdateGfxVisibility();
}

void CGameMapMacroLocation::OnCreated(bool createdWhileLoading) {
    CGameMapLocationBase::OnCreated(createdWhileLoading);
    subLocationMarker_ = MakeMarker(subLocationAvailableVisible);
}

void CGameMapMacroLocation::OnLoaded() {
    CGameMapLocationBase::OnLoaded();
    const std::shared_ptr<CGameMap> map = map_.lock();
    if (!subLocationMarker_ || !map)
        return;
    // Kept for OnTransformUpdated, as with the positions in the base class.
    subLocationPosition_ = vec2{subLocationAvailableOffset.x + map->GetSubLocationAvailableOffset().x,
                                subLocationAvailableOffset.y + map->GetSubLocationAvailableOffset().y};
    SetupMarker(subLocationMarker_, map->GetSubLocationAvailableTexture(), map->GetSubLocationAvailableSize());
    PlaceMarker(subLocationMarker_, subLocationPosition_);
    SetMarkerVisible(subLocationMarker_, subLocationAvailableVisible && IsVisible());
}

void CGameMapMacroLocation::UpdateGfxLayer(bool changed) {
    CGameMapLocationBase::UpdateGfxLayer(changed);
    // Takes its number after the base class has given out its own, which keeps this marker above
    // the other images.
    if (IGfxRenderer* renderer = GetGfxRendererPointer(); renderer != nullptr && subLocationMarker_)
        subLocationMarker_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

void CGameMapMacroLocation::UpdateGfxVisibility() {
    CGameMapLocationBase::UpdateGfxVisibility();
    SetMarkerVisible(subLocationMarker_, subLocationAvailableVisible && IsVisible() && visited);
}

void CGameMapMacroLocation::OnTransformUpdated() {
    CGameMapLocationBase::OnTransformUpdated();
    PlaceMarker(subLocationMarker_, subLocationPosition_);
}

void CGameMapMacroLocation::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameMapLocationBase::MouseEnter(previous, position);
    // Zooms whatever the state, so an unreachable macro-location can still show its locked context
    // string. CanHighlight continues to decide about the highlight and cursor.
    Zoom(false);
}

void CGameMapMacroLocation::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameMapLocationBase::MouseLeave(next);
    Unzoom();
}

} // namespace Velto
