/*
 * Finds the next step to point the player at by trying actions under the action probe and reading
 * its progress mark after each try. FindHint searches the start scene, then the scenes its
 * switchers lead to, breadth first, then falls back to closing an open close-up and to the map.
 * GatherCandidates fills member lists for one scene, the finders read them in a fixed order, and
 * the first success adds a record to results_. Since the lists are shared, searching_ shuts out a
 * nested FindHint or IsItemUsefulIn, and ClearLists empties them at the end.
 */
#include "game/hud/pa_hint_logic.h"

#include "game/hud/hint_map_lookup.h"
#include "game/hud/hint_random.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_v2_peers.h"
#include "game/items2/item_v2_inventory.h"
#include "game/objects/game_object.h"
#include "game/objects/game_services.h"
#include "game/objects/hint_logic_object_hook.h"
#include "game/project/project_peers.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/hierarchy_switcher.h"
#include "game/zoom/ho_instance_peers.h"
#include "game/zoom/ho_switcher.h"
#include "game/zoom/scene_switchers.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_switcher.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_probe.h"
#include "scripting/named_class.h"
#include "scene/zoom_peers.h"
#include "scripting/targets/minigames.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>
#include <utility>

namespace Velto {
namespace {

const CNamedClass kItemV2PickupClass("CItemV2Pickup");

// The action probe on for the length of a query, then in the mode it was. A query asked from
// inside a running probe must not switch it off under its caller, nor lose what that probe
// found. Asked with the probe off, the query ends with a new probe: a mark left over from
// before it would pass for progress in what runs next (auto-play plays the found step, whose
// own probes skip everything once progress is marked).
class CProbeStateScope {
public:
    // The initializers run before the body, so mode_ holds the caller's mode and not the one
    // switched on here. The visit table is copied out rather than moved, so the caller's marks
    // stay in place until the query resets the probe.
    CProbeStateScope()
        : mode_(IsActionProbeMode()), progress_(WasProgressFoundInProbe()), visits_(ActionProbeVisits()) {
        SetActionProbeMode(true);
    }
    ~CProbeStateScope() {
        // The reset has to come first, because after the restore it would wipe what was just put
        // back. Entered with the probe on and progress marked, the scope leaves both as they were;
        // entered with it off, it leaves a reset probe and the mode off.
        ResetActionProbe();
        if (mode_) {
            ActionProbeVisits() = std::move(visits_);
            if (progress_)
                MarkProgressFoundInProbe();
        }
        SetActionProbeMode(mode_);
    }
    CProbeStateScope(const CProbeStateScope&) = delete;
    CProbeStateScope& operator=(const CProbeStateScope&) = delete;

private:
    bool mode_;
    bool progress_;
    ActionProbeVisitTable visits_;
};

// While set, the scene's zoom content counts as shown, so objects in a closed zoom are active.
class CForcedShownScope {
public:
    // A null scene, or one without a zoom content, leaves content_ empty, and the scope then does
    // nothing at either end.
    explicit CForcedShownScope(const std::shared_ptr<CHierarchyObject>& scene)
        : content_(scene ? DynamicCast<CZoomContent>(scene->GetZoomContent()) : nullptr) {
        if (content_) {
            previous_ = content_->IsForcedShown();
            content_->SetForcedShown(true);
        }
    }
    // Puts back the earlier value instead of false, so an inner scope on the same content does not
    // hide it while an outer one still needs it shown. The shared pointer keeps the content alive
    // until then.
    ~CForcedShownScope() {
        if (content_)
            content_->SetForcedShown(previous_);
    }
    CForcedShownScope(const CForcedShownScope&) = delete;
    CForcedShownScope& operator=(const CForcedShownScope&) = delete;

private:
    std::shared_ptr<CZoomContent> content_;
    bool previous_ = false;
};

// Sets the flag for the scope; the guard against a second search on the same lists.
class CSearchingScope {
public:
    // The old value is not saved and the end of the scope clears the flag outright. Create one
    // only after testing that the flag is false, as FindHint and IsItemUsefulIn do; a nested one
    // would unlock the lists too early.
    explicit CSearchingScope(bool& searching) : searching_(searching) { searching_ = true; }
    ~CSearchingScope() { searching_ = false; }
    CSearchingScope(const CSearchingScope&) = delete;
    CSearchingScope& operator=(const CSearchingScope&) = delete;

private:
    bool& searching_;
};

// Null for a null object and for one outside the minigame class. The pointer returned owns nothing
// and is valid only as long as the object passed in.
IMinigamePeer* AsMinigame(const std::shared_ptr<CGameObject>& object) {
    if (!object || !kBaseMinigameClass.IsClassOf(*object))
        return nullptr;
    return dynamic_cast<IMinigamePeer*>(object.get());
}

// Same hierarchy, and not inside a zoom content other than the scene itself.
bool LiesInScene(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CHierarchyObject>& scene) {
    if (!object || !scene || object->GetOwningHierarchy() != scene->GetOwningHierarchy())
        return false;
    // An object inside close-up Z counts when Z itself is the scene searched, and is passed over
    // when the scene is the location around Z. An object without a zoom content counts for every
    // scene of its hierarchy.
    const std::shared_ptr<CHierarchyObject> zoom = object->GetZoomContent();
    return !zoom || zoom == scene;
}

// The records' storage: a found hint is asked for again and again (the HUD asks whether one
// is left every few frames), so the blocks of records let go of are kept for the next ones.
// The allocators share the keeper, which lives until the last record is gone.
class CRecordBlocks {
public:
    // Reserving the full number here means the push_back in Give never has to allocate, so
    // returning a block cannot fail while a record is being destroyed.
    CRecordBlocks() { free_.reserve(kKept); }
    ~CRecordBlocks() {
        for (void* block : free_)
            ::operator delete(block);
    }
    CRecordBlocks(const CRecordBlocks&) = delete;
    CRecordBlocks& operator=(const CRecordBlocks&) = delete;

    // The first request fixes the one block size that is kept. It is learned and not written as
    // sizeof(SHintData), because allocate_shared asks for a block that also holds the reference
    // counts. Any other size goes straight to operator new, as does a request when no block is
    // free.
    void* Take(std::size_t size) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (size_ == 0)
                size_ = size;
            if (size == size_ && !free_.empty()) {
                void* block = free_.back();
                free_.pop_back();
                return block;
            }
        }
        return ::operator new(size);
    }
    void Give(void* block, std::size_t size) {
        {
            // The last reference to a record may be dropped on any thread, so size_ and free_ are
            // touched only under the lock. With 16 blocks already kept, a seventeenth falls
            // through to operator delete, after the lock is released.
            const std::lock_guard<std::mutex> lock(mutex_);
            if (size == size_ && free_.size() < kKept) {
                free_.push_back(block);
                return;
            }
        }
        ::operator delete(block);
    }

private:
    static constexpr std::size_t kKept = 16;
    std::mutex mutex_;
    std::size_t size_ = 0;
    std::vector<void*> free_;
};

// Minimal allocator over the shared keeper. allocate_shared rebinds it to its own internal type,
// which is why the converting constructor below is needed; each copy holds the keeper, so the
// blocks can still be returned when only a record is left.
template <class T>
struct SRecordAllocator {
    using value_type = T;
    std::shared_ptr<CRecordBlocks> blocks;

    explicit SRecordAllocator(std::shared_ptr<CRecordBlocks> keeper) : blocks(std::move(keeper)) {}
    template <class U>
    SRecordAllocator(const SRecordAllocator<U>& other) : blocks(other.blocks) {}
    T* allocate(std::size_t count) { return static_cast<T*>(blocks->Take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { blocks->Give(block, count * sizeof(T)); }
    // Equal allocators must be able to free each other's blocks, which holds exactly when they
    // share a keeper, whatever their value types are.
    template <class U>
    bool operator==(const SRecordAllocator<U>& other) const {
        return blocks == other.blocks;
    }
};

// All records draw on one keeper, created at the first call. The record and its reference counts
// share a single block, so each record asks for the same size and a released block fits the next
// one.
std::shared_ptr<SHintData> Record(int kind) {
    static const std::shared_ptr<CRecordBlocks> keeper = std::make_shared<CRecordBlocks>();
    return std::allocate_shared<SHintData>(SRecordAllocator<SHintData>(keeper), kind);
}

} // namespace

CPAHintLogic::CPAHintLogic() = default;

CPAHintLogic::~CPAHintLogic() = default;

bool CPAHintLogic::ListsAreEmpty() const {
    return sceneRanges_.empty() && sceneObjects_.empty() && ofClass_.empty() && activeObjects_.empty() && candidateItems_.empty() && hooks_.empty() &&
           itemV2Pickups_.empty() && results_.empty() && heldItemV2_.empty() && queue_.empty() && holders_.empty();
}

// The lists hold shared pointers, so leaving them filled would keep scene objects alive between
// searches. sceneRanges_ holds indices into sceneObjects_, so these two must be emptied together.
// Clearing keeps the capacity of the vectors for the next search.
void CPAHintLogic::ClearLists() {
    activeObjects_.clear();
    candidateItems_.clear();
    hooks_.clear();
    itemV2Pickups_.clear();
    heldItemV2_.clear();
    sceneRanges_.clear();
    sceneObjects_.clear();
    ofClass_.clear();
    results_.clear();
    queue_.clear();
    holders_.clear();
    hintItems_.clear();
}

void CPAHintLogic::AddResult(std::shared_ptr<SHintData> record) { results_.push_back(std::move(record)); }

// Shuffles the tail that begins at from and leaves what stands before it alone. With 5 entries and
// from = 2, count is 3, i runs over 1 and 2, HintRandom is asked with 2 and then 3, and the swaps
// stay within indices 2 to 4. A tail of one entry makes no draw.
template <class T>
void CPAHintLogic::Shuffle(std::vector<T>& list, std::size_t from) {
    if (list.size() <= from)
        return;
    const std::size_t count = list.size() - from;
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t j = static_cast<std::size_t>(HintRandom(static_cast<int>(i + 1)));
        std::swap(list[from + i], list[from + j]);
    }
}

// The search.

bool CPAHintLogic::FindHint(const std::shared_ptr<CHierarchyObject>& start, bool followMapSwitchers,
                            HintPath& path, bool shuffle) {
    // A query from inside a running search would empty the lists that search walks.
    if (searching_)
        return false;
    const CSearchingScope searching(searching_);
    shuffle_ = shuffle;
    bool found = false;
    {
        const CProbeStateScope probe;
        const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        const std::shared_ptr<CItem> selected = inventory ? inventory->GetSelectedItem() : nullptr;
        results_.clear();
        heldItemV2_.clear();
        // Done once per search, since what the player holds does not depend on the scene.
        // GatherCandidates leaves this list alone, so it serves each scene that follows.
        CollectHeldItemV2Instances();

        // The order is the priority: a step in the scene at hand beats a way to another scene, and
        // the close-up and the map are tried only when no scene gave anything. Each stage that
        // succeeds has already put its records into results_.
        found = SearchScene(start);
        if (!found)
            found = SearchScenes(start, !followMapSwitchers);
        if (!found)
            found = FindCloseZoomHint();
        if (!found && start) {
            if (IHintMapLookup* maps = GetHintMapLookup()) {
                const std::shared_ptr<CHierarchyObject> map = maps->FindGameMap(start->GetOwningHierarchy());
                if (map && maps->HasHintTarget(map)) {
                    std::shared_ptr<SHintData> record = Record(SHintData::kMap);
                    record->mapLocation = map;
                    AddResult(std::move(record));
                    found = true;
                }
            }
        }
        // FindItemHint changes the selection while it tries items and ends with none, so the
        // player's own choice is put back whatever the outcome. An empty choice is restored as
        // well.
        if (inventory)
            inventory->SetSelectedItem(selected);
        // Copied before ClearLists, which empties results_. When nothing is found, the caller's
        // path keeps its old content.
        if (found)
            path = results_;
        ClearLists();
    }
    return found;
}

// Appends to heldItemV2_ without clearing it, so the caller has to empty the list first. Kinds
// without a registered inventory and disabled instances are skipped.
void CPAHintLogic::CollectHeldItemV2Instances() {
    for (int kind = 0; kind < CItemV2Inventory::kKinds; ++kind)
        if (const std::shared_ptr<CItemV2Inventory> inventory = CItemV2Inventory::GetRegisteredInventory(kind))
            inventory->CollectHeldInstances(heldItemV2_);
    IHiddenObjectService* service = GetHiddenObjectService();
    if (service == nullptr)
        return;
    const std::size_t count = service->GetRegisteredIHOSInstanceCount();
    for (std::size_t index = 0; index < count; ++index) {
        const std::shared_ptr<CHierarchyObject> instance = service->GetRegisteredIHOSInstance(index);
        if (!instance || !instance->IsEnabled())
            continue;
        if (auto* peer = dynamic_cast<IIHOSInstancePeer*>(instance.get()))
            peer->CollectHeldInstances(heldItemV2_);
    }
}

bool CPAHintLogic::SearchScene(const std::shared_ptr<CHierarchyObject>& scene) {
    if (!scene)
        return false;
    // Covers the gathering as well as the finders, because both ask objects whether they are
    // active, and those in a closed zoom would say no.
    const CForcedShownScope shown(scene);
    if (FindHiddenObjectHint(scene))
        return true;
    // Must run before the finders, which read only the lists filled here. It is skipped when the
    // hidden object search has already given the hint.
    GatherCandidates(scene);
    // The chain stops at the first success, so a scene adds at most one record. FindItemHint ends
    // with no item selected when there is an inventory, so the use events fired by
    // FindActivateHint after it run without an item in hand.
    return FindMinigameHint() || FindItemV2Hint() || FindItemHint() || FindActivateHint() || FindPickUpHint();
}

bool CPAHintLogic::SearchScenes(const std::shared_ptr<CHierarchyObject>& start, bool skipMapSwitchers) {
    queue_.clear();
    // The start carries an empty holder, which is how it is recognised below; it is in the queue
    // so that a way back to it counts as seen. It is not searched again, as FindHint has done
    // that.
    queue_.push_back(SRootInfo{start, {}});
    CSwitcherHolder found;
    bool hasFound = false;
    // A scene is searched when it is discovered, so among scenes at one distance the first
    // discovered wins; the queue doubles as the visited list.
    for (std::size_t position = 0; position < queue_.size() && !hasFound; ++position) {
        // The scene and the holder are copied, because the push_back further down may move the
        // queue's storage.
        const std::shared_ptr<CHierarchyObject> scene = queue_[position].scene;
        const CSwitcherHolder first = queue_[position].firstHolder;
        const bool isStart = !first.hierarchySwitcher && !first.zoomSwitcher;
        CollectSwitchers(scene, holders_, skipMapSwitchers);
        for (std::size_t index = 0; index < holders_.size() && !hasFound; ++index) {
            const CSwitcherHolder holder = holders_[index];
            const std::shared_ptr<CHierarchyObject> target = GetHolderTarget(holder);
            if (!target)
                continue;
            const bool seen = std::any_of(queue_.begin(), queue_.end(),
                                          [&](const SRootInfo& node) { return node.scene == target; });
            if (seen)
                continue;
            // The hint names the switcher to use from the start, not the last one on the way. If
            // switcher a leads from the start to A, and b from A to B, then A is queued with a,
            // and a hint in B is reported with a.
            const CSwitcherHolder& step = isStart ? holder : first;
            if (SearchScene(target) || HoldsUnfinishedIHOS(target)) {
                found = step;
                hasFound = true;
            } else {
                queue_.push_back(SRootInfo{target, step});
            }
        }
    }
    queue_.clear();
    holders_.clear();
    if (!hasFound)
        return false;
    int kind = SHintData::kZoomSwitcher;
    if (DynamicCast<CMinigameSwitcher>(found.hierarchySwitcher))
        kind = SHintData::kMinigameSwitcher;
    else if (found.hierarchySwitcher)
        kind = SHintData::kHierarchySwitcher;
    // Comes after the record SearchScene may have added for the target, so a path reads target
    // first: a use found in a close-up gives kActivate and then kZoomSwitcher. A target that only
    // holds an unfinished instance gives the switcher record alone.
    std::shared_ptr<SHintData> record = Record(kind);
    record->hierarchySwitcher = found.hierarchySwitcher;
    record->zoomSwitcher = found.zoomSwitcher;
    AddResult(std::move(record));
    return true;
}

// Replaces the content of out with the active switchers of the scene, close-ups first. Only the
// part behind the close-ups is shuffled, so they keep their lead in a shuffled search too.
void CPAHintLogic::CollectSwitchers(const std::shared_ptr<CHierarchyObject>& scene, std::vector<CSwitcherHolder>& out,
                                    bool skipMapSwitchers) {
    out.clear();
    const auto [begin, end] = GetSceneObjects(scene);
    if (begin == end)
        return;
    std::size_t front = 0;
    {
        const CForcedShownScope shown(scene);
        // Moves the entry just added to the head and counts it. Close-ups therefore end up in
        // reverse order of discovery: zoom A, way M, zoom B gives A, then A M, then B A M, with
        // front at 2.
        const auto toFront = [&out, &front] {
            std::rotate(out.begin(), out.end() - 1, out.end());
            ++front;
        };
        for (std::size_t index = begin; index < end; ++index) {
            const std::shared_ptr<CHierarchyObject> object = sceneObjects_[index];
            if (const std::shared_ptr<CZoomSwitcher> zoom = DynamicCast<CZoomSwitcher>(object)) {
                if (zoom->IsActive()) {
                    out.push_back(CSwitcherHolder{nullptr, zoom});
                    toFront();
                }
                continue;
            }
            const std::shared_ptr<CHierarchySwitcher> switcher = DynamicCast<CHierarchySwitcher>(object);
            if (!switcher || !switcher->IsActive() || (skipMapSwitchers && switcher->IsOnDiaryMap()))
                continue;
            out.push_back(CSwitcherHolder{switcher, nullptr});
            // Close-ups of every kind come before the ways to other locations.
            if (DynamicCast<CHOSwitcher>(switcher) || DynamicCast<CFullscreenZoomSwitcher>(switcher))
                toFront();
        }
    }
    if (shuffle_)
        Shuffle(out, front);
}

// Null when the target cannot be found, and SearchScenes then passes the switcher over. A hidden
// object switcher without content of its own falls back to its mini zoom.
std::shared_ptr<CHierarchyObject> CPAHintLogic::GetHolderTarget(const CSwitcherHolder& holder) {
    if (holder.zoomSwitcher)
        return holder.zoomSwitcher->GetTarget();
    if (!holder.hierarchySwitcher)
        return nullptr;
    if (const std::shared_ptr<CHierarchy> content = holder.hierarchySwitcher->FindTargetContent())
        return content->GetRoot();
    if (const std::shared_ptr<CHOSwitcher> ho = DynamicCast<CHOSwitcher>(holder.hierarchySwitcher))
        return ho->GetMiniHoZoom();
    return nullptr;
}

bool CPAHintLogic::HoldsUnfinishedIHOS(const std::shared_ptr<CHierarchyObject>& scene) {
    IHiddenObjectService* service = GetHiddenObjectService();
    if (service == nullptr || !scene)
        return false;
    const std::size_t count = service->GetRegisteredIHOSInstanceCount();
    for (std::size_t index = 0; index < count; ++index) {
        const std::shared_ptr<CHierarchyObject> instance = service->GetRegisteredIHOSInstance(index);
        // A null instance gives a null peer, and the test for that stands first in the condition,
        // so the instance is not used before it is known to exist.
        const auto* peer = dynamic_cast<const IIHOSInstancePeer*>(instance.get());
        if (peer == nullptr || !instance->IsEnabled() || peer->IsFinished() ||
            instance->GetOwningHierarchy() != scene->GetOwningHierarchy())
            continue;
        // The walk begins at the parent, so an instance counts when it lies at any depth below the
        // scene, but not when it is the scene itself.
        for (std::shared_ptr<CHierarchyObject> up = instance->GetParent(); up; up = up->GetParent())
            if (up == scene)
                return true;
    }
    return false;
}

// Appends the start object and its descendants of the given class, parents before children. It
// uses an explicit stack instead of recursion and does not clear out, which lets GetSceneObjects
// gather several scenes in one list.
void CPAHintLogic::CollectDescendants(const std::shared_ptr<CHierarchyObject>& start, const CClassTypeInfo* classInfo,
                                      std::vector<std::shared_ptr<CHierarchyObject>>& out) {
    if (!start || classInfo == nullptr)
        return;
    // Nothing runs during the walk, so the tree holds still under the plain pointers.
    walk_.clear();
    walk_.push_back(start.get());
    while (!walk_.empty()) {
        CHierarchyObject* object = walk_.back();
        walk_.pop_back();
        // An object no longer owned is left out with what hangs below it.
        std::shared_ptr<CHierarchyObject> self = object == start.get() ? start : object->GetSelf();
        if (!self)
            continue;
        if (object->IsKindOf(classInfo))
            out.push_back(std::move(self));
        // Pushed last to first so that they are popped first to last: children A and B go on as B,
        // A, and A with all below it is visited before B.
        const std::vector<CHierarchyObject*>& children = object->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (*it != nullptr)
                walk_.push_back(*it);
    }
}

// Collects the game objects of a scene once per search and remembers where they lie. The result is
// a pair of indices, not iterators, because a later scene may make the vector grow. A first scene
// with 40 objects gets 0 to 40, a second with 25 gets 40 to 65.
std::pair<std::size_t, std::size_t> CPAHintLogic::GetSceneObjects(const std::shared_ptr<CHierarchyObject>& scene) {
    if (!scene)
        return {0, 0};
    for (const SSceneObjects& cached : sceneRanges_)
        if (cached.scene == scene)
            return {cached.begin, cached.end};
    const std::size_t begin = sceneObjects_.size();
    CollectDescendants(scene, CGameObject::StaticClassInfo().get(), sceneObjects_);
    sceneRanges_.push_back(SSceneObjects{scene, begin, sceneObjects_.size()});
    return {begin, sceneObjects_.size()};
}

bool CPAHintLogic::FindCloseZoomHint() {
    // The open close-up as the one who closes it (the project's hint step) finds it.
    if (probeMode_ || !GetOpenZoomContent())
        return false;
    AddResult(Record(SHintData::kCloseZoom));
    return true;
}

// The finders.

bool CPAHintLogic::FindHiddenObjectHint(const std::shared_ptr<CHierarchyObject>& scene) {
    IHiddenObjectService* service = GetHiddenObjectService();
    if (service == nullptr)
        return false;
    std::shared_ptr<CHierarchyObject> instance;
    // The current instance of the active inventory is preferred. The registered ones are looked
    // through only if it does not lie in this scene, and the first that is running or launches on
    // enter is taken.
    if (IHOInventory* inventory = service->GetActiveHOInventory()) {
        std::shared_ptr<CHierarchyObject> current = inventory->GetCurrentInstance();
        if (LiesInScene(current, scene))
            instance = std::move(current);
    }
    if (!instance) {
        const std::size_t count = service->GetRegisteredHOInstanceCount();
        for (std::size_t index = 0; index < count; ++index) {
            const std::shared_ptr<CHierarchyObject> candidate = service->GetRegisteredHOInstance(index);
            const auto* peer = dynamic_cast<const IHOInstancePeer*>(candidate.get());
            if (peer != nullptr && LiesInScene(candidate, scene) && peer->IsRunningOrLaunchOnEnter()) {
                instance = candidate;
                break;
            }
        }
    }
    if (!instance)
        return false;
    auto* peer = dynamic_cast<IHOInstancePeer*>(instance.get());
    std::shared_ptr<CHierarchyObject> hoItem;
    const std::shared_ptr<CLogicObject> logic = DynamicCast<CLogicObject>(instance);
    // Only an active instance that does not use the minigame hint has to name an item. Otherwise
    // the record goes out with an empty hoItem and points at the instance as a whole.
    if (logic && logic->IsActive() && !(peer != nullptr && peer->UsesMinigameHint())) {
        // A running scene with nothing left to find here gives no hint of its own.
        if (peer != nullptr)
            hoItem = peer->ChooseHintItem(true, scene, true);
        if (!hoItem)
            return false;
    }
    std::shared_ptr<SHintData> record = Record(SHintData::kHiddenObjects);
    record->hoInstance = instance;
    record->hoItem = hoItem;
    AddResult(std::move(record));
    return true;
}

// Refills the lists for one scene and does not add to those of the scene before. Objects must be
// active now; the finders do not test that again.
void CPAHintLogic::GatherCandidates(const std::shared_ptr<CHierarchyObject>& scene) {
    candidateItems_.clear();
    activeObjects_.clear();
    hooks_.clear();
    itemV2Pickups_.clear();
    const auto [begin, end] = GetSceneObjects(scene);
    for (std::size_t index = begin; index < end; ++index) {
        const std::shared_ptr<CGameObject> game = DynamicCast<CGameObject>(sceneObjects_[index]);
        if (!game)
            continue;
        // A minigame that starts on enter counts before it is active.
        const IMinigamePeer* minigame = AsMinigame(game);
        if (!game->IsActive() && !(minigame != nullptr && minigame->GetStartOnEnter()))
            continue;
        hintItems_.clear();
        game->CollectHintItems(hintItems_);
        for (const std::shared_ptr<CHierarchyObject>& item : hintItems_)
            if (std::shared_ptr<CItem> asItem = DynamicCast<CItem>(item))
                candidateItems_.push_back(std::move(asItem));
        activeObjects_.push_back(game);
    }
    hintItems_.clear();
    if (const std::shared_ptr<CClassTypeInfo> pickupClass = kItemV2PickupClass.Get()) {
        ofClass_.clear();
        CollectDescendants(scene, pickupClass.get(), ofClass_);
        for (const std::shared_ptr<CHierarchyObject>& pickup : ofClass_) {
            auto* peer = dynamic_cast<IItemV2PickupPeer*>(pickup.get());
            if (peer != nullptr && (peer->FirstPickupTest() || peer->SecondPickupTest()))
                itemV2Pickups_.push_back(pickup);
        }
    }
    // Hooks are taken without a test for being active; the finders decide by probing each of them.
    ofClass_.clear();
    CollectDescendants(scene, CHintLogicObjectHook::StaticClassInfo().get(), ofClass_);
    for (const std::shared_ptr<CHierarchyObject>& hook : ofClass_)
        if (std::shared_ptr<CHintLogicObjectHook> asHook = DynamicCast<CHintLogicObjectHook>(hook))
            hooks_.push_back(std::move(asHook));
    ofClass_.clear();
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance()) {
        inventory->AppendItems(candidateItems_);
        // The player's own uncollectable item comes last.
        if (std::shared_ptr<CItem> selected = inventory->GetSelectedItem(); selected && !selected->IsCollectable())
            candidateItems_.push_back(std::move(selected));
    }
    if (shuffle_) {
        // This order matters when the random source is deterministic.
        Shuffle(candidateItems_, 0);
        Shuffle(activeObjects_, 0);
        Shuffle(itemV2Pickups_, 0);
        Shuffle(hooks_, 0);
    }
}

bool CPAHintLogic::FindMinigameHint() {
    for (const std::shared_ptr<CGameObject>& object : activeObjects_) {
        const IMinigamePeer* minigame = AsMinigame(object);
        if (minigame != nullptr && minigame->CanInteract()) {
            std::shared_ptr<SHintData> record = Record(SHintData::kMinigame);
            record->minigame = object;
            AddResult(std::move(record));
            return true;
        }
    }
    return false;
}

// Tries each held instance on each active object, then on each hook, and stops at the first pair
// that makes progress. Objects are the outer loop, so their order weighs more than that of the
// instances.
bool CPAHintLogic::FindItemV2Hint() {
    for (const std::shared_ptr<CGameObject>& object : activeObjects_) {
        // Opening a close-up is no use of an instance.
        if (DynamicCast<CZoomSwitcher>(object))
            continue;
        for (const std::shared_ptr<CHierarchyObject>& instance : heldItemV2_) {
            bool useful = object->AcceptsSelectedItem();
            if (!useful) {
                // Each attempt starts from a reset probe, or the mark of an earlier one would be
                // credited to this pair. The use itself relies on the probe mode being on, which
                // the scope in FindHint sees to.
                ResetActionProbe();
                object->TryUseItem(instance);
                useful = WasProgressFoundInProbe();
            }
            if (useful) {
                std::shared_ptr<SHintData> record = Record(SHintData::kItemV2OnObject);
                record->itemV2 = instance;
                record->object = object;
                AddResult(std::move(record));
                return true;
            }
        }
    }
    for (const std::shared_ptr<CHintLogicObjectHook>& hook : hooks_) {
        for (const std::shared_ptr<CHierarchyObject>& instance : heldItemV2_) {
            ResetActionProbe();
            hook->TryItemV2(instance);
            if (WasProgressFoundInProbe()) {
                std::shared_ptr<SHintData> record = Record(SHintData::kItemV2OnHook);
                record->itemV2 = instance;
                record->hook = hook;
                AddResult(std::move(record));
                return true;
            }
        }
    }
    return false;
}

// Looks for an item that works on an object, and on a hook only if no object takes one. It needs
// activeObjects_, hooks_ and candidateItems_ filled and the probe on. It overwrites the
// inventory's selection, so the caller has to save and restore it.
bool CPAHintLogic::FindItemHint() {
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // Without an inventory there is no item to offer.
    if (!inventory)
        return false;
    // A collectable item is offered only once the player has it.
    const auto offered = [](const CItem& item) { return !item.IsCollectable() || item.GetObjectState() == CItem::kInBar; };

    std::shared_ptr<CGameObject> foundObject;
    std::shared_ptr<CItem> foundItem;
    for (std::size_t o = 0; o < activeObjects_.size() && !foundObject; ++o) {
        const std::shared_ptr<CGameObject>& object = activeObjects_[o];
        for (const std::shared_ptr<CItem>& item : candidateItems_) {
            if (!offered(*item))
                continue;
            // TryItemHint and AcceptsSelectedItem receive no item and go by the selection, so it
            // has to be set before either is asked.
            inventory->SetSelectedItem(item);
            bool useful = object->AcceptsSelectedItem();
            if (!useful) {
                ResetActionProbe();
                object->TryItemHint();
                useful = WasProgressFoundInProbe();
            }
            if (useful) {
                foundObject = object;
                foundItem = item;
                break;
            }
        }
    }
    // Cleared on success and failure alike, so the last item tried does not stay in hand for the
    // hooks or the next finder.
    inventory->SetSelectedItem(nullptr);
    if (foundObject) {
        std::shared_ptr<SHintData> record = Record(SHintData::kItemOnObject);
        record->item = foundItem;
        record->object = foundObject;
        AddResult(std::move(record));
        return true;
    }

    std::shared_ptr<CHintLogicObjectHook> foundHook;
    for (std::size_t h = 0; h < hooks_.size() && !foundHook; ++h) {
        const std::shared_ptr<CHintLogicObjectHook>& hook = hooks_[h];
        for (const std::shared_ptr<CItem>& item : candidateItems_) {
            if (!offered(*item))
                continue;
            inventory->SetSelectedItem(item);
            ResetActionProbe();
            hook->TryItem(item);
            if (WasProgressFoundInProbe()) {
                foundHook = hook;
                foundItem = item;
                break;
            }
        }
    }
    inventory->SetSelectedItem(nullptr);
    if (!foundHook)
        return false;
    std::shared_ptr<SHintData> record = Record(SHintData::kItemOnHook);
    record->item = foundItem;
    record->hook = foundHook;
    AddResult(std::move(record));
    return true;
}

bool CPAHintLogic::FindActivateHint() {
    for (const std::shared_ptr<CGameObject>& object : activeObjects_) {
        // An object that asks for a hint of its own (a symbol order) is pointed at without a probe.
        bool useful = object->HasActiveHint() || object->IsUseHintTarget();
        if (!useful) {
            // Only objects that do not declare themselves a target are tried by firing their use
            // event, and the mark left by the object before is reset first.
            ResetActionProbe();
            object->FireUseEvent();
            useful = WasProgressFoundInProbe();
        }
        if (useful) {
            std::shared_ptr<SHintData> record = Record(SHintData::kActivate);
            record->object = object;
            AddResult(std::move(record));
            return true;
        }
    }
    for (const std::shared_ptr<CHintLogicObjectHook>& hook : hooks_) {
        ResetActionProbe();
        if (hook->HasHint()) {
            std::shared_ptr<SHintData> record = Record(SHintData::kHook);
            record->hook = hook;
            AddResult(std::move(record));
            return true;
        }
    }
    return false;
}

// Asks the objects gathered for the scene first and the pickups after them. The pickup tests are
// asked again here, and the record carries the held instance, not the pickup object.
bool CPAHintLogic::FindPickUpHint() {
    for (const std::shared_ptr<CGameObject>& object : activeObjects_) {
        if (object->IsCollectHintTarget()) {
            std::shared_ptr<SHintData> record = Record(SHintData::kPickUp);
            record->pickupObject = object;
            AddResult(std::move(record));
            return true;
        }
    }
    for (const std::shared_ptr<CHierarchyObject>& pickup : itemV2Pickups_) {
        auto* peer = dynamic_cast<IItemV2PickupPeer*>(pickup.get());
        if (peer != nullptr && (peer->FirstPickupTest() || peer->SecondPickupTest())) {
            std::shared_ptr<SHintData> record = Record(SHintData::kPickUpItemV2);
            record->itemV2 = peer->GetHeldInstance();
            AddResult(std::move(record));
            return true;
        }
    }
    return false;
}

// The queries.

bool CPAHintLogic::IsItemUsefulIn(const std::shared_ptr<CHierarchyObject>& scene, const std::shared_ptr<CItem>& item) {
    // A query made during a running search answers false instead of disturbing the lists that
    // search walks.
    if (!item || searching_)
        return false;
    const std::int32_t state = item->GetObjectState();
    if (state != CItem::kInBar && state != CItem::kCarried)
        return false;
    const CSearchingScope searching(searching_);
    bool useful = false;
    {
        // FindItemHint offers a collectable item only in the kInBar state, so a carried one is
        // moved there for the query and gets its own state back afterwards. Without this, a
        // carried collectable item would never be found useful.
        item->SetObjectState(CItem::kInBar);
        shuffle_ = false;
        const CProbeStateScope probe;
        const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
        const std::shared_ptr<CItem> selected = inventory ? inventory->GetSelectedItem() : nullptr;
        results_.clear();
        {
            const CForcedShownScope shown(scene);
            GatherCandidates(scene);
            // GatherCandidates serves here for the active objects and hooks. The other lists are
            // emptied and the candidates replaced by the one item asked about, so that a success
            // can only be due to it.
            heldItemV2_.clear();
            itemV2Pickups_.clear();
            candidateItems_.clear();
            candidateItems_.push_back(item);
            useful = FindItemHint();
        }
        item->SetObjectState(state);
        if (inventory)
            inventory->SetSelectedItem(selected);
        ClearLists();
    }
    return useful;
}

// Tells whether the scene has something to use or pick up without an item. Unlike the other
// queries it may run inside a search, so it does not test searching_ and leaves the candidate
// lists alone.
bool CPAHintLogic::HasDirectAction(const std::shared_ptr<CHierarchyObject>& scene) {
    bool answer = false;
    {
        // Inside a search the probe is on already; outside one it must be, or the uses run.
        const CProbeStateScope probe;
        const auto [begin, end] = GetSceneObjects(scene);
        if (begin != end) {
            // A local list, because a running search may be walking activeObjects_. It also holds
            // the objects themselves, so the loops below do not depend on sceneObjects_ staying
            // unchanged while use events run.
            std::vector<std::shared_ptr<CGameObject>> active;
            for (std::size_t index = begin; index < end; ++index)
                if (std::shared_ptr<CGameObject> game = DynamicCast<CGameObject>(sceneObjects_[index]); game && game->IsActive())
                    active.push_back(std::move(game));
            for (const std::shared_ptr<CGameObject>& object : active) {
                if (object->IsUseHintTarget()) {
                    answer = true;
                    break;
                }
                ResetActionProbe();
                object->FireUseEvent();
                if (WasProgressFoundInProbe()) {
                    answer = true;
                    break;
                }
            }
            // Collecting is asked only after no object has answered to use, and the loop ends at
            // the first yes.
            for (std::size_t index = 0; index < active.size() && !answer; ++index)
                answer = active[index]->IsCollectHintTarget();
        }
    }
    // Outside a search nothing may stay behind for the next one.
    if (!searching_) {
        // Inside a search the cached range stays, since the indices already handed out must remain
        // valid and ClearLists drops it later. Outside one, a kept range would show the next
        // search an outdated scene.
        sceneRanges_.clear();
        sceneObjects_.clear();
    }
    return answer;
}

} // namespace Velto
