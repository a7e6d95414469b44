#include "minigames/framework/base_minigame.h"

#include "core/engine_core_access.h"
#include "core/in_game_console.h"
#include "core/kyve_interface.h"
#include "game/effects/comment_voice.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile_manager.h"
#include "core/event_reporter_interface.h"
#include "game/zoom/hierarchy_switcher.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_scene.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/input_hold.h"
#include "input/active_widgets_filter.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "widgets/widget.h"
#include "minigames/framework/forwarder.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/zooming_rectangle.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"

namespace Velto {

VELTO_RTTI_CLASS(CBaseMinigame, CGameObject, "CBaseMinigame", 0);

namespace {

// Above the scene and the HUD's bar (the default group), under dialogs and carried pieces.
constexpr std::int32_t kWayOutGfxParam = 8;

// The boards whose scene the player is in, entered and not yet left.
std::vector<std::weak_ptr<CHierarchyObject>>& EnteredBoards() {
    static std::vector<std::weak_ptr<CHierarchyObject>> boards;
    return boards;
}

// An entered board's ways out (the switchers of its scene, its arrow back) take a point before
// anything over them: the bar its items rise in never hides the arrow back from a click.
std::shared_ptr<CHierarchyObject> EnteredBoardWayOut(CHierarchy& hierarchy, const vec2& position, bool all,
                                                     bool& outTaken) {
    outTaken = false;
    if (all)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
    for (const std::weak_ptr<CHierarchyObject>& entered : EnteredBoards()) {
        const std::shared_ptr<CHierarchyObject> board = entered.lock();
        const std::shared_ptr<CHierarchyObject> scene = board ? board->GetScene() : nullptr;
        if (!scene)
            continue;
        const CHierarchyObject* top = scene.get();
        while (top->GetParentObject() != nullptr)
            top = top->GetParentObject();
        if (top != root.get())
            continue;
        for (CHierarchyObject* child : scene->GetChildren()) {
            if (child == nullptr || dynamic_cast<const CHierarchySwitcher*>(child) == nullptr || !child->IsVisible() ||
                !child->IsEnabled())
                continue;
            bool found = false;
            std::shared_ptr<CHierarchyObject> target = child->FindInputTarget(position, false, found);
            if (found && target) {
                outTaken = true;
                return target;
            }
        }
    }
    return nullptr;
}

constexpr const char* kStarted = CBaseMinigame::kStartedTrigger;
constexpr const char* kStopped = CBaseMinigame::kStoppedTrigger;
constexpr const char* kFinished = CBaseMinigame::kFinishedTrigger;
constexpr const char* kSkipped = CBaseMinigame::kSkippedTrigger;
constexpr const char* kFinishingSound = "Minigame_Finishing";
constexpr const char* kSkippingSound = "Minigame_Skipping";
constexpr const char* kOpenDialog = "OnOpenDialog";
constexpr const char* kResetMissing = "Reset function not implemented in this minigame";
// The reset comment stays a few seconds, without a voice.
constexpr float kResetCommentSeconds = 3.0f;
constexpr float kZoomSeconds = 1.0f;

IActiveWidgetsFilter* WidgetsFilter() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? &manager->GetFilter() : nullptr;
}

std::shared_ptr<CZoomContent> ZoomContentOf(const CHierarchyObject& object) {
    return DynamicCast<CZoomContent>(object.GetZoomContent());
}

} // namespace

bool CBaseMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBaseMinigame;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("Logic");
    add(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(C, active_)));
    add(CreateBoolField("", "FirstTimeInitialized", VELTO_FIELD_OFFSET(C, firstTimeInitialized_)));
    add(CreateBoolField("", "FirstTimeStarted", VELTO_FIELD_OFFSET(C, firstTimeStarted_)));
    add(CreateBoolField("", "Finished", VELTO_FIELD_OFFSET(C, finished_)));
    add(CreateBoolField("", "Dont touch HUD", VELTO_FIELD_OFFSET(C, dontTouchHud_)));
    add(CreateBoolField("", "StartOnEnter", VELTO_FIELD_OFFSET(C, startOnEnter_)));
    add(CreateIntField("", "PlayTime", VELTO_FIELD_OFFSET(C, playTime_)));
    add(CreateFloatField("", "Minigame Time", VELTO_FIELD_OFFSET(C, normalTime_)));
    add(CreateFloatField("", "Minigame Advanced Time", VELTO_FIELD_OFFSET(C, advancedTime_)));
    add(CreateFloatField("", "Minigame Expert Time", VELTO_FIELD_OFFSET(C, expertTime_)));
    add(MarkTextKeyField(CreateStringField("", "Help Text", VELTO_FIELD_OFFSET(C, helpText_))));
    add(CreateReferenceField<CPopUpContent>("", "Guidelines popup", VELTO_FIELD_OFFSET(C, guidelinesPopup_)));
    add(CreateReferenceField<CZoomingRectangle>("", "ZoomingRectangle for game",
                                                VELTO_FIELD_OFFSET(C, zoomingRectangle_)));
    add(CreateBoolField("", "Plays mechanics sounds", VELTO_FIELD_OFFSET(C, playsMechanicsSounds_)));
    add(SetFieldDescription(CreateBoolField("", "Hide Zooms/Popups on Skip", VELTO_FIELD_OFFSET(C, hideZoomsOnSkip_)),
                            "If set to true all opened zooms / popups will be automaticalluy closed when this "
                            "minigame is skipped"));
    for (const char* event : {"OnStart", "OnPaused", "OnSkipped", "OnFinished", "OnShowHint"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef(kOpenDialog, &C::CancelCursorObject)) != nullptr && ok;
    for (const char* trigger : {kStarted, kStopped, kFinished, kSkipped})
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(trigger)) != nullptr && ok;
    return ok;
}

CBaseMinigame::CBaseMinigame() = default;

CBaseMinigame::~CBaseMinigame() = default;

// Services.

bool CBaseMinigame::IsInEditHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

std::shared_ptr<CHierarchyObject> CBaseMinigame::GetProjectOwner() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr ? hierarchy->GetOwner() : nullptr;
}

IMinigameHost* CBaseMinigame::GetHost() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> owner = hierarchy != nullptr ? hierarchy->GetOwner() : nullptr;
    return dynamic_cast<IMinigameHost*>(owner.get());
}

std::int32_t CBaseMinigame::ReadGameClock() const {
    const IMinigameHost* host = GetHost();
    return host != nullptr ? static_cast<std::int32_t>(host->GetGameContentValue()) : 0;
}

IGameHud* CBaseMinigame::GetHud() const { return dontTouchHud_ ? nullptr : GetGameHud(); }

std::shared_ptr<CInventory> CBaseMinigame::GetInventory() const {
    return dontTouchHud_ ? nullptr : CInventory::GetInstance();
}

// The HUD lives in a hierarchy of its own, loaded by the same project as the minigame's
// location; without owners only the very same hierarchy counts.
bool CBaseMinigame::HudBelongsHere(IGameHud& hud) const {
    const std::shared_ptr<CHierarchyObject> object = hud.GetHudObject();
    const CHierarchy* hudHierarchy = object ? object->GetOwningHierarchy() : nullptr;
    const CHierarchy* own = GetOwningHierarchy();
    if (hudHierarchy == nullptr || own == nullptr)
        return false;
    if (hudHierarchy == own)
        return true;
    const std::shared_ptr<CHierarchyObject> owner = own->GetOwner();
    return owner != nullptr && owner == hudHierarchy->GetOwner();
}

bool CBaseMinigame::IsShownByHud() const {
    IGameHud* hud = GetGameHud();
    return hud != nullptr && hud->GetMinigame().get() == this;
}

float CBaseMinigame::GetParTime() const {
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    const std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    switch (profile ? profile->GetDifficulty() : 0) {
    case 1:
        return advancedTime_;
    case 2:
    case 3:
        return expertTime_;
    default:
        return normalTime_;
    }
}

// Times.

std::int32_t CBaseMinigame::GetElapsedTime() {
    // A frozen span is left out of later readings too.
    if (IsTimeFrozen()) {
        clockSample_ = ReadGameClock();
        return elapsed_;
    }
    const std::int32_t clock = ReadGameClock();
    elapsed_ += clock - clockSample_;
    clockSample_ = clock;
    return elapsed_;
}

std::int32_t CBaseMinigame::GetPlayTime() const {
    if (playTimerStart_ < 0)
        return playTime_;
    return playTime_ + (ReadGameClock() - playTimerStart_);
}

void CBaseMinigame::StartPlayTimer() {
    StopPlayTimer();
    playTimerStart_ = ReadGameClock();
}

void CBaseMinigame::StopPlayTimer() {
    if (playTimerStart_ < 0)
        return;
    playTime_ += ReadGameClock() - playTimerStart_;
    playTimerStart_ = -1;
}

void CBaseMinigame::PostPeriodEvent(std::int32_t kind, std::int32_t detail) {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    PostAchievementEvent(self, kAchievementSource, kind, detail, self, -1.0f);
}

void CBaseMinigame::OpenPlayPeriod() {
    StartPlayTimer();
    PostPeriodEvent(1, 0);
    PostPeriodEvent(3, 0);
    playPeriodOpen_ = true;
}

void CBaseMinigame::ClosePlayPeriod(std::int32_t detail) {
    StopPlayTimer();
    PostPeriodEvent(4, detail);
    PostPeriodEvent(2, 0);
    playPeriodOpen_ = false;
}

// The plain virtual operations.

void CBaseMinigame::SetPaused(bool) {}
bool CBaseMinigame::IsTimeFrozen() const { return false; }
bool CBaseMinigame::IsHalted() const { return true; }
void CBaseMinigame::BeginWin() {}
void CBaseMinigame::Pause() {}
bool CBaseMinigame::IsHOMinigame() const { return false; }
void CBaseMinigame::CancelCursorObject() { ReleaseCursorObject(); }
void CBaseMinigame::DisableEventReports() { reportsEvents_ = false; }
bool CBaseMinigame::GetStartOnEnter() const { return startOnEnter_; }
bool CBaseMinigame::SkipsPlayStatistics() const { return false; }
void CBaseMinigame::InitMinigame() {}
void CBaseMinigame::BuildBoard() {}
void CBaseMinigame::Solve() { Finish(); }

void CBaseMinigame::Reset() {
    InvokeDefaultComment(kResetMissing, kResetCommentSeconds, GetSelf(), false, false);
}

bool CBaseMinigame::CanInteract() const {
    if ((!active_ && !startOnEnter_) || finished_ || dontTouchHud_)
        return false;
    if (const CZoomContent* content = EnclosingZoomContent())
        return content->IsActive();
    return true;
}

const CZoomContent* CBaseMinigame::EnclosingZoomContent() const {
    // While the epoch stays no object died and no parent changed: the one found still lives
    // and is still the nearest.
    const std::uint64_t epoch = GetLinkEpoch();
    const std::uint64_t generation = GetClassMapGeneration();
    if (zoomLinkEpoch_ != epoch || zoomClassGeneration_ != generation) {
        zoomContent_ = ZoomContentOf(*this).get();
        zoomLinkEpoch_ = epoch;
        zoomClassGeneration_ = generation;
    }
    return zoomContent_;
}

// The HUD.

void CBaseMinigame::PublishToHud() {
    IGameHud* hud = GetHud();
    if (hud == nullptr || !HudBelongsHere(*hud))
        return;
    if (const std::shared_ptr<CZoomContent> content = ZoomContentOf(*this); content && !content->IsVisible())
        return;
    hud->SetMinigame(GetParTime(), GetSelf(), skipProgress_);
    hud->SetHelpText(helpText_);
}

void CBaseMinigame::UnpublishFromHud(bool suspending) {
    IGameHud* hud = GetHud();
    if (!active_ || hud == nullptr || !HudBelongsHere(*hud))
        return;
    skipProgress_ = hud->GetSkipProgress();
    hud->SetNormalMode(suspending);
    ShowGuidelinesPopup(false, nullptr);
}

void CBaseMinigame::ShowGuidelinesPopup(bool show, const std::shared_ptr<CHierarchyObject>& caller) {
    const std::shared_ptr<CPopUpContent> popup = guidelinesPopup_.Lock();
    if (!popup)
        return;
    if (!show) {
        popup->Hide();
        return;
    }
    if (skipping_)
        return;
    SEventCallInfo info;
    info.sender = caller;
    popup->Show(info);
}

bool CBaseMinigame::HasGuidelines() const { return guidelinesPopup_.Lock() != nullptr; }

void CBaseMinigame::ToggleGuidelinesPopup(const std::shared_ptr<CHierarchyObject>& caller) {
    const std::shared_ptr<CPopUpContent> popup = guidelinesPopup_.Lock();
    if (popup)
        ShowGuidelinesPopup(!popup->IsVisible(), caller);
}

// The cursor.

void CBaseMinigame::SetCursorText(const std::string& name) { SetCursorTextAt(name, vec2{0.0f, 0.0f}); }

void CBaseMinigame::SetCursorTextAt(const std::string& name, const vec2& offset) {
    const bool wasShown = cursorTextShown_;
    cursorTextShown_ = !name.empty();
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr)
        cursor->SetCursor(kCursorTextLayer, name, vec2{1.0f, 1.0f}, offset, 0.0f);
    if (cursorTextShown_ != wasShown)
        RestrictInputToCursorText(cursorTextShown_);
}

void CBaseMinigame::RestrictInputToCursorText(bool on) {
    IActiveWidgetsFilter* filter = WidgetsFilter();
    if (filter == nullptr)
        return;
    if (!on) {
        filter->ClearEntry(kPieceFilterLevel);
        return;
    }
    for (const char* name : {"CHierarchySwitcher", "CButton", "CImageButton"})
        filter->AddAllowedClass(name, kPieceFilterLevel);
}

void CBaseMinigame::RestrictInputToPieces(bool on) {
    IActiveWidgetsFilter* filter = WidgetsFilter();
    if (filter == nullptr)
        return;
    filter->ClearEntry(kPieceFilterLevel);
    if (!on)
        return;
    // The nearest listed class decides: minigame pieces and minigames take input, and the
    // board's ways out (its arrow back), which put the piece back as the board is left; every
    // other widget none.
    filter->AddDeniedClass("CWidget", kPieceFilterLevel);
    for (const char* name : {"CMinigameObject", "CBaseMinigame", "CHierarchySwitcher"})
        filter->AddAllowedClass(name, kPieceFilterLevel);
}

bool CBaseMinigame::IsPointInWidget(const vec2& point, const reference_ptr<CWidget>& widget) {
    const std::shared_ptr<CWidget> area = widget.Lock();
    if (!area)
        return false;
    const vec2 local = area->WorldToLocal(point, true);
    return local.x >= 0.0f && local.y >= 0.0f && local.x <= area->GetWidth() && local.y <= area->GetHeight();
}

void CBaseMinigame::ReleaseCursorObject() {
    if (!heldPiece_)
        return;
    SetCursorTextAt(std::string(), vec2{0.0f, 0.0f});
    // A carried piece gave its picture to the cursor; it gets it back.
    if (auto* piece = dynamic_cast<CMinigameObject*>(heldPiece_.get()))
        piece->RestoreTextureCopy();
    heldPiece_.reset();
    RestrictInputToPieces(false);
}

// Forwarders.

void CBaseMinigame::AddForwarder(const std::shared_ptr<CForwarder>& forwarder) {
    if (forwarder)
        forwarders_.push_back(forwarder);
}

std::shared_ptr<CSimpleFader> CBaseMinigame::FadeObject(const std::shared_ptr<CHierarchyObject2D>& object,
                                                        bool fadeIn, float duration, float delay) {
    if (!object)
        return nullptr;
    auto fader = std::make_shared<CSimpleFader>(object, fadeIn, duration);
    fader->SetDelay(delay);
    AddForwarder(fader);
    return fader;
}

std::shared_ptr<CRotator> CBaseMinigame::RotateObject(const std::shared_ptr<CHierarchyObject2D>& object, float angle,
                                                      float duration, float delay) {
    if (!object)
        return nullptr;
    auto rotator = std::make_shared<CRotator>(object, angle, duration);
    rotator->SetDelay(delay);
    AddForwarder(rotator);
    return rotator;
}

std::shared_ptr<CPathWalker> CBaseMinigame::MoveObjectTo(const std::shared_ptr<CHierarchyObject2D>& object,
                                                         const vec2& point, float duration) {
    if (!object)
        return nullptr;
    if (duration <= 0.0f) {
        object->SetPositionAbsolute(point);
        return nullptr;
    }
    const vec2& from = object->GetPositionAbsolute();
    // The walker moves the piece in its parent's frame, taken to be the minigame's.
    const vec2 offset = WorldVectorToLocal({point.x - from.x, point.y - from.y});
    return AddPathWalker(object, CLinePath(duration, offset), 0.0f);
}

std::shared_ptr<CPathWalker> CBaseMinigame::MoveObjectRelative(const std::shared_ptr<CHierarchyObject2D>& object,
                                                               const vec2& position, float duration) {
    if (!object)
        return nullptr;
    if (duration <= 0.0f) {
        object->SetPosition(position);
        return nullptr;
    }
    const vec2& from = object->GetPosition();
    return AddPathWalker(object, CLinePath(duration, {position.x - from.x, position.y - from.y}), 0.0f);
}

std::shared_ptr<CPathWalker> CBaseMinigame::AddPathWalker(const std::shared_ptr<CHierarchyObject2D>& object,
                                                          const CPath& path, float delay) {
    if (!object)
        return nullptr;
    auto walker = std::make_shared<CPathWalker>(object);
    walker->AddSegment(path.Clone());
    walker->SetDelay(delay);
    AddForwarder(walker);
    return walker;
}

void CBaseMinigame::PoseForSave(bool atMoveEnd) {
    CGameObject::PoseForSave(atMoveEnd);
    if (!atMoveEnd) {
        // Last posed first: a piece that two forwarders move gets its first pose back.
        for (auto pose = savePoses_.rbegin(); pose != savePoses_.rend(); ++pose)
            if (const std::shared_ptr<CHierarchyObject2D> piece = pose->piece.lock()) {
                piece->SetPosition(pose->position);
                piece->SetRotation(pose->rotation);
                piece->SetColor(pose->tint);
            }
        savePoses_.clear();
        return;
    }
    for (const std::shared_ptr<CForwarder>& forwarder : forwarders_) {
        const std::shared_ptr<CHierarchyObject2D> piece = forwarder ? forwarder->GetTarget() : nullptr;
        if (!piece || forwarder->IsDone())
            continue;
        savePoses_.push_back({piece, piece->GetPosition(), piece->GetRotation(), piece->GetColor()});
        forwarder->PoseAtEnd();
    }
}

bool CBaseMinigame::IsAnimating(float& remainingSeconds) const {
    if (!forwarders_.empty()) {
        remainingSeconds = 0.0f;
        return true;
    }
    return CGameObject::IsAnimating(remainingSeconds);
}

void CBaseMinigame::StopAnimations() {
    CGameObject::StopAnimations();
    // A completed forwarder may start others; those are left to the next update.
    std::list<std::shared_ptr<CForwarder>> pending;
    pending.swap(forwarders_);
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        (*it)->Complete();
}

// The life cycle.

void CBaseMinigame::Initialise() {
    InitMinigame();
    firstTimeInitialized_ = false;
    initialised_ = true;
}

void CBaseMinigame::Start() {
    if (IsInEditHierarchy())
        return;
    if (const IMinigameHost* host = GetHost(); host != nullptr && host->GetCurrentScene().get() != GetOwningHierarchy()) {
        startOnEnter_ = true;
        return;
    }
    Activate();
}

void CBaseMinigame::Activate() {
    if (active_ || finished_)
        return;
    // Scripts run from here may delete the minigame.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!initialised_)
        Initialise();
    active_ = true;
    if (!playPeriodOpen_ && !SkipsPlayStatistics())
        OpenPlayPeriod();
    BuildBoard();
    FireTrigger(kStarted);
    RunEventActions("OnStart");
    if (const std::shared_ptr<CZoomingRectangle> rectangle = zoomingRectangle_.Lock())
        if (const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene()))
            scene->SetZoomingRectangle(rectangle, kZoomSeconds);
    PublishToHud();
    firstTimeStarted_ = false;
    if (GetProjectOwner())
        clockSample_ = ReadGameClock();
    if (const std::shared_ptr<IEventReporter> reporter = reportsEvents_ ? GetCoreEventReporter() : nullptr)
        reporter->ReportStartMinigame(GetFullPath().c_str());
}

void CBaseMinigame::Deactivate() {
    if (!active_ || finished_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    UnpublishFromHud(false);
    active_ = false;
    ReleaseCursorObject();
    FireTrigger(kStopped);
    RunEventActions("OnPaused");
    if (playPeriodOpen_ && !SkipsPlayStatistics())
        ClosePlayPeriod(kDetailLeft);
}

void CBaseMinigame::Finish() {
    if (!active_ || finished_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    UnpublishFromHud(false);
    const bool wasSkipping = skipping_;
    active_ = false;
    finished_ = true;
    skipping_ = false;
    ReleaseCursorObject();
    if (playPeriodOpen_ && !SkipsPlayStatistics())
        ClosePlayPeriod(wasSkipping ? kDetailSkipped : 0);
    FireTrigger(kFinished);
    RunEventActions("OnFinished");
    if (zoomingRectangle_.Lock())
        if (const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene()))
            scene->SetZoomingRectangle(nullptr, kZoomSeconds);
    if (playsMechanicsSounds_)
        PlayNamedSound(kFinishingSound);
    const std::int32_t clock = ReadGameClock();
    if (!IsTimeFrozen())
        elapsed_ += clock - clockSample_;
    clockSample_ = clock;
    if (const std::shared_ptr<IEventReporter> reporter = reportsEvents_ ? GetCoreEventReporter() : nullptr) {
        const std::string path = GetFullPath();
        if (wasSkipping)
            reporter->ReportSkipMinigame(path.c_str(), elapsed_ - static_cast<std::int32_t>(GetParTime() * 1000.0f));
        else
            reporter->ReportFinishMinigame(path.c_str(), elapsed_);
    }
    if (IMinigameHost* host = GetHost())
        host->RequestSave();
}

void CBaseMinigame::RequestSkip() {
    if (!active_ || finished_)
        return;
    if (IGameHud* hud = GetHud(); hud != nullptr && !HudBelongsHere(*hud))
        return;
    if (cursorTextShown_)
        return;
    if (const std::shared_ptr<CInventory> inventory = GetInventory(); inventory && inventory->GetSelectedItem())
        return;
    Skip();
}

void CBaseMinigame::Skip() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    skipping_ = true;
    FireTrigger(kSkipped);
    RunEventActions("OnSkipped");
    if (playsMechanicsSounds_)
        PlayNamedSound(kSkippingSound);
    if (IGameHud* hud = GetHud())
        hud->DisableSkipMinigameButton();
    if (hideZoomsOnSkip_)
        if (const std::shared_ptr<CZoomScene> zoom = GetVisibleZoomScene())
            zoom->Hide();
    Solve();
}

void CBaseMinigame::OnEnter() {
    CGameObject::OnEnter();
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!IsInEditHierarchy() && !ZoomContentOf(*this)) {
        InputFirstLookupSlot() = &EnteredBoardWayOut;
        std::erase_if(EnteredBoards(), [&](const std::weak_ptr<CHierarchyObject>& entered) {
            const std::shared_ptr<CHierarchyObject> board = entered.lock();
            return !board || board == keepAlive;
        });
        EnteredBoards().push_back(keepAlive);
        // Drawn over the bar too, which draws over the scene, so that what takes the point shows.
        if (const std::shared_ptr<CHierarchyObject> scene = GetScene())
            for (CHierarchyObject* child : scene->GetChildren())
                if (dynamic_cast<const CHierarchySwitcher*>(child) != nullptr)
                    if (CHierarchyObject2D* wayOut = child->AsObject2D();
                        wayOut != nullptr && wayOut->GetGfxParam() == CHierarchyObject2D::kDefaultGfxParam)
                        wayOut->SetGfxParamInSubtree(kWayOutGfxParam);
    }
    if (!active_ && startOnEnter_) {
        startOnEnter_ = false;
        Activate();
    }
    // A finished minigame loaded from a save is never set up again.
    if (!finished_ && !initialised_)
        Initialise();
    if (ZoomContentOf(*this))
        return;
    Resume();
}

void CBaseMinigame::OnLeave() {
    CGameObject::OnLeave();
    std::erase_if(EnteredBoards(), [this](const std::weak_ptr<CHierarchyObject>& entered) {
        const std::shared_ptr<CHierarchyObject> board = entered.lock();
        return !board || board.get() == this;
    });
    Suspend();
}

void CBaseMinigame::Resume() {
    if (active_)
        PublishToHud();
    const std::shared_ptr<CHierarchyObject> project = GetProjectOwner();
    if (project)
        clockSample_ = ReadGameClock();
    if (active_ && !finished_ && !playPeriodOpen_ && !SkipsPlayStatistics())
        OpenPlayPeriod();
    if (project)
        project->ConnectTriggerOnce(kOpenDialog, GetSelf(), kOpenDialog, false);
}

void CBaseMinigame::Suspend() {
    UnpublishFromHud(true);
    ReleaseCursorObject();
    if (const std::shared_ptr<CHierarchyObject> project = GetProjectOwner()) {
        const std::int32_t clock = ReadGameClock();
        elapsed_ += clock - clockSample_;
        clockSample_ = clock;
        project->DisconnectTrigger(kOpenDialog, GetSelf(), kOpenDialog);
    }
    if (active_ && !finished_ && playPeriodOpen_ && !SkipsPlayStatistics())
        ClosePlayPeriod(kDetailLeft);
}

void CBaseMinigame::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    if (!IsInEditHierarchy())
        return;
    RegisterMechanicsSound(kFinishingSound);
    RegisterMechanicsSound(kSkippingSound);
}

void CBaseMinigame::Update(float seconds) {
    CGameObject::Update(seconds);
    // Every forwarder present now is fed once; those it starts wait for the next frame.
    // The list may change while they are fed, so they are fed from a copy whose room stays.
    feeding_.assign(forwarders_.begin(), forwarders_.end());
    for (const std::shared_ptr<CForwarder>& forwarder : feeding_) {
        forwarder->Feed(seconds);
        if (forwarder->IsDone())
            forwarders_.remove(forwarder);
    }
    feeding_.clear();
    if (IsInEditHierarchy() || !active_ || finished_ || !IsShownByHud())
        return;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    if (!input)
        return;
    if (input->WasKeyPressed(kRightButtonKey))
        ReleaseCursorObject();
    IGameHud* hud = GetHud();
    if (hud == nullptr || !IsCheatFlagSet())
        return;
    const std::shared_ptr<IInGameConsole> console = GetInGameConsole();
    if (console && console->IsOpen())
        return;
    if (input->WasKeyPressed(kSkipKey))
        RequestSkip();
    else if (input->WasKeyPressed(kFillKeyH) || input->WasKeyPressed(kFillKeyS))
        hud->FillSkipProgress();
}

// Editor and hint hooks.

bool CBaseMinigame::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                          std::vector<std::string>& list, const std::string& characters) {
    if (propertyName != "Help Text")
        return CGameObject::CollectPropertyValues(propertyName, index, list, characters);
    list.push_back("HelpText_MG" + GetEditionSuffix(index));
    return true;
}

void CBaseMinigame::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CHierarchyObject::CollectPropertyPairs(list);
    IGameHud* hud = GetGameHud();
    std::string label;
    if (hud != nullptr && hud->GetHelpLabelText(label))
        list.emplace_back(label, helpText_);
}

void CBaseMinigame::ShowOwnHint() { RunEventActions("OnShowHint"); }

void CBaseMinigame::ApplyItem(const std::shared_ptr<CHierarchyObject>&) { RequestSkip(); }

} // namespace Velto
