/*
 * Shows and hides a map, turns clicks on its locations into events or travel, works out which
 * locations can be reached and offers hints. Loading gathers the locations and connectors of the
 * subtree into two lists, which the other steps walk. A new current location or a refresh reveals
 * neighbours first and then searches the connectors outwards from lastVisited_. Update moves the
 * fade through progress_ and speed_ and spreads the hint checks over frames. Entering the scene
 * attaches the input listener and the profile monitor, and leaving detaches them. The services at
 * the end find the map through a hierarchy.
 */
#include "game/hud/game_map.h"

#include "core/event_reporter_interface.h"
#include "core/kyve_interface.h"
#include "core/thread.h"
#include "game/hud/game_map_connector.h"
#include "game/hud/game_map_location.h"
#include "game/hud/hint_map_lookup.h"
#include "game/hud/hint_presenter.h"
#include "game/objects/game_map_pointer.h"
#include "game/profiles/profile_manager.h"
#include "game/project/progress_controller.h"
#include "game/project/project.h"
#include "game/zoom/scene_switchers.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <algorithm>
#include <deque>

namespace Velto {

VELTO_RTTI_CLASS(CGameMap, CHierarchyObject, "CGameMap", 0);

namespace {

constexpr float kMinHintRate = 0.05f;
constexpr float kMaxHintRate = 30.0f;

// Shared by every map of the process, main thread only.
float& HintRate() {
    // The unit is hint checks per frame, not per second: 1 allows one check each frame, 0.25 one
    // check every fourth frame.
    static float rate = 1.0f;
    return rate;
}

// A switch for the whole process. While it is false, HasHintTarget answers no for each map;
// showing and following a map hint do not read it.
bool& MapHintGuard() {
    static bool guard = true;
    return guard;
}


std::shared_ptr<CProfileManager> MapProfileManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetProfileManager() : nullptr;
}

// Collects depth first, parents before their children, and leaves out the object it starts from. A
// match does not end the descent, so a location nested in another location is found as well.
template <class T>
void CollectInSubtree(CHierarchyObject& object, std::vector<std::shared_ptr<T>>& out) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr)
            continue;
        if (auto typed = DynamicCast<T>(child->GetSelf()))
            out.push_back(std::move(typed));
        CollectInSubtree(*child, out);
    }
}

// Unlike CollectInSubtree, this includes the starting object itself.
void CollectLocationsFrom(const std::shared_ptr<CHierarchyObject>& object,
                          std::vector<std::shared_ptr<CGameMapLocation>>& out) {
    if (auto location = DynamicCast<CGameMapLocation>(object))
        out.push_back(std::move(location));
    CollectInSubtree(*object, out);
}

class CGameMapHintLookup final : public IHintMapLookup {
public:
    std::shared_ptr<CHierarchyObject> FindGameMap(const CHierarchy* hierarchy) override {
        return Velto::FindGameMap(hierarchy);
    }
    bool HasHintTarget(const std::shared_ptr<CHierarchyObject>& object) override {
        const std::shared_ptr<CGameMap> map = DynamicCast<CGameMap>(object);
        return map && map->HasHintTarget();
    }
};

// Returns true only when a visible map was told to hide, so the caller can tell whether the
// request had any effect. The map fades if its progress controller gives it a duration.
class CGameVisibleMapPeer final : public IVisibleMapPeer {
public:
    bool HideVisibleMap(const CHierarchy* hierarchy) override {
        const std::shared_ptr<CGameMap> map = Velto::FindGameMap(hierarchy);
        if (!map || !map->IsMapVisible())
            return false;
        map->HideMap(false);
        return true;
    }
};

} // namespace

// The profile and the difficulty passed in are not used: the notice only tells the map to read its
// markers again. The weak pointer is empty between OnLeave and the next OnEnter, and a notice in
// that time does nothing.
void CGameMapPMWraper::OnDifficultyChanged(const std::shared_ptr<CProfile>&, std::int32_t) {
    if (const std::shared_ptr<CGameMap> owner = map.lock())
        owner->OnProfileValueChanged();
}

bool CGameMap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGameMap;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        // After the add: only then does a text field's editor flag choose its editor.
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Action Available Texture", VELTO_FIELD_OFFSET(C, actionAvailableTexture_)),
        kFieldFlagFileName);
    add(CreateStringField("", "You Are Here Texture", VELTO_FIELD_OFFSET(C, youAreHereTexture_)), kFieldFlagFileName);
    add(CreateStringField("", "Sub-Location Available Texture", VELTO_FIELD_OFFSET(C, subLocationAvailableTexture_)),
        kFieldFlagFileName);
    add(CreateIntField("", "Map Cursor Type", VELTO_FIELD_OFFSET(C, mapCursorType_)), kFieldFlag40);
    add(CreateIntField("", "Locked Macro-Location Cursor Type", VELTO_FIELD_OFFSET(C, lockedMacroCursorType_)),
        kFieldFlag40);
    add(CreateFloatField("", "Mouse Over Fade Time", VELTO_FIELD_OFFSET(C, mouseOverFadeTime_)));
    add(CreateVec2Field("", "Action Available Offset", VELTO_FIELD_OFFSET(C, actionAvailableOffset_)));
    add(CreateVec2Field("", "You Are Here Offset", VELTO_FIELD_OFFSET(C, youAreHereOffset_)));
    add(CreateVec2Field("", "Sub-Location Available Offset", VELTO_FIELD_OFFSET(C, subLocationAvailableOffset_)));
    add(CreateVec2Field("", "Mouse Over End Scale", VELTO_FIELD_OFFSET(C, mouseOverEndScale_)));
    add(CreateReferenceField<CWidget>("", "Travel Button Reference", VELTO_FIELD_OFFSET(C, travelButton_)));
    add(CreateReferenceField<CLocationSwitcher>("", "Travel Switcher Reference", VELTO_FIELD_OFFSET(C, travelSwitcher_)));
    add(CreateReferenceField<CLocationSwitcher>("", "Main Switcher Reference", VELTO_FIELD_OFFSET(C, mainSwitcher_)));
    add(CreateBoolField("", "Auto Show Connections", VELTO_FIELD_OFFSET(C, autoShowConnections_)));
    add(CreateBoolField("", "Hide On Enter", VELTO_FIELD_OFFSET(C, hideOnEnter_)));
    add(CreateBoolField("", "Use Hints", VELTO_FIELD_OFFSET(C, useHints_)));
    add(CreateReferenceField<CProgressControler>("", "Progress Controler", VELTO_FIELD_OFFSET(C, progressControler_)));
    add(CreateReferenceField<CHierarchyObject>("", "Progress target", VELTO_FIELD_OFFSET(C, progressTarget_)));
    add(CreateReferenceField<CWidget>("", "Show Map button", VELTO_FIELD_OFFSET(C, showMapButton_)));
    add(CreateIntField("", "Map Click Action Type", VELTO_FIELD_OFFSET(C, clickActionType_)), kFieldFlag40);
    add(CreateIntField("", "Travel Method", VELTO_FIELD_OFFSET(C, travelMethod_)), kFieldFlag40);
    add(CreateVec2Field("", "Action Available Size", VELTO_FIELD_OFFSET(C, actionAvailableSize_)), kFieldFlagReported);
    add(CreateVec2Field("", "You Are Here Size", VELTO_FIELD_OFFSET(C, youAreHereSize_)), kFieldFlagReported);
    add(CreateVec2Field("", "Sub-Location Available Size", VELTO_FIELD_OFFSET(C, subLocationAvailableSize_)),
        kFieldFlagReported);
    add(CreateReferenceField<CGameMapLocation>("", "Last Visited", VELTO_FIELD_OFFSET(C, lastVisited_)),
        kFieldFlagReported);
    add(CreateBoolField("", "Map Visible", VELTO_FIELD_OFFSET(C, mapVisible_)), kFieldFlagReported);
    // The call stands before ok in the condition, so each event is registered even when an earlier
    // field has failed; the other order would skip the rest.
    for (const char* event : {"Map Hint Action", "Show End Action", "Hide End Action", "Show Start Action",
                              "Hide Start Action", "OnRemoveMeHideRequest"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SetHintPerFrame", &C::SetHintPerFrame)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("RefreshMap", &C::RefreshMap)) != nullptr && ok;
    return ok;
}

CGameMap::CGameMap() = default;

CGameMap::~CGameMap() = default;

// Limits the rate to 0.05 to 30: 0 becomes 0.05, so the checks slow down but never stop, and 100
// becomes 30. The value is static, so it applies to all maps.
void CGameMap::SetHintPerFrame(float rate) { HintRate() = rate < kMinHintRate ? kMinHintRate : std::min(rate, kMaxHintRate); }

float CGameMap::GetHintPerFrame() { return HintRate(); }

bool CGameMap::IsMapHintGuardSet() { return MapHintGuard(); }

void CGameMap::SetMapHintGuard(bool set) { MapHintGuard() = set; }

std::shared_ptr<CGameMapLocation> CGameMap::GetLastVisited() const { return lastVisited_.Lock(); }

// Showing and hiding.

void CGameMap::ApplyProgress() {
    const std::shared_ptr<CProgressControler> controller = progressControler_.Lock();
    if (controller)
        controller->ApplyProgress(progress_, progressTarget_.Lock());
}

// A fade is started here and finished by Update or StopAnimations; without a controller, or with
// no duration, the end is reached at once. Calling it again while the map is shown or is fading in
// does nothing.
void CGameMap::ShowMap(bool instant) {
    if (mapVisible_)
        return;
    const std::shared_ptr<CProgressControler> controller = progressControler_.Lock();
    const float duration = controller ? controller->GetDuration() : 0.0f;
    RunEventActions("Show Start Action");
    if (instant || !controller || duration <= 0.0f) {
        progress_ = 1.0f;
        speed_ = 0.0f;
        RunEventActions("Show End Action");
        if (controller)
            controller->ApplyProgress(progress_, progressTarget_.Lock());
    } else {
        // Progress runs from 0 to 1, so a duration of 0.5 seconds gives a speed of 2 per second.
        // progress_ is not reset: a map caught at 0.4 while fading out comes back from 0.4 without
        // a jump.
        speed_ = 1.0f / duration;
    }
    // The flag is set when the fade begins, not when it ends. From here on clicks and hints treat
    // the map as open.
    mapVisible_ = true;
    if (IKyve* core = GetEngineCore())
        if (const std::shared_ptr<IEventReporter> reporter = core->GetEventReporter())
            reporter->ReportShowMap(GetFullPath().c_str());
    // Refreshed at each showing, because neighbours, reachability and markers may have changed
    // while the map was hidden.
    RefreshMap();
}

void CGameMap::HideMap(bool instant) {
    if (!mapVisible_)
        return;
    const std::shared_ptr<CProgressControler> controller = progressControler_.Lock();
    const float duration = controller ? controller->GetDuration() : 0.0f;
    RunEventActions("Hide Start Action");
    if (instant || !controller || duration <= 0.0f) {
        progress_ = 0.0f;
        speed_ = 0.0f;
        RunEventActions("Hide End Action");
        if (controller)
            controller->ApplyProgress(progress_, progressTarget_.Lock());
    } else {
        // Counts down from the present progress_: with a duration of 0.5 seconds, a map that is
        // only 0.4 shown is gone after 0.2 seconds.
        speed_ = -1.0f / duration;
    }
    mapVisible_ = false;
}

// Call it only while speed_ is not 0, because its sign is the only record of the direction and
// must be read before it is cleared. Progress is set to the exact end, so a last step to 1.05 is
// applied as 1. Both callers apply the progress afterwards.
void CGameMap::EndFade() {
    const bool hiding = speed_ < 0.0f;
    progress_ = hiding ? 0.0f : 1.0f;
    speed_ = 0.0f;
    RunEventActions(hiding ? "Hide End Action" : "Show End Action");
}

// Jumps to the end of the running fade, whichever way it goes, and runs its end action just as an
// undisturbed fade would.
void CGameMap::StopAnimations() {
    if (speed_ == 0.0f)
        return;
    EndFade();
    ApplyProgress();
}

void CGameMap::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    // Each location's check is a whole hint search, so the checks are spread over frames:
    // at most one pass over the list, on average the hint rate per frame.
    const std::size_t count = locations_.size();
    // Counts the locations looked at in this frame. It ends the loop after one round when few or
    // none are pending, since only a real check uses up the accumulator.
    std::size_t examined = 0;
    while (hintAccumulator_ >= 1.0f && examined < count) {
        // The index is kept between frames, so each frame goes on where the last one stopped. It
        // is tested before each access because the list may have become shorter since.
        if (hintIndex_ >= count)
            hintIndex_ = 0;
        const std::shared_ptr<CGameMapLocation> location = locations_[hintIndex_++];
        ++examined;
        if (location && location->IsHintCheckPending()) {
            location->RecheckHint();
            hintAccumulator_ -= 1.0f;
        }
    }
    // Saved-up checks are bounded: nothing is added once the accumulator has reached both the rate
    // and 1. At 0.25 it climbs to 1 in four frames and waits there; at 3 it holds 3, and if only
    // one check was due, the remaining 2 grow to 5 and no further.
    if (HintRate() > hintAccumulator_ || hintAccumulator_ < 1.0f)
        hintAccumulator_ += HintRate();
    if (speed_ != 0.0f) {
        progress_ += seconds * speed_;
        // The sign of the speed picks the limit. Without it, a fade-in starting at 0 could be
        // taken for a finished fade-out.
        if ((speed_ < 0.0f && progress_ <= 0.0f) || (speed_ > 0.0f && progress_ >= 1.0f))
            EndFade();
        ApplyProgress();
    }
}

// Life cycle.

void CGameMap::OnEnter() {
    CHierarchyObject::OnEnter();
    // Done at the first entry and not again, so switchers added to the locations later are not
    // collected by this path.
    if (firstEnterPending_) {
        for (const std::shared_ptr<CGameMapLocation>& location : locations_)
            location->CollectSwitchers();
        firstEnterPending_ = false;
    }
    if (!monitor_)
        monitor_ = std::make_shared<CGameMapPMWraper>();
    // Set at each entry because OnLeave clears it. The monitor object itself is kept and used
    // again.
    monitor_->map = DynamicCast<CGameMap>(GetSelf());
    // The flag is set only when a manager was there to register with, so a map entered without one
    // tries again at its next entry, and no map registers twice.
    if (!listening_)
        if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager()) {
            manager->AddInputListener(GetSelf(), {kGestureFirstTouch});
            listening_ = true;
        }
    // The first entry hides the map in any case; later ones do so only with "Hide On Enter".
    // HideMap does nothing if the map is not marked visible, so its hide actions do not run for a
    // map that was closed already.
    if (hideOnEnter_ || !hiddenOnce_) {
        HideMap(true);
        hiddenOnce_ = true;
    }
    if (const std::shared_ptr<CProfileManager> profiles = MapProfileManager())
        profiles->AddProfileMonitor(monitor_);
    // The current location comes back only as a reference, so its current state and graphics are
    // set again here.
    if (const std::shared_ptr<CGameMapLocation> current = lastVisited_.Lock()) {
        current->SetCurrent(true);
        current->UpdateGfxVisibility();
    }
}

// Undoes OnEnter. The monitor is first removed and then loses its map, so a profile notice that
// still reaches it finds no owner.
void CGameMap::OnLeave() {
    if (listening_) {
        if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
            manager->RemoveInputListener(this);
        listening_ = false;
    }
    if (monitor_) {
        if (const std::shared_ptr<CProfileManager> profiles = MapProfileManager())
            profiles->RemoveProfileMonitor(monitor_);
        monitor_->map.reset();
    }
    CHierarchyObject::OnLeave();
}

void CGameMap::Destroy() {
    // The flag is still set only if OnLeave has not removed the listener, so it is never removed
    // twice.
    if (listening_) {
        if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
            manager->RemoveInputListener(this);
        listening_ = false;
    }
    connectors_.clear();
    locations_.clear();
    CHierarchyObject::Destroy();
}

// Both lists are emptied first, because the collecting only appends. They hold strong pointers,
// which keep locations and connectors alive until the next rebuild or Destroy.
void CGameMap::RebuildLists() {
    locations_.clear();
    connectors_.clear();
    CollectInSubtree(*this, locations_);
    CollectInSubtree(*this, connectors_);
}

void CGameMap::ReadMarkerSizes() {
    IGfxRenderer* renderer = GetGfxRendererPointer();
    // An empty name, a missing renderer or an image that cannot be measured all give the fallback
    // square, so a marker always gets a size.
    const auto sizeOf = [renderer](const std::string& texture) {
        int width = 0;
        int height = 0;
        if (renderer != nullptr && !texture.empty() && renderer->GetImageSize(texture, width, height))
            return vec2{static_cast<float>(width), static_cast<float>(height)};
        return vec2{kFallbackMarkerSize, kFallbackMarkerSize};
    };
    youAreHereSize_ = sizeOf(youAreHereTexture_);
    actionAvailableSize_ = sizeOf(actionAvailableTexture_);
    subLocationAvailableSize_ = sizeOf(subLocationAvailableTexture_);
}

void CGameMap::OnLoaded() {
    CHierarchyObject::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // Outside the editor only the lists are built, and the marker sizes stay as they were loaded.
    // In the editor it is the other way round: the sizes are measured from the textures and the
    // lists are not built here.
    if (hierarchy == nullptr || !hierarchy->IsEditorMode()) {
        RebuildLists();
        return;
    }
    // The progress target stays as the file has it, so the packing's binary form holds the
    // same; the progress controllers do not read it.
    ReadMarkerSizes();
}

void CGameMap::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    CHierarchyObject::OnGestureRecognized(widget, event);
    // Loops over a copy: a gesture can lead to travel or to script actions, and if one of them
    // rebuilds or destroys the map, locations_ is cleared while the loop is still running.
    const std::vector<std::shared_ptr<CGameMapLocation>> locations = locations_;
    for (const std::shared_ptr<CGameMapLocation>& location : locations)
        location->OnGestureRecognized(widget, event);
}

// A macro location is reached through its member locations, so one shared by three of them is
// refreshed three times, with the last pass seeing all three markers up to date.
void CGameMap::OnProfileValueChanged() {
    const std::vector<std::shared_ptr<CGameMapLocation>> locations = locations_;
    for (const std::shared_ptr<CGameMapLocation>& location : locations) {
        location->RefreshActionMarker();
        if (const std::shared_ptr<CGameMapMacroLocation> macro = location->macroLocation.Lock())
            macro->RefreshLook();
    }
}

// Clicks.

void CGameMap::TravelThrough(const std::shared_ptr<CLocationSwitcher>& switcher,
                             const std::shared_ptr<CGameMapLocation>& location) {
    if (!switcher || !location)
        return;
    // The target must be set first, since the switcher is shared by all locations and still holds
    // the one from the last trip.
    switcher->SetTarget(location->GetLocationReference());
    switcher->SwitchToTarget();
}

// "OnLocationClickedEx" runs for each click whatever the mode, while "OnLocationClicked" belongs
// to the event mode alone. With the travel method set to none, the two travel modes do nothing
// more.
void CGameMap::OnLocationClicked(const std::shared_ptr<CGameMapLocation>& location) {
    if (!location)
        return;
    location->RunEventActions("OnLocationClickedEx");
    switch (clickActionType_) {
    case kClickEvent:
        location->RunEventActions("OnLocationClicked");
        break;
    case kClickTravel:
        if (travelMethod_ == kTravelNone)
            break;
        // The player is there already, so the map just closes instead of switching to the same
        // scene.
        if (location == lastVisited_.Lock())
            HideMap(false);
        else
            TravelThrough(mainSwitcher_.Lock(), location);
        break;
    case kClickChooseDestination:
        if (travelMethod_ == kTravelNone)
            break;
        // Here a click only chooses: the target is stored in the travel switcher and the travel
        // button appears. The switch itself is not made by this method.
        if (const std::shared_ptr<CLocationSwitcher> switcher = travelSwitcher_.Lock())
            switcher->SetTarget(location->GetLocationReference());
        if (const std::shared_ptr<CWidget> button = travelButton_.Lock())
            button->ShowNow();
        break;
    default:
        break;
    }
}

// Same modes as for a plain location, but the main location stands in as the destination. Without
// one the event mode still works, and the travel modes do nothing.
void CGameMap::OnMacroLocationClicked(const std::shared_ptr<CGameMapMacroLocation>& macro) {
    if (!macro)
        return;
    const std::shared_ptr<CGameMapLocation> main = macro->GetMainLocation();
    if (main)
        main->RunEventActions("OnLocationClickedEx");
    switch (clickActionType_) {
    case kClickEvent:
        macro->RunEventActions("OnLocationClicked");
        break;
    case kClickTravel:
        if (travelMethod_ == kTravelNone || !main)
            break;
        if (main == lastVisited_.Lock()) {
            // Besides closing, the map, the macro location and its main location each run their
            // own "OnRemoveMeHideRequest", in that order; a click on a plain location does not
            // send it.
            HideMap(false);
            RunEventActions("OnRemoveMeHideRequest");
            macro->RunEventActions("OnRemoveMeHideRequest");
            main->RunEventActions("OnRemoveMeHideRequest");
        } else {
            TravelThrough(mainSwitcher_.Lock(), main);
        }
        break;
    case kClickChooseDestination:
        if (travelMethod_ == kTravelNone || !main)
            break;
        if (const std::shared_ptr<CLocationSwitcher> switcher = travelSwitcher_.Lock())
            switcher->SetTarget(main->GetLocationReference());
        if (const std::shared_ptr<CWidget> button = travelButton_.Lock())
            button->ShowNow();
        break;
    default:
        break;
    }
}

// Hints.

bool CGameMap::LiesInAnotherScene(const CGameMapLocation& location) const {
    // A missing project, node or scene leaves the scene empty. That differs from the map's own
    // hierarchy, so such a location counts as lying elsewhere.
    const std::shared_ptr<CProject> project = FindOwningProject(*this);
    const std::shared_ptr<CProject_Location> node = location.GetLocationReference();
    const std::shared_ptr<CHierarchy> scene = project && node ? project->GetHierarchyOfNode(node) : nullptr;
    return scene.get() != GetOwningHierarchy();
}

// Returns the first match in list order, which is tree order, not the nearest one. The project
// look-up is the last test, so it is made only for visited locations that have a hint.
std::shared_ptr<CGameMapLocation> CGameMap::FindHintLocation() const {
    for (const std::shared_ptr<CGameMapLocation>& location : locations_)
        if (location->visited && location->IsHintAvailable() && LiesInAnotherScene(*location))
            return location;
    return nullptr;
}

bool CGameMap::HasHintTarget() {
    if (!MapHintGuard() || !useHints_)
        return false;
    // A hidden map is a target by itself, because the hint then leads to the map; no location is
    // checked in that case. Once the map is open, a location must really have something to offer.
    if (!mapVisible_)
        return true;
    return FindHintLocation() != nullptr;
}

// Two steps from the player's view: with the map hidden the hint points at the button that opens
// it, and with the map open it runs the map's own hint action, provided some location qualifies.
void CGameMap::ShowMapHint(CHintPresenter* presenter) {
    if (!useHints_)
        return;
    if (mapVisible_) {
        if (FindHintLocation())
            RunEventActions("Map Hint Action");
        return;
    }
    if (const std::shared_ptr<CWidget> button = showMapButton_.Lock(); button && presenter != nullptr)
        presenter->ShowAtObjects({button});
}

// Carries out what ShowMapHint points at. The first call opens the map and returns; travelling
// takes another call with the map open. Only the scripted travel method with one of the two travel
// click modes goes on to switch scenes.
void CGameMap::FollowMapHint() {
    if (!useHints_)
        return;
    if (!mapVisible_) {
        ShowMap(false);
        return;
    }
    if (travelMethod_ != kTravelScripted ||
        (clickActionType_ != kClickTravel && clickActionType_ != kClickChooseDestination))
        return;
    const std::shared_ptr<CLocationSwitcher> switcher = mainSwitcher_.Lock();
    if (!switcher)
        return;
    // FindHintLocation may return nothing, in which case TravelThrough leaves the switcher alone.
    TravelThrough(switcher, FindHintLocation());
}

// The travel graph.

void CGameMap::RefreshLocations() {
    const std::shared_ptr<CGameMapLocation> current = lastVisited_.Lock();
    if (!current)
        return;
    if (travelMethod_ == kTravelScripted) {
        for (const std::shared_ptr<CGameMapLocation>& location : locations_) {
            // In this mode the connectors are not consulted. The flag comes from elsewhere and is
            // only ever withdrawn here: unlocking a location does not make it reachable again.
            location->reachable = location->reachable && !location->locked;
            location->RefreshLook();
        }
        return;
    }
    // Flags and neighbour lists must be empty before the search, since it uses reachable as its
    // visited mark and an old true would cut off the branch behind it.
    for (const std::shared_ptr<CGameMapLocation>& location : locations_) {
        location->reachable = false;
        location->Neighbours().clear();
    }
    // Each direction is tested separately, so a one-way connector adds one neighbour and a two-way
    // connector adds one on each side. The ends are used without a null check, so a passable
    // connector must have both.
    for (const std::shared_ptr<CGameMapConnector>& connector : connectors_) {
        const std::shared_ptr<CGameMapLocation> start = connector->GetStartLocation();
        const std::shared_ptr<CGameMapLocation> end = connector->GetEndLocation();
        if (connector->CanPassForward())
            start->AddNeighbour(end);
        if (connector->CanPassBackward())
            end->AddNeighbour(start);
    }
    // Breadth first from the current location; one queued twice is taken again harmlessly.
    std::deque<std::shared_ptr<CGameMapLocation>> queue;
    queue.push_back(current);
    while (!queue.empty()) {
        const std::shared_ptr<CGameMapLocation> location = queue.front();
        queue.pop_front();
        location->reachable = true;
        // The mark is set when a location is taken out, not when it is queued. With ways from A to
        // B and C, and from both to D, D is queued twice. Loops still end, because a marked
        // location is not queued again.
        for (const std::shared_ptr<CGameMapLocation>& neighbour : location->Neighbours())
            if (!neighbour->reachable)
                queue.push_back(neighbour);
    }
    for (const std::shared_ptr<CGameMapLocation>& location : locations_) {
        location->RefreshLook();
        // The neighbour lists serve this one search. Clearing them also releases the strong
        // pointers that locations connected both ways hold to each other.
        location->Neighbours().clear();
    }
}

// The old location is reset before the new one is set, so passing the same location again leaves
// it current. An empty location means that there is no current one.
void CGameMap::SetCurrentLocation(const std::shared_ptr<CGameMapLocation>& location) {
    if (const std::shared_ptr<CGameMapLocation> previous = lastVisited_.Lock()) {
        previous->SetCurrent(false);
        previous->UpdateGfxVisibility();
        previous->RefreshLook();
    }
    if (location) {
        location->SetCurrent(true);
        location->UpdateGfxVisibility();
        location->RevealNeighbours(connectors_);
        location->RefreshLook();
    }
    // Must come before RefreshLocations, which starts its search from lastVisited_. With no
    // location that search is skipped, and the reachable flags stay as they were.
    lastVisited_ = location;
    if (!location)
        lastVisited_.SetGuid(KYVE_GUID{});
    RefreshLocations();
}

// Only marks the locations. The checks themselves are made later in Update, a few per frame.
void CGameMap::MarkLocationsForHintCheck() {
    for (const std::shared_ptr<CGameMapLocation>& location : locations_)
        location->SetHintCheckPending(true);
}

void CGameMap::RefreshActionMarkers() {
    for (const std::shared_ptr<CGameMapLocation>& location : locations_)
        location->RefreshActionMarker();
}

void CGameMap::RefreshMap() {
    MarkLocationsForHintCheck();
    // Neighbours are revealed before reachability and markers are worked out, so that those two
    // steps run on the map as it will be shown. Only visited locations reveal what lies around
    // them.
    for (const std::shared_ptr<CGameMapLocation>& location : locations_)
        if (location->visited)
            location->RevealNeighbours(connectors_);
    RefreshLocations();
    RefreshActionMarkers();
}

void CGameMap::EnableElement(bool enable, const std::shared_ptr<CHierarchyObject>& object, bool markVisited) {
    if (!object)
        return;
    if (const std::shared_ptr<CGameMapConnector> connector = DynamicCast<CGameMapConnector>(object)) {
        // With "Auto Show Connections" off, enabling a connector hides it just as disabling does.
        // The visited mark has no meaning for a connector and is ignored.
        connector->SetVisible(enable && autoShowConnections_);
        return;
    }
    if (const std::shared_ptr<CGameMapLocation> location = DynamicCast<CGameMapLocation>(object)) {
        if (enable)
            location->Reveal();
        else
            location->Conceal();
        if (markVisited)
            location->MarkVisited();
        return;
    }
    // Any other object acts as a group: all locations in its subtree are treated alike, while
    // connectors in it are left as they are.
    std::vector<std::shared_ptr<CGameMapLocation>> locations;
    CollectLocationsFrom(object, locations);
    for (const std::shared_ptr<CGameMapLocation>& location : locations) {
        if (enable)
            location->Reveal();
        else
            location->Conceal();
        if (markVisited)
            location->MarkVisited();
    }
}

// Look-ups.

namespace {

// The first object of the class in tree order, or empty; an object no longer owned is passed
// over with its subtree. Walked in place: each hint search asks.
std::shared_ptr<CHierarchyObject> FirstOfClass(const std::shared_ptr<CHierarchyObject>& object,
                                               const CClassTypeInfo* classInfo) {
    if (object->IsKindOf(classInfo))
        return object;
    for (CHierarchyObject* child : object->GetChildren()) {
        const std::shared_ptr<CHierarchyObject> self = child != nullptr ? child->GetSelf() : nullptr;
        if (!self)
            continue;
        if (std::shared_ptr<CHierarchyObject> found = FirstOfClass(self, classInfo))
            return found;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<CGameMap> FindGameMap(const CHierarchy* hierarchy) {
    if (hierarchy == nullptr)
        return nullptr;
    auto* tree = const_cast<CHierarchy*>(hierarchy);
    // Held until the return, so that both searches see the same tree.
    const ScopedLock lock(HierarchyCreationLock());
    const std::shared_ptr<CHierarchyObject> root = tree->GetRoot();
    if (!root)
        return nullptr;
    // The first pointer decides, even one that leads nowhere.
    if (const auto pointer = DynamicCast<CGameMapPointer>(FirstOfClass(root, CGameMapPointer::StaticClassInfo().get())))
        return pointer->GetGameMap();
    // Reached only when the whole tree has no pointer object, so a pointer deep in the tree still
    // wins over a map near the root.
    return DynamicCast<CGameMap>(FirstOfClass(root, CGameMap::StaticClassInfo().get()));
}

// The statics live until the process ends, as the plain pointers in the slots require. The slots
// are overwritten without a test, so the last installer wins.
void InstallGameMapServices() {
    static CGameMapHintLookup lookup;
    SetHintMapLookup(&lookup);
    static CGameVisibleMapPeer visibleMap;
    VisibleMapPeerSlot() = &visibleMap;
    GameMapLookupSlot() = [](const CHierarchy* hierarchy) -> std::shared_ptr<CHierarchyObject> {
        return Velto::FindGameMap(hierarchy);
    };
}

} // namespace Velto
