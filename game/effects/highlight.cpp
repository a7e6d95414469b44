/*
 * Darkens the screen around a spot, which either sits at a target widget or follows the pointer as
 * a flashlight, and can type out a label's text meanwhile. InvokeHighlight lays the overlay out,
 * and Update then carries it through delay, fade-in, typing, show time and fade-out until
 * FinishHighlight hides it and releases the inventory. hlActive_ and the phase flags choose the
 * step of each frame. Pointer and gesture handlers leave goals and flags behind, which the next
 * Update turns into movement of the light and a rewritten shade mesh.
 */
#include "game/effects/highlight.h"

#include "audio/sound/sound_manager.h"
#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "core/utf8.h"
#include "core/value_text.h"
#include "game/effects/comment_voice.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CHighLight, CLogicObject, "CHighLight", 0);

namespace {

constexpr std::int32_t kHighlightRightButtonKey = 2;

// One slot serves all highlights: a newer point replaces an unread one, and the point waits here
// until an active highlight runs UpdateHighlight, which takes it and clears the flag. The flag is
// needed because (0, 0) could not be told from no point.
struct SPendingFlashlightPoint {
    vec2 point{};
    bool set = false;
};

SPendingFlashlightPoint& PendingFlashlightPoint() {
    static SPendingFlashlightPoint pending;
    return pending;
}

// What the hint system reaches the flashlight through.
class CPendingFlashlightService final : public IHighlightSpotService {
public:
    void SetHighlightSpotTarget(const vec2& point) override { SetPendingFlashlightPoint(point); }
};

// A function-local static lives until the program exits, so the raw pointer handed over by the
// constructor outlives the highlight that registered it.
CPendingFlashlightService& FlashlightService() {
    static CPendingFlashlightService service;
    return service;
}

// The fields whose editor changes the shade answers, kept at registration.
struct SHighlightWatched {
    std::shared_ptr<CClassField> backgroundTexture;
    std::shared_ptr<CClassField> spotTexture;
    std::shared_ptr<CClassField> radius;
    std::shared_ptr<CClassField> offset;
    std::shared_ptr<CClassField> target;
};

// OnNotification compares against these pointers by identity, so they must be the very field
// objects that registration returned.
SHighlightWatched& HighlightWatched() {
    static SHighlightWatched fields;
    return fields;
}

// The locale's text of the key; the text itself when the locale has none.
std::string TranslateHighlightText(const std::string& text) {
    if (text.empty())
        return text;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core != nullptr ? core->GetLocaleSystem() : nullptr;
    std::string translated;
    if (locale && locale->GetText(text.c_str(), translated))
        return translated;
    return text;
}

vec2 Add(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 Sub(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }

std::shared_ptr<CBaseScene2D> SceneOf(const CHierarchyObject& object) {
    return DynamicCast<CBaseScene2D>(object.GetScene());
}

} // namespace

void SetPendingFlashlightPoint(const vec2& point) {
    SPendingFlashlightPoint& pending = PendingFlashlightPoint();
    pending.point = point;
    pending.set = true;
}

bool CHighLight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHighLight;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The new result stands left of && here and below, so a failed registration makes the
        // return value false without skipping those after it.
        ok = added != nullptr && ok;
        return added;
    };
    SHighlightWatched& watched = HighlightWatched();
    watched.target = add(CreateReferenceField<CWidget>("", "Target", VELTO_FIELD_OFFSET(C, target)));
    watched.offset = add(CreateVec2Field("", "Offset", VELTO_FIELD_OFFSET(C, offset)));
    watched.radius = add(CreateFloatField("", "Radius", VELTO_FIELD_OFFSET(C, radius)));
    add(CreateFloatField("", "Show Speed", VELTO_FIELD_OFFSET(C, showSpeed)));
    add(CreateFloatField("", "Text enter delay", VELTO_FIELD_OFFSET(C, textEnterDelay)));
    add(CreateFloatField("", "Show time", VELTO_FIELD_OFFSET(C, showTime)));
    add(CreateIntField("", "Max alpha", VELTO_FIELD_OFFSET(C, maxAlpha)));
    add(CreateFloatField("", "Delay time", VELTO_FIELD_OFFSET(C, delayTime)));
    add(CreateReferenceField<CLabel>("", "Label", VELTO_FIELD_OFFSET(C, label)));
    watched.backgroundTexture = SetFieldSecondText(
        ApplyFieldFlags(add(CreateStringField("", "Background texture", VELTO_FIELD_OFFSET(C, backgroundTexture))),
                        kFieldFlagFileName),
        kImageFileFilter);
    watched.spotTexture = SetFieldSecondText(
        ApplyFieldFlags(add(CreateStringField("", "Spot texture", VELTO_FIELD_OFFSET(C, spotTexture))),
                        kFieldFlagFileName),
        kImageFileFilter);
    add(CreateFloatField("", "Fade time", VELTO_FIELD_OFFSET(C, fadeTime)));
    add(CreateBoolField("", "Follow the cursor", VELTO_FIELD_OFFSET(C, followTheCursor_)));
    add(CreateBoolField("", "Move HL to HUD", VELTO_FIELD_OFFSET(C, moveToHud)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Flashlight Spot", VELTO_FIELD_OFFSET(C, flashlightSpot)));
    add(CreateBoolField("", "Catch input", VELTO_FIELD_OFFSET(C, catchInput)));
    add(CreateFloatField("", "Flashlight follow Speed", VELTO_FIELD_OFFSET(C, followSpeed)));
    ApplyFieldFlags(add(CreateBoolField("", "HL Active", VELTO_FIELD_OFFSET(C, hlActive_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateReferenceField<CHierarchyObject>("", "ParentObject", VELTO_FIELD_OFFSET(C, parentObject))),
                    kFieldFlagReported);
    for (const char* event : {"DoFlashlightDrop", "OnShow", "OnHLFinished", "OnDropFlashlight", "OnFlashlightReachTarget"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnAnyItemSelected", &C::OnAnyItemSelected)) && ok;
    return ok;
}

CHighLight::CHighLight() {
    objectFlags_ |= kFirstEnterLeave;
    // A spot service that is already installed is kept; the shared one is put in only where there
    // is none.
    if (GetHighlightSpotService() == nullptr)
        SetHighlightSpotService(&FlashlightService());
}

CHighLight::~CHighLight() = default;

std::shared_ptr<CLabel> CHighLight::GetLabel() const { return label.Lock(); }

// The alpha at which the fade-in ends. Without a background texture it is maxAlpha on a scale of 0
// to 255, so 153 gives 0.6; with one it is 1 and maxAlpha plays no part.
float CHighLight::GetFullAlpha() const {
    return backgroundTexture.empty() ? static_cast<float>(maxAlpha) / 255.0f : 1.0f;
}

bool CHighLight::IsInEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

vec2 CHighLight::PointerPosition() const {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetPointerPosition() : vec2{};
}

vec2 CHighLight::DragOffset() const {
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IPortingManager> porting = core != nullptr ? core->GetPortingManager() : nullptr)
        return porting->GetDragOffset();
    return {};
}

// Start and show.

void CHighLight::InvokeHighlight() {
    // A call during the fade-in is ignored. In any other phase the highlight starts again from its
    // delay, and alpha_ keeps its present value, so the next fade-in goes on from there.
    if (fadingIn_)
        return;
    PrepareLayout();
    if (const std::shared_ptr<CLabel> text = GetLabel())
        text->Hide();
    delayLeft_ = delayTime;
    delaying_ = true;
    fadingIn_ = false;
    fadingOut_ = false;
    // Must be set before SetFlashlightFromPointer below, because MoveFlashlightSpot does nothing
    // for an inactive highlight.
    hlActive_ = true;
    reached_ = false;
    if (followTheCursor_) {
        SetNoInput(true);
        StartListening();
        SetFlashlightFromPointer();
    } else {
        SetNoInput(!catchInput);
        // locking_ pairs one AddBlocker with one RemoveBlocker, made in FinishHighlight or
        // Destroy, so starting an active highlight again does not add a second blocker.
        if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance(); inventory && !locking_) {
            inventory->AddBlocker(GetSelf());
            locking_ = true;
        }
    }
    if (delayTime == 0.0f)
        BeginShow();
}

// The goal is stored in local coordinates and converted back at each use, so it stays attached to
// the overlay when its transform changes. The drag offset is added afterwards, in world units.
void CHighLight::SetFlashlightFromPointer() {
    goalPoint_ = WorldToLocal(PointerPosition(), false);
    flashlightPoint_ = Add(LocalToWorld(goalPoint_, false), dragOffset_);
    MoveFlashlightSpot(flashlightPoint_);
}

// Ends the delay and starts the fade-in. InvokeHighlight calls it directly for a delay of 0;
// otherwise UpdateHighlight does once the delay has run out.
void CHighLight::BeginShow() {
    RunEventActions("OnShow");
    delaying_ = false;
    if (followTheCursor_)
        SetFlashlightFromPointer();
    fadingIn_ = true;
    fadingOut_ = false;
    const std::shared_ptr<CLabel> text = GetLabel();
    if (text) {
        text->SetNoInput(true);
        typingTime_ = 0.0f;
        enterDelayLeft_ = textEnterDelay;
        // The text must be read before the label is emptied below: typing rebuilds the label from
        // this copy, and the voice-over is started with it.
        fullText_ = text->GetText();
        // A speed of 0 or less shows the whole text at once.
        text->SetText(showSpeed > 0.0f ? std::string() : fullText_);
        text->ShowNow();
    }
    // Without a fade time one step reaches the full alpha, so the shade is lit within this call.
    if (fadeTime <= 0.0f)
        FadeInStep(0.0f);
    if (text && CSoundManager::GetInstance() && !fullText_.empty())
        PlayCommentVoiceOver(fullText_, true);
}

// AdvanceTextTyping returns true if the text was still unfinished, so the first call merely
// completes the text and a later one starts the fade-out. The step of 1000 seconds also uses up an
// entry delay: with 2 seconds left, 998 remain for typing.
void CHighLight::CloseHighlight() {
    if (hlActive_ && !AdvanceTextTyping(1000.0f))
        BeginFadeOut();
}

void CHighLight::OnAnyItemSelected() {
    if (followTheCursor_ && IsActive())
        RunEventActions("DoFlashlightDrop");
}

// Frames.

void CHighLight::Update(float seconds) {
    CLogicObject::Update(seconds);
    if (seconds == 0.0f)
        return;
    UpdateHighlight(seconds);
    // Going off scene changes only the alpha given to the shade. alpha_ and the phase timers run
    // on, so the shade returns at its current strength when the scene is shown again.
    if (const bool offScene = hlActive_ && !IsOwnSceneShown(); offScene != offScene_) {
        offScene_ = offScene;
        UpdateShadeAlpha();
    }
    if (hlActive_ || IsInEditor())
        BuildShadeMesh(false);
    // MoveFlashlightSpot tests for the target only when the light is moved; this test also catches
    // a target that comes under a resting light.
    if (!reached_ && hlActive_ && followTheCursor_ && flashlightSpot.Lock() && target.Lock())
        CheckReached(GetFollowPoint());
}

void CHighLight::UpdateHighlight(float seconds) {
    if (!hlActive_)
        return;
    // One phase runs per call, and time left over from a phase is not passed to the next. With 0.1
    // seconds of delay left, a step of 0.5 starts the fade-in but adds nothing to it.
    if (delaying_) {
        delayLeft_ -= seconds;
        if (delayLeft_ <= 0.0f) {
            delayLeft_ = 0.0f;
            BeginShow();
        }
    } else if (fadingIn_) {
        FadeInStep(seconds);
    } else if (fadingOut_) {
        FadeOut(seconds);
    } else if (!AdvanceTextTyping(seconds) && !followTheCursor_) {
        // The show time is set when the fade-in ends and runs down only once the text is complete.
        // A highlight that follows the cursor never counts it down, so it does not close by
        // itself.
        showLeft_ -= seconds;
        if (showLeft_ <= 0.0f)
            BeginFadeOut();
    }
    // Real pointer movement cancels a glide in progress, and the light is then attached to the
    // pointer directly.
    if (pointerMoved_) {
        following_ = true;
        pointerMoved_ = false;
        moving_ = false;
    }
    SPendingFlashlightPoint& pending = PendingFlashlightPoint();
    // Clearing the flag makes the request count once. From here the light glides to the point,
    // with no drag offset applied.
    if (pending.set) {
        moving_ = true;
        dragOffset_ = {};
        goalPoint_ = WorldToLocal(pending.point, false);
        pending.set = false;
    }
    bool moved = false;
    if (moving_) {
        // r compares the current scale with the one measured in OnEnter and is 1 while it is
        // unchanged. With an identity transform, a followSpeed of 400 and a frame of 0.05 seconds,
        // the step is 20 units; a goal 30 across and 40 down is 50 away, so the light moves by
        // (12, 16).
        const float r = WorldToLocal({100.0f, 1.0f}, false).x / unitScale_;
        const float v = LocalToWorld({r * followSpeed, 0.0f}, false).x;
        const float step = seconds * v;
        const vec2 goal = GetFlashlightGoal();
        const vec2 d = Sub(goal, flashlightPoint_);
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // A step that would overshoot lands on the goal itself, which lets the exact float
        // comparison below end the glide. The other branch divides by the distance and so needs it
        // above zero.
        if (step >= distance) {
            flashlightPoint_ = goal;
        } else if (distance > 0.0f) {
            flashlightPoint_ = Add(flashlightPoint_, {d.x / distance * step, d.y / distance * step});
        }
        moving_ = flashlightPoint_.x != goal.x || flashlightPoint_.y != goal.y;
        moved = true;
    } else if (following_) {
        flashlightPoint_ = GetFlashlightGoal();
    }
    if (following_) {
        if (const std::shared_ptr<CBaseScene2D> scene = SceneOf(*this)) {
            // The pointer is read after this frame's light position was settled, so the new goal
            // takes effect in the next update. The edge scroll is fed with the light's position
            // less the drag offset.
            goalPoint_ = WorldToLocal(PointerPosition(), false);
            scene->SetEdgeScrollFromPoint(Sub(GetFollowPoint(), dragOffset_));
        }
    }
    if (following_ || moved)
        MoveFlashlightSpot(flashlightPoint_);
}

// Fading.

void CHighLight::FadeInStep(float seconds) {
    // The increment is a share of the full alpha, so the fade lasts fadeTime whatever that alpha
    // is. With 0.6 as full and a fade of 2 seconds, a step of 0.5 adds 0.15 and four steps
    // complete it.
    const float full = GetFullAlpha();
    if (fadeTime > 0.0f)
        alpha_ += full * seconds / fadeTime;
    else
        alpha_ = 1.0f;
    if (alpha_ >= full) {
        fadingIn_ = false;
        alpha_ = full;
        // Arms the show time, which UpdateHighlight starts to spend after the typing.
        showLeft_ = showTime;
    }
    ApplyFadeAlpha();
}

void CHighLight::FadeOut(float seconds) {
    if (fadeTime > 0.0f)
        alpha_ -= GetFullAlpha() * seconds / fadeTime;
    else
        alpha_ = 0.0f;
    // FinishHighlight resets alpha_ to 0 before the colours are applied below, so an overshoot
    // below zero is not passed on to them.
    if (alpha_ <= 0.0f)
        FinishHighlight(true);
    ApplyFadeAlpha();
}

void CHighLight::BeginFadeOut() {
    if (!hlActive_ || fadingOut_)
        return;
    fadingIn_ = false;
    fadingOut_ = true;
    // A highlight of a scene that is not on screen ends at once.
    CHierarchy* own = GetOwningHierarchy();
    const std::shared_ptr<CProject> project = own != nullptr ? DynamicCast<CProject>(own->GetOwner()) : nullptr;
    if (!project || project->GetCurrentScene().get() == own)
        return;
    // A step of 1000 seconds ends any fade up to that long at once. The limit of 100 steps keeps
    // the loop finite even if the highlight stays active, for example through a very long fade or
    // a restart from OnHLFinished.
    for (int step = 0; step < 100 && IsActive(); ++step)
        FadeOut(1000.0f);
}

// The overlay's own tint gets the progress of the fade, while the shade gets alpha_ itself: 0.3 on
// the way to 0.6 is a tint of 0.5. A full alpha of 0, from a maxAlpha of 0, would divide by zero
// and gives a tint of 0.
void CHighLight::ApplyFadeAlpha() {
    const float full = GetFullAlpha();
    color tint = GetColor();
    tint.a = full > 0.0f ? alpha_ / full : 0.0f;
    SetColor(tint);
    UpdateShadeAlpha();
}

void CHighLight::UpdateShadeAlpha() {
    // The editor shows the shade at full strength whatever the phase, and there an overlay off its
    // scene is not blanked.
    if (shade_)
        shade_->SetColor(color{1.0f, 1.0f, 1.0f, IsInEditor() ? GetFullAlpha() : offScene_ ? 0.0f : alpha_});
}

// Once PrepareLayout has moved the overlay to the HUD, parentObject still names the old parent,
// and that parent's hierarchy is the one to compare. If the project or its current scene is not
// known, the scene counts as shown.
bool CHighLight::IsOwnSceneShown() const {
    const std::shared_ptr<CHierarchyObject> parent = parentObject.Lock();
    CHierarchy* own = parent ? parent->GetOwningHierarchy() : GetOwningHierarchy();
    const std::shared_ptr<CProject> project = own != nullptr ? DynamicCast<CProject>(own->GetOwner()) : nullptr;
    const std::shared_ptr<CHierarchy> shown = project ? project->GetCurrentScene() : nullptr;
    return !shown || shown.get() == own;
}

void CHighLight::FinishHighlight(bool fireEvent) {
    alpha_ = 0.0f;
    delaying_ = false;
    fadingIn_ = false;
    fadingOut_ = false;
    hlActive_ = false;
    // The overlay goes back to its former parent before PlaceFullScreen runs, because the
    // placement depends on the scene it then belongs to.
    if (const std::shared_ptr<CHierarchyObject> parent = parentObject.Lock())
        if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && parent != GetParent())
            hierarchy->ReparentObject(GetSelf(), parent, false);
    PlaceFullScreen();
    backgroundRect_ = SHighlightBackgroundRect{};
    Hide();
    if (const std::shared_ptr<CLabel> text = GetLabel())
        text->Hide();
    if (locking_) {
        if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->RemoveBlocker(GetSelf());
        locking_ = false;
    }
    if (followTheCursor_) {
        // The scene would keep scrolling towards the edge the flashlight last fed.
        if (following_)
            if (const std::shared_ptr<CBaseScene2D> scene = SceneOf(*this))
                scene->SetEdgeScroll(kEdgeScrollNone, 0.0f);
        following_ = false;
        moving_ = false;
    }
    // The event comes after the state is cleared, the overlay hidden and the inventory released,
    // so its actions find the highlight already finished.
    if (fireEvent)
        RunEventActions("OnHLFinished");
    if (followTheCursor_)
        StopListening();
}

// With the pivot at (0, 0) the position is the top left corner, put at the screen's origin in
// scene coordinates. The size is the native resolution, which BuildShadeMesh takes as the extent
// of the shade.
void CHighLight::PlaceFullScreen() {
    const vec2 native = CProject::GetNativeResolution();
    SetWidth(native.x);
    SetHeight(native.y);
    SetPivot({0.0f, 0.0f});
    const std::shared_ptr<CBaseScene2D> scene = SceneOf(*this);
    SetPositionAbsolute(scene ? scene->ScreenToLocal({0.0f, 0.0f}) : vec2{});
}

// Flashlight.

vec2 CHighLight::GetFollowPoint() const {
    // Gives the centre of the spot in world coordinates. For a fixed highlight the offset is
    // subtracted: a target at (300, 200) with an offset of (10, 0) gives (290, 200). A flashlight
    // uses its spot object as it stands, since the offset was already added when that was placed.
    if (!followTheCursor_) {
        if (const std::shared_ptr<CWidget> widget = target.Lock())
            return Sub(widget->GetPositionAbsolute(), offset);
        return Sub(kUntargetedPoint, offset);
    }
    if (const std::shared_ptr<CHierarchyObject2D> spot = flashlightSpot.Lock())
        return spot->GetPositionAbsolute();
    return Sub(PointerPosition(), offset);
}

vec2 CHighLight::GetFlashlightGoal() const { return Add(LocalToWorld(goalPoint_, false), dragOffset_); }

void CHighLight::MoveFlashlightSpot(const vec2& point) {
    if (!hlActive_ || !followTheCursor_)
        return;
    const std::shared_ptr<CHierarchyObject2D> spot = flashlightSpot.Lock();
    if (!spot)
        return;
    spot->SetPositionAbsolute(Add(point, offset));
    if (!reached_ && target.Lock())
        CheckReached(Add(point, offset));
}

// Fires the event at most once per start, as only InvokeHighlight clears reached_. The flag is set
// before the actions run, so an action that moves the light cannot fire it again. HitTest must
// return the target itself; another object found at the point does not count.
void CHighLight::CheckReached(const vec2& point) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CWidget> widget = target.Lock();
    if (hierarchy == nullptr || !widget || reached_)
        return;
    if (hierarchy->HitTest(point, false) != widget)
        return;
    reached_ = true;
    RunEventActions("OnFlashlightReachTarget");
}

void CHighLight::StartListening() {
    if (listening_)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager()) {
        manager->AddInputListener(GetSelf(), {kGestureDrag, kGestureFirstTouch});
        // Set only after a manager has taken the listener, so a start without a manager can be
        // repeated later.
        listening_ = true;
    }
}

void CHighLight::StopListening() {
    if (!listening_)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->RemoveInputListener(this);
    listening_ = false;
}

void CHighLight::OnPointerMove(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position,
                               std::uint32_t modifiers) {
    CLogicObject::OnPointerMove(widget, position, modifiers);
    // A plain pointer has no drag offset. The handler merely records the goal and a flag; the
    // switch to following is made in UpdateHighlight.
    dragOffset_ = {};
    goalPoint_ = WorldToLocal(position, false);
    pointerMoved_ = true;
}

void CHighLight::OnGestureChanged(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo& event) {
    // A pinch detaches the light; other gestures keep it attached, shifted by the platform's drag
    // offset.
    following_ = event.kind != kGesturePinch;
    dragOffset_ = DragOffset();
    goalPoint_ = WorldToLocal(event.position, false);
}

void CHighLight::OnGestureEnded(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo& event) {
    // The light stays where it is once following ends, unless a glide is still under way, which
    // then heads for this last position.
    following_ = false;
    dragOffset_ = DragOffset();
    goalPoint_ = WorldToLocal(event.position, false);
}

void CHighLight::OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    OnGestureEnded(widget, event);
}

void CHighLight::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo& event) {
    if (event.kind != kGestureFirstTouch)
        return;
    dragOffset_ = {};
    following_ = false;
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> found = hierarchy != nullptr ? hierarchy->HitTest(event.position, false)
                                                                         : nullptr;
    IGameHud* hud = GetGameHud();
    const std::shared_ptr<CHierarchyObject> hudObject = hud != nullptr ? hud->GetHudObject() : nullptr;
    // A touch on something in the HUD's scene does not send the light there. If there is no HUD or
    // nothing was hit, the touch counts as one on the scene and starts a glide.
    const bool onHud = found && hudObject && found->GetScene() == hudObject->GetScene();
    if (!onHud) {
        goalPoint_ = WorldToLocal(event.position, false);
        moving_ = true;
    }
}

// The shade.

void CHighLight::CreateShadeShape() {
    // An older shape is removed first, so repeated calls leave one shade behind.
    if (shade_)
        RemoveGfxObject(shade_);
    shade_ = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
    ApplyShadeSettings();
}

void CHighLight::ApplyShadeSettings() {
    if (!shade_)
        return;
    // The overlay must have its full-screen size before BuildShadeMesh below, which reads the
    // width and height for the outer corners.
    PlaceFullScreen();
    shade_->SetImage(spotTexture);
    if (!backgroundTexture.empty()) {
        shade_->SetSecondTextureEnabled(true);
        shade_->SetSecondImage(backgroundTexture);
        shade_->SetSecondAlphaOp(0);
        shade_->SetSecondColorOp(3);
    } else {
        shade_->SetSecondTextureEnabled(false);
    }
    shade_->SetBlendMode(static_cast<std::int32_t>(GetAlphaBlendMode()));
    shade_->SetVisible(IsVisible());
    BuildShadeMesh(true);
    UpdateShadeAlpha();
}

// With restart the triangles are defined as well; without it the vertices alone are rewritten and
// the existing triangles reused. Both paths must therefore emit the same eight vertices in the
// same order.
void CHighLight::BuildShadeMesh(bool restart) {
    if (!shade_)
        return;
    const float w = GetWidth();
    const float h = GetHeight();
    const float r = radius;
    const vec2 p = WorldToLocal(GetFollowPoint(), true);
    const SHighlightBackgroundRect& b = backgroundRect_;
    // Spreads the background rectangle over the overlay: at x = 300 of a width of 1000, a range of
    // 0.125 to 0.875 gives u = 0.35. A width or height of 0 takes the near edge instead of
    // dividing by zero.
    const auto second = [&](float x, float y) {
        const float u = w != 0.0f ? b.ua + x / w * (b.ub - b.ua) : b.ua;
        const float v = h != 0.0f ? b.va + y / h * (b.vb - b.va) : b.va;
        shade_->AddSecondTexCoord(u, v);
    };
    struct SCorner {
        float x, y, u, v;
        bool corner;
        float su, sv;
    };
    // Entries 0, 1, 6 and 7 are the overlay's corners, and 2 to 5 the square around the spot. For
    // a spot at (400, 300) with radius 100 the square runs from (300, 200) to (500, 400). It shows
    // the spot texture from 0.1 to 0.9, and the area outside stretches the thin band from 0.05 to
    // 0.1 and its opposite over the rest of the screen.
    const SCorner vertices[8] = {
        {0.0f, 0.0f, 0.05f, 0.05f, true, b.ua, b.va},
        {w, 0.0f, 0.95f, 0.05f, true, b.ub, b.va},
        {p.x - r, p.y - r, 0.1f, 0.1f, false, 0.0f, 0.0f},
        {p.x + r, p.y - r, 0.9f, 0.1f, false, 0.0f, 0.0f},
        {p.x - r, p.y + r, 0.1f, 0.9f, false, 0.0f, 0.0f},
        {p.x + r, p.y + r, 0.9f, 0.9f, false, 0.0f, 0.0f},
        {0.0f, h, 0.05f, 0.95f, true, b.ua, b.vb},
        {w, h, 0.95f, 0.95f, true, b.ub, b.vb},
    };
    if (restart)
        shade_->BeginBuild(kGfxShapeTriangles);
    else
        shade_->BeginUpdate();
    for (const SCorner& vertex : vertices) {
        shade_->AddVertex(vertex.x, vertex.y);
        shade_->AddColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        shade_->AddTexCoord(vertex.u, vertex.v);
        if (vertex.corner)
            shade_->AddSecondTexCoord(vertex.su, vertex.sv);
        else
            second(vertex.x, vertex.y);
    }
    if (restart) {
        // The first four quads are the top, right, bottom and left of the frame around the spot;
        // the last fills the square itself.
        shade_->AddQuad(0, 1, 3, 2);
        shade_->AddQuad(3, 1, 7, 5);
        shade_->AddQuad(4, 5, 7, 6);
        shade_->AddQuad(0, 2, 4, 6);
        shade_->AddQuad(2, 3, 5, 4);
        shade_->EndBuild();
    } else {
        shade_->EndUpdate();
    }
}

// Label position, pivot and old rectangle are read before anything moves, because reparenting and
// resizing change what they would give. The label and the pivot are then put back at the same
// absolute points.
void CHighLight::PrepareLayout() {
    const std::shared_ptr<CLabel> text = GetLabel();
    const vec2 labelPosition = text ? text->GetPositionAbsolute() : vec2{};
    const vec2 oldPosition = GetPosition();
    const float oldWidth = GetWidth();
    const float oldHeight = GetHeight();
    const vec2 pivotAbsolute = LocalToWorld(GetPivot(), true);
    if (moveToHud)
        if (IGameHud* hud = GetGameHud())
            if (const std::shared_ptr<CHierarchyObject> parent = hud->GetHighlightParent())
                if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && parent != GetParent()) {
                    // Must be stored before the reparenting, after which GetParent would give the
                    // HUD's object; FinishHighlight uses it to return the overlay.
                    parentObject = GetParent();
                    hierarchy->ReparentObject(GetSelf(), parent, false);
                }
    const vec2 native = CProject::GetNativeResolution();
    SetPivot({0.0f, 0.0f});
    const std::shared_ptr<CBaseScene2D> scene = SceneOf(*this);
    SetPositionAbsolute(scene ? scene->ScreenToLocal({0.0f, 0.0f}) : vec2{});
    SetWidth(native.x);
    SetHeight(native.y);
    // An overlay of no size keeps the whole background texture: there is nothing to divide by.
    if (oldWidth != 0.0f && oldHeight != 0.0f) {
        const vec2 newPosition = GetPosition();
        // Picks the part of the background texture that the screen covers within the old
        // rectangle. An overlay of 1600 by 900 at (-200, 0), moved to (0, 0) at a native size of
        // 1200 by 900, gets u from 0.125 to 0.875 and v from 0 to 1.
        backgroundRect_.ua = (newPosition.x - oldPosition.x) / oldWidth;
        backgroundRect_.va = (newPosition.y - oldPosition.y) / oldHeight;
        backgroundRect_.ub = backgroundRect_.ua + native.x / oldWidth;
        backgroundRect_.vb = backgroundRect_.va + native.y / oldHeight;
    } else {
        backgroundRect_ = SHighlightBackgroundRect{};
    }
    SetPivot(WorldToLocal(pivotAbsolute, true));
    if (text)
        text->SetPositionAbsolute(labelPosition);
    ShowNow();
}

// Typing.

bool CHighLight::AdvanceTextTyping(float seconds) {
    // The result is true while the text was incomplete on entry, even if this call completes it,
    // and false when there is no label or nothing left to type. Time beyond the entry delay counts
    // as typing time: with 0.3 seconds left, a step of 0.5 types for 0.2.
    if (enterDelayLeft_ > 0.0f) {
        enterDelayLeft_ -= seconds;
        if (enterDelayLeft_ > 0.0f)
            return true;
        seconds = -enterDelayLeft_;
    }
    const std::shared_ptr<CLabel> text = GetLabel();
    if (!text)
        return false;
    const std::string full = TranslateHighlightText(fullText_);
    const std::string current = TranslateHighlightText(text->GetText());
    const std::size_t fullLength = Utf8Length(full);
    const std::size_t currentLength = Utf8Length(current);
    if (currentLength >= fullLength)
        return false;
    typingTime_ += seconds;
    const float typed = typingTime_ * showSpeed;
    // Counted in characters; a speed of 0 or less (or a huge step) types everything.
    std::size_t count = fullLength;
    // At a speed of 20, 0.25 seconds of typing show 5 characters. Comparing with the length before
    // the cast also keeps a float too large for std::size_t from being converted.
    if (showSpeed > 0.0f && typed < static_cast<float>(fullLength))
        count = typed > 0.0f ? static_cast<std::size_t>(typed) : 0;
    // The label is touched only when characters are to be added. A prefix that ends in a backslash
    // is held back until the next character is due.
    if (currentLength < count) {
        const std::string prefix = Utf8Substring(full, 0, count);
        // Half an escape is not shown, but the whole text always is.
        if (count == fullLength || prefix.empty() || prefix.back() != '\\')
            text->SetPlainText(prefix);
    }
    return true;
}

// Life cycle.

void CHighLight::OnCreated(bool createdWhileLoading) {
    CLogicObject::OnCreated(createdWhileLoading);
    // An object created by loading gets its shape in OnLoaded instead.
    if (!createdWhileLoading) {
        SetForceColor(true);
        SetAlphaBlendMode(1);
        CreateShadeShape();
    }
}

void CHighLight::OnLoaded() {
    CLogicObject::OnLoaded();
    CreateShadeShape();
    if (!hlActive_ && !IsInEditor())
        Hide();
    ConvertLegacyLabel();
}

// Moves the old inline text and its settings to a label, creating one if none is referenced. If
// that fails, the function leaves without changing anything.
void CHighLight::ConvertLegacyLabel() {
    if (legacyText_.empty())
        return;
    std::shared_ptr<CLabel> text = GetLabel();
    if (!text) {
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            text = DynamicCast<CLabel>(hierarchy->NewObject("HighlightLabel", "CLabel", GetSelf()));
        if (!text)
            return;
        label = text;
    }
    text->SetPositionAbsolute(legacyTextPosition_);
    text->SetText(legacyText_);
    text->SetFontName(legacyFont_);
    text->SetLineSpacing(legacyLineSpacing_);
    text->SetWidth(legacyTextWidth_);
}

// Takes in properties that have no registered field any more. The values are just stored, so their
// order does not matter, and ConvertLegacyLabel applies them after loading. Text that is not a
// number reads as 0 through strtof.
bool CHighLight::ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) {
    if (name == "Text") {
        legacyText_ = text;
    } else if (name == "HL font") {
        legacyFont_ = text;
    } else if (name == "Line spacing") {
        legacyLineSpacing_ = std::strtof(text.c_str(), nullptr);
    } else if (name == "Text position") {
        legacyTextPosition_ = ParseVec2(text);
    } else if (name == "Text width") {
        legacyTextWidth_ = std::strtof(text.c_str(), nullptr);
    } else {
        return CLogicObject::ApplyUnknownProperty(name, group, text);
    }
    return true;
}

void CHighLight::OnEnter() {
    CLogicObject::OnEnter();
    if (!IsInEditor())
        if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->ConnectTriggerOnce("OnItemPickFromInv", GetSelf(), "OnAnyItemSelected", false);
    // The active flag is a registered field, so a highlight can arrive here already active without
    // InvokeHighlight having run; this call sets up its layout and phases.
    if (hlActive_)
        InvokeHighlight();
    if (followTheCursor_)
        if (const std::shared_ptr<CBaseScene2D> scene = SceneOf(*this))
            scene->AddPointerFollower(GetSelf());
    // Measured after InvokeHighlight, whose layout can change the transform. UpdateHighlight
    // divides by it, hence the replacement for 0.
    const float scale = WorldToLocal({100.0f, 1.0f}, false).x;
    unitScale_ = scale != 0.0f ? scale : 100.0f;
}

// Leaving does not end the highlight: hlActive_ stays set and the inventory blocker stays in place
// until FinishHighlight or Destroy.
void CHighLight::OnLeave() {
    CLogicObject::OnLeave();
    StopListening();
    if (const std::shared_ptr<CBaseScene2D> scene = SceneOf(*this))
        scene->RemovePointerFollower(GetSelf());
}

// The listener and the blocker are withdrawn before the base class tears the object down, since
// removing the blocker needs GetSelf.
void CHighLight::Destroy() {
    StopListening();
    if (locking_) {
        if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->RemoveBlocker(GetSelf());
        locking_ = false;
    }
    CLogicObject::Destroy();
    shade_.reset();
}

void CHighLight::OnNotification(const std::shared_ptr<CClassField>& field) {
    CLogicObject::OnNotification(field);
    if (!IsInEditor() || !field)
        return;
    const SHighlightWatched& watched = HighlightWatched();
    // A changed texture needs the whole shade set up again; a changed radius, offset or target
    // only moves vertices.
    if (field == watched.backgroundTexture || field == watched.spotTexture)
        ApplyShadeSettings();
    else if (field == watched.radius || field == watched.offset || field == watched.target ||
             field->GetName() == "Alpha Blend Mode")
        BuildShadeMesh(false);
}

bool CHighLight::IsAnimating(float& remainingSeconds) const {
    // A flashlight has no end of its own until it fades out, so it is not reported as an animation
    // that could be waited for.
    if (IsActive() && !(followTheCursor_ && !fadingOut_)) {
        remainingSeconds = 1000.0f;
        return true;
    }
    return CLogicObject::IsAnimating();
}

void CHighLight::StopAnimations() {
    CLogicObject::StopAnimations();
    if (!IsActive() || (followTheCursor_ && !fadingOut_))
        return;
    // Longer than the show time, so one round normally ends one phase: delay, fade-in, typing,
    // show time and fade-out take five rounds. The limit of ten stops the loop if the highlight
    // remains active.
    const float step = std::max(1000.0f, showTime + 1.0f);
    for (int round = 0; round < 10 && IsActive(); ++round)
        UpdateHighlight(step);
}

// Input.

void CHighLight::MouseClick(std::int32_t button, const vec2& position) {
    CLogicObject::MouseClick(button, position);
    // As in CloseHighlight, a click during typing completes the text and the next one starts the
    // fade-out.
    if ((button == 0 || button == 3) && hlActive_ && !AdvanceTextTyping(1000.0f))
        BeginFadeOut();
}

bool CHighLight::KeyDown(std::int32_t key) {
    if (CLogicObject::KeyDown(key))
        return true;
    // The key is consumed only while a flashlight is active; the base class has the first claim on
    // it.
    if (IsActive() && followTheCursor_ && key == kHighlightRightButtonKey) {
        RunEventActions("OnDropFlashlight");
        return true;
    }
    return false;
}

void CHighLight::UpdateGfxVisibility() {
    CLogicObject::UpdateGfxVisibility();
    if (shade_)
        shade_->SetVisible(IsVisible());
}

void CHighLight::UpdateGfxObjects() {
    CLogicObject::UpdateGfxObjects();
    UpdateShadeAlpha();
}

void CHighLight::RefreshTexts() {
    CLogicObject::RefreshTexts();
    // A step of 0 moves no clock but translates the text afresh, and sets the typed part again if
    // the label now shows fewer characters than are due.
    AdvanceTextTyping(0.0f);
}

} // namespace Velto
