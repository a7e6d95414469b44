/*
 * Steers a panorama behind an eyepiece and reports the control points that reach the aiming area.
 * Update drives it frame by frame: MoveStep turns the pointer or drag offset into a step,
 * MovePanorama applies it along with the border's push, ClampPanorama keeps the window covered,
 * and UpdateScales moves the two gauges to match. CheckControlPoints then looks at the new
 * position and runs the point events. The flag moving_ gates the steering and decides which of the
 * two panels takes input, while dragStyle_ selects between click-to-toggle and hold-and-drag
 * control. StartHook must run first, since it records the gauges' rest positions and connects the
 * panel triggers to the methods registered by name.
 */
#include "minigames/pack_b/telescope_minigame.h"

#include "core/device_type_info_interface.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "game/inventory/inventory.h"
#include "game/zoom/hierarchy_switcher.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/sound_hook.h"
#include "input/active_widgets_filter.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CTelescopeMinigame, CBaseMinigame, "CTelescopeMinigame", 0);

namespace {

constexpr const char* kTelescopeViewNames[CTelescopeMinigame::kViewCount] = {"Close view group", "Middle view group",
                                                                           "Far view group"};
constexpr const char* kTelescopeClipNames[CTelescopeMinigame::kViewCount] = {"Close clip window", "Middle clip window",
                                                                           "Far clip window"};
constexpr const char* kTelescopePointNames[CTelescopeMinigame::kPointCount] = {
    "Control point 1", "Control point 2", "Control point 3", "Control point 4", "Control point 5", "Control point 6"};
// RegisterMembers creates the action groups under these strings and CheckControlPoints runs them
// by the same strings, so entry i must stay paired with controlPoints_[i].
constexpr const char* kTelescopeFoundEvents[CTelescopeMinigame::kPointCount] = {
    "OnFoundCtrlPoint_1", "OnFoundCtrlPoint_2", "OnFoundCtrlPoint_3",
    "OnFoundCtrlPoint_4", "OnFoundCtrlPoint_5", "OnFoundCtrlPoint_6"};

// Gives null when there is no core, so callers have to test the result.
std::shared_ptr<IInput> TelescopeInput() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetInput() : nullptr;
}

// A missing core counts as desktop, so the cursor code still runs then.
bool TelescopeOnDesktop() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core == nullptr || IsDesktopPlatform(core->GetPlatformIndex());
}

// Null when the core, the input or the manager is missing. The pointer refers to an object reached
// through the manager, so fetch it again for each use and do not store it.
IActiveWidgetsFilter* TelescopeFilter() {
    const std::shared_ptr<IInput> input = TelescopeInput();
    const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? &manager->GetFilter() : nullptr;
}

vec2 TelescopeCentreOf(const rect& r) { return {(r.left + r.right) * 0.5f, (r.top + r.bottom) * 0.5f}; }

} // namespace

// The span is how far the centre can travel to either side. With a panorama of 2000 and a window
// of 1000 it is 500, so a centre 250 to the right of the window's centre gives 0.5.
float TelescopeScaleRatio(float panoramaCentre, float clipCentre, float panoramaSize, float clipSize) {
    const float span = (panoramaSize - clipSize) * 0.5f;
    // A panorama no larger than the eyepiece cannot move along this axis: the scale stays centred.
    if (!(span > 0.0f))
        return 0.0f;
    // MovePanorama refreshes the gauges before ClampPanorama has pulled an overrun back, so the
    // raw quotient can pass 1 for a moment. The clamp keeps the gauge on its track.
    return std::clamp((panoramaCentre - clipCentre) / span, -1.0f, 1.0f);
}

// Gives a dead zone of 30 units, then a linear ramp over the next 200: a distance of 30 gives 0,
// 130 gives 0.5, and 230 or more gives 1.
float TelescopeSpeedFactor(float distance) {
    const float factor = (distance - 30.0f) / 200.0f;
    // The negated comparison also sends a NaN distance to 0, which a plain "<= 0" test would let
    // through.
    if (!(distance - 30.0f > 0.0f))
        return 0.0f;
    return std::min(factor, 1.0f);
}

bool CTelescopeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTelescopeMinigame;
    bool ok = true;
    // The call stands before "&& ok", so a field is still added after an earlier one has failed;
    // ok only remembers that something failed.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("Logic");
    // An element's offset is the array's offset plus i times the element size, which holds because
    // std::array stores its elements contiguously. The result is narrowed to 16 bits, so these
    // arrays must stay within the first 65535 bytes of the object.
    for (std::size_t i = 0; i < kViewCount; ++i)
        add(CreateReferenceField<CWidget>(
            "", kTelescopeViewNames[i],
            static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, viewGroups_) + i * sizeof(reference_ptr<CWidget>))));
    for (std::size_t i = 0; i < kViewCount; ++i)
        add(CreateReferenceField<CWidget>(
            "", kTelescopeClipNames[i],
            static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, clipWindows_) + i * sizeof(reference_ptr<CWidget>))));
    add(CreateReferenceField<CWidget>("", "Panorama group", VELTO_FIELD_OFFSET(C, panorama_)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Center of Telescope", VELTO_FIELD_OFFSET(C, centre_)));
    add(CreateVec2Field("", "Panorama size", VELTO_FIELD_OFFSET(C, panoramaSize_)));
    add(CreateFloatField("", "Max speed telescope", VELTO_FIELD_OFFSET(C, maxSpeed_)));
    add(CreateReferenceField<CWidget>("", "Inclination scale", VELTO_FIELD_OFFSET(C, inclinationScale_)));
    add(CreateReferenceField<CWidget>("", "Direction scale", VELTO_FIELD_OFFSET(C, directionScale_)));
    for (std::size_t i = 0; i < kPointCount; ++i) {
        add(CreateReferenceField<CWidget>(
            "", kTelescopePointNames[i],
            static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, controlPoints_) + i * sizeof(reference_ptr<CWidget>))));
        add(AddActionGroupField(classInfo, "Events", kTelescopeFoundEvents[i]));
    }
    add(CreateReferenceField<CWidget>("", "Control Area", VELTO_FIELD_OFFSET(C, controlArea_)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Border widget", VELTO_FIELD_OFFSET(C, border_)));
    add(CreateFloatField("", "Active cursor area radius", VELTO_FIELD_OFFSET(C, activeRadius_)));
    add(CreateStringField("", "Over cursor", VELTO_FIELD_OFFSET(C, overCursor_)));
    add(MarkSoundNameField(CreateStringField("", "Telescope move sound", VELTO_FIELD_OFFSET(C, moveSound_))));
    add(CreateFloatField("", "Telescope distance to play sound", VELTO_FIELD_OFFSET(C, soundDistance_)));
    add(AddActionGroupField(classInfo, "Events", kBorderEvent));
    add(CreateReferenceField<CHierarchySwitcher>("", "Back switcher", VELTO_FIELD_OFFSET(C, backSwitcher_)));
    add(CreateReferenceField<CMinigameObject>("", "Telescope moving panel", VELTO_FIELD_OFFSET(C, movingPanel_)));
    add(CreateReferenceField<CWidget>("", "Telescope stop moving panel", VELTO_FIELD_OFFSET(C, stopPanel_)));
    add(MarkSoundNameField(CreateStringField("", "Switch View Sound", VELTO_FIELD_OFFSET(C, switchSound_))));
    CClassTypeInfo::BeginGroup("");
    // The code itself changes these four values. StartHook records the scale positions and the
    // drag style at the first initialisation only, so a later start depends on the registered
    // fields to bring them back.
    add(CreateUIntField("", "Current focus", VELTO_FIELD_OFFSET(C, currentFocus_)));
    add(CreateVec2Field("", "Direction scale Pos", VELTO_FIELD_OFFSET(C, directionScalePos_)));
    add(CreateVec2Field("", "Inclination scale Pos", VELTO_FIELD_OFFSET(C, inclinationScalePos_)));
    add(CreateBoolField("", "DragTelMov", VELTO_FIELD_OFFSET(C, dragStyle_)));
    // StartHook connects triggers to some of these methods by their text names. Renaming one here
    // without changing the string there breaks the connection with no compile error.
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    function(MakeFunctionDef("OnMovePanelTap", &C::OnMovePanelTap));
    function(MakeFunctionDef("SwitchToCloseView", &C::SwitchToCloseView));
    function(MakeFunctionDef("SwitchToMiddleView", &C::SwitchToMiddleView));
    function(MakeFunctionDef("SwitchToFarView", &C::SwitchToFarView));
    function(MakeFunctionDef("StartStopMove", &C::StartStopMove));
    function(MakeFunctionDef("StartMove", &C::StartMove));
    function(MakeFunctionDef("StopMove", &C::StopMove));
    function(MakeFunctionDef("RemoveTelescopeBorder", &C::RemoveTelescopeBorder));
    function(MakeFunctionDef("SkipToCtrlPoint1", &C::SkipToCtrlPoint1));
    function(MakeFunctionDef("SkipToCtrlPoint2", &C::SkipToCtrlPoint2));
    function(MakeFunctionDef("SkipToCtrlPoint3", &C::SkipToCtrlPoint3));
    function(MakeFunctionDef("SkipToCtrlPoint4", &C::SkipToCtrlPoint4));
    function(MakeFunctionDef("SkipToCtrlPoint5", &C::SkipToCtrlPoint5));
    function(MakeFunctionDef("SkipToCtrlPoint6", &C::SkipToCtrlPoint6));
    function(MakeFunctionDef("PauseGame", &C::PauseGame));
    function(MakeFunctionDef("ResumeGame", &C::ResumeGame));
    function(MakeFunctionDef("ViewDragStart", &C::ViewDragStart));
    function(MakeFunctionDef("ViewDragEnd", &C::ViewDragEnd));
    return ok;
}

CTelescopeMinigame::CTelescopeMinigame() = default;
CTelescopeMinigame::~CTelescopeMinigame() = default;

// Null for an index out of range as well as for a reference that does not resolve, so callers need
// one test for both.
std::shared_ptr<CWidget> CTelescopeMinigame::ControlPoint(std::size_t index) const {
    return index < kPointCount ? controlPoints_[index].Lock() : nullptr;
}

vec2 CTelescopeMinigame::ToLocal(const vec2& point) const { return WorldToLocal(point, false); }

bool CTelescopeMinigame::TouchInput() const {
    const std::shared_ptr<IInput> input = TelescopeInput();
    return input && input->HasTouch();
}

// Does the one-time setup on the first initialisation, then returns to the resting state on every
// call.
void CTelescopeMinigame::StartHook() {
    if (IsFirstTimeInitialized()) {
        // The rest positions must be read before CenterPanorama, which ends in UpdateScales and
        // places both scales relative to them. Reading them again on a later start would take an
        // already shifted scale for the rest position.
        if (const std::shared_ptr<CWidget> scale = directionScale_.Lock())
            directionScalePos_ = scale->GetPositionAbsolute();
        if (const std::shared_ptr<CWidget> scale = inclinationScale_.Lock())
            inclinationScalePos_ = scale->GetPositionAbsolute();
        for (std::size_t i = 0; i < kViewCount; ++i) {
            for (const reference_ptr<CWidget>* view : {&viewGroups_[i], &clipWindows_[i]})
                if (const std::shared_ptr<CWidget> widget = view->Lock())
                    widget->ShowNow();
            // The view named by currentFocus_ is shown and the others are hidden at once, without
            // a fade, so the scene opens on a single view.
            const bool current = i == currentFocus_;
            for (const reference_ptr<CWidget>* view : {&viewGroups_[i], &clipWindows_[i]}) {
                if (current)
                    ShowView(*view, true);
                else
                    HideView(*view, true);
            }
        }
        CenterPanorama();
        const std::shared_ptr<CMinigameObject> panel = movingPanel_.Lock();
        const std::shared_ptr<CRttiClass> self = LockSelf();
        if (panel && self) {
            // The style is chosen once, here. StartStopMove, MoveStep, OnLeave and Destroy all
            // branch on dragStyle_ afterwards.
            if (TouchInput()) {
                dragStyle_ = true;
                panel->SetExpectDrag(true);
                // The panel only reports the drag: MoveStep reads its drag position and moves the
                // panorama, so the panel itself has to stay where it is.
                panel->SetMoveWithDrag(false);
                panel->ConnectTriggerOnce("OnDragStart", self, "ViewDragStart", false);
                panel->ConnectTriggerOnce("OnDragEnd", self, "ViewDragEnd", false);
                // A cancelled drag ends the move just like a finished one; otherwise moving_ would
                // stay set with no finger down.
                panel->ConnectTriggerOnce("OnDragCancel", self, "ViewDragEnd", false);
                panel->ConnectTriggerOnce("OnClick", self, "OnMovePanelTap", false);
            } else {
                panel->ConnectTriggerOnce("OnClick", self, "StartStopMove", false);
                // During a move SetPanelsInput takes input away from the moving panel and gives it
                // to the stop panel, so the click that ends the move arrives there.
                const std::shared_ptr<CWidget> stop = stopPanel_.Lock();
                (stop ? std::static_pointer_cast<CWidget>(stop) : std::static_pointer_cast<CWidget>(panel))
                    ->ConnectTriggerOnce("OnClick", self, "StartStopMove", false);
            }
        }
    }
    // Also runs when the setup above is skipped, so cursor, back switcher and panels agree with
    // moving_ being false.
    StopMove();
}

// Cross-fades from the current view to the given one. The sound comes before the index test, so
// asking for the view already shown still plays it, while the views stay as they are.
void CTelescopeMinigame::SwitchToView(std::uint32_t index) {
    StopAnimations();
    if (!switchSound_.empty())
        PlaySound(switchSound_);
    if (index == currentFocus_ || index >= kViewCount)
        return;
    const std::uint32_t old = currentFocus_;
    // Only the view being left fades out; the third one is hidden at once. Going from 1 to 2 and
    // quickly on to 0, view 1 may still be fading when the second switch comes, and since it is no
    // longer the old view it disappears immediately instead of lingering.
    for (std::uint32_t i = 0; i < kViewCount; ++i) {
        if (i == index) {
            ShowView(viewGroups_[i], false);
            ShowView(clipWindows_[i], false);
        } else {
            HideView(viewGroups_[i], i != old);
            HideView(clipWindows_[i], i != old);
        }
    }
    // Set after the loop and only for a valid new index, so currentFocus_ stays below kViewCount
    // when changed here.
    currentFocus_ = index;
}

void CTelescopeMinigame::ShowView(const reference_ptr<CWidget>& view, bool instant) {
    const std::shared_ptr<CWidget> widget = view.Lock();
    if (!widget)
        return;
    // A fade-out left over from an earlier switch would otherwise go on working against the view
    // that is now to be shown.
    widget->StopAnimations();
    widget->ShowNow();
    if (instant) {
        // An instant HideView leaves alpha at 0, so making the widget visible is not enough; its
        // alpha has to be restored too.
        color c = widget->GetColor();
        c.a = 1.0f;
        widget->SetColor(c);
    } else {
        widget->FadeIn(kFadeInSeconds);
    }
}

void CTelescopeMinigame::HideView(const reference_ptr<CWidget>& view, bool instant) {
    const std::shared_ptr<CWidget> widget = view.Lock();
    if (!widget)
        return;
    // Stops a fade-in that may still be running, so that two animations do not fight over the same
    // alpha.
    widget->StopAnimations();
    if (instant) {
        color c = widget->GetColor();
        c.a = 0.0f;
        widget->SetColor(c);
        widget->Hide();
    } else {
        // The fade-out waits 0.3 seconds and then takes 0.5, ending at 0.8, while the new view's
        // fade-in is complete at 0.5. The overlap keeps the eyepiece from going blank between
        // views.
        FadeObject(widget, false, kFadeOutSeconds, kFadeOutDelay);
    }
}

// Counterpart of StopMove: whatever is switched here has to be switched back there.
void CTelescopeMinigame::StartMove() {
    moving_ = true;
    SetTelescopeCursor(true);
    // The way back is blocked during a move, so a click meant for steering cannot leave the zoom.
    if (const std::shared_ptr<CHierarchySwitcher> back = backSwitcher_.Lock())
        back->SetNoInput(true);
    SetPanelsInput(false, true);
}

// Called from the start, leave, finish and destroy paths, often with no move in progress. It
// therefore sets the resting state outright instead of testing moving_, and each reference may be
// unresolved.
void CTelescopeMinigame::StopMove() {
    moving_ = false;
    SetTelescopeCursor(false);
    if (const std::shared_ptr<CHierarchySwitcher> back = backSwitcher_.Lock())
        back->SetNoInput(false);
    SetPanelsInput(true, false);
}

void CTelescopeMinigame::StartStopMove() {
    // In drag style the start and end of the drag alone control moving_; a toggle in between would
    // put the two out of step.
    if (dragStyle_)
        return;
    if (moving_)
        StopMove();
    else
        StartMove();
}

void CTelescopeMinigame::ViewDragStart() {
    // Records the origin before the move starts, because MoveStep measures the pull of the drag
    // from this point and not from the eyepiece's centre.
    if (const std::shared_ptr<CMinigameObject> panel = movingPanel_.Lock())
        dragStart_ = panel->GetDragPosition();
    if (!moving_)
        StartMove();
}

void CTelescopeMinigame::ViewDragEnd() {
    if (moving_)
        StopMove();
}

// Drops only the reference; the border object itself is left alone. MovePanorama then finds no
// border and lets the panorama slide on.
void CTelescopeMinigame::RemoveTelescopeBorder() { border_ = reference_ptr<CHierarchyObject2D>(); }

void CTelescopeMinigame::PauseGame() { Deactivate(); }

void CTelescopeMinigame::ResumeGame() { Start(); }

// The arguments say which panel should receive input, so they are inverted for SetNoInput. Either
// panel may be missing.
void CTelescopeMinigame::SetPanelsInput(bool movingPanel, bool stopPanel) {
    if (const std::shared_ptr<CMinigameObject> panel = movingPanel_.Lock())
        panel->SetNoInput(!movingPanel);
    if (const std::shared_ptr<CWidget> panel = stopPanel_.Lock())
        panel->SetNoInput(!stopPanel);
}

void CTelescopeMinigame::SetTelescopeCursor(bool on) {
    IActiveWidgetsFilter* filter = TelescopeFilter();
    if (on) {
        // Re-applied every frame: a second switch-on must not stack filter entries.
        if (cursorOn_)
            return;
        cursorOn_ = true;
        if (TelescopeOnDesktop())
            SetCursorText(overCursor_);
        // While steering, widgets are denied as a class and the stop panel is allowed as an
        // object, so the stopping click is not caught by something else. Without a stop panel no
        // filter is set, as nothing would be left to receive it.
        if (const std::shared_ptr<CWidget> stop = stopPanel_.Lock(); stop && filter != nullptr) {
            filter->AddDeniedClass("CWidget", kFilterLevel);
            filter->AddAllowedObject(stop.get(), kFilterLevel);
        }
        return;
    }
    // Clearing the flag lets the next switch-on apply the cursor and filter afresh, which is
    // needed when the pointer passes over a control point in the middle of a move.
    cursorOn_ = false;
    if (TelescopeOnDesktop())
        SetCursorText("");
    // Names only the level, not the two entries added above, so other code should not keep entries
    // of its own at kFilterLevel. This branch runs every frame while the telescope rests.
    if (filter != nullptr)
        filter->ClearEntry(kFilterLevel);
}

vec2 CTelescopeMinigame::GetTelescopeCenter() const {
    if (const std::shared_ptr<CHierarchyObject2D> centre = centre_.Lock())
        return centre->GetPositionAbsolute();
    // Without a centre object this fixed point is used, so callers need no null test.
    return {512.0f, 384.0f};
}

// Finds the scene's zoom once and keeps it in zoom_, where (0, 0) means not found yet. After that
// the scene is not asked again, so a later change of its zoom is not followed. Every failure gives
// (1, 1), which leaves sizes unscaled, and is not kept, so the next call searches again.
vec2 CTelescopeMinigame::GetSceneZoomFactor() {
    if (zoom_.x != 0.0f || zoom_.y != 0.0f)
        return zoom_;
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return {1.0f, 1.0f};
    ++zoomSearches_;
    const std::shared_ptr<CHierarchyObjectCollection> scenes = hierarchy->CollectObjectsOfClass(CBaseScene2D::StaticClassInfo());
    const std::shared_ptr<CBaseScene2D> scene =
        scenes && scenes->GetCount() > 0 ? DynamicCast<CBaseScene2D>(scenes->GetItem(0)) : nullptr;
    if (!scene)
        return {1.0f, 1.0f};
    const vec2 zoom = scene->GetZoom();
    if (!std::isfinite(zoom.x) || !std::isfinite(zoom.y))
        return {1.0f, 1.0f};
    // A zoom of (0, 0) is returned but cannot be kept, because it is the very mark of an empty
    // cache.
    if (zoom.x != 0.0f || zoom.y != 0.0f)
        zoom_ = zoom;
    return zoom;
}

// The extent comes from the configured panoramaSize_, not from the widget's own width and height.
// Size is scaled and position is not: with an origin at 100, a size of 2000 and a zoom of 0.5, the
// right edge is at 1100.
rect CTelescopeMinigame::GetPanoramaRect() {
    const vec2 zoom = GetSceneZoomFactor();
    vec2 origin{};
    if (const std::shared_ptr<CWidget> panorama = panorama_.Lock())
        origin = panorama->GetPositionAbsolute();
    return {origin.x, origin.y, origin.x + panoramaSize_.x * zoom.x, origin.y + panoramaSize_.y * zoom.y};
}

// Accepts null and gives a default rect, which lets callers pass the result of Lock() straight in.
rect CTelescopeMinigame::GetObjectRect(const std::shared_ptr<CHierarchyObject2D>& object) {
    if (!object)
        return {};
    const vec2 zoom = GetSceneZoomFactor();
    const vec2 origin = object->GetPositionAbsolute();
    return {origin.x, origin.y, origin.x + object->GetWidth() * zoom.x, origin.y + object->GetHeight() * zoom.y};
}

void CTelescopeMinigame::SetPanoramaPosition(const vec2& point) {
    if (const std::shared_ptr<CWidget> panorama = panorama_.Lock()) {
        panorama->SetPositionAbsolute(point);
        UpdateScales();
    }
}

// Half the scaled size is taken off the centre to get the top left corner: for a centre at 512 and
// a width of 2000, the left edge goes to -488 and the right edge to 1512.
void CTelescopeMinigame::CenterPanorama() {
    const rect p = GetPanoramaRect();
    const vec2 centre = GetTelescopeCenter();
    SetPanoramaPosition({centre.x - 0.5f * (p.right - p.left), centre.y - 0.5f * (p.bottom - p.top)});
}

// Applies a step, then lets the border resist it. The value of seconds serves only to run down the
// border's cool-down, not to scale the step.
void CTelescopeMinigame::MovePanorama(const vec2& step, float seconds) {
    const std::shared_ptr<CWidget> panorama = panorama_.Lock();
    if (!panorama)
        return;
    panorama->Move(step);
    const std::shared_ptr<CHierarchyObject2D> border = border_.Lock();
    // The border acts on downward steps alone; sideways and upward movement passes freely.
    if (border && step.y > 0.0f) {
        // Measured anew on each call, because the panorama may have been moved back between the
        // two uses.
        const auto overlap = [&] {
            const rect both = GetObjectRect(clipWindows_[0].Lock()).Intersect(GetObjectRect(border));
            return both.bottom - both.top;
        };
        if (!(overlap() > 0.0f)) {
            // Losing contact ends the cool-down early, so the next time the border comes far
            // enough in it pushes back at once.
            coolDown_ = 0.0f;
        } else if (coolDown_ > 0.0f) {
            // During the cool-down the border works like a wall: the vertical part of the step is
            // undone and the sideways part stays. Time runs down only in this branch, that is,
            // while the player keeps pushing against it.
            panorama->Move({0.0f, -step.y});
            coolDown_ = std::max(0.0f, coolDown_ - seconds);
        }
        const float h = overlap();
        // The exact comparison works because coolDown_ is either assigned 0 or cut off at 0 by
        // std::max.
        if (coolDown_ == 0.0f && h >= kBorderPush) {
            coolDown_ = kBorderCoolDown;
            const vec2 from = panorama->GetPositionAbsolute();
            // Moves back by one unit less than the overlap: with an overlap of 24 it goes up 23
            // and keeps 1. That remaining contact stops the branch above from resetting the
            // cool-down when the player pushes on.
            MoveObjectTo(panorama, {from.x, from.y - (h - 1.0f)}, kBorderSeconds);
            RunEventActions(kBorderEvent);
        }
    }
    UpdateScales();
}

// Moves the panorama back when one of its edges has come inside the window. With the window's left
// edge at 100 and the panorama's at 130, the correction is -30.
void CTelescopeMinigame::ClampPanorama() {
    // The first view's window sets the limits for all three views, so switching views does not
    // change how far the panorama can go.
    const rect c = GetObjectRect(clipWindows_[0].Lock());
    const rect p = GetPanoramaRect();
    vec2 correction{};
    if (p.left > c.left)
        correction.x = c.left - p.left;
    else if (p.right < c.right)
        correction.x = c.right - p.right;
    if (p.bottom < c.bottom)
        correction.y = c.bottom - p.bottom;
    else if (p.top > c.top)
        correction.y = c.top - p.top;
    // Zero seconds, because MoveStep has already charged this frame's time to the cool-down.
    if (correction.x != 0.0f || correction.y != 0.0f)
        MovePanorama(correction, 0.0f);
}

// Needs both scales; if either is missing, neither is moved.
void CTelescopeMinigame::UpdateScales() {
    const std::shared_ptr<CWidget> inclination = inclinationScale_.Lock();
    const std::shared_ptr<CWidget> direction = directionScale_.Lock();
    if (!inclination || !direction)
        return;
    const rect c = GetObjectRect(clipWindows_[0].Lock());
    const rect p = GetPanoramaRect();
    const vec2 pc = TelescopeCentreOf(p);
    const vec2 cc = TelescopeCentreOf(c);
    const float rx = TelescopeScaleRatio(pc.x, cc.x, p.right - p.left, c.right - c.left);
    const float ry = TelescopeScaleRatio(pc.y, cc.y, p.bottom - p.top, c.bottom - c.top);
    // Both scales go back to rest before the offset is applied. Moving them from where they stand
    // would add up the offsets of successive calls.
    inclination->SetPositionAbsolute(inclinationScalePos_);
    direction->SetPositionAbsolute(directionScalePos_);
    // At ratio 1 the scale is shifted by 48.5% of its own height; with a height of 200 and a ratio
    // of 0.5 the shift is 48.5 units.
    inclination->Move({0.0f, inclination->GetHeight() * 0.485f * ry});
    direction->Move({direction->GetWidth() * 0.485f * rx, 0.0f});
}

// Computes this frame's step from how far the pointer, or the drag, is from its reference point.
// The direction gives the heading and the distance gives the speed.
void CTelescopeMinigame::MoveStep(float seconds) {
    if (!moving_)
        return;
    const std::shared_ptr<IInput> input = TelescopeInput();
    if (input) {
        IInputPositionsTransformer* transformer = input->GetPositionsTransformer();
        if (transformer != nullptr && !transformer->WasInsideActiveRect())
            return;
    }
    vec2 from;
    vec2 to;
    if (dragStyle_) {
        const std::shared_ptr<CMinigameObject> panel = movingPanel_.Lock();
        if (!panel)
            return;
        from = ToLocal(dragStart_);
        to = ToLocal(panel->GetDragPosition());
    } else {
        if (!input)
            return;
        from = ToLocal(GetTelescopeCenter());
        to = ToLocal(input->GetPointerPosition());
    }
    // Taken from the pointer towards the reference point, so the panorama moves against the
    // pointer: a pointer to the right slides the picture left, and the view travels right.
    const vec2 v{from.x - to.x, from.y - to.y};
    const float d = v.Length();
    // The distance is local, so it is scaled by the zoom before being compared with the radius.
    // Beyond the radius the telescope stands still.
    if (d * GetSceneZoomFactor().x > activeRadius_)
        return;
    // With a top speed of 500, a distance of 130 and a frame of 0.02 seconds, the factor is 0.5
    // and the step is 5 units.
    const float factor = TelescopeSpeedFactor(d);
    vec2 step;
    step.SetNormalized(v);
    const float scale = maxSpeed_ * seconds * factor;
    step = {step.x * scale, step.y * scale};
    // Counts the requested step before border and clamp have their say, so pushing against an edge
    // also adds to the distance. The sum restarts from 0 after a sound, dropping any excess.
    movedDistance_ += step.Length();
    if (movedDistance_ >= soundDistance_) {
        if (ISoundHook* hook = GetSoundHook())
            hook->PlaySound(moveSound_);
        movedDistance_ = 0.0f;
    }
    // The clamp has to follow, since it measures the position the step has just produced.
    MovePanorama(step, seconds);
    ClampPanorama();
}

// Runs a point's event when it enters the area, not on each frame it stays there. While the point
// at index 2 remains inside, pointWasFound_ and lastFound_ hold its event back; once a frame finds
// nothing, its return runs the event again.
void CTelescopeMinigame::CheckControlPoints() {
    const rect area = GetObjectRect(controlArea_.Lock());
    bool found = false;
    for (std::size_t i = 0; i < kPointCount; ++i) {
        const std::shared_ptr<CWidget> point = ControlPoint(i);
        // A hidden point does not count, and the test uses the point's position alone, not its
        // whole extent.
        if (!point || !point->IsVisible() || !area.Contains(point->GetPositionAbsolute()))
            continue;
        if (!(pointWasFound_ && static_cast<std::int32_t>(i) == lastFound_)) {
            RunEventActions(kTelescopeFoundEvents[i]);
            lastFound_ = static_cast<std::int32_t>(i);
        }
        found = true;
    }
    pointWasFound_ = found;
}

// True only when the pointer is inside the aiming area as well as on a visible point; a point
// elsewhere in the panorama does not react.
bool CTelescopeMinigame::IsPointerOverControlPoint() {
    const std::shared_ptr<IInput> input = TelescopeInput();
    if (!input)
        return false;
    const vec2 p = input->GetPointerPosition();
    if (!GetObjectRect(controlArea_.Lock()).Contains(p))
        return false;
    for (std::size_t i = 0; i < kPointCount; ++i)
        if (const std::shared_ptr<CWidget> point = ControlPoint(i); point && point->IsVisible() && point->HitTest(p.x, p.y))
            return true;
    return false;
}

// In drag style the moving panel receives the tap, so it is passed on from here to the control
// point at that spot. Where points overlap, the lowest index gets it and the search ends.
void CTelescopeMinigame::OnMovePanelTap(vec2 point) {
    if (!GetObjectRect(controlArea_.Lock()).Contains(point))
        return;
    for (std::size_t i = 0; i < kPointCount; ++i)
        if (const std::shared_ptr<CWidget> target = ControlPoint(i);
            target && target->IsVisible() && target->ContainsPoint(point)) {
            target->MouseClick(3, point);
            return;
        }
}

// Shifts the panorama by the distance between the point and the middle of the aiming area. This
// works because the points travel with the panorama.
void CTelescopeMinigame::SkipToCtrlPoint(std::uint32_t index) {
    if (index >= kPointCount)
        return;
    const std::shared_ptr<CWidget> area = controlArea_.Lock();
    const std::shared_ptr<CWidget> point = ControlPoint(index);
    if (!area || !point)
        return;
    const vec2 corner = ToLocal(area->GetPositionAbsolute());
    const vec2 target{corner.x + area->GetWidth() / 2.0f, corner.y + area->GetHeight() / 2.0f};
    const vec2 at = ToLocal(point->GetPositionAbsolute());
    // Uses the normal movement path, so the border can resist the jump and one second is charged
    // to its cool-down. The clamp below may leave a point near the panorama's edge short of the
    // middle.
    MovePanorama({target.x - at.x, target.y - at.y}, 1.0f);
    ClampPanorama();
}

void CTelescopeMinigame::UpdatePanelsAndCursor() {
    // Over a control point both panels give up their input and the filter is lifted, so the click
    // can reach the point. The flag moving_ is untouched, and once the pointer leaves, the lines
    // below restore the state it calls for.
    if (IsActive() && IsPointerOverControlPoint()) {
        SetPanelsInput(false, false);
        SetTelescopeCursor(false);
        return;
    }
    SetPanelsInput(!moving_, moving_);
    SetTelescopeCursor(moving_);
}

void CTelescopeMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // In the editor the panorama must not move and no events may run.
    if (IsInEditHierarchy())
        return;
    // With an inventory item selected the moving panel is disabled, so a click made with the item
    // does not start a move.
    if (const std::shared_ptr<CMinigameObject> panel = movingPanel_.Lock(); panel && stopPanel_.Lock()) {
        const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        panel->SetEnabled(!(inventory && inventory->GetSelectedItem()));
    }
    // The order matters: the points are checked last, against the position this frame's step has
    // produced.
    MoveStep(seconds);
    UpdatePanelsAndCursor();
    if (IsActive())
        CheckControlPoints();
}

void CTelescopeMinigame::OnLeave() {
    CBaseMinigame::OnLeave();
    // In drag style the end or cancel trigger of the drag stops the move instead.
    if (!dragStyle_)
        StopMove();
}

void CTelescopeMinigame::Destroy() {
    // Done before the base class tears down, while the switcher, the panels and the cursor can
    // still be set back.
    if (!dragStyle_)
        StopMove();
    CBaseMinigame::Destroy();
}

void CTelescopeMinigame::Finish() {
    // Stops in both styles, so that finishing in the middle of a drag does not leave the back
    // switcher blocked.
    StopMove();
    CBaseMinigame::Finish();
}

} // namespace Velto
