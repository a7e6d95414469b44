/*
 * Answers a click on the hint button with the next step CPAHintLogic finds, and runs the button's
 * recharge, the glimmer timer and the searches made for other callers. ShowHint and ForceShowHint
 * lead to TryShowHint, which searches, presents the path, then either starts the recharge or
 * stores the time for the cooldown. StartRecharge takes the button's input away;
 * LoadHintScenarioFinished gives it back, called at the recharge scenario's end or by Update's
 * countdown. OnLoaded publishes the object and the destructor withdraws it. Destroy drops the
 * search logic earlier than that, so each search tests for it first.
 */
#include "game/hud/hint_system.h"

#include "core/event_reporter_interface.h"
#include "core/kyve_interface.h"
#include "core/random.h"
#include "game/hud/hint_compass.h"
#include "game/hud/hint_random.h"
#include "game/inventory/item.h"
#include "game/objects/game_object.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/zoom_peers.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CHintSystem, CHierarchyObject, "CHintSystem", 0);

namespace {

constexpr const char* kHintInvoked = "Hint invoked";
constexpr const char* kHintSound = "Hint_Invoking";
constexpr const char* kRechargeEndEvent = "OnEnd";
// StartRecharge connects the scenario's end to this function by name, so the text must stay the
// same as the name registered in RegisterMembers.
constexpr const char* kFinishedFunction = "LoadHintScenarioFinished";
// Only the scenario lambda in RegisterMembers appends this, so the glimmering and recharge
// scenarios, added directly, go without it. The leading space separates it from the description
// before it.
constexpr const char* kScenarioTail = " The first track should animate the Position property of the hint FX or widget.";
// The achievements' message for a shown hint.
constexpr std::int32_t kHintMessage = 6;

// The published hint system, main thread only. The plain pointer names it while it is
// destroyed, when the weak one no longer locks.
struct SPublishedHintSystem {
    std::weak_ptr<CHintSystem> system;
    // Only compared by address here, never dereferenced.
    CHintSystem* plain = nullptr;
};

SPublishedHintSystem& PublishedHintSystem() {
    static SPublishedHintSystem published;
    return published;
}

// Clears the published pointers only if this system is still the published one. When a second
// system has loaded since, plain names the second, and the first one's destruction must leave the
// service and the hook alone.
void WithdrawHintSystem(CHintSystem* system) {
    SPublishedHintSystem& published = PublishedHintSystem();
    if (system == nullptr || published.plain != system)
        return;
    // Each slot is tested on its own, as something else may have been set there since. The cast
    // gives the address of the base part, which is what OnLoaded handed over.
    if (GetHintService() == static_cast<IHintService*>(system))
        SetHintService(nullptr);
    if (GetWidgetsHintHook() == static_cast<IWidgetsHintHook*>(system))
        SetWidgetsHintHook(nullptr);
    published.system.reset();
    published.plain = nullptr;
}

// A null object, or one that is not a CGameObject, fails the cast and counts as no hint, so
// callers may pass a step's empty reference.
bool ObjectCountsAsHint(const std::shared_ptr<CHierarchyObject>& object) {
    const auto* game = dynamic_cast<const CGameObject*>(object.get());
    return game != nullptr && game->AllowsHintEffects();
}

std::string HintTargetPath(const std::shared_ptr<CHierarchyObject>& object) {
    return object ? object->GetFullPath() : std::string();
}

} // namespace

// Registers fields, script functions and the trigger under the names that other code connects to.
// The presenter's settings are registered by their offset within CHintSystem, so presenter_ has to
// stay a direct member: behind a pointer, these offsets could not reach them. A failure does not
// stop the registration; it only makes the final result false.
bool CHintSystem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHintSystem;
    bool ok = true;
    // Returns the added field so that flags can be applied to it, as for the two enable switches
    // below.
    const auto add = [&](std::shared_ptr<CClassField> field, const std::string& description = std::string()) {
        if (field && !description.empty())
            field = SetFieldDescription(field, description);
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    const auto scenario = [&](const char* name, std::uint16_t offset, const char* description) {
        add(CreateReferenceField<CHierarchyObject>("", name, offset), std::string(description) + kScenarioTail);
    };
    CClassTypeInfo::BeginGroup("");
    scenario("HO hint scenario", VELTO_FIELD_OFFSET(C, presenter_.hoHintScenario),
             "Scenario played on HO objects to indicate a hint.");
    scenario("Item hint scenario", VELTO_FIELD_OFFSET(C, presenter_.itemHintScenario),
             "Scenario played on Item objects in game to indicate a hint.");
    scenario("Item in Inv hint scenario", VELTO_FIELD_OFFSET(C, presenter_.itemInInventoryHintScenario),
             "Scenario played on Items in inventory to indicate a hint.");
    scenario("AE hint scenario", VELTO_FIELD_OFFSET(C, presenter_.activeElementHintScenario),
             "Scenario played on Active Elements to indicate a hint.");
    scenario("HO switcher hint scenario", VELTO_FIELD_OFFSET(C, presenter_.hoSwitcherHintScenario),
             "Scenario played on HO switchers to indicate a hint.");
    scenario("MG switcher hint scenario", VELTO_FIELD_OFFSET(C, presenter_.minigameSwitcherHintScenario),
             "Scenario played on Minigame switchers to indicate a hint.");
    scenario("Location switcher hint scenario", VELTO_FIELD_OFFSET(C, presenter_.locationSwitcherHintScenario),
             "Scenario played on Location switchers to indicate a hint.");
    scenario("Fly to Location switcher scenario", VELTO_FIELD_OFFSET(C, presenter_.flyToLocationSwitcherScenario),
             "Scenario played on FX flight to Location switcher.");
    scenario("Zoom switcher hint scenario", VELTO_FIELD_OFFSET(C, presenter_.zoomSwitcherHintScenario),
             "Scenario played on Zoom switchers to indicate a hint.");
    add(CreateReferenceField<CHierarchyObject>("", "Glimmering scenario", VELTO_FIELD_OFFSET(C, presenter_.glimmeringScenario)),
        "Scenario played on objects in game to periodically show a glimmering visual cue.");
    add(CreateFloatField("", "Hint load time", VELTO_FIELD_OFFSET(C, hintLoadTime_)),
        "The duration of hint recharge process.");
    add(CreateFloatField("", "Hint advanced load time", VELTO_FIELD_OFFSET(C, hintAdvancedLoadTime_)),
        "The duration of hint recharge process when playing in Advanced mode.");
    add(CreateFloatField("", "Hint expert load time", VELTO_FIELD_OFFSET(C, hintExpertLoadTime_)),
        "The duration of hint recharge process when playing in Expert mode.");
    add(CreateReferenceField<CScenario>("", "Recharge hint scenario", VELTO_FIELD_OFFSET(C, rechargeScenario_)),
        "Scenario played to indicate the recharging of the hint button.");
    add(CreateFloatField("", "Glimmering delta time", VELTO_FIELD_OFFSET(C, glimmeringDeltaTime_)),
        "The duration between glimmering effects on objects.");
    add(CreateReferenceField<CWidget>("", "Hint button", VELTO_FIELD_OFFSET(C, hintButton_)),
        "Select a button which will release a hint.");
    add(CreateBoolField("", "Floating Hint Effect", VELTO_FIELD_OFFSET(C, presenter_.floatingHintEffect)),
        "When selected, the hint effects will fly through the screen from hint button to the highlighted object.");
    add(CreateFloatField("", "Floating Hint Effect Speed", VELTO_FIELD_OFFSET(C, presenter_.floatingHintEffectSpeed)),
        "Animation speed of flying hint effect.");
    add(CreateFloatField("", "Floating Hint Effect Min Time",
                         VELTO_FIELD_OFFSET(C, presenter_.floatingHintEffectMinTime)),
        "Lower bound of flight animation time for flying hint effect.");
    add(CreateFloatField("", "Comment show time", VELTO_FIELD_OFFSET(C, presenter_.commentShowTime)),
        "The amount of time before the comment related to the hint is automatically hidden.");
    add(CreateReferenceField<CHierarchyObject>("", "Hint compass", VELTO_FIELD_OFFSET(C, hintCompass_)),
        "Compass pointing to hint target");
    add(CreateReferenceField<CHierarchyObject2D>("", "Hint Start Marker", VELTO_FIELD_OFFSET(C, hintStartMarker_)));
    add(CreateFloatField("", "Min Hint Cooldown", VELTO_FIELD_OFFSET(C, minHintCooldown_)));
    ApplyFieldFlags(add(CreateBoolField("", "HintSystemEnabled", VELTO_FIELD_OFFSET(C, enabled_))),
                    kFieldFlagReported);
    ApplyFieldFlags(add(CreateBoolField("", "GlimmeringEnabled", VELTO_FIELD_OFFSET(C, glimmeringEnabled_))),
                    kFieldFlagReported);
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        // The call stands to the left of && so that it runs even when ok is already false; the
        // other way round, one failure would skip every later function.
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    function(MakeFunctionDef("ShowHint", &C::ShowHint));
    function(MakeFunctionDef("ForceShowHint", &C::ForceShowHint));
    function(MakeFunctionDef("Enable", &C::Enable));
    function(MakeFunctionDef("Disable", &C::Disable));
    function(MakeFunctionDef("LoadHintScenarioFinished", &C::LoadHintScenarioFinished));
    // The trigger and the action group share one name, and ForceShowHint uses that name for both
    // FireTrigger and RunEventActions.
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kHintInvoked)) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", kHintInvoked) != nullptr && ok;
    return ok;
}

CHintSystem::CHintSystem() : logic_(std::make_shared<CPAHintLogic>()) {}

CHintSystem::~CHintSystem() { WithdrawHintSystem(this); }

// Locking the weak pointer gives null before any system has loaded and once the last owner has let
// go, so callers must test the result.
std::shared_ptr<CHintSystem> CHintSystem::GetInstance() { return PublishedHintSystem().system.lock(); }

// The button.

void CHintSystem::ShowHint() {
    if (!enabled_ || IsRecharging())
        return;
    ForceShowHint();
}

void CHintSystem::ForceShowHint() {
    // The message, the sound and the trigger follow a shown hint only; a request refused by the
    // cooldown or an empty search leaves no trace.
    if (!TryShowHint())
        return;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    PostAchievementEvent(self, kHintMessage, kHintMessage, -1.0f);
    PlayNamedSound(kHintSound);
    FireTrigger(kHintInvoked);
    RunEventActions(kHintInvoked);
}

// The project's clock value is scaled by 0.001, so 12500 becomes 12.5 seconds. Without a project
// as owner the time is 0.
float CHintSystem::Now() const {
    const auto* project = dynamic_cast<const CProject*>(GetHierarchyOwner().get());
    return project != nullptr ? static_cast<float>(project->GetGameContentValue()) * 0.001f : 0.0f;
}

bool CHintSystem::TryShowHint() {
    const float now = Now();
    // Only uncharged hints set lastHintTime_. With the default cooldown of 1 second, such a hint
    // at 12.0 makes a request at 12.5 fail (0.5 < 1) and one at 13.0 pass. The test comes before
    // the search, so a refused request costs no search.
    if (now - lastHintTime_ < minHintCooldown_)
        return false;
    // Searched into a local path, so that a search without a result leaves the path of the last
    // shown hint in hintPath_.
    HintPath found;
    if (!logic_ || !logic_->FindHint(GetSearchScene(), true, found, true) || found.empty())
        return false;
    hintPath_ = std::move(found);
    presenter_.PresentHint(hintPath_, hintStartMarker_.Lock());
    // Copied: the presentation or the report may change the path.
    const std::shared_ptr<SHintData> step = hintPath_.back();
    // The last record of the path decides the charge, the report and the compass; the earlier ones
    // matter only to the presentation.
    if (IsChargedHint(*step))
        StartRecharge();
    else
        lastHintTime_ = now;
    // Hidden object hints are shown and charged like others but not reported.
    if (step->kind != SHintData::kHiddenObjects)
        ReportUseHint(*step);
    // The field accepts any hierarchy object, so the cast decides whether there is a compass to
    // turn.
    if (const std::shared_ptr<CHintCompass> compass = DynamicCast<CHintCompass>(hintCompass_.Lock()))
        compass->PointAtHint(step);
    return true;
}

// Moving between scenes and closing a close-up are free. A minigame or an activation is charged
// only if its object allows hint effects, so a step with a null object is free too. Every other
// kind, including any added later without a case here, is charged.
bool CHintSystem::IsChargedHint(const SHintData& step) {
    switch (step.kind) {
    case SHintData::kHierarchySwitcher:
    case SHintData::kCloseZoom: return false;
    case SHintData::kMinigame: return ObjectCountsAsHint(step.minigame);
    case SHintData::kActivate: return ObjectCountsAsHint(step.object);
    default: return true;
    }
}

void CHintSystem::ReportUseHint(const SHintData& step) const {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IEventReporter> reporter = core != nullptr ? core->GetEventReporter() : nullptr;
    if (!reporter)
        return;
    // Stays empty for kinds without a case below and for a null target; the report is sent all the
    // same, with an empty path.
    std::string path;
    switch (step.kind) {
    case SHintData::kPickUp: path = HintTargetPath(step.pickupObject); break;
    case SHintData::kActivate:
    case SHintData::kItemOnObject: path = HintTargetPath(step.object); break;
    case SHintData::kMinigame: path = HintTargetPath(step.minigame); break;
    case SHintData::kHierarchySwitcher:
    case SHintData::kZoomSwitcher:
    case SHintData::kMinigameSwitcher:
        // These three kinds share one rule: the hierarchy switcher is named if the step has one,
        // otherwise the zoom switcher.
        path = HintTargetPath(step.hierarchySwitcher ? step.hierarchySwitcher : step.zoomSwitcher);
        break;
    case SHintData::kCloseZoom: path = HintTargetPath(GetOpenZoomContent()); break;
    case SHintData::kMap: path = HintTargetPath(step.mapLocation); break;
    default: break;
    }
    const bool counts = step.object ? ObjectCountsAsHint(step.object) : ObjectCountsAsHint(step.minigame);
    reporter->ReportUseHint(path.c_str(), counts);
}

// The recharge.

float CHintSystem::GetRechargeTime() const {
    // The cheat time of 0.05 lies below kMinRechargeTime (0.1), so StartRecharge returns at once
    // and the button keeps its input.
    if (IsCheatFlagSet())
        return kCheatRechargeTime;
    float seconds = hintLoadTime_;
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile()) {
        // Mode 1 takes the advanced time, 2 and 3 the expert time; any other mode, or no profile,
        // keeps hintLoadTime_.
        const std::int32_t mode = profile->GetDifficulty();
        if (mode == 1)
            seconds = hintAdvancedLoadTime_;
        else if (mode == 2 || mode == 3)
            seconds = hintExpertLoadTime_;
    }
    // Never zero or negative, as the result is also a duration to scale a scenario to. The default
    // hintLoadTime_ of 0 becomes 0.001, which StartRecharge treats as too short to run.
    return seconds > 0.0f ? seconds : 0.001f;
}

bool CHintSystem::IsRecharging() const {
    const std::shared_ptr<CScenario> scenario = rechargeScenario_.Lock();
    return (scenario && scenario->IsPlaying()) || rechargeLeft_ > 0.0f;
}

void CHintSystem::StartRecharge() {
    const float seconds = GetRechargeTime();
    // Returns before the button loses its input, because no recharge would follow to give it back.
    if (seconds < kMinRechargeTime)
        return;
    if (const std::shared_ptr<CScenario> scenario = rechargeScenario_.Lock()) {
        scenario->ScaleToDuration(seconds);
        scenario->Play();
        scenario->ConnectTriggerOnce(kRechargeEndEvent, GetSelf(), kFinishedFunction, false);
    } else {
        // Nothing else would give the button back its input.
        rechargeLeft_ = seconds;
    }
    // Undone by LoadHintScenarioFinished, which either the scenario's end event or Update's
    // countdown calls. A new way of recharging must end there too, or the button stays dead.
    SetHintButtonActive(false);
}

void CHintSystem::LoadHintScenarioFinished() {
    // Cleared here as well as by the countdown: the function is open to scripts and may be called
    // while time is left, and IsRecharging would otherwise go on refusing clicks.
    rechargeLeft_ = 0.0f;
    SetHintButtonActive(true);
}

std::shared_ptr<CWidget> CHintSystem::GetHintButton() const { return hintButton_.Lock(); }

std::shared_ptr<CScenario> CHintSystem::GetRechargeScenario() const { return rechargeScenario_.Lock(); }

void CHintSystem::SetHintButtonActive(bool active) {
    if (const std::shared_ptr<CWidget> button = hintButton_.Lock())
        button->SetNoInput(!active);
}

void CHintSystem::SetHintButtonShown(bool shown) {
    const std::shared_ptr<CWidget> button = hintButton_.Lock();
    if (!button)
        return;
    // Stops or resumes Update's countdown, while the scenario is paused or resumed below. Without
    // a button the flag does not change, so the countdown is not held up.
    buttonShown_ = shown;
    const std::shared_ptr<CScenario> scenario = rechargeScenario_.Lock();
    if (shown) {
        button->FadeIn(kButtonFadeTime);
        if (scenario && scenario->IsPaused())
            scenario->Unpause();
    } else {
        button->FadeOut(kButtonFadeTime);
        if (scenario && scenario->IsPlaying())
            scenario->Pause();
    }
}

// Searches.

std::shared_ptr<CHierarchyObject> CHintSystem::GetSearchScene() const {
    // An open close-up comes first, so hints are sought in what the player is looking at before
    // the scene behind it. The result may be null when none of the sources has a root.
    if (std::shared_ptr<CHierarchyObject> content = GetOpenZoomContent())
        return content;
    if (const auto* project = dynamic_cast<const CProject*>(GetHierarchyOwner().get()))
        if (const std::shared_ptr<CHierarchy> scene = project->GetCurrentScene())
            if (std::shared_ptr<CHierarchyObject> root = scene->GetRoot())
                return root;
    CHierarchy* own = GetOwningHierarchy();
    return own != nullptr ? own->GetRoot() : nullptr;
}

bool CHintSystem::FindHintPath(const std::shared_ptr<CHierarchyObject>& start, HintPath& outPath,
                               bool followMapSwitchers, bool shuffle) {
    outPath.clear();
    // The path and the map flag swap places between this method and the logic's FindHint. The path
    // is emptied beforehand, so it holds nothing stale when the logic is gone.
    return logic_ && logic_->FindHint(start, followMapSwitchers, outPath, shuffle);
}

bool CHintSystem::HasHintIn(const std::shared_ptr<CHierarchy>& hierarchy) {
    const std::shared_ptr<CHierarchyObject> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    if (!root || !logic_)
        return false;
    // The earlier mode is put back rather than simply switched off, so a query made while probing
    // is already on does not end it for the caller.
    const bool wasProbing = logic_->IsProbeMode();
    logic_->SetProbeMode(true);
    // The path is only looked at for being found; kept for its storage, emptied so that no
    // object stays held by it.
    const bool found = logic_->FindHint(root, false, probePath_, false);
    probePath_.clear();
    logic_->SetProbeMode(wasProbing);
    return found;
}

// Follows map switchers and does not shuffle.
bool CHintSystem::FindNextStep(HintPath& outPath) { return FindHintPath(GetSearchScene(), outPath, true, false); }

bool CHintSystem::FindNextStepSeeded(HintPath& outPath) {
    outPath.clear();
    // Deterministic mode makes HintRandom draw from the stored hint seed, and the engine's
    // generator is seeded from the same number for draws made there directly. Each HintRandom draw
    // moves the stored seed on: from 1 the next is 32722 (1 * 32719 + 3). To repeat a search, set
    // the seed it started with again. The engine's generator is not put back afterwards.
    SetHintRandomDeterministic(true);
    EngineSeedRand(static_cast<unsigned int>(GetHintSeed()));
    const bool found = logic_ && logic_->FindHint(GetSearchScene(), true, outPath, true);
    // Reached whether or not a hint was found; a return added above it would leave later hints
    // drawing from the seeded generator.
    SetHintRandomDeterministic(false);
    return found;
}

bool CHintSystem::SearchForAutoPlay(std::vector<SHintData>& hints) {
    hints.clear();
    HintPath found;
    if (!FindNextStep(found))
        return false;
    // The records are copied, so the caller's list does not depend on the path, which ends with
    // this call. Null records are skipped, and a path of nothing else counts as no hint.
    for (const std::shared_ptr<SHintData>& record : found)
        if (record)
            hints.push_back(*record);
    return !hints.empty();
}

bool CHintSystem::ItemHasUseIn(const std::shared_ptr<CHierarchyObject>& content,
                               const std::shared_ptr<CHierarchyObject>& item) {
    const std::shared_ptr<CItem> inventoryItem = DynamicCast<CItem>(item);
    // An object that is not a CItem gives false.
    return logic_ && inventoryItem && logic_->IsItemUsefulIn(content, inventoryItem);
}

bool CHintSystem::HasHintInside(const std::shared_ptr<CHierarchyObject>& object) {
    return logic_ && object && logic_->HasDirectAction(object);
}

void CHintSystem::CancelHint() { presenter_.CancelEffects(); }

void CHintSystem::ShowHintAtPoints(const std::vector<vec2>& points, const vec2& /*extra*/) {
    presenter_.ShowAtPoints(points);
}

void CHintSystem::ShowHintOnObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects) {
    presenter_.ShowAtObjects(objects);
}

std::shared_ptr<CHierarchyObject> CHintSystem::GetHintTargetWidget() { return presenter_.GetLastTarget(); }

// The object's life.

bool CHintSystem::IsAnimating() const { return presenter_.HasPendingStarts(); }

void CHintSystem::StopAnimations() {
    if (presenter_.HasPendingStarts())
        presenter_.UpdatePending(std::numeric_limits<float>::max());
}

void CHintSystem::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    presenter_.UpdateFollow();
    presenter_.UpdatePending(seconds);
    // The countdown runs only without a recharge scenario and while the button is shown. With 0.02
    // left, a frame of 0.05 takes it to -0.03, and the finishing call resets it to 0.
    if (rechargeLeft_ > 0.0f && buttonShown_) {
        rechargeLeft_ -= seconds;
        if (rechargeLeft_ <= 0.0f)
            LoadHintScenarioFinished();
    }
    if (enabled_ && glimmeringEnabled_) {
        glimmerTimer_ += seconds;
        // At most one pass per update, and the surplus is dropped: with a delta of 5, a timer at
        // 4.9 and a frame of 0.2 give one pass and restart from 0, not 0.1.
        if (glimmeringDeltaTime_ <= glimmerTimer_) {
            glimmerTimer_ = 0.0f;
            GlimmerPass();
        }
    }
}

void CHintSystem::OnLeave() {
    CHierarchyObject::OnLeave();
    // The glimmer candidates are gathered again by the next pass.
    glimmerCandidates_.clear();
}

void CHintSystem::RefreshGlimmerCandidates() { Velto::RefreshGlimmerCandidates(glimmerCandidates_, GetOwningHierarchy()); }

void CHintSystem::GlimmerPass() {
    // Counted before the mode is checked, so the count also rises for passes that show nothing.
    ++glimmerPasses_;
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile()) {
        const std::int32_t mode = profile->GetDifficulty();
        if (mode >= 1 && mode <= 3)
            return;
    }
    RefreshGlimmerCandidates();
    if (glimmerCandidates_.empty())
        return;
    // x lies in [0, 0.9999]. With 3 candidates a draw of 5000 gives 0.5 * 3 = 1.5, index 1, and
    // 9999 gives 2.9997, index 2. The min keeps the index in range should the float product round
    // up to the size.
    const float x = static_cast<float>(EngineRand() % 10000) / 10000.0f;
    const auto index = std::min(static_cast<std::size_t>(x * static_cast<float>(glimmerCandidates_.size())),
                                glimmerCandidates_.size() - 1);
    // Taken before the erase, which moves the later entries down over this one. The entry goes
    // even when its object no longer exists.
    const std::shared_ptr<CHierarchyObject> object = glimmerCandidates_[index].GetObject();
    glimmerCandidates_.erase(glimmerCandidates_.begin() + static_cast<std::ptrdiff_t>(index));
    if (object)
        presenter_.GlimmerObject(object);
}

void CHintSystem::Destroy() {
    // The path shares ownership of its steps, so clearing it lets go of them now rather than at
    // destruction. The system stays published until its destructor runs; searches that still
    // arrive find logic_ null and answer false.
    hintPath_.clear();
    logic_.reset();
    CHierarchyObject::Destroy();
}

void CHintSystem::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        RegisterMechanicsSound(kHintSound);
}

void CHintSystem::OnLoaded() {
    CHierarchyObject::OnLoaded();
    SPublishedHintSystem& published = PublishedHintSystem();
    // A hint system loaded later takes over from an earlier one.
    published.system = std::static_pointer_cast<CHintSystem>(GetSelf());
    published.plain = this;
    SetHintService(this);
    SetWidgetsHintHook(this);
    presenter_.SetOwner(GetSelf());
    const std::shared_ptr<CWidget> button = hintButton_.Lock();
    // Connected by name, so "ShowHint" must stay registered in RegisterMembers.
    if (button)
        button->ConnectTriggerOnce("OnClick", GetSelf(), "ShowHint", false);
    const std::shared_ptr<CScenario> scenario = rechargeScenario_.Lock();
    if (scenario)
        scenario->SetFinishGuard(true);
    // A game saved while the button recharged: the recharge runs again and ends at once.
    if (button && !button->IsInputEnabled() && button->IsVisible()) {
        StartRecharge();
        if (scenario) {
            // The guard set above is lifted just for this stop and set again straight after, so
            // that the scenario can finish here.
            scenario->SetFinishGuard(false);
            scenario->StopAnimations();
            scenario->SetFinishGuard(true);
        }
        // Also when the recharge is now too short to run: nothing else would end it.
        if (!IsRecharging())
            SetHintButtonActive(true);
    }
}

} // namespace Velto
