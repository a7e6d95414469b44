/*
 * Runs a minigame that the surrounding hidden-object instance pauses, resumes and ends. BuildBoard
 * starts the play and SetPaused switches it off and on; both move the item list and the play
 * timer, and SetPaused also picks the scenario to play. BeginWin only marks the win as pending,
 * and Update finishes the instance in a later frame, once no scenario is playing. The flags
 * paused_, winPending_ and winHandled_ carry this state between calls, while the inventory is
 * looked up anew each time because there may be none.
 */
#include "minigames/pack_a/ho_minigame.h"

#include "game/zoom/hidden_object_service.h"
#include "hierarchy/achievement_event.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CHOMinigame, CBaseMinigame, "CHOMinigame", 4);

bool CHOMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHOMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // AddField runs before ok is read, so a field that fails does not keep the later ones from
        // being registered, and the result still ends up false.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CScenario>("", "Activate scenario", VELTO_FIELD_OFFSET(C, activateScenario_)), 0);
    add(CreateReferenceField<CScenario>("", "Deactivate scenario", VELTO_FIELD_OFFSET(C, deactivateScenario_)), 0);
    add(CreateReferenceField<CScenario>("", "Win game scenario", VELTO_FIELD_OFFSET(C, winScenario_)), 0);
    add(CreateReferenceField<CScenario>("", "Start game scenario", VELTO_FIELD_OFFSET(C, startScenario_)), 0);
    add(CreateBoolField("", "loaded_from_save", VELTO_FIELD_OFFSET(C, loadedFromSave_)), kFieldFlagReported);
    add(CreateBoolField("", "is_paused", VELTO_FIELD_OFFSET(C, paused_)), kFieldFlagReported);
    add(CreateBoolField("", "start_scenario_played", VELTO_FIELD_OFFSET(C, startScenarioPlayed_)), kFieldFlagReported);
    add(CreateReferenceField<CWidget>("", "Hint screen", VELTO_FIELD_OFFSET(C, hintScreen_)), 0);
    add(CreateBoolField("", "Show HO visuals", VELTO_FIELD_OFFSET(C, showHOVisuals_)), 0);
    add(CreateBoolField("", "is_mg_active", VELTO_FIELD_OFFSET(C, mgActive_)), 0);
    return ok;
}

CHOMinigame::CHOMinigame() = default;
CHOMinigame::~CHOMinigame() = default;

IHOInventory* CHOMinigame::ActiveInventory() {
    IHiddenObjectService* service = GetHiddenObjectService();
    return service != nullptr ? service->GetActiveHOInventory() : nullptr;
}

bool CHOMinigame::IsScenarioPlaying(const reference_ptr<CScenario>& scenario) {
    // A reference to nothing, with no GUID and no object, plays nothing: no look-up. A board
    // asks it for each of its objects every frame.
    if (!scenario.HasCachedObject() && scenario.IsNull())
        return false;
    const std::shared_ptr<CScenario> playing = scenario.Lock();
    return playing && playing->IsPlaying();
}

void CHOMinigame::PlayScenario(const reference_ptr<CScenario>& scenario) {
    if (const std::shared_ptr<CScenario> played = scenario.Lock())
        played->Play();
}

void CHOMinigame::PostInstanceEvents(std::int32_t first, std::int32_t second) {
    IHOInventory* inventory = ActiveInventory();
    const std::shared_ptr<CHierarchyObject> instance = inventory != nullptr ? inventory->GetCurrentInstance() : nullptr;
    // With no inventory or no current instance both events are dropped. The timer methods flip
    // playTimerRunning_ all the same, so they are not sent later.
    if (!instance)
        return;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    PostAchievementEvent(self, kAchievementSource, first, 0, instance, -1.0f);
    PostAchievementEvent(self, kAchievementSource, second, 0, instance, -1.0f);
}

void CHOMinigame::StartOwnTimer() {
    // The flag makes a repeated start harmless: BuildBoard followed by SetPaused(false) opens one
    // period and posts one pair of events, not two.
    if (playTimerRunning_)
        return;
    StartPlayTimer();
    PostInstanceEvents(1, 3);
    playTimerRunning_ = true;
}

void CHOMinigame::StopOwnTimer(std::int32_t first, std::int32_t second) {
    // A win has already stopped the timer in BeginWin, so a pause that comes after it finds the
    // flag down and posts nothing more.
    if (!playTimerRunning_)
        return;
    StopPlayTimer();
    PostInstanceEvents(first, second);
    playTimerRunning_ = false;
}

void CHOMinigame::OnCreated(bool createdWhileLoading) {
    CBaseMinigame::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetDontTouchHud(true);
}

void CHOMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    if (IsInEditHierarchy() || loadedFromSave_)
        return;
    // Loaded into a running game for the first time: it waits for the instance to resume it.
    loadedFromSave_ = true;
    paused_ = true;
}

void CHOMinigame::OnEnter() {
    CBaseMinigame::OnEnter();
    if (IHOInventory* inventory = ActiveInventory()) {
        // The item list belongs to the instance while the minigame stands still, so entering
        // during a pause or a running scenario shows it and entering live play hides it.
        if (IsTimeFrozen())
            inventory->ShowPanel();
        else
            inventory->HidePanel();
    }
}

bool CHOMinigame::IsTimeFrozen() const {
    return paused_ || IsScenarioPlaying(activateScenario_) || IsScenarioPlaying(deactivateScenario_) ||
           IsScenarioPlaying(winScenario_) || IsScenarioPlaying(startScenario_);
}

bool CHOMinigame::IsHalted() const { return paused_ || winHandled_; }

bool CHOMinigame::IsHintScreenVisible() const {
    const std::shared_ptr<CWidget> screen = hintScreen_.Lock();
    return screen && screen->IsVisible();
}

void CHOMinigame::ShowOwnHint() {
    const std::shared_ptr<CWidget> screen = hintScreen_.Lock();
    if (!screen)
        return;
    screen->SetVisible(!IsHintScreenVisible());
}

void CHOMinigame::BuildBoard() {
    mgActive_ = true;
    // Without a start scenario there is nothing to wait for: the flag goes up here, and SetPaused
    // can go straight to the activate scenario on a resume.
    if (!startScenario_.Lock())
        startScenarioPlayed_ = true;
    if (IHOInventory* inventory = ActiveInventory())
        inventory->HidePanel();
    StartOwnTimer();
}

void CHOMinigame::SetPaused(bool paused) {
    IHOInventory* inventory = ActiveInventory();
    if (inventory != nullptr) {
        if (paused)
            inventory->ShowPanel();
        else
            inventory->HidePanel();
    }
    // From now on the time is frozen: count what was played up to here.
    if (!paused_ && paused)
        GetElapsedTime();
    // Changed only after GetElapsedTime, because IsTimeFrozen reads this flag and would already
    // report a frozen clock.
    paused_ = paused;
    // Both scenarios have to resolve. With only one of them set, a pause hides the whole minigame
    // and a resume just shows it again, without playing that one.
    const bool ownScenarios = activateScenario_.Lock() && deactivateScenario_.Lock();
    if (paused) {
        if (ownScenarios)
            PlayScenario(deactivateScenario_);
        else
            SetVisible(false);
        // Paired with the opposite call on resume: when showHOVisuals_ is off, the visuals are
        // disabled during play and must be given back at every pause.
        if (!showHOVisuals_ && inventory != nullptr)
            inventory->SetHOVisualsEnabled(true);
        StopOwnTimer(4, 2);
        return;
    }
    SetVisible(true);
    // Nothing here marks the start scenario played: it plays at every resume until the flag
    // is set by other means.
    if (!startScenarioPlayed_)
        PlayScenario(startScenario_);
    else if (ownScenarios)
        PlayScenario(activateScenario_);
    if (!showHOVisuals_ && inventory != nullptr)
        inventory->SetHOVisualsEnabled(false);
    StartOwnTimer();
    // The paused span is not counted.
    clockSample_ = ReadGameClock();
}

void CHOMinigame::BeginWin() {
    if (winScenario_.Lock())
        PlayScenario(winScenario_);
    else
        winHandled_ = true;
    winPending_ = true;
    StopOwnTimer(4, 2);
}

void CHOMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // A frozen span is never counted later.
    if (IsTimeFrozen())
        clockSample_ = ReadGameClock();
    if (!winPending_ || IsTimeFrozen() || winHandled_)
        return;
    if (IsScenarioPlaying(winScenario_))
        return;
    if (IHOInventory* inventory = ActiveInventory())
        inventory->FinishInstanceAnimated();
    // Raised so that the next frame cannot finish the instance a second time; it also makes
    // IsHalted true from here on.
    winHandled_ = true;
    winPending_ = false;
}

void CHOMinigame::Finish() {
    mgActive_ = false;
    if (IHOInventory* inventory = ActiveInventory())
        inventory->ShowPanel();
}

void CHOMinigame::Solve() {
    if (IHOInventory* inventory = ActiveInventory())
        inventory->ShowPanel();
}

} // namespace Velto
