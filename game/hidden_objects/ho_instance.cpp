/*
 * Each instance drives one hidden-object round: it starts when its turn and conditions allow,
 * counts items, pauses when the player leaves and reports its result. Instances enter a
 * process-wide list, and a shared dirty mark makes the next update regroup them by hierarchy in
 * ascending order number. The head of each chain then tries to start the first unfinished
 * instance. A start takes the inventory through BeginInstance, and a pause gives it back. Finished
 * events fire at completion or wait until the player leaves, and a requested reset waits for those
 * steps too. Two kinds of minigame can belong to the round: one loaded under a target node, or a
 * host object.
 */
#include "game/hidden_objects/ho_instance.h"

#include "input/active_widgets_filter.h"

#include "core/random.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "game/hidden_objects/frog_element.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile_manager.h"
#include "core/event_reporter_interface.h"
#include "game/project/project_nodes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"
#include "scripting/group_condition.h"
#include "scripting/targets/minigames.h"
#include "scripting/targets/project_targets.h"
#include "widgets/widget.h"

#include <algorithm>
#include <limits>
#include <map>

namespace Velto {

VELTO_RTTI_CLASS(CHOInstance, CLogicObject, "CHOInstance", 0);

namespace {

// The game's own cursor layer, above the default one.
constexpr std::int32_t kGameCursorLayer = 1;
// Used both to register the field and to recognise it in CollectPropertyValues. The two uses must
// keep the same text, or the field loses its value list.
constexpr const char* kHintTextOnSwitcher = "Hint text on switcher";
constexpr const char* kMinigameClass = "CBaseMinigame";
// Compared with the project's content type: while it matches, only instances marked as extras
// belong to the current content.
constexpr std::int32_t kExtrasContent = 2;

// Plain pointers that own nothing: OnCreated adds an instance, and Destroy or the destructor takes
// it out. The function-local static is built at first use, so creation order between source files
// doesn't matter.
std::vector<CHOInstance*>& AllInstances() {
    static std::vector<CHOInstance*> instances;
    return instances;
}

// Set by each change of the list and by each change of parent; UpdateHOInstanceSequences clears it
// after a rebuild.
bool& SequencesDirty() {
    static bool dirty = false;
    return dirty;
}

// Play time is kept in 32-bit fields as saved: a sum saturates rather than wraps.
std::int32_t SaturatedAdd(std::int32_t value, std::int64_t addition) {
    // The sum is made in 64 bits, so it can't overflow before the cap is applied. A negative
    // addition counts as zero: a clock of 50 against a mark of 80 adds nothing. 2147483640 plus
    // 100 gives 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + std::max<std::int64_t>(addition, 0);
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// The counter is unsigned; beyond the 32-bit field's range a mark stays at its largest value.
std::int32_t ClockMark(std::uint32_t clock) {
    // The result is never negative, which leaves -1 free for playTimeStart_ to mean that no time
    // is being measured.
    return static_cast<std::int32_t>(
        std::min<std::uint32_t>(clock, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
}

// Empty when the class name isn't known, the root is missing or nothing matches; callers rely on
// that instead of checking first.
std::shared_ptr<CHierarchyObject> FirstOfClass(const std::shared_ptr<CHierarchyObject>& root, const char* className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    if (!root || !classInfo)
        return nullptr;
    const std::shared_ptr<CHierarchyObjectCollection> found = root->CollectDescendantsOfClass(classInfo);
    return found && found->GetCount() > 0 ? found->GetItem(0) : nullptr;
}

// All four edges count as inside, and top must be the smaller y value.
bool InsideRect(const vec2& point, const rect& area) {
    return point.x >= area.left && point.x <= area.right && point.y >= area.top && point.y <= area.bottom;
}

} // namespace

// Registration goes on after a failure and only the final result tells of it, so one bad field
// doesn't hide the rest from the class description. The trigger definitions at the end don't
// affect the result.
bool CHOInstance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHOInstance;
    bool ok = true;
    const auto check = [&ok](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    // For fields that hold the round's progress rather than a designer's setting: they get the
    // reported flag on top of the usual check.
    const auto state = [&check](const std::shared_ptr<CClassField>& field) {
        check(ApplyFieldFlags(field, kFieldFlagReported));
    };
    CClassTypeInfo::BeginGroup("Logic");
    check(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "HO Scene Root", VELTO_FIELD_OFFSET(C, sceneRoot_))));
    check(SetFieldDescription(classInfo->AddField(CreateIntField("", "HO Required Items count",
                                                                 VELTO_FIELD_OFFSET(C, requiredItemsCount_))),
                              "Required HO items count in HO instance"));
    check(SetFieldDescription(
        classInfo->AddField(CreateIntField("", "Order Number", VELTO_FIELD_OFFSET(C, orderNumber_))),
        "The sequence of HO instances will be sorted by this property and activated in ascending order."));
    check(classInfo->AddField(
        CreateReferenceField<CProject_CustomMap>("", "Minigame hierarchy", VELTO_FIELD_OFFSET(C, minigameHierarchy_))));
    check(classInfo->AddField(
        CreateReferenceField<CWidget>("", "Minigame target node", VELTO_FIELD_OFFSET(C, minigameTargetNode_))));
    state(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Ho Minigame", VELTO_FIELD_OFFSET(C, hoMinigame_))));
    check(classInfo->AddField(CreateBoolField("", "Mini HO Instance", VELTO_FIELD_OFFSET(C, miniInstance_))));
    check(classInfo->AddField(CreateBoolField("", "Super Frog", VELTO_FIELD_OFFSET(C, superFrog_))));
    check(classInfo->AddField(CreateBoolField("", "FROG Instance", VELTO_FIELD_OFFSET(C, frogInstance_))));
    check(classInfo->AddField(CreateReferenceField<CHOItemBase>("", "Required item 1", VELTO_FIELD_OFFSET(C, requiredItem1_))));
    check(classInfo->AddField(CreateReferenceField<CHOItemBase>("", "Required item 2", VELTO_FIELD_OFFSET(C, requiredItem2_))));
    check(classInfo->AddField(CreateReferenceField<CHOItemBase>("", "Required item 3", VELTO_FIELD_OFFSET(C, requiredItem3_))));
    check(ApplyFieldFlags(classInfo->AddField(CreateStringField("", kHintTextOnSwitcher,
                                                                VELTO_FIELD_OFFSET(C, hintTextOnSwitcher_))),
                          kFieldFlagStringEditor14));
    check(classInfo->AddField(CreateBoolField("", "Extras Instance", VELTO_FIELD_OFFSET(C, extrasInstance_))));
    check(classInfo->AddField(CreateBoolField("", "Built in location", VELTO_FIELD_OFFSET(C, builtInLocation_))));
    check(classInfo->AddField(CreateStringField("", "Ho game cursor", VELTO_FIELD_OFFSET(C, gameCursor_))));
    check(classInfo->AddField(
        CreateBoolField("", "Show Ho Item effects on collect", VELTO_FIELD_OFFSET(C, showItemEffects_))));
    check(classInfo->AddField(
        CreateReferenceField<CWidget>("", "Super Frog Final Image", VELTO_FIELD_OFFSET(C, superFrogFinalImage_))));
    check(SetFieldDescription(
        ApplyFieldFlags(classInfo->AddField(MarkSoundNameField(CreateStringField("", "HO Finding Sound", VELTO_FIELD_OFFSET(C, findingSound_)))),
                        kFieldFlagFileName),
        "Overwrites standard mechanics sound of gathering HO items"));
    state(classInfo->AddField(
        CreateBoolField("Launch on enter location", "LaunchOnEnter", VELTO_FIELD_OFFSET(C, launchOnEnter_))));
    state(classInfo->AddField(CreateIntField("", "FoundItems", VELTO_FIELD_OFFSET(C, foundItems_))));
    state(classInfo->AddField(CreateIntField("", "RealHoItemsToFound", VELTO_FIELD_OFFSET(C, realItemsToFound_))));
    state(classInfo->AddField(CreateBoolField("", "CallOnFinishedEvents", VELTO_FIELD_OFFSET(C, callOnFinishedEvents_))));
    state(classInfo->AddField(CreateBoolField("", "First Time Started", VELTO_FIELD_OFFSET(C, firstTimeStarted_))));
    state(classInfo->AddField(CreateBoolField("", "ItemsAssigned", VELTO_FIELD_OFFSET(C, itemsAssigned_))));
    state(classInfo->AddField(
        CreateReferenceVectorField<CHOItemBase>("", "ItemsToCollect", VELTO_FIELD_OFFSET(C, itemsToCollect_))));
    state(classInfo->AddField(CreateIntField("", "PlayTime", VELTO_FIELD_OFFSET(C, playTime_))));
    // RunEventActions finds these groups by the same names, so a rename here has to be made in the
    // start, pause and finish code too.
    for (const char* event : {"OnStarted", "OnHOStart", "OnHOResume", "OnHOStop", "OnFinished"})
        check(SetFieldDescription(AddActionGroupField(classInfo, "Events", event), ""));
    check(SetFieldDescription(AddConditionGroupField(classInfo), ""));
    CClassTypeInfo::BeginGroup("");
    // The call stands before "&& ok" so that it still runs when an earlier registration has
    // failed; the other order would skip it.
    ok = classInfo->AddFunction(MakeFunctionDef("StartHoGame", &C::StartHoGame)) && ok;
    // StartHoGame connects the map's load trigger to this function by its name, so it has to be
    // registered under exactly this text.
    ok = classInfo->AddFunction(MakeFunctionDef("OnMinigameLoaded", &C::OnMinigameLoaded)) && ok;
    // For a scene whose game starts its minigame as it starts, from a script.
    ok = classInfo->AddFunction(MakeFunctionDef("StartHoMinigame", &C::StartHoMinigameFromScript)) && ok;
    // A scene's buttons that leave the minigame for the scene and go back to it.
    ok = classInfo->AddFunction(MakeFunctionDef("PauseHoMinigame", &C::PauseHoMinigameFromScript)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ResumeHoMinigame", &C::ResumeHoMinigameFromScript)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ShowMinigame", &C::ShowMinigameFromScript)) && ok;
    // FireTrigger uses these texts as they are, spaces and capitals included.
    for (const char* trigger :
         {"OnMinigameLoaded", "On HO Instance Started", "On HO Instance Finished", "On HO Instance Paused", "OnWin"})
        classInfo->AddTrigger(CreateVoidTriggerDef(trigger));
    return ok;
}

CHOInstance::CHOInstance() = default;

// Covers an instance that is destroyed without Destroy having taken it off the list. After Destroy
// the search finds nothing and the mark isn't set a second time.
CHOInstance::~CHOInstance() {
    std::vector<CHOInstance*>& all = AllInstances();
    const auto found = std::find(all.begin(), all.end(), this);
    if (found != all.end()) {
        all.erase(found);
        SequencesDirty() = true;
    }
    // No instance keeps a link to one that is gone.
    for (CHOInstance* other : all) {
        if (other->sequenceHead_ == this)
            other->sequenceHead_ = nullptr;
        if (other->nextInSequence_ == this)
            other->nextInSequence_ = nullptr;
    }
}

// The list and its dirty mark.

const std::vector<CHOInstance*>& CHOInstance::GetAllInstances() { return AllInstances(); }

bool CHOInstance::AreSequencesDirty() { return SequencesDirty(); }

// The search keeps the list free of duplicates if creation is announced more than once; a
// duplicate would be put twice into its sequence.
void CHOInstance::OnCreated(bool createdWhileLoading) {
    CLogicObject::OnCreated(createdWhileLoading);
    std::vector<CHOInstance*>& all = AllInstances();
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.push_back(this);
    SequencesDirty() = true;
}

// The instance leaves the list before the base class tears it down, so a walk of the list during
// the teardown doesn't meet it.
void CHOInstance::Destroy() {
    std::vector<CHOInstance*>& all = AllInstances();
    const auto found = std::find(all.begin(), all.end(), this);
    if (found != all.end())
        all.erase(found);
    SequencesDirty() = true;
    CLogicObject::Destroy();
}

// A new parent may mean another hierarchy, and sequences are grouped by hierarchy, so the links
// have to be worked out again.
void CHOInstance::UpdateParent2D() {
    CLogicObject::UpdateParent2D();
    SequencesDirty() = true;
}

void CHOInstance::ApplyDefaultProperties() {
    CLogicObject::ApplyDefaultProperties();
    ApplyNoInputDefault(*this, "CHOInstance");
}

// Items get their owner only in a running game; in the editor the scene's items are left
// untouched.
void CHOInstance::OnLoaded() {
    CLogicObject::OnLoaded();
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && !hierarchy->IsEditorMode())
        ClaimOwnItems();
}

// Sequences.

void CHOInstance::RebuildHOInstanceSequences() {
    // The map is keyed by address, so its own order would change from run to run. The separate
    // vector keeps the hierarchies in the order in which they first appear in the list.
    std::map<const CHierarchy*, std::vector<CHOInstance*>> groups;
    std::vector<const CHierarchy*> order;
    for (CHOInstance* instance : AllInstances()) {
        // Extras and ordinary instances of one hierarchy thus don't share a chain built here.
        if (!instance->IsInCurrentContent())
            continue;
        const CHierarchy* hierarchy = instance->GetOwningHierarchy();
        auto [entry, added] = groups.try_emplace(hierarchy);
        if (added)
            order.push_back(hierarchy);
        entry->second.push_back(instance);
    }
    for (const CHierarchy* hierarchy : order) {
        std::vector<CHOInstance*>& group = groups[hierarchy];
        // Stable, so instances with equal order numbers stay in the order in which they were
        // created.
        std::stable_sort(group.begin(), group.end(),
                         [](const CHOInstance* a, const CHOInstance* b) { return a->orderNumber_ < b->orderNumber_; });
        for (std::size_t index = 0; index < group.size(); ++index) {
            // Order numbers 3, 1 and 2 give the chain 1, 2, 3: all three point to 1 as their head,
            // 1 links to 2, 2 links to 3, and 3 links to nothing.
            group[index]->sequenceHead_ = group.front();
            group[index]->nextInSequence_ = index + 1 < group.size() ? group[index + 1] : nullptr;
        }
    }
}

// Meant to be called again and again: an instance whose conditions fail now is simply tried at the
// next call.
void CHOInstance::UpdateHOInstanceSequences() {
    if (SequencesDirty()) {
        RebuildHOInstanceSequences();
        SequencesDirty() = false;
    }
    // A start runs scripts that may make or delete instances: walk a kept copy. Its storage
    // stays for the next frame; a walk started from inside a start takes a list of its own.
    thread_local std::vector<std::shared_ptr<CHierarchyObject>> store;
    thread_local bool storeInUse = false;
    std::vector<std::shared_ptr<CHierarchyObject>> own;
    // Gives the list back however the function is left. Clearing drops the references but keeps
    // the vector's capacity, and only the walk that took the shared store frees it for others.
    struct SBorrow {
        bool taken;
        std::vector<std::shared_ptr<CHierarchyObject>>& kept;
        ~SBorrow() {
            kept.clear();
            if (taken)
                storeInUse = false;
        }
    } borrow{!storeInUse, storeInUse ? own : store};
    // Has to follow the construction of borrow, which reads the flag to choose between the shared
    // store and the local list.
    storeInUse = true;
    std::vector<std::shared_ptr<CHierarchyObject>>& kept = borrow.kept;
    kept.reserve(AllInstances().size());
    for (CHOInstance* instance : AllInstances())
        if (std::shared_ptr<CHierarchyObject> self = instance->GetSelf())
            kept.push_back(std::move(self));
    // The kept references hold the objects in memory, but an earlier start may have destroyed one
    // logically. The search in the live list leaves such an instance out.
    for (const std::shared_ptr<CHierarchyObject>& object : kept) {
        auto* instance = static_cast<CHOInstance*>(object.get());
        const std::vector<CHOInstance*>& all = AllInstances();
        if (std::find(all.begin(), all.end(), instance) != all.end())
            instance->TryAutoStart();
    }
}

// Only the head acts, so a chain is examined once per update and not once for each of its members.
void CHOInstance::TryAutoStart() {
    if (sequenceHead_ != this)
        return;
    // Passes over instances that are complete, have no hierarchy or differ from the head in the
    // extras setting. Items still in flight don't count as found here, so the next round waits
    // until the last item has landed.
    CHOInstance* next = this;
    while (next != nullptr &&
           (next->GetOwningHierarchy() == nullptr || next->IsComplete(false) || next->extrasInstance_ != extrasInstance_))
        next = next->nextInSequence_;
    // The search stops at the first unfinished instance even if it can't start. With 1 complete
    // and 2 running, 3 isn't tried; an instance waiting for the player to enter holds back the
    // later ones in the same way.
    if (next == nullptr || next->running_ || next->launchOnEnter_)
        return;
    if (next->CheckConditionGroup(CGroupCondition::kConditionsName, 1))
        next->StartHoGame();
}

// Content, inventory and start.

bool CHOInstance::IsInCurrentContent() const {
    // Without a project as owner the content counts as not extras, so ordinary instances belong to
    // it and extras instances don't.
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    const auto* project = dynamic_cast<const IProjectTarget*>(owner.get());
    const bool extrasNow = project != nullptr && project->GetGameContentType() == kExtrasContent;
    return extrasNow == extrasInstance_;
}

std::shared_ptr<CHOInventory> CHOInstance::GetHOInventoryFor() const {
    // A content loads all its scenes at once, and several may be hidden-object scenes: the
    // first inventory of the kind would be another scene's, and this game could never start.
    // Its own scene's inventory of the kind comes first.
    return CHOInventory::FindHOInventory(miniInstance_, frogInstance_, GetOwningHierarchy());
}

// A mini instance needs its zoom to be open; a full one needs an inventory in its own hierarchy.
// Either way a true result means that an inventory exists, and StartHoGame relies on that.
bool CHOInstance::CanStartNow() const {
    const std::shared_ptr<CHOInventory> inventory = GetHOInventoryFor();
    if (!inventory)
        return false;
    if (miniInstance_)
        return IsInOpenZoom();
    return inventory->GetOwningHierarchy() == GetOwningHierarchy();
}

// Zero without a minigame host as owner; the time sums then add nothing, since they ignore
// negative spans.
std::uint32_t CHOInstance::ReadClock() const {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    const auto* host = dynamic_cast<const IMinigameHost*>(owner.get());
    return host != nullptr ? host->GetGameContentValue() : 0;
}

// Moving the mark to the present keeps a span from being counted twice. With the mark at 100, a
// call at 160 adds 60 and a later one at 200 adds 40.
void CHOInstance::AdvanceReportedPlayTime() {
    const std::int32_t clock = ClockMark(ReadClock());
    reportedPlayTime_ = SaturatedAdd(reportedPlayTime_, static_cast<std::int64_t>(clock) - reportClockMark_);
    reportClockMark_ = clock;
}

void CHOInstance::ApplyGameCursor(bool on) {
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kGameCursorLayer, on ? gameCursor_ : std::string());
}

void CHOInstance::StartHoGame() {
    // Items in flight count here: a round whose last item is still flying to the list must not
    // begin again.
    if (running_ || IsComplete(true))
        return;
    if (!CanStartNow()) {
        // The start is put off, not dropped: OnEnter tries again for a full instance and Resume
        // for a mini one. Meanwhile the mark keeps TryAutoStart away.
        launchOnEnter_ = true;
        return;
    }
    // The start's events may delete the instance.
    const std::shared_ptr<CHOInstance> self = DynamicCast<CHOInstance>(GetSelf());
    const std::shared_ptr<CHOInventory> inventory = GetHOInventoryFor();
    // When the inventory refuses, nothing has been changed yet, so a later attempt begins from the
    // same state.
    if (!self || !inventory->BeginInstance(self))
        return;
    // Reported while no play time has been gathered, so coming back to a round already played for
    // a while doesn't report another start.
    if (const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter(); reporter && reportedPlayTime_ == 0)
        reporter->ReportStartHoGame(GetFullPath().c_str());
    // The time away from the round is left out: counting begins again from this mark and not from
    // the one set by the last pause.
    reportClockMark_ = ClockMark(ReadClock());
    // The first start and a return run different events: OnHOStart once, then OnHOResume followed
    // by OnStarted at each later start, until ResetInstance sets the mark again.
    if (firstTimeStarted_) {
        FireTrigger("On HO Instance Started");
        RunEventActions("OnHOStart");
        firstTimeStarted_ = false;
        const std::shared_ptr<CProject_CustomMap> minigame = minigameHierarchy_.Lock();
        // The request is made once per instance and not at all when the target node already holds
        // a minigame.
        if (minigame && !minigameLoadRequested_ && !HasLoadedMinigame()) {
            // Connected before the request, so the listener is in place whenever the load ends.
            minigame->ConnectTrigger("OnLoad", self, "OnMinigameLoaded", false);
            minigame->RequestLoad(minigameTargetNode_.Lock(), nullptr);
            minigameLoadRequested_ = true;
        }
    } else {
        RunEventActions("OnHOResume");
        RunEventActions("OnStarted");
    }
    // Set after the start events, so a script called from them still sees the instance as not
    // running.
    running_ = true;
    ApplyGameCursor(true);
}

// Handles full instances, which start when their location is entered. Mini instances live in a
// zoom and use Resume in the same way.
void CHOInstance::OnEnter() {
    CLogicObject::OnEnter();
    if (miniInstance_ || !launchOnEnter_)
        return;
    // The start's scripts may drop the last outside reference, and launchOnEnter_ is still written
    // afterwards.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    StartHoGame();
    // Cleared after the attempt because StartHoGame sets it when it can't start. With the mark
    // gone, TryAutoStart may take the instance up at a later update.
    launchOnEnter_ = false;
}

// The counterpart of OnEnter for mini instances, whose zoom may open and close many times within
// one visit to the location.
void CHOInstance::Resume() {
    CLogicObject::Resume();
    if (!miniInstance_ || !launchOnEnter_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    StartHoGame();
    launchOnEnter_ = false;
}

void CHOInstance::OnLeave() {
    CLogicObject::OnLeave();
    SuspendSteps();
}

void CHOInstance::Suspend() {
    CLogicObject::Suspend();
    SuspendSteps();
}

// Shared by leaving and suspending, and harmless when both happen in turn: after the first pass
// the instance is no longer running and its finished events have been fired.
void CHOInstance::SuspendSteps() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (IMinigameTarget* minigame = TargetMinigame(); minigame != nullptr && !minigame->IsTimeFrozen())
        minigame->OnHOSuspend();
    if (const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame())
        host->SuspendOnLeave();
    // A running round is paused and marked to go on when the player returns. A completed one fires
    // the finished events it held back, so they come as the player leaves.
    if (running_) {
        Pause();
        launchOnEnter_ = true;
    } else if (callOnFinishedEvents_) {
        FireFinishedEvents();
    }
    // Stands last because ResetInstance puts itself off while the round runs or finished events
    // wait, and the steps above end both states. It also clears the launch mark just set.
    if (resetPending_)
        ResetInstance();
}

void CHOInstance::Pause() {
    if (!running_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Taken before the events run, so the time their scripts take isn't counted as play.
    AdvanceReportedPlayTime();
    // The inventory is left only if it still holds this instance; otherwise the call would throw
    // out another instance's round.
    if (const std::shared_ptr<CHOInventory> inventory = GetHOInventoryFor();
        inventory && inventory->GetCurrentHOInstance().get() == this)
        inventory->LeaveInstance();
    FireTrigger("On HO Instance Paused");
    RunEventActions("OnHOStop");
    // Falls after the trigger and the actions, so their scripts still see a running round; a
    // nested call to Pause would repeat these steps.
    running_ = false;
    ApplyGameCursor(false);
}

// The order matters: time and reports first, while the minigame still exists, then the win
// trigger, and only then the deletion of the minigame's nodes.
void CHOInstance::CompleteInstance() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    AdvanceReportedPlayTime();
    if (const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter()) {
        const std::string path = GetFullPath();
        // A minigame that was never shown isn't reported, even if it was loaded.
        if (minigameShown_)
            if (IMinigameTarget* minigame = TargetMinigame())
                reporter->ReportHoMinigameUsed(path.c_str(), minigame->GetElapsedTime());
        // The reference may no longer resolve at this point; the host last seen by GetHoMinigame
        // then supplies the time, if it is still alive.
        if (minigameShown_)
            if (std::shared_ptr<CHoMinigameBase> host = GetHoMinigame(); host || (host = lastHost_.lock()))
                reporter->ReportHoMinigameUsed(path.c_str(), host->UpdateActiveTime());
        reporter->ReportFinishHo(path.c_str(), reportedPlayTime_);
    }
    // A round built into its location has no separate scene to leave, so its finished events fire
    // below at once. For the others this mark makes SuspendSteps fire them.
    callOnFinishedEvents_ = !builtInLocation_;
    running_ = false;
    FireTrigger("OnWin");
    if (HasLoadedMinigame())
        DeleteMinigameNodes();
    if (builtInLocation_)
        FireFinishedEvents();
    ApplyGameCursor(false);
}

void CHOInstance::FireFinishedEvents() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger("On HO Instance Finished");
    RunEventActions("OnFinished");
    // Clearing the mark after the events ends the wait of a postponed reset; a reset asked for by
    // one of these events is put off if the mark was set.
    callOnFinishedEvents_ = false;
    if (IGameHud* hud = GetGameHud())
        hud->Activate();
}

// Moves one item from in flight to found, so the sum used by IsComplete(true) stays the same. With
// 12 to find, 11 found and 1 in flight, that sum is 12 before and after; here IsComplete(false)
// turns true as well.
void CHOInstance::CountFoundItem() {
    --itemsInFlight_;
    foundItems_ = SaturatedAdd(foundItems_, 1);
    if (foundItems_ < realItemsToFound_)
        return;
    // Reached when the count meets the target. A minigame whose time is frozen isn't told of the
    // win.
    if (IMinigameTarget* minigame = TargetMinigame(); minigame != nullptr && !minigame->IsTimeFrozen())
        minigame->OnHOWin();
    // The last item found while the host waits hidden ends the host unwon.
    if (const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame(); host && host->IsPaused())
        host->OnCancel();
}

// Reset.

void CHOInstance::ResetInstance() {
    // A round in play, or one that still owes its finished events, isn't reset under the player;
    // SuspendSteps does it once they leave.
    if (running_ || callOnFinishedEvents_) {
        resetPending_ = true;
        return;
    }
    firstTimeStarted_ = true;
    resetPending_ = false;
    foundItems_ = 0;
    itemsInFlight_ = 0;
    launchOnEnter_ = false;
    running_ = false;
    callOnFinishedEvents_ = false;
    // Collected before the first reset, so changes made to an item's state don't disturb the walk.
    // The list is then reset from its end to its start.
    const std::vector<std::shared_ptr<CHOItemBase>> items = GetOwnedItems();
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        (*item)->ResetFindState();
    // Ownership is set once more after the reset, since GetOwnedItems finds an item only through
    // its owner.
    ClaimOwnItems();
}

// Only an instance of the current content claims items, so an extras round and an ordinary one
// don't take a shared item from each other.
void CHOInstance::ClaimOwnItems() {
    if (!IsInCurrentContent())
        return;
    const std::shared_ptr<CHOInstance> self = DynamicCast<CHOInstance>(GetSelf());
    if (!self)
        return;
    // Direct children only; an item deeper in the tree isn't claimed by this loop.
    for (std::size_t index = 0; index < GetChildCount(); ++index)
        if (const std::shared_ptr<CHOItemBase> item = DynamicCast<CHOItemBase>(GetChild(index)))
            item->SetInstanceOwner(self);
    // Required items may sit anywhere, so they are claimed through their references. One already
    // claimed as a child just gets the same owner again.
    for (const reference_ptr<CHOItemBase>* required : {&requiredItem1_, &requiredItem2_, &requiredItem3_})
        if (const std::shared_ptr<CHOItemBase> item = required->Lock())
            item->SetInstanceOwner(self);
}

// Items.

bool CHOInstance::AcceptsItem(const std::shared_ptr<CHOItemBase>& item) const {
    if (!item)
        return false;
    // Here the frog element's instance number decides, and the mini and frog settings aren't
    // looked at. An item that isn't a frog item, or has no element, is refused.
    if (superFrog_) {
        const auto frog = DynamicCast<CFrogItem>(item);
        const std::shared_ptr<CFrogElement> element = frog ? frog->GetFrogElement() : nullptr;
        return element && element->GetInstanceNumber() == orderNumber_;
    }
    // Both kinds must agree: a frog item in a mini scene needs an instance with both settings on.
    return item->IsMiniSceneItem() == miniInstance_ && item->IsFrogItem() == frogInstance_;
}

// Searches the whole hierarchy on each call, so the result is always current but not free; callers
// that loop take it once.
std::vector<std::shared_ptr<CHOItemBase>> CHOInstance::GetOwnedItems() const {
    std::vector<std::shared_ptr<CHOItemBase>> owned;
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CClassTypeInfo> itemClass = FindClass("CHOItemBase");
    if (hierarchy == nullptr || !itemClass)
        return owned;
    const std::shared_ptr<CHierarchyObjectCollection> items = hierarchy->CollectObjectsOfClass(itemClass);
    if (!items)
        return owned;
    for (const std::shared_ptr<CHierarchyObject>& object : items->GetObjects()) {
        auto* item = dynamic_cast<CHOItemBase*>(object.get());
        // The owner set by SetInstanceOwner decides, not the place in the tree.
        if (item == nullptr || item->GetInstanceOwner().get() != this)
            continue;
        // Shares ownership with the collection's pointer while pointing to the item, so no second
        // reference count is created for the same object.
        std::shared_ptr<CHOItemBase> shared(object, item);
        if (AcceptsItem(shared))
            owned.push_back(std::move(shared));
    }
    return owned;
}

// Returns an unfound item without picking it, or nothing when no item passes the filters.
std::shared_ptr<CHierarchyObject> CHOInstance::ChooseHintItem(bool activeOnly,
                                                              const std::shared_ptr<CHierarchyObject>& filter,
                                                              bool preferVisible) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> root = hierarchy != nullptr ? hierarchy->GetRoot() : nullptr;
    std::vector<std::shared_ptr<CHOItemBase>> candidates;
    for (const std::shared_ptr<CHOItemBase>& item : GetOwnedItems()) {
        if (item->IsItemFound() || (activeOnly && !item->IsItemActive()))
            continue;
        if (filter) {
            // An item in a zoom passes only if that zoom is the filter; an item outside any zoom
            // passes only if the filter is the hierarchy's root.
            const std::shared_ptr<CHierarchyObject> zoom = item->GetZoomContent();
            if (zoom ? zoom != filter : root != filter)
                continue;
        }
        candidates.push_back(item);
    }
    if (candidates.empty())
        return nullptr;
    // The draw runs from 0 to 0.9999, which keeps the index below the size. With 7 candidates and
    // a remainder of 4321 it is 0.4321, times 7 gives about 3.02, so index 3 is taken.
    const float draw = static_cast<float>(EngineRand() % 10000) / 10000.0f;
    // Copied out before the shuffle below reorders the vector; it is the answer when no candidate
    // is in view.
    std::shared_ptr<CHOItemBase> chosen = candidates[static_cast<std::size_t>(static_cast<float>(candidates.size()) * draw)];
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (preferVisible && scene) {
        // The C library's shuffle over the same generator.
        for (std::size_t index = candidates.size(); index > 1; --index)
            std::swap(candidates[index - 1], candidates[static_cast<std::size_t>(EngineRand()) % index]);
        // The order is random by now, so the first visible item is a random visible one. Only the
        // item's position is tested, so one that is partly in view may be passed over.
        const rect visible = scene->GetVisibleRect().visible;
        for (const std::shared_ptr<CHOItemBase>& item : candidates)
            if (InsideRect(item->GetPositionAbsolute(), visible))
                return item;
    }
    return chosen;
}

// Doesn't just find: the chosen item is picked before it is returned, with all that PickItem sets
// off. Empty when everything has been found.
std::shared_ptr<CHOItemBase> CHOInstance::FindRandomItem() {
    std::vector<std::shared_ptr<CHOItemBase>> candidates;
    for (const std::shared_ptr<CHOItemBase>& item : GetOwnedItems())
        if (!item->IsItemFound())
            candidates.push_back(item);
    if (candidates.empty())
        return nullptr;
    const float draw = static_cast<float>(EngineRand() % 10000) / 10000.0f;
    std::shared_ptr<CHOItemBase> chosen = candidates[static_cast<std::size_t>(static_cast<float>(candidates.size()) * draw)];
    chosen->PickItem();
    return chosen;
}

// An item that no longer exists still takes a slot as an empty reference, so positions and count
// match the list passed in.
void CHOInstance::SetItemsToCollect(const std::vector<std::weak_ptr<CHOItemBase>>& items) {
    itemsToCollect_.clear();
    for (const std::weak_ptr<CHOItemBase>& item : items)
        itemsToCollect_.emplace_back(item.lock());
}

// Empty references are handed on as empty pointers and are part of the returned count, so a caller
// has to test each entry.
std::int32_t CHOInstance::GetItemsToCollect(std::vector<std::weak_ptr<CHOItemBase>>& outItems) const {
    outItems.clear();
    for (const reference_ptr<CHOItemBase>& item : itemsToCollect_)
        outItems.emplace_back(item.Lock());
    return static_cast<std::int32_t>(outItems.size());
}

void CHOInstance::FindAll() {
    // A minigame in play that can end itself finds the items its own way.
    if (const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame();
        host && host->IsMinigameActive() && !host->IsFinished() && host->Solve())
        return;
    const std::vector<std::shared_ptr<CHOItemBase>> items = GetOwnedItems();
    // All items are activated before the first is picked, so whatever a pick sets off meets the
    // other items already active.
    for (const std::shared_ptr<CHOItemBase>& item : items)
        item->Activate();
    for (const std::shared_ptr<CHOItemBase>& item : items)
        item->PickItem();
}

void CHOInstance::CheatFindAll() {
    if (IsCheatFlagSet())
        FindAll();
}

void CHOInstance::CheatFindOne() {
    if (!IsCheatFlagSet())
        return;
    std::vector<std::shared_ptr<CHOItemBase>> items = GetOwnedItems();
    if (items.empty())
        return;
    // Walks down from the end and swaps each slot with one at or below it. With three items, slot
    // 2 is swapped with one of 0 to 2, then slot 1 with 0 or 1.
    for (std::size_t index = items.size(); index > 1; --index)
        std::swap(items[index - 1], items[static_cast<std::size_t>(EngineRand()) % index]);
    items.front()->Activate();
    items.front()->PickItem();
}

// Counts and play time.

bool CHOInstance::IsComplete(bool countInFlight) const {
    // With 10 to find, 8 found and 2 in flight, the round is complete when flights count and not
    // complete when they don't. A target of zero is complete from the outset, so such a round
    // doesn't start.
    const std::int64_t found = static_cast<std::int64_t>(foundItems_) + (countInFlight ? itemsInFlight_ : 0);
    return found >= realItemsToFound_;
}

std::int32_t CHOInstance::GetRemainingItemCount() const {
    // With 12 to find, 2 in flight and 7 found, 3 remain. The result can be negative when more are
    // counted than needed.
    const std::int64_t remaining = static_cast<std::int64_t>(realItemsToFound_) - itemsInFlight_ - foundItems_;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(remaining, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void CHOInstance::StartPlayTime() {
    // A second start banks the stretch measured so far instead of losing it.
    if (playTimeStart_ >= 0)
        StopPlayTime();
    playTimeStart_ = ClockMark(ReadClock());
}

void CHOInstance::StopPlayTime() {
    if (playTimeStart_ < 0)
        return;
    // This total is apart from reportedPlayTime_: it grows only between StartPlayTime and
    // StopPlayTime and is the one registered as a field.
    playTime_ = SaturatedAdd(playTime_, static_cast<std::int64_t>(ClockMark(ReadClock())) - playTimeStart_);
    playTimeStart_ = -1;
}

// Adds the running stretch for the answer only; neither the total nor the mark changes, so it can
// be asked at any time.
std::int32_t CHOInstance::GetPlayTime() const {
    if (playTimeStart_ < 0)
        return playTime_;
    return SaturatedAdd(playTime_, static_cast<std::int64_t>(ClockMark(ReadClock())) - playTimeStart_);
}

std::shared_ptr<CHierarchyObject> CHOInstance::GetSceneRoot() const { return sceneRoot_.Lock(); }

// The minigame.

bool CHOInstance::HasLoadedMinigame() const {
    // Both references must resolve, and the node must hold at least one child without the tested
    // flag bit. An empty node therefore means that nothing is loaded.
    const std::shared_ptr<CWidget> target = minigameTargetNode_.Lock();
    if (!minigameHierarchy_.Lock() || !target)
        return false;
    for (std::size_t index = 0; index < target->GetChildCount(); ++index)
        if (const std::shared_ptr<CHierarchyObject> child = target->GetChild(index);
            child && (child->GetObjectFlags() & 0x2) == 0)
            return true;
    return false;
}

std::shared_ptr<CHierarchyObject> CHOInstance::FindTargetMinigame() const {
    return HasLoadedMinigame() ? FirstOfClass(minigameTargetNode_.Lock(), kMinigameClass) : nullptr;
}

// Use the result at once: DeleteMinigameNodes can end its life, so don't keep it across calls that
// complete the round. Empty also when the object found isn't a minigame target.
IMinigameTarget* CHOInstance::TargetMinigame() const {
    // Only the loaded minigame's own objects answer, kept alive by the tree.
    const std::shared_ptr<CHierarchyObject> minigame = FindTargetMinigame();
    return dynamic_cast<IMinigameTarget*>(minigame.get());
}

// The host answers first; if it isn't in play, the loaded minigame counts as running when it is
// active and its time isn't frozen.
bool CHOInstance::IsMinigameRunning() const {
    if (!HasLoadedMinigame())
        return false;
    if (const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame())
        if (host->IsMinigameActive() && !host->IsPaused())
            return true;
    const std::shared_ptr<CHierarchyObject> minigame = FindTargetMinigame();
    auto* target = dynamic_cast<IMinigameTarget*>(minigame.get());
    const auto* logic = dynamic_cast<const CLogicObject*>(minigame.get());
    return target != nullptr && logic != nullptr && logic->IsActive() && !target->IsTimeFrozen();
}

void CHOInstance::SetMinigameRunning(bool run) {
    if (!HasLoadedMinigame())
        return;
    const std::shared_ptr<CHierarchyObject> minigame = FindTargetMinigame();
    auto* target = dynamic_cast<IMinigameTarget*>(minigame.get());
    if (target == nullptr)
        return;
    // Remembered for CompleteInstance, which reports the minigame's time only if this is set.
    minigameShown_ = true;
    const auto* logic = dynamic_cast<const CLogicObject*>(minigame.get());
    // Off brings back the hidden-object visuals. On starts a minigame that isn't active yet, or
    // just shows one whose time is frozen. One already running is left as it is.
    if (!run) {
        target->SetHOVisuals(true);
    } else if (logic != nullptr && !logic->IsActive()) {
        target->Start();
        target->SetHOVisuals(false);
    } else if (target->IsTimeFrozen()) {
        target->SetHOVisuals(false);
    }
    // The list's labels follow the minigame's visuals either way.
    if (const std::shared_ptr<CHOInventory> inventory = GetHOInventoryFor())
        inventory->RedrawItemList();
}

bool CHOInstance::UsesMinigameHint() const {
    // A running board needs a loaded minigame; the host answers whether it was loaded or
    // placed in the scene with the game.
    if (IsMinigameRunning()) {
        const std::shared_ptr<CHierarchyObject> minigame = FindTargetMinigame();
        // A running board that isn't a hidden-object minigame doesn't settle the question; the
        // host is asked next.
        if (const auto* target = dynamic_cast<IMinigameTarget*>(minigame.get()); target != nullptr && target->IsHOMinigame())
            return true;
    }
    if (IsHoMinigameActive()) {
        const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame();
        return host->HasOwnHint() && host->IsMinigameShown();
    }
    return false;
}

// Each successful lookup also renews the weak lastHost_, which lets CompleteInstance read the
// host's time after the reference has stopped resolving. It doesn't keep the host alive.
std::shared_ptr<CHoMinigameBase> CHOInstance::GetHoMinigame() const {
    std::shared_ptr<CHoMinigameBase> host = DynamicCast<CHoMinigameBase>(hoMinigame_.Lock());
    if (host)
        lastHost_ = host;
    return host;
}

bool CHOInstance::IsHoMinigameActive() const {
    const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame();
    return host && host->IsMinigameActive();
}

bool CHOInstance::IsHoMinigameShown() const {
    const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame();
    return host && host->IsMinigameShown();
}

// Narrower than IsHoMinigameActive, which stays true while the host is paused.
bool CHOInstance::IsHoMinigameRunning() const {
    const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame();
    return host && host->IsMinigameActive() && !host->IsPaused();
}

// False means that there is no host, so nothing was started and the minigame isn't marked as
// shown.
bool CHOInstance::StartHoMinigame() {
    const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame();
    if (!host)
        return false;
    host->ShowMinigame();
    host->Activate();
    minigameShown_ = true;
    return true;
}

// Stops the play before hiding it; ResumeHoMinigame goes the other way and shows the host before
// letting it run on.
bool CHOInstance::PauseHoMinigame() {
    const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame();
    if (!host)
        return false;
    host->Pause();
    host->HideMinigame();
    return true;
}

bool CHOInstance::ResumeHoMinigame() {
    const std::shared_ptr<CHoMinigameBase> host = GetHoMinigame();
    if (!host)
        return false;
    host->ShowMinigame();
    host->Resume();
    return true;
}

void CHOInstance::DeleteMinigameNodes() {
    const std::shared_ptr<CWidget> target = minigameTargetNode_.Lock();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!target || hierarchy == nullptr)
        return;
    // From the last down: outside the update pass a deletion is immediate and would shift the
    // children still to come.
    for (std::size_t index = target->GetChildCount(); index > 0; --index)
        if (const std::shared_ptr<CHierarchyObject> child = target->GetChild(index - 1))
            hierarchy->DeleteObject(child);
}

// Called through the load trigger connected in StartHoGame, and disconnects itself there, so a
// later load of the same map doesn't bring it back.
void CHOInstance::OnMinigameLoaded() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    minigameLoaded_ = true;
    if (const std::shared_ptr<CProject_CustomMap> node = minigameHierarchy_.Lock())
        node->DisconnectTrigger("OnLoad", std::static_pointer_cast<CRttiClass>(keepAlive), "OnMinigameLoaded");
    // The load may end after the player has left or the round is complete. The nodes are then
    // unwanted and go at once.
    if ((IsComplete(false) || !running_) && minigameTargetNode_.Lock())
        DeleteMinigameNodes();
    if (HasLoadedMinigame()) {
        if (IMinigameTarget* minigame = TargetMinigame())
            minigame->SetHOVisuals(true);
        // A host set in the scene has priority. Otherwise the first one among the loaded nodes is
        // taken, and its reference is kept only if it agrees to join this round.
        if (!GetHoMinigame())
            if (const auto host = DynamicCast<CHoMinigameBase>(
                    FirstOfClass(minigameTargetNode_.Lock(), "CHoMinigameBase"));
                host && host->AttachToRound(DynamicCast<CHOInstance>(keepAlive)))
                hoMinigame_ = host;
    }
    // Fires even when the nodes have just been deleted, so a listener can't take it as proof that
    // a minigame is there.
    FireTrigger("OnMinigameLoaded");
}

void CHOInstance::Update(float seconds) {
    CLogicObject::Update(seconds);
    if (!minigameLoaded_)
        return;
    // Cleared before the call, so Finish is called once per load, at the first update after it and
    // not from inside the load trigger.
    minigameLoaded_ = false;
    if (IMinigameTarget* minigame = TargetMinigame())
        minigame->Finish();
}

// Texts.

bool CHOInstance::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                        std::vector<std::string>& list, const std::string& characters) {
    // The index selects the edition suffix, so each edition can have its own text name.
    if (propertyName == kHintTextOnSwitcher) {
        list.push_back("BlackBar" + GetEditionSuffix(index));
        return true;
    }
    return CLogicObject::CollectPropertyValues(propertyName, index, list, characters);
}

void CHOInstance::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    std::string font;
    // Without a comment service, or when it gives no font, no pair is added and the hint text is
    // left out.
    if (ICommentService* comments = GetCommentService(); comments != nullptr && comments->GetMinorCommentFont(font))
        list.emplace_back(font, hintTextOnSwitcher_);
}

void CHOInstance::AdmitItemLabels(IActiveWidgetsFilter& filter, std::int32_t level) {
    // A local copy of the list, so changes to itemsToCollect_ made during the walk don't disturb
    // it. Items that are gone or have no label are passed over.
    std::vector<std::weak_ptr<CHOItemBase>> items;
    GetItemsToCollect(items);
    for (const std::weak_ptr<CHOItemBase>& weak : items)
        if (const std::shared_ptr<CHOItemBase> item = weak.lock())
            if (const std::shared_ptr<CHierarchyObject> label = item->GetListLabel())
                filter.AddAllowedObject(label.get(), level);
}

} // namespace Velto
