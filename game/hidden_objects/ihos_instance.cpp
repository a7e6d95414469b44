/*
 * Carries an interactive hidden-object game from its first start through suspends to its finish,
 * together with a CIHOSInventory that holds the round. OnEnter starts or resumes it through
 * TryStart and Start, SuspendRound parks the round's slots layout under the game, and Finish ends
 * it for good. The flags running, ihosEnabled, finished and autoStart decide what the next entry
 * does, while slotsLayout is set only between a suspend and the next accepted start. Two file-wide
 * lists of weak pointers track the created and the running games. When finishing also leaves the
 * scene, the last events wait for OnLeave.
 */
#include "game/hidden_objects/ihos_instance.h"

#include "core/in_game_console.h"
#include "core/kyve_interface.h"
#include "game/hidden_objects/ihos_list.h"
#include "game/items2/item_v2_pickup.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile_manager.h"
#include "core/event_reporter_interface.h"
#include "game/project/project.h"
#include "game/project/project_peers.h"
#include "game/zoom/fullscreen_zoom_logic.h"
#include "game/zoom/scene_switchers.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/group_condition.h"

#include <algorithm>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CIHOSInstance, CHierarchyObject, "CIHOSInstance", 0);

namespace {

// Weak entries, so the list does not prolong a game's life. OnCreated adds to it and Destroy
// removes.
std::vector<std::weak_ptr<CIHOSInstance>>& LoadedGames() {
    static std::vector<std::weak_ptr<CIHOSInstance>> games;
    return games;
}

// Holds games whose round the inventory accepted. Start adds an entry; SuspendRound, Finish and
// Destroy take it out.
std::vector<std::weak_ptr<CIHOSInstance>>& RunningGames() {
    static std::vector<std::weak_ptr<CIHOSInstance>> games;
    return games;
}

// Removes the first entry of the game.
void RemoveFirst(std::vector<std::weak_ptr<CIHOSInstance>>& list, const CIHOSInstance* game) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [game](const std::weak_ptr<CIHOSInstance>& entry) { return entry.lock().get() == game; });
    if (found != list.end())
        list.erase(found);
}

bool Contains(const std::vector<std::weak_ptr<CIHOSInstance>>& list, const CIHOSInstance* game) {
    return std::any_of(list.begin(), list.end(),
                       [game](const std::weak_ptr<CIHOSInstance>& entry) { return entry.lock().get() == game; });
}

// The interactive hidden-object mode and the inventory mode of the HUD.
constexpr int kHudModeIHOS = 3;
constexpr int kHudModeInventory = 0;
// The engine's codes of F1 and Space.
constexpr std::int32_t kKeyF1 = 82;
constexpr std::int32_t kKeySpace = 18;

} // namespace

bool CIHOSInstance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CIHOSInstance;
    bool ok = true;
    const auto check = [&ok](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    // These fields hold the game's progress, not only designer settings, and additionally get the
    // reported flag.
    const auto state = [&check](const std::shared_ptr<CClassField>& field) {
        check(ApplyFieldFlags(field, kFieldFlagReported));
    };
    CClassTypeInfo::BeginGroup("");
    check(classInfo->AddField(CreateIntField("", "Items Count", VELTO_FIELD_OFFSET(C, itemsCount))));
    check(classInfo->AddField(CreateBoolField("", "Auto Start", VELTO_FIELD_OFFSET(C, autoStart))));
    check(classInfo->AddField(CreateReferenceField<CIHOSItemDef>("", "Final Item", VELTO_FIELD_OFFSET(C, finalItem))));
    check(classInfo->AddField(CreateReferenceVectorField<CHierarchyObject>("", "Additional Items Roots",
                                                                          VELTO_FIELD_OFFSET(C, additionalRoots))));
    check(classInfo->AddField(CreateBoolField("", "Auto Leave", VELTO_FIELD_OFFSET(C, autoLeave))));
    state(classInfo->AddField(CreateBoolField("", "IHOS Enabled", VELTO_FIELD_OFFSET(C, ihosEnabled))));
    state(classInfo->AddField(CreateBoolField("", "Running", VELTO_FIELD_OFFSET(C, running))));
    state(classInfo->AddField(CreateBoolField("", "Finished", VELTO_FIELD_OFFSET(C, finished))));
    state(classInfo->AddField(
        CreateReferenceField<CItemInvSlotsLayout>("", "Slots Layout", VELTO_FIELD_OFFSET(C, slotsLayout))));
    state(classInfo->AddField(CreateReferenceField<CIHOSInventory>("", "Inventory", VELTO_FIELD_OFFSET(C, inventory))));
    check(AddConditionGroupField(classInfo));
    // Stored as one bit of the shared objectFlags_, which CanStart reads back to choose how the
    // conditions are combined.
    check(classInfo->AddField(CreateFlagField("", "All Conditions Must Be True", VELTO_FIELD_OFFSET(C, objectFlags_),
                                              kAllConditionsMustBeTrue)));
    // RunEventActions looks these groups up by the same texts, so a renamed event has to change in
    // both places.
    for (const char* event : {"OnStarted", "OnFinishing", "OnFinished"})
        check(AddActionGroupField(classInfo, "Events", event));
    // Start connects a pickup's trigger to this name.
    classInfo->AddFunction(MakeFunctionDef("BlockHUD", &C::BlockHUD));
    return ok;
}

CIHOSInstance::CIHOSInstance() = default;

CIHOSInstance::~CIHOSInstance() = default;

// The count can include entries whose game is already gone, so GetRegistered may return null for
// an index below it.
std::size_t CIHOSInstance::GetRegisteredCount() { return LoadedGames().size(); }

std::shared_ptr<CIHOSInstance> CIHOSInstance::GetRegistered(std::size_t index) {
    const auto& games = LoadedGames();
    return index < games.size() ? games[index].lock() : nullptr;
}

// Returns owning copies, so a caller can walk the result while games start or finish and change
// the list underneath. Expired entries are skipped.
std::vector<std::shared_ptr<CIHOSInstance>> CIHOSInstance::GetRunningGames() {
    std::vector<std::shared_ptr<CIHOSInstance>> live;
    for (const std::weak_ptr<CIHOSInstance>& entry : RunningGames())
        if (std::shared_ptr<CIHOSInstance> game = entry.lock())
            live.push_back(std::move(game));
    return live;
}

bool CIHOSInstance::IsInEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Without a minigame host the clock reads 0, and then no play time builds up.
std::uint32_t CIHOSInstance::ReadClock() const {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    const auto* host = dynamic_cast<const IMinigameHost*>(owner.get());
    return host != nullptr ? host->GetGameContentValue() : 0;
}

void CIHOSInstance::AccountPlayTime() {
    // The counter is unsigned and the fields are saved as 32-bit: beyond its range it saturates.
    const auto clock = static_cast<std::int32_t>(
        std::min<std::uint32_t>(ReadClock(), static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
    // Adds the time since the last mark, in 64 bits so the sum cannot overflow before it is
    // capped. With playTime_ 100, mark 40 and clock 70 the result is 130. A clock that went
    // backwards adds 0.
    const std::int64_t sum = static_cast<std::int64_t>(playTime_) + std::max<std::int64_t>(clock - playMark_, 0);
    playTime_ = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    // Moving the mark makes a second call right away add nothing, so the same stretch is not
    // counted twice.
    playMark_ = clock;
}

void CIHOSInstance::LeaveRunningList() { RemoveFirst(RunningGames(), this); }

std::shared_ptr<CItemInvSlotsLayout> CIHOSInstance::GetStoredLayout() const { return slotsLayout.Lock(); }

bool CIHOSInstance::CanStart() const {
    if (finished)
        return false;
    // A start that was put off until its scene is entered is not asked for its conditions again.
    if (startDeferred_)
        return true;
    // The const_cast is there because the condition check is not a const method, while asking
    // whether the game can start is.
    return const_cast<CIHOSInstance*>(this)->CheckConditionGroup(
        "Conditions", (objectFlags_ & kAllConditionsMustBeTrue) != 0 ? 1 : 0);
}

// The start that respects the designer's conditions. Start itself does not ask them, which the
// console command relies on.
bool CIHOSInstance::TryStart() {
    if (finished || running || IsInEditor())
        return false;
    return CanStart() && Start();
}

bool CIHOSInstance::Start() {
    if (finished || running || IsInEditor())
        return false;
    // The game's own inventory comes first, then the registered one. With neither there is nothing
    // to hold the round, so the start fails before any flag changes.
    std::shared_ptr<CIHOSInventory> list = inventory.Lock();
    if (!list)
        list = CIHOSInventory::GetRegistered();
    if (!list)
        return false;
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    auto* host = dynamic_cast<IMinigameHost*>(owner.get());
    const std::shared_ptr<CHierarchy> current = host != nullptr ? host->GetCurrentScene() : nullptr;
    // The game belongs to a scene that is not being played. It only notes the wish and returns
    // true without running; autoStart then makes OnEnter try again once the scene is entered. A
    // missing host ends up here too if the game sits in a hierarchy.
    if (current.get() != GetOwningHierarchy()) {
        autoStart = true;
        startDeferred_ = true;
        return true;
    }
    const std::shared_ptr<CIHOSInstance> self = DynamicCast<CIHOSInstance>(GetSelf());
    ihosEnabled = true;
    inventory = list;
    finishDeferred_ = false;
    // Reported only while no play time has been recorded, so resuming a round that was already
    // played does not report another start.
    if (const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter(); reporter && playTime_ == 0)
        reporter->ReportStartIhos(GetFullPath().c_str());
    // The mark is set to the present clock, so the time between a suspend and this start is not
    // counted as play.
    playMark_ = static_cast<std::int32_t>(
        std::min<std::uint32_t>(ReadClock(), static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
    // Has to be read before slotsLayout is cleared below: a stored layout is the only sign that
    // this is a resume, and OnStarted must not run again for it.
    const bool resumed = slotsLayout.Lock() != nullptr;
    const bool accepted = list->BeginRound(self);
    if (accepted) {
        // Cleared only after BeginRound, so the stored layout is still available through
        // GetStoredLayout during that call. If the list refuses the round, the layout stays for a
        // later try.
        slotsLayout = std::shared_ptr<CItemInvSlotsLayout>();
        running = true;
        if (IGameHud* hud = GetGameHud())
            hud->SetMode(kHudModeIHOS, nullptr);
        if (!resumed)
            RunEventActions("OnStarted");
    }
    const std::shared_ptr<CIHOSItemDef> last = finalItem.Lock();
    std::vector<std::shared_ptr<CItemV2Pickup>> pickups;
    CollectPickups(pickups);
    for (const std::shared_ptr<CItemV2Pickup>& pickup : pickups) {
        const std::shared_ptr<CIHOSItemInstance> held = DynamicCast<CIHOSItemInstance>(pickup->GetInstance());
        // Collecting the final item turns the HUD off until ReleaseHUD is called at the end of the
        // game. The definitions are compared, so each pickup holding an item of that kind is
        // connected.
        if (last && held && held->GetItemDef() == last && self)
            pickup->ConnectTrigger(CItemV2Pickup::kOnCollect, self, "BlockHUD", false);
    }
    // Only a game the list took is running, and it is listed once.
    if (accepted && !Contains(RunningGames(), this))
        RunningGames().push_back(self);
    // True means the start was handled, not that the game runs. When the list refused, running
    // stays as it was, but ihosEnabled is set, so the next OnEnter tries again.
    return true;
}

// Ends the game once; later calls return at the top. The flags change before the list, the HUD and
// the events are touched, so code called from there already sees a finished game.
void CIHOSInstance::Finish() {
    if (finished)
        return;
    // Event actions and the scene switch run other objects' code, and members are still used after
    // them.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    autoStart = false;
    ihosEnabled = false;
    running = false;
    finished = true;
    finishDeferred_ = false;
    if (const std::shared_ptr<CIHOSInventory> list = inventory.Lock())
        list->EndRound();
    if (IGameHud* hud = GetGameHud())
        hud->SetMode(kHudModeInventory, nullptr);
    LeaveRunningList();
    // The last stretch has to be added before the report below, which sends the total.
    AccountPlayTime();
    if (const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter())
        reporter->ReportFinishIhos(GetFullPath().c_str(), playTime_);
    RunEventActions("OnFinishing");
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    // Requested after the OnFinishing actions, when the flags and the play time already have their
    // final values.
    if (auto* host = dynamic_cast<IMinigameHost*>(owner.get()))
        host->RequestSave();
    if (autoLeave) {
        std::shared_ptr<CHierarchyObject> root = keepAlive;
        while (root && root->GetParent())
            root = root->GetParent();
        std::vector<std::shared_ptr<CHierarchyObject>> switchers;
        CollectDescendantsOfType(root, switchers);
        if (!switchers.empty())
            if (const std::shared_ptr<CBackSwitcher> back = DynamicCast<CBackSwitcher>(switchers.front())) {
                back->SwitchToTarget();
                finishDeferred_ = true;
            }
    }
    // When the scene is being left, both steps are held back and OnLeave does them. Otherwise they
    // happen here, so the HUD that BlockHUD turned off comes back.
    if (!finishDeferred_) {
        RunEventActions("OnFinished");
        ReleaseHUD();
    }
    PlayNamedSound(kFinishingSound);
}

// Takes over the round's layout until the game is resumed. It refuses a null layout, and also a
// second one while one is stored, because replacing it would lose the first. ihosEnabled is left
// as it is, which lets OnEnter resume the round.
bool CIHOSInstance::SuspendRound(const std::shared_ptr<CItemInvSlotsLayout>& layout) {
    if (!layout || slotsLayout.Lock())
        return false;
    slotsLayout = layout;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (layout->GetParent() != self)
        layout->Reparent(self, false);
    // Steps the layout back among its siblings until it can go no further.
    while (layout->MoveBackward()) {
    }
    layout->SetVisible(false);
    running = false;
    finishDeferred_ = false;
    if (IGameHud* hud = GetGameHud())
        hud->SetMode(kHudModeInventory, nullptr);
    LeaveRunningList();
    // A mark of 0 means no start was recorded. Taking the present clock makes the next call add 0;
    // at clock 500 it would otherwise add all 500.
    if (playMark_ == 0)
        playMark_ = static_cast<std::int32_t>(std::min<std::uint32_t>(
            ReadClock(), static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
    AccountPlayTime();
    return true;
}

void CIHOSInstance::OnListItemArrived(const std::shared_ptr<CItemV2Instance>& instance) {
    const std::shared_ptr<CIHOSItemDef> last = finalItem.Lock();
    // Any instance of the final item's definition ends the game. Without a final item set, no
    // arrival does.
    if (instance && last && instance->GetItemDef() == last)
        Finish();
}

bool CIHOSInstance::CollectSlotItems(std::vector<std::shared_ptr<CItemV2Instance>>& out) {
    // Only a suspended round has items here: after an accepted start slotsLayout is empty, so a
    // running game returns false.
    if (finished || !ihosEnabled)
        return false;
    const std::shared_ptr<CItemInvSlotsLayout> layout = slotsLayout.Lock();
    return layout && layout->CollectItems(out);
}

void CIHOSInstance::CollectHeldInstances(std::vector<std::shared_ptr<CHierarchyObject>>& out) {
    std::vector<std::shared_ptr<CItemV2Instance>> held;
    CollectSlotItems(held);
    out.insert(out.end(), held.begin(), held.end());
}

void CIHOSInstance::BlockHUD() {
    if (IGameHud* hud = GetGameHud())
        hud->Deactivate();
}

void CIHOSInstance::ReleaseHUD() {
    if (IGameHud* hud = GetGameHud())
        hud->Activate();
}

// Starts from an empty list, then adds the game's own descendants and those of each additional
// root. Null roots are skipped; where roots overlap, a pickup is listed more than once.
void CIHOSInstance::CollectPickups(std::vector<std::shared_ptr<CItemV2Pickup>>& out) const {
    out.clear();
    const auto collect = [&out](const std::shared_ptr<CHierarchyObject>& root) {
        const std::shared_ptr<CHierarchyObjectCollection> found =
            root ? root->CollectDescendantsOfClass(CItemV2Pickup::StaticClassInfo()) : nullptr;
        for (std::size_t index = 0; found && index < found->GetCount(); ++index)
            if (std::shared_ptr<CItemV2Pickup> pickup = DynamicCast<CItemV2Pickup>(found->GetItem(index)))
                out.push_back(std::move(pickup));
    };
    collect(GetSelf());
    for (const reference_ptr<CHierarchyObject>& root : additionalRoots)
        collect(root.Lock());
}

void CIHOSInstance::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    // The finishing keys work only for a running game with the cheat flag set.
    if (IsInEditor() || finished || !running || !IsCheatFlagSet())
        return;
    // While the console is open, Space and F1 belong to it; typing a space in a command would
    // otherwise finish the game.
    if (const std::shared_ptr<IInGameConsole> console = GetInGameConsole(); console && console->IsOpen())
        return;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    if (input && (input->WasKeyReleased(kKeyF1) || input->WasKeyReleased(kKeySpace)))
        Finish();
}

void CIHOSInstance::OnConsoleCommand(const std::string& text) {
    CHierarchyObject::OnConsoleCommand(text);
    // A developer's shortcut: only with the cheat flag.
    if (!finished && IsCheatFlagSet() && text == "ho" && GetRunningGames().empty())
        Start();
}

void CIHOSInstance::OnEnter() {
    CHierarchyObject::OnEnter();
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (CHierarchy* hierarchy = GetOwningHierarchy()) {
        const std::shared_ptr<CHierarchyObjectCollection> owners =
            hierarchy->CollectObjectsOfClass(CItemV2Owner::StaticClassInfo());
        // Refilling comes before TryStart, because Start looks at the instances the pickups hold.
        for (std::size_t index = 0; owners && index < owners->GetCount(); ++index)
            if (const std::shared_ptr<CItemV2Owner> owner = DynamicCast<CItemV2Owner>(owners->GetItem(index)))
                owner->Refill();
    }
    // listening_ keeps the game registered at most once and tells OnLeave and Destroy whether
    // there is a listener to remove.
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager(); manager && !listening_) {
        manager->AddInputListener(keepAlive, {0});
        listening_ = true;
    }
    // autoStart covers a first or a put-off start, ihosEnabled a round that was suspended. A game
    // that is still running is turned away by TryStart.
    if (!finished && (autoStart || ihosEnabled))
        TryStart();
}

void CIHOSInstance::OnLeave() {
    CHierarchyObject::OnLeave();
    if (finishDeferred_) {
        // Once: a later leave of the scene must not give the designer's actions again.
        finishDeferred_ = false;
        RunEventActions("OnFinished");
        ReleaseHUD();
    }
    if (listening_) {
        if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
            manager->RemoveInputListener(this);
        listening_ = false;
    }
}

void CIHOSInstance::OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position) {
    CHierarchyObject::OnPointerTap(widget, position);
    // Taps get the indicator whenever the game is enabled and unfinished, even if its round is
    // suspended at the moment.
    if (!ihosEnabled || finished)
        return;
    if (const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner()))
        project->ShowTapIndicator("OnTap", position);
}

void CIHOSInstance::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    // Games are listed in the editor too, where Start refuses to run them.
    LoadedGames().push_back(DynamicCast<CIHOSInstance>(GetSelf()));
    if (IsInEditor())
        RegisterMechanicsSound(kFinishingSound);
}

// Removes the listener as OnLeave does, for a game destroyed while its scene is still entered.
void CIHOSInstance::Destroy() {
    if (listening_)
        if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
            manager->RemoveInputListener(this);
    listening_ = false;
    CHierarchyObject::Destroy();
    // The lists are searched by locking the weak entries, which fails once the last owner is gone.
    // The removal therefore has to happen here and cannot wait for the destructor.
    RemoveFirst(LoadedGames(), this);
    RemoveFirst(RunningGames(), this);
}

} // namespace Velto
