/*
 * Runs a minigame laid over a hidden-object game, from attaching it to a round until it is won or
 * cancelled. Attaching clones the background, redirects references to the copies and places the
 * minigame inside the new background. The background then plays the show and hide transitions,
 * resuming the minigame when showing ends and pausing it when hiding begins. The minigame keeps
 * the active, paused and finished states, two separate time counts and the achievement events,
 * with one flag telling whether the play timer and the opening events are currently in force.
 * Winning or cancelling marks it finished before hiding, which lets the end of the hide transition
 * delete the background.
 */
#include "game/hidden_objects/ho_minigame_host.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/project/project_peers.h"
#include "hierarchy/achievement_codes.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/guid_replacer.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"

#include <algorithm>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CHoMinigameConfig, CHierarchyObject, "CHoMinigameConfig", 0);
VELTO_RTTI_CLASS(CHoMinigameBase, CWidget, "CHoMinigameBase", 0);
VELTO_RTTI_CLASS(CHoMinigameBackground, CWidget, "CHoMinigameBackground", 0);

namespace {

constexpr std::int32_t kSuspendedAttribute = AchievementCodes::kInterrupted;

// The content clock is unsigned; beyond the 32-bit fields a mark stays at their largest value.
std::int32_t HostClockMark(std::uint32_t clock) {
    // The cap is applied before the cast, so a clock of 3000000000 gives 2147483647 and not a
    // negative number. That matters because a negative timer mark means that the timer is stopped.
    return static_cast<std::int32_t>(
        std::min<std::uint32_t>(clock, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
}

// Times are kept in 32-bit fields as saved: a sum saturates rather than wraps.
std::int32_t HostSaturatedAdd(std::int32_t value, std::int64_t addition) {
    // A negative addition counts as zero, so a clock that went back takes nothing away: 500 plus
    // -20 stays 500. Adding in 64 bits lets 2147483000 plus 1000 reach 2147484000 before it is cut
    // to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + std::max<std::int64_t>(addition, 0);
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

void RemapObjectReferences(CHierarchyObject& object, const CGuidReplacer& map) {
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    if (!info || map.IsEmpty())
        return;
    CRttiClass& start = object;
    for (std::size_t index = 0; index < info->GetFieldCount(); ++index) {
        const std::shared_ptr<CClassField> field = info->GetField(index);
        // Masking out the vector bit lets a list of object references match as well as a single
        // one; other kinds of field are left alone.
        if (field && (field->GetEditorKind() & ~kEditorKindVectorBit) == kEditorKindObjectReference)
            field->RemapReferences(&start, map);
    }
}

void RemapSubtreeReferences(const std::shared_ptr<CHierarchyObject>& root, const CGuidReplacer& map) {
    // The walk keeps its own stack instead of recursing, so a deep tree does not use up the call
    // stack. The root itself is remapped too.
    std::vector<std::shared_ptr<CHierarchyObject>> pending{root};
    while (!pending.empty()) {
        const std::shared_ptr<CHierarchyObject> object = pending.back();
        pending.pop_back();
        if (!object)
            continue;
        RemapObjectReferences(*object, map);
        for (std::size_t index = 0; index < object->GetChildCount(); ++index)
            pending.push_back(object->GetChild(index));
    }
}

void BlockZoomingIn(const std::shared_ptr<CHOInstance>& game) {
    if (!game)
        return;
    if (const auto scene = DynamicCast<CBaseScene2D>(game->GetScene()))
        scene->SetZoomBlocked(true);
}

} // namespace

// The minigame.

bool CHoMinigameBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHoMinigameBase;
    bool ok = true;
    // The field is added before this runs, and an earlier failure stays recorded, so one failed
    // field neither stops the others from being registered nor gets overwritten by a later
    // success.
    const auto check = [&ok](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    const auto state = [&check](const std::shared_ptr<CClassField>& field) {
        check(ApplyFieldFlags(field, kFieldFlagReported));
    };
    state(classInfo->AddField(CreateBoolField("", "Minigame Active", VELTO_FIELD_OFFSET(C, active_))));
    state(classInfo->AddField(CreateBoolField("", "Finished", VELTO_FIELD_OFFSET(C, finished_))));
    state(classInfo->AddField(CreateBoolField("", "Minigame Paused", VELTO_FIELD_OFFSET(C, paused_))));
    state(classInfo->AddField(CreateBoolField("", "First Enter", VELTO_FIELD_OFFSET(C, firstEnter_))));
    check(classInfo->AddField(
        CreateReferenceField<CHoMinigameBackground>("", "Background Object", VELTO_FIELD_OFFSET(C, background_))));
    check(classInfo->AddField(
        CreateReferenceField<CHoMinigameConfig>("", "Config Object", VELTO_FIELD_OFFSET(C, config_))));
    check(classInfo->AddField(CreateReferenceField<CHOInstance>("", "HO Instance", VELTO_FIELD_OFFSET(C, game_))));
    state(classInfo->AddField(CreateIntField("", "PlayTime", VELTO_FIELD_OFFSET(C, playTime_))));
    // These names must match the ones passed to FireTrigger in OnCancel and OnWin.
    for (const char* trigger : {"OnWin", "OnCancel"})
        classInfo->AddTrigger(CreateVoidTriggerDef(trigger));
    return ok;
}

CHoMinigameBase::CHoMinigameBase() = default;
CHoMinigameBase::~CHoMinigameBase() = default;

std::shared_ptr<CHoMinigameBackground> CHoMinigameBase::GetBackground() const { return background_.Lock(); }
std::shared_ptr<CHoMinigameConfig> CHoMinigameBase::GetConfig() const { return config_.Lock(); }
std::shared_ptr<CHOInstance> CHoMinigameBase::GetHOInstance() const { return game_.Lock(); }

std::int32_t CHoMinigameBase::Clock() const {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    // An owner that does not implement the host interface gives a clock of 0, so no time
    // accumulates.
    const auto* host = dynamic_cast<const IMinigameHost*>(owner.get());
    return HostClockMark(host != nullptr ? host->GetGameContentValue() : 0);
}

void CHoMinigameBase::AdvanceActiveTime() {
    const std::int32_t clock = Clock();
    // Adds the stretch since the last mark, then moves the mark so it is not counted twice. With a
    // mark of 1000 and a clock of 1600 it adds 600, and a second call at 1600 adds 0. A caller
    // that wants to leave a stretch out sets lastMark_ itself.
    activeTime_ = HostSaturatedAdd(activeTime_, static_cast<std::int64_t>(clock) - lastMark_);
    lastMark_ = clock;
}

// The context opens before the instance starts, and PostClosing ends them in reverse, so the
// events nest. The subject is null when there is no active inventory.
void CHoMinigameBase::PostOpening() {
    using namespace AchievementCodes;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    const std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveHOInventory();
    const std::shared_ptr<CHierarchyObject> subject = inventory ? inventory->GetCurrentInstance() : nullptr;
    PostAchievementEvent(self, kMinigame, kContextOpened, subject, kUntimed);
    PostAchievementEvent(self, kMinigame, kInstanceStarted, subject, kUntimed);
}

void CHoMinigameBase::PostClosing(bool won) {
    using namespace AchievementCodes;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    const std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveHOInventory();
    const std::shared_ptr<CHierarchyObject> subject = inventory ? inventory->GetCurrentInstance() : nullptr;
    // Only a win ends the instance without an attribute; pausing, leaving and cancelling all
    // report it as suspended.
    if (won)
        PostAchievementEvent(self, kMinigame, kInstanceEnded, subject, kUntimed);
    else
        PostAchievementEvent(self, kMinigame, kInstanceEnded, kSuspendedAttribute, subject, kUntimed);
    PostAchievementEvent(self, kMinigame, kContextClosed, subject, kUntimed);
}

void CHoMinigameBase::SetHOVisualsVisible(bool visible) {
    const std::shared_ptr<CHoMinigameBackground> background = background_.Lock();
    const std::shared_ptr<CHOInstance> game = game_.Lock();
    // Both hiding and showing depend on the background's setting, so a game whose visuals were
    // never meant to be hidden is not forced visible either.
    if (!background || !background->HidesHOVisuals() || !game)
        return;
    game->SetVisible(visible);
    if (const auto root = DynamicCast<CWidget>(game->GetSceneRoot()))
        root->SetVisible(visible);
}

void CHoMinigameBase::HideHOVisuals() { SetHOVisualsVisible(false); }
void CHoMinigameBase::ShowHOVisuals() { SetHOVisualsVisible(true); }

void CHoMinigameBase::BlockZooming() {
    const std::shared_ptr<CHoMinigameBackground> background = background_.Lock();
    if (background && background->BlocksZooming())
        BlockZoomingIn(game_.Lock());
}

void CHoMinigameBase::ShowMinigame() {
    if (const std::shared_ptr<CHoMinigameBackground> background = background_.Lock())
        background->ShowMinigame();
}

void CHoMinigameBase::HideMinigame() {
    if (const std::shared_ptr<CHoMinigameBackground> background = background_.Lock())
        background->HideMinigameAnimated();
}

bool CHoMinigameBase::IsMinigameShown() const {
    if (const std::shared_ptr<CHoMinigameBackground> background = background_.Lock())
        return background->IsMinigameShown();
    // Without a background nothing else tracks the shown state, so the widget's own visibility
    // decides.
    return IsVisible();
}

void CHoMinigameBase::OnEnter() {
    CWidget::OnEnter();
    // Never lifted here: the scenes stay unzoomable for the rest of the game.
    BlockZooming();
    // Restarting the mark keeps the time spent away from this scene out of the active time.
    lastMark_ = Clock();
    // This picks up a minigame that SuspendOnLeave unhooked without it being paused. A paused one
    // waits for Resume, and a hooked one must not post its opening twice.
    if (active_ && !paused_ && !hooked_) {
        StartPlayTimer();
        PostOpening();
        hooked_ = true;
    }
}

void CHoMinigameBase::Activate() {
    if (active_ || finished_ || !CanActivate())
        return;
    // Holds a strong pointer to this object until the method returns, so nothing called below can
    // destroy it halfway. The other state changes do the same.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    HideHOVisuals();
    StartPlayTimer();
    PostOpening();
    hooked_ = true;
    lastMark_ = Clock();
    // Set last, so a Pause, OnWin or OnCancel arriving from the calls above is turned away by its
    // own check of active_.
    active_ = true;
}

void CHoMinigameBase::Pause() {
    if (paused_ || !active_ || !CanPause())
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Must come before paused_ is set elsewhere in this method's sequence, while the stretch up to
    // now still counts as active.
    AdvanceActiveTime();
    // Leaving the scene may already have stopped the timer and posted the closing; the flag keeps
    // that from happening a second time.
    if (hooked_) {
        StopPlayTimer();
        PostClosing(false);
        hooked_ = false;
    }
    ShowHOVisuals();
    paused_ = true;
}

void CHoMinigameBase::Resume() {
    if (!paused_ || !active_ || !CanResume())
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The mark moves without adding anything, which drops the pause from the active time. Paused
    // at 5000 and resumed at 9000, the 4000 between are not counted.
    lastMark_ = Clock();
    if (!hooked_) {
        StartPlayTimer();
        PostOpening();
        hooked_ = true;
    }
    HideHOVisuals();
    paused_ = false;
}

void CHoMinigameBase::OnCancel() {
    // queryGuard_ is up while GetRandomRemainingItem is asking the game for an item, so a cancel
    // raised from inside that query is ignored.
    if (!active_ || finished_ || queryGuard_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Resuming restarts the timer and posts the opening again, giving the closing below an opening
    // to pair with when CanResume agrees.
    if (paused_)
        Resume();
    BeforeCancel();
    // BeforeCancel is an outside step that may itself end the minigame, so the state is checked
    // again to avoid closing it twice.
    if (finished_ || !active_)
        return;
    StopPlayTimer();
    PostClosing(false);
    hooked_ = false;
    // With active_ off, a Pause coming from the hide transition returns at once. With finished_
    // on, the end of that transition knows that the background can be deleted.
    active_ = false;
    finished_ = true;
    // Handlers run while the game's visuals are still in their minigame state; on a win the
    // trigger comes after the hiding has been started.
    FireTrigger("OnCancel");
    ShowHOVisuals();
    HideMinigame();
}

void CHoMinigameBase::OnWin() {
    // Every ending clears active_, so a second win, or a win after a cancel, stops here.
    if (!active_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    AdvanceActiveTime();
    if (paused_)
        Resume();
    StopPlayTimer();
    PostClosing(true);
    hooked_ = false;
    active_ = false;
    finished_ = true;
    HideMinigame();
    ShowHOVisuals();
    // Fired before the game is finished, so handlers still find the round in place. The inventory
    // is asked afterwards whether this game is still its current one, since a handler may have
    // changed that.
    FireTrigger("OnWin");
    // A won minigame finishes the game as played, not as skipped.
    if (const std::shared_ptr<CHOInstance> game = game_.Lock())
        if (const std::shared_ptr<CHOInventory> inventory = game->GetHOInventoryFor();
            inventory && inventory->GetCurrentHOInstance() == game)
            inventory->FinishInstance(false);
}

void CHoMinigameBase::SuspendOnLeave() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Hooks are released first, so a Pause reached through HideMinigame finds nothing left to
    // close.
    if (active_ && hooked_) {
        StopPlayTimer();
        PostClosing(false);
        hooked_ = false;
    }
    if (!paused_) {
        HideMinigame();
        // If hiding led to a Pause, that has already added the active time; otherwise it is added
        // here.
        if (!paused_)
            AdvanceActiveTime();
    }
}

// Times.

void CHoMinigameBase::StartPlayTimer() {
    // A running timer is banked before it restarts, so calling this twice loses no time. Zero is a
    // valid mark, which is why only negative values mean stopped.
    if (timerMark_ >= 0)
        StopPlayTimer();
    timerMark_ = Clock();
}

void CHoMinigameBase::StopPlayTimer() {
    if (timerMark_ < 0)
        return;
    // With 3000 already played, a mark of 10000 and a clock of 12500, the total becomes 5500.
    playTime_ = HostSaturatedAdd(playTime_, static_cast<std::int64_t>(Clock()) - timerMark_);
    timerMark_ = -1;
}

std::int32_t CHoMinigameBase::GetPlayTime() const {
    if (timerMark_ < 0)
        return playTime_;
    // The running stretch is added to the result only, not stored, so repeated calls do not count
    // it again.
    return HostSaturatedAdd(playTime_, static_cast<std::int64_t>(Clock()) - timerMark_);
}

std::int32_t CHoMinigameBase::UpdateActiveTime() {
    // While paused or inactive, the total is returned as it stands and the mark is left alone.
    if (active_ && !paused_)
        AdvanceActiveTime();
    return activeTime_;
}

// The game.

std::int32_t CHoMinigameBase::GetRequiredItemCount() const {
    const std::shared_ptr<CHOInstance> game = game_.Lock();
    return game ? game->GetRealItemsToFound() : 0;
}

std::int32_t CHoMinigameBase::GetRemainingItemCount() const {
    const std::shared_ptr<CHOInstance> game = game_.Lock();
    if (!game)
        return 0;
    // Items in flight no longer count as remaining: 12 real items with 7 found and 2 in flight
    // leave 3. The subtraction is done in 64 bits and clamped, and the result may be negative.
    const std::int64_t left = static_cast<std::int64_t>(game->GetRealItemsToFound()) - game->GetFoundItems() -
                              game->GetItemsInFlight();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::shared_ptr<CHOItemBase> CHoMinigameBase::GetRandomRemainingItem() {
    const std::shared_ptr<CHOInstance> game = game_.Lock();
    if (!game)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Blocks OnCancel for the length of the search, which may call back into this minigame.
    queryGuard_ = true;
    std::shared_ptr<CHOItemBase> item = game->FindRandomItem();
    queryGuard_ = false;
    return item;
}

bool CHoMinigameBase::IsRoundPunishing() const {
    const std::shared_ptr<CHOInstance> game = game_.Lock();
    const std::shared_ptr<CHOInventory> inventory = game ? game->GetHOInventoryFor() : nullptr;
    return inventory && inventory->IsPunishing();
}

// Gives the round its own copy of the background and moves this minigame into it. Returns false
// with nothing changed when the parent, background or hierarchy is absent, and also when the clone
// fails.
bool CHoMinigameBase::AttachToRound(const std::shared_ptr<CHOInstance>& game) {
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    const std::shared_ptr<CHoMinigameBackground> background = background_.Lock();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!parent || !background || hierarchy == nullptr)
        return false;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    SHierarchyLoadOptions options;
    // The map from original to copied objects has to be requested before cloning; it is read back
    // from the same options afterwards.
    options.wantGuidMap = true;
    const auto copy = DynamicCast<CHoMinigameBackground>(hierarchy->CloneObject(background, parent, options));
    if (!copy)
        return false;
    const std::shared_ptr<CGuidReplacer> backgroundMap = options.guidMap;
    // This object is not part of the clone, so its own reference fields are redirected separately,
    // background_ among them. Later calls then act on the copy.
    if (backgroundMap)
        RemapObjectReferences(*this, *backgroundMap);
    std::shared_ptr<CGuidReplacer> configMap;
    if (const std::shared_ptr<CHoMinigameConfig> config = config_.Lock();
        config && !config->IsDescendantOf(background.get())) {
        SHierarchyLoadOptions configOptions;
        configOptions.wantGuidMap = true;
        // The config copy is placed under the background copy, so the subtree walks below reach it
        // as well.
        if (const auto configCopy = DynamicCast<CHoMinigameConfig>(hierarchy->CloneObject(config, copy, configOptions))) {
            config_ = configCopy;
            configMap = configOptions.guidMap;
            if (backgroundMap)
                RemapObjectReferences(*configCopy, *backgroundMap);
        }
    }
    if (backgroundMap)
        RemapSubtreeReferences(copy, *backgroundMap);
    // A second pass with the config's own map, because the background's map knows nothing of the
    // objects copied with the config.
    if (configMap)
        RemapSubtreeReferences(copy, *configMap);
    // Must be set before attaching: a background that hides on attach reaches the game through
    // this minigame right away.
    game_ = game;
    copy->AttachMinigame(std::static_pointer_cast<CHoMinigameBase>(keepAlive));
    if (copy->BlocksZooming())
        BlockZoomingIn(game);
    return true;
}

// The background.

bool CHoMinigameBackground::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHoMinigameBackground;
    bool ok = true;
    const auto check = [&ok](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    const auto state = [&check](const std::shared_ptr<CClassField>& field) {
        check(ApplyFieldFlags(field, kFieldFlagReported));
    };
    check(classInfo->AddField(
        CreateReferenceField<CWidget>("", "Minigame Attach Node", VELTO_FIELD_OFFSET(C, attachNode_))));
    check(classInfo->AddField(CreateReferenceField<CScenario>("", "Show Scenario", VELTO_FIELD_OFFSET(C, showScenario_))));
    check(classInfo->AddField(CreateReferenceField<CScenario>("", "Hide Scenario", VELTO_FIELD_OFFSET(C, hideScenario_))));
    check(classInfo->AddField(
        CreateBoolField("", "Hide HO When Game Shown ", VELTO_FIELD_OFFSET(C, hideHOVisuals_))));
    check(SetFieldDescription(
        classInfo->AddField(CreateBoolField("", "Block HO Zooming", VELTO_FIELD_OFFSET(C, blockZooming_))),
        "Zooming will be blocked in all HO scenes connected with this mingame."));
    state(classInfo->AddField(CreateReferenceField<CHoMinigameBase>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_))));
    state(classInfo->AddField(CreateBoolField("", "Minigame Hidden", VELTO_FIELD_OFFSET(C, hidden_))));
    // These two names are the ones that the scenarios' OnEnd triggers are connected to, so they
    // must stay the same as in ShowMinigame and HideMinigame.
    ok = classInfo->AddFunction(MakeFunctionDef("ShowMinigameEnd", &C::ShowMinigameEnd)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("HideMinigameEnd", &C::HideMinigameEnd)) && ok;
    return ok;
}

CHoMinigameBackground::CHoMinigameBackground() = default;
CHoMinigameBackground::~CHoMinigameBackground() = default;

std::shared_ptr<CHoMinigameBase> CHoMinigameBackground::GetMinigame() const { return minigame_.Lock(); }

std::shared_ptr<CHOInstance> CHoMinigameBackground::MinigameGame() const {
    const std::shared_ptr<CHoMinigameBase> minigame = minigame_.Lock();
    return minigame ? minigame->GetHOInstance() : nullptr;
}

void CHoMinigameBackground::ShowMinigame() {
    if (!hidden_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The opposite transition is stopped first, so that both scenarios do not drive the same
    // objects at once.
    if (const std::shared_ptr<CScenario> hide = hideScenario_.Lock())
        hide->Stop();
    if (const std::shared_ptr<CHOInstance> game = MinigameGame())
        game->MarkMinigameInProgress();
    // Flipped before the scenario plays, so another show request during the transition returns
    // early, while a hide request is accepted and can turn it around.
    hidden_ = false;
    SetEnabled(false);
    if (const std::shared_ptr<CScenario> show = showScenario_.Lock()) {
        // Connected before playing, so an end that comes at once is not missed. The connection
        // serves one run and is made anew for the next.
        show->ConnectTriggerOnce("OnEnd", std::static_pointer_cast<CRttiClass>(keepAlive), "ShowMinigameEnd", false);
        show->Play();
    } else {
        // Without a scenario the end step has to be called directly; it enables the widget again
        // and clears the game's in-progress mark.
        ShowMinigameEnd();
    }
}

void CHoMinigameBackground::ShowMinigameEnd() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    SetEnabled(true);
    if (const std::shared_ptr<CHOInstance> game = MinigameGame())
        game->ClearMinigameInProgress();
    // Play resumes only once the transition is over, so the time it takes is not counted as
    // active.
    if (const std::shared_ptr<CHoMinigameBase> minigame = minigame_.Lock())
        minigame->Resume();
}

void CHoMinigameBackground::HideMinigame(bool immediately) {
    if (hidden_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<CScenario> show = showScenario_.Lock())
        show->Stop();
    // Paused before the scenario starts, the counterpart of resuming after the show has ended. An
    // inactive or finished minigame ignores this call.
    if (const std::shared_ptr<CHoMinigameBase> minigame = minigame_.Lock())
        minigame->Pause();
    if (const std::shared_ptr<CHOInstance> game = MinigameGame())
        game->MarkMinigameInProgress();
    hidden_ = true;
    SetEnabled(false);
    const std::shared_ptr<CScenario> hide = hideScenario_.Lock();
    if (immediately) {
        if (hide) {
            // Jumps to the final pose without playing: a scenario lasting 1.5 is moved to 1.5 and
            // its tracks are applied there. No trigger is connected on this path, so the end step
            // is called by hand.
            const float duration = hide->ComputeDuration();
            hide->Seek(duration);
            hide->ApplyTracksAt(duration);
        }
        HideMinigameEnd();
    } else if (hide) {
        hide->ConnectTriggerOnce("OnEnd", std::static_pointer_cast<CRttiClass>(keepAlive), "HideMinigameEnd", false);
        hide->Play();
    } else {
        HideMinigameEnd();
    }
}

void CHoMinigameBackground::HideMinigameEnd() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    SetEnabled(true);
    if (const std::shared_ptr<CHOInstance> game = MinigameGame())
        game->ClearMinigameInProgress();
    const std::shared_ptr<CHoMinigameBase> minigame = minigame_.Lock();
    // A merely paused minigame keeps its background for the next show; only a finished one has it
    // deleted. The strong pointer above keeps this object valid until the method returns.
    if (minigame && minigame->IsFinished())
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            hierarchy->DeleteObject(keepAlive);
}

bool CHoMinigameBackground::AttachMinigame(const std::shared_ptr<CHoMinigameBase>& minigame) {
    // A background takes one minigame at a time and refuses another while the first is alive.
    if (!minigame || minigame_.Lock())
        return false;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    minigame_ = minigame;
    std::shared_ptr<CHierarchyObject> node = attachNode_.Lock();
    // Without an attach node the minigame goes directly under the background.
    if (!node)
        node = keepAlive;
    if (CHierarchy* hierarchy = minigame->GetOwningHierarchy())
        hierarchy->ReparentObject(minigame, node, true);
    // Reset after the move, so that whatever position reparenting left is replaced.
    minigame->SetPosition(vec2{0.0f, 0.0f});
    // Hiding comes last, since it needs minigame_ to pause the minigame and find its game. The
    // immediate form skips the transition, so the hide animation is not seen at the start.
    if (hideOnAttach_)
        HideMinigame(true);
    return true;
}

} // namespace Velto
