/*
 * Runs a tree of objects from creation through naming, moving, class changes and updates to
 * destruction. The counted reference to an object sits in objects_, while the tree links children
 * by plain pointers, so taking an entry out of that table can end an object unless someone else
 * holds it. A second registry, found through the free FindObjectByGuid, spans hierarchies. While
 * Update walks the tree, a deletion only detaches and queues its object; the queue is worked off
 * once the walk is over. Creating and moving objects clear collectionValid_, which tells the
 * animation finishing pass to list the tree again.
 */
#include "hierarchy/hierarchy.h"

#include "core/editor_mode_listener.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "core/thread.h"
#include "hierarchy/data_check.h"
#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/hierarchy_owner.h"
#include "hierarchy/hierarchy_root.h"
#include "hierarchy/input_service_hook.h"
#include "hierarchy/missing_class.h"
#include "hierarchy/sibling_names.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"

#include <cctype>
#include <limits>
#include <cstdint>
#include <utility>

namespace Velto {
namespace {

// The C atoi reading (leading blanks, a sign, decimal digits), widened so that
// a counter at the top of the int range still counts on.
std::int64_t ReadLeadingInteger(const std::string& text) {
    std::size_t at = 0;
    // The cast matters: isspace and isdigit are undefined for a negative char, which a byte of a
    // non-ASCII name can be.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    std::int64_t value = 0;
    // Digits past the limit are still consumed but no longer counted, so a long row of them cannot
    // overflow: the value stops growing once it reaches 2^40 and stays below ten times that.
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        if (value < kLimit)
            value = value * 10 + (text[at] - '0');
        ++at;
    }
    return negative ? -value : value;
}

// Split at every separator: each ends a part; a separator at the end leaves a
// final empty part; an empty text has no parts.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, found - start));
        // Searching goes on behind the separator: "Door_3_" gives "Door", "3" and, with start now
        // at the text's end, a last empty part.
        start = found + 1;
    }
}

// Every object of the subtree, parent before children.
std::vector<std::shared_ptr<CHierarchyObject>> CollectSubtree(const std::shared_ptr<CHierarchyObject>& top) {
    // Counted references, so the objects outlive the removal of their table entries while a caller
    // works through the list.
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    for (CHierarchyTreeWalk walk(top); auto object = walk.Current(); walk.Next())
        objects.push_back(object);
    return objects;
}

// Tells the descendants of node that an ancestor moved, parents before their children. The depth
// counts levels below the moved object: called with 1, its children get 1 and its grandchildren 2.
// The moved object itself gets no call.
void VisitTreeWithDepth(const std::shared_ptr<CHierarchyObject>& moved, const CHierarchyObject& node,
                        std::int32_t depth) {
    // By index, without a copy of the list: the hooks refresh what they read of their
    // ancestors and change no list, and a move in a frame allocates nothing.
    for (std::size_t index = 0; index < node.GetChildCount(); ++index) {
        CHierarchyObject* child = node.GetChildren()[index];
        child->OnAncestorChanged(moved, depth);
        VisitTreeWithDepth(moved, *child, depth + 1);
    }
}

} // namespace

// A hierarchy built this way alone is not ready for use: CreateObject refuses until SetSelf has
// run, which CreateHierarchy does.
CHierarchy::CHierarchy(bool editorMode, bool binaryAllowedInEditorMode)
    : siblingNames_(std::make_unique<CSiblingNames>()),
      editorMode_(editorMode),
      binaryAllowedInEditorMode_(binaryAllowedInEditorMode),
      resourceScan_(false),
      engineCore_(GetEngineCore()),
      guid_(CreateGuid()) {
}

// Defined here, where CSiblingNames is a complete type, as the unique_ptr holding it needs for the
// deletion.
CHierarchy::~CHierarchy() = default;

// True in editor mode as well as during a resource scan; an object that belongs to no hierarchy
// counts as neither.
bool IsInInspectionHierarchy(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && (hierarchy->IsEditorMode() || hierarchy->IsResourceScan());
}

std::shared_ptr<CHierarchy> CreateHierarchy(bool editorMode, bool binaryAllowedInEditorMode) {
    auto hierarchy = std::make_shared<CHierarchy>(editorMode, binaryAllowedInEditorMode);
    hierarchy->SetSelf(hierarchy);
    return hierarchy;
}

// selfHeld_ is the flag that CreateObject and Clear test. A null self turns it off, and creation
// is refused from then on.
void CHierarchy::SetSelf(const std::shared_ptr<CHierarchy>& self) {
    self_ = self;
    selfHeld_ = self != nullptr;
}

// Draws identifiers, each stamped with this hierarchy's tag, until one is free both in the own
// table and in the registry across hierarchies.
KYVE_GUID CHierarchy::MakeObjectGuid() const {
    // A replay's seeded sequence, started again, repeats identifiers that living objects
    // hold; a repeat would make the new object replace one in the registry.
    for (;;) {
        KYVE_GUID guid = CreateGuid();
        guid.trailing = guidTag_;
        if (!objects_.Contains(guid) && ::Velto::FindObjectByGuid(guid) == nullptr)
            return guid;
    }
}

std::shared_ptr<CHierarchyObject> CHierarchy::NewObject(const std::string& name, const std::string& className,
                                                        const std::shared_ptr<CHierarchyObject>& parent) {
    const KYVE_GUID guid = MakeObjectGuid();
    // The registry's slot is at a random place: its load starts before the class look-up
    // and the lock, not only once the creation runs.
    PrefetchObjectGuid(guid);
    return ReportMissingClass(*this, guid, name, className, parent, false);
}

// Skips the look-up by class name: the class is given, so creation starts at once. A null class
// comes back as a null object from CreateObject.
std::shared_ptr<CHierarchyObject> CHierarchy::NewObjectOfClass(const std::string& name,
                                                               const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                               const std::shared_ptr<CHierarchyObject>& parent) {
    return CreateObject(MakeObjectGuid(), name, classInfo, parent, false);
}

// Keeps the stored identifier where it is free. Loading the same data a second time finds it
// taken, and the copy gets a new one instead of pushing the first object out of the tables.
KYVE_GUID CHierarchy::FreshGuidForLoad(const KYVE_GUID& stored) const {
    const bool taken = objects_.Contains(stored) || ::Velto::FindObjectByGuid(stored) != nullptr;
    return taken ? MakeObjectGuid() : stored;
}

// Makes the object, enters it in both tables, runs its hooks and only then links it into the tree.
// Null comes back for a missing class, a hierarchy without its self pointer, a null or reserved
// identifier, an identifier already owned here, or an instance that is no hierarchy object. The
// name may come back changed, as siblings' names are kept apart.
std::shared_ptr<CHierarchyObject> CHierarchy::CreateObject(const KYVE_GUID& guid, const std::string& name,
                                                           const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                           const std::shared_ptr<CHierarchyObject>& parent,
                                                           bool createdWhileLoading) {
    ScopedLock lock(HierarchyCreationLock());
    if (!classInfo || !selfHeld_ || IsNullGuid(guid) || IsReservedGuid(guid))
        return nullptr;
    // Both tables are probed at random places; their slots load while the names are checked.
    objects_.Prefetch(guid);
    PrefetchObjectGuid(guid);
    // Read before the instance exists, so that NoteAdded can tell whether this child was the only
    // change to the parent or the hooks below changed it too.
    const std::uint32_t parentStamp = parent ? parent->GetTreeStamp() : 0;
    const std::string finalName = NameForCreation(parent.get(), name);
    const KYVE_GUID objectGuid = createdWhileLoading ? FreshGuidForLoad(guid) : guid;
    // Only a class change gives an owned identifier again, to the replacement;
    // it goes through its own path. Any other clash is refused.
    if (!createdWhileLoading && !replacingClass_ && objects_.Contains(objectGuid))
        return nullptr;
    std::shared_ptr<CHierarchyObject> object =
        DynamicCast<CHierarchyObject>(classInfo->CreateInstance(objectGuid, finalName));
    if (!object)
        return nullptr;
    // Owned and registered before the hooks run, so they can already find the object by its
    // identifier. In a class change this puts the replacement into the old object's entry, and the
    // table stops holding the old one.
    objects_.Set(objectGuid, object);
    RegisterObjectGuid(object);
    object->SetHierarchy(self_);
    object->OnCreated(createdWhileLoading);
    // In a hierarchy already active no later walk would activate the newcomer, so it gets both
    // hooks here. The tree link made by AttachToParent comes after them.
    if (active_) {
        object->OnActivate();
        object->OnActivatedLate();
    }
    AttachToParent(parent, object);
    if (parent)
        siblingNames_->NoteAdded(*parent, parentStamp, *object);
    if (IEditorModeListner* listener = GetEditorModeListener())
        listener->OnObjectCreated(object);
    collectionValid_ = false;
    return object;
}

bool CHierarchy::HasChildNamed(const std::shared_ptr<CHierarchyObject>& parent, const std::string& name) const {
    return HasChildNamed(parent.get(), name);
}

bool CHierarchy::HasChildNamed(const CHierarchyObject* parent, const std::string& name) const {
    return parent != nullptr && parent->FindChild(name) != nullptr;
}

namespace {

// A taken name's base and the counter its suffixes count on from: "Door_3" gives "Door" and 3,
// "Door" gives "Door" and 0, an empty name "object" and 0.
struct SNameBase {
    std::string base;
    std::int64_t counter = 0;
};

// The last part counts as a suffix if it reads as a number other than zero, or is exactly "0".
// Otherwise an empty part is added, so that the loop, which leaves out the last part, keeps the
// whole name: "Door_Left" becomes "Door", "Left", "" and gives the base "Door_Left" with counter
// 0.
SNameBase SplitNameBase(const std::string& name) {
    std::vector<std::string> parts = SplitAt(name, '_');
    SNameBase split;
    if (parts.empty()) {
        split.base = "object";
        return split;
    }
    split.counter = ReadLeadingInteger(parts.back());
    // A reading of 0 is ambiguous: "Door_0" has a real suffix and counts on to "Door_1", while
    // "Door_Left" has none and counts on to "Door_Left_1".
    if (split.counter == 0 && parts.back() != "0")
        parts.emplace_back();
    split.base = parts.front();
    for (std::size_t index = 1; index + 1 < parts.size(); ++index)
        split.base += "_" + parts[index];
    return split;
}

std::string Suffixed(const std::string& base, std::int64_t counter) { return base + "_" + std::to_string(counter); }

} // namespace

// Counts upward from the suffix the name already has and takes the first free candidate: for
// "Door_3" it tries "Door_4", then "Door_5". Free numbers below the given one are not looked for.
std::string CHierarchy::MakeUniqueName(const CHierarchyObject* parent, const std::string& name) const {
    SNameBase split = SplitNameBase(name);
    for (;;) {
        std::string candidate = Suffixed(split.base, ++split.counter);
        if (!HasChildNamed(parent, candidate))
            return candidate;
    }
}

// Gives the name itself when it is free, else the next free suffixed one. Must agree with
// MakeUniqueName on the result; the name set only saves looking through the children for each
// candidate.
std::string CHierarchy::NameForCreation(const CHierarchyObject* parent, const std::string& name) {
    // Null where there is no parent, where the children are too few to be worth a set, or where
    // some child's name is not stored. The plain search then does the work.
    CSiblingNameSet* taken = parent != nullptr ? siblingNames_->Serve(*parent) : nullptr;
    if (taken == nullptr)
        return HasChildNamed(parent, name) ? MakeUniqueName(parent, name) : name;
    if (!taken->Contains(name))
        return name;
    // The same candidates in the same order as MakeUniqueName, past those known taken.
    const SNameBase split = SplitNameBase(name);
    const std::int64_t from = split.counter + 1;
    // Suppose "Door" and "Door_1" to "Door_4" exist. The first request for "Door" starts at 1,
    // finds 5 free and notes the run 1 to 4. With "Door_5" added, the next request starts at 5
    // rather than 1, finds 6 free and extends the run to 5.
    for (std::int64_t counter = taken->TakenThrough(split.base, from) + 1;; ++counter) {
        std::string candidate = Suffixed(split.base, counter);
        if (!taken->Contains(candidate)) {
            taken->NoteTaken(split.base, from, counter - 1);
            return candidate;
        }
    }
}

// The address alone does not identify a parent, since a new object can take the place of a
// destroyed one; the epoch catches that, and the stamp catches changes to the parent's tree.
bool CSiblingNameSet::IsCurrentFor(const CHierarchyObject& parent) const {
    return parent_ == &parent && stamp_ == parent.GetTreeStamp() && epoch_ == StampCacheEpoch();
}

// The runs go with the names: a run claims that its numbers are taken, which holds only for the
// names it was found in.
void CSiblingNameSet::Forget() {
    parent_ = nullptr;
    names_.clear();
    runs_.clear();
}

// The last number known taken without a gap from the given one on, or from - 1 when nothing is
// known. With a run of 1 to 4, from 2 gives 4 and from 5 gives 4, so the search starts at 5; from
// 7 gives 6, as 5 and 6 were not tested.
std::int64_t CSiblingNameSet::TakenThrough(const std::string& base, std::int64_t from) const {
    const auto found = runs_.find(base);
    if (found == runs_.end() || from < found->second.first || from > found->second.last + 1)
        return from - 1;
    return found->second.last;
}

// Records that the numbers from the first to the last given are taken; a last below the first
// means no candidate was taken, and there is nothing to record.
void CSiblingNameSet::NoteTaken(const std::string& base, std::int64_t from, std::int64_t last) {
    if (last < from)
        return;
    const auto [found, made] = runs_.try_emplace(base, SRun{from, last});
    SRun& run = found->second;
    if (!made) {
        // One run is kept per base. A range starting inside the run or right after it extends it:
        // 1 to 4 and then 5 to 6 gives 1 to 6. One starting elsewhere, such as 9 to 10, replaces
        // it, for the numbers between are unknown.
        const bool joins = from >= run.first && from <= run.last + 1;
        run.first = joins ? run.first : from;
        run.last = last;
    }
}

// Hands out the set of the parent's child names, rebuilt if it is out of date, or null when the
// caller has to search itself. The pointer is into a small fixed store, so a later call for
// another parent may refill the same set.
CSiblingNameSet* CSiblingNames::Serve(const CHierarchyObject& parent) {
    const std::vector<CHierarchyObject*>& children = parent.GetChildren();
    if (children.size() < kFewChildren)
        return nullptr;
    // The parent's own set wins; failing that, the set unused for longest is taken over.
    CSiblingNameSet* chosen = &sets_[0];
    for (CSiblingNameSet& set : sets_) {
        if (set.parent_ == &parent) {
            chosen = &set;
            break;
        }
        if (set.lastUse_ < chosen->lastUse_)
            chosen = &set;
    }
    chosen->lastUse_ = ++uses_;
    if (chosen->IsCurrentFor(parent))
        return chosen;
    // Emptied before the names are checked, so that returning null below leaves a set belonging to
    // no parent rather than one with stale names.
    chosen->Forget();
    for (const CHierarchyObject* child : children)
        if (!child->IsNameStored())
            return nullptr;
    chosen->names_.reserve(children.size() * 2);
    for (const CHierarchyObject* child : children)
        chosen->names_.insert(child->GetStoredName());
    // Its destruction moves the epoch, should another parent take its address.
    parent.MarkStampCached();
    chosen->parent_ = &parent;
    chosen->stamp_ = parent.GetTreeStamp();
    chosen->epoch_ = StampCacheEpoch();
    return chosen;
}

// Carries a set over one addition instead of rebuilding it, which keeps making many children under
// one parent from reading all their names again each time.
void CSiblingNames::NoteAdded(const CHierarchyObject& parent, std::uint32_t stampBefore,
                              const CHierarchyObject& child) {
    for (CSiblingNameSet& set : sets_) {
        if (set.parent_ != &parent)
            continue;
        // The set stays usable only if exactly one change lies between it and now: current at
        // stamp 7 before the creation, it must find the parent at stamp 8. A hook that added,
        // removed or moved something else pushes the stamp further, and the set is dropped.
        const bool onlyThisChild = set.stamp_ == stampBefore && parent.GetTreeStamp() == stampBefore + 1 &&
                                   set.epoch_ == StampCacheEpoch() && child.IsNameStored() &&
                                   child.GetParentObject() == &parent;
        if (!onlyThisChild) {
            set.Forget();
            return;
        }
        set.names_.insert(child.GetStoredName());
        set.stamp_ = parent.GetTreeStamp();
        return;
    }
}

// Makes the root if there is none, so even a reading call can create an object. Null is still
// possible, when that creation fails.
std::shared_ptr<CHierarchyObject> CHierarchy::GetRoot() {
    EnsureRoot();
    return root_ ? root_->GetSelf() : nullptr;
}

void CHierarchy::EnsureRoot() {
    if (root_ != nullptr && root_->IsKindOf(ClassInfoOf<CHierarchyRoot>().get()))
        return;
    NewObject(name_.empty() ? "root" : name_, "CHierarchyRoot", nullptr);
}

// Puts the object under the parent or, without one, under the root; a root object without a parent
// becomes the root itself. That last case ends the recursion, as EnsureRoot creates its root
// through here too.
void CHierarchy::AttachToParent(const std::shared_ptr<CHierarchyObject>& parent,
                                const std::shared_ptr<CHierarchyObject>& object) {
    if (parent) {
        parent->AddChild(object);
        object->SetParent(parent);
        return;
    }
    if (object->IsKindOf(ClassInfoOf<CHierarchyRoot>().get())) {
        root_ = object.get();
        return;
    }
    if (root_ == nullptr)
        EnsureRoot();
    // With no root to be had, the object stays without a parent and is held by the table alone.
    if (root_ == nullptr)
        return;
    const std::shared_ptr<CHierarchyObject> root = root_->GetSelf();
    root->AddChild(object);
    object->SetParent(root);
}

// An object without a parent is either the root, which is forgotten, or not linked at all, and
// then nothing happens.
void CHierarchy::DetachFromParent(CHierarchyObject* parent, CHierarchyObject* object) {
    if (parent != nullptr)
        parent->RemoveChild(object);
    else
        ForgetRoot(object);
}

void CHierarchy::ForgetRoot(CHierarchyObject* object) {
    if (object == nullptr || object != root_)
        return;
    objects_.Erase(object->GetGuid());
    root_ = nullptr;
}

bool CHierarchy::UnregisterObject(const CHierarchyObject& object) {
    objects_.Erase(object.GetGuid());
    return true;
}

// Moves within this hierarchy, so both tables keep their entries. A null parent puts the object
// under the root. The checks all come before the detaching, so a refused move leaves the tree as
// it was.
bool CHierarchy::MoveObject(const std::shared_ptr<CHierarchyObject>& object,
                            const std::shared_ptr<CHierarchyObject>& newParent) {
    ScopedLock lock(HierarchyCreationLock());
    if (!object)
        return false;
    // This also turns down a move to the parent the object already has, since the object itself
    // answers to the name there.
    if (HasChildNamed(newParent, object->GetName()))
        return false;
    // A parent inside the moved subtree would cut the subtree off the tree in a cycle.
    if (newParent && (newParent == object || newParent->IsDescendantOf(object.get())))
        return false;
    const bool movingRoot = object.get() == root_;
    DetachFromParent(object->GetParentObject(), object.get());
    AttachToParent(newParent, object);
    // Detaching the root dropped its table entry; the hierarchy keeps owning it.
    if (movingRoot)
        objects_.Set(object->GetGuid(), object);
    VisitTreeWithDepth(object, *object, 1);
    collectionValid_ = false;
    return true;
}

// Moves a whole subtree into the hierarchy of the new parent. Identifiers stay the same, so the
// entries in the registry across hierarchies are left alone and only the two object tables change.
bool CHierarchy::MoveObjectToHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                                       const std::shared_ptr<CHierarchyObject>& newParent) {
    if (!object || !newParent)
        return false;
    CHierarchy* target = newParent->GetOwningHierarchy();
    if (target == nullptr)
        return false;
    // A queued deletion is looked up here after the update, so its object has to stay until then.
    if (updating_ && IsPendingDeletion(object->GetGuid()))
        return false;
    if (HasChildNamed(newParent, object->GetName()))
        return false;
    if (newParent == object || newParent->IsDescendantOf(object.get()))
        return false;
    // Collected before the detaching: the list holds the objects between leaving one table and
    // entering the other, when nothing else need hold them.
    const std::vector<std::shared_ptr<CHierarchyObject>> moved = CollectSubtree(object);
    DetachFromParent(object->GetParentObject(), object.get());
    for (const auto& each : moved) {
        objects_.Erase(each->GetGuid());
        each->ReplaceHierarchyLink(target);
        target->objects_.Set(each->GetGuid(), each);
    }
    target->AttachToParent(newParent, object);
    VisitTreeWithDepth(object, *object, 1);
    // Only a difference between the two hierarchies calls hooks: from an active one to an inactive
    // one the objects are deactivated, the other way they are activated, with both already linked
    // into the new tree.
    if (active_ != target->active_) {
        for (const auto& each : moved) {
            if (active_) {
                each->OnDeactivate();
            } else {
                each->OnActivate();
                each->OnActivatedLate();
            }
        }
    }
    collectionValid_ = false;
    return true;
}

// Picks the move by whether both objects share a hierarchy. Unlike MoveObject it refuses a null
// parent.
bool CHierarchy::ReparentObject(const std::shared_ptr<CHierarchyObject>& object,
                                const std::shared_ptr<CHierarchyObject>& newParent, bool keepAbsolutePosition) {
    if (!object || !newParent)
        return false;
    CHierarchyObject2D* object2D = keepAbsolutePosition ? object->AsObject2D() : nullptr;
    // Read before the move, because the absolute position depends on the ancestors, which the move
    // exchanges.
    const vec2 absolute = object2D ? object2D->GetPositionAbsolute() : vec2{};
    const bool moved = object->GetOwningHierarchy() == newParent->GetOwningHierarchy()
                           ? MoveObject(object, newParent)
                           : MoveObjectToHierarchy(object, newParent);
    if (moved && object2D != nullptr)
        object2D->SetPositionAbsolute(absolute);
    return moved;
}

std::shared_ptr<CHierarchyObject> CHierarchy::FindOwnedObject(const KYVE_GUID& guid) const {
    const std::shared_ptr<CHierarchyObject>* found = objects_.Find(guid);
    return found == nullptr ? nullptr : *found;
}

bool CHierarchy::IsPendingDeletion(const KYVE_GUID& guid) const {
    for (const KYVE_GUID& pending : pendingDeletions_) {
        if (GuidEquals(pending, guid))
            return true;
    }
    return false;
}

void CHierarchy::DeleteObjectByGuid(const KYVE_GUID& guid) {
    DeleteObject(FindObjectByGuid(guid));
}

// Destroys at once outside an update. During one, the object leaves the tree now but stays in
// existence until the update is over, so code still running on it keeps a living object. Deleting
// it twice in a frame queues it once.
void CHierarchy::DeleteObject(const std::shared_ptr<CHierarchyObject>& object) {
    if (!object || object->GetOwningHierarchy() != this)
        return;
    ScopedLock lock(HierarchyCreationLock());
    if (updating_) {
        const KYVE_GUID guid = object->GetGuid();
        if (!IsPendingDeletion(guid)) {
            // The detached object keeps its parent link for its Destroy; an ancestor deleted
            // in the same frame is destroyed first, so the chain is held until the end.
            for (CHierarchyObject* up = object->GetParentObject(); up != nullptr; up = up->GetParentObject())
                if (std::shared_ptr<CHierarchyObject> held = up->GetSelf())
                    pendingAncestors_.push_back(std::move(held));
            DetachFromParent(object->GetParentObject(), object.get());
            pendingDeletions_.push_back(guid);
        }
        return;
    }
    DestroyObject(object, true, false);
}

// Destroys the subtree from the bottom up, then the object itself. With unregister false the
// registry entry is left alone, because after a class change it belongs to the replacement;
// alreadyDetached says that the link to the parent was cut when the deletion was queued.
void CHierarchy::DestroyObject(const std::shared_ptr<CHierarchyObject>& object, bool unregister,
                               bool alreadyDetached) {
    // An object without its self pointer is being destroyed already.
    if (!object || object->IsSelfGone())
        return;
    // A running group holding it keeps it to the group's end.
    KeepSnapshotMemberAlive(object);
    if (IInputServiceHook* input = GetInputServiceHook())
        input->ForgetObject(*object);
    if (IEditorModeListner* listener = GetEditorModeListener())
        listener->OnObjectDeleted(object);
    while (object->GetChildCount() > 0) {
        PrefetchNextToDestroy(object->GetChildren());
        CHierarchyObject* const first = object->GetChildren().front();
        const std::shared_ptr<CHierarchyObject> child = first->GetSelf();
        DestroyObject(child, true, false);
        // A child that refused must not stall the loop.
        if (object->GetChildCount() > 0 && object->GetChildren().front() == first)
            object->RemoveChildAt(0);
    }
    if (!alreadyDetached)
        DetachFromParent(object->GetParentObject(), object.get());
    // Copied, as it is still needed after Destroy.
    const KYVE_GUID guid = object->GetGuid();
    object->Destroy();
    if (unregister)
        UnregisterObjectGuid(guid);
    const std::shared_ptr<CHierarchyObject>* found = objects_.Find(guid);
    // After a class change the same identifier leads to the replacement, so the entry goes only if
    // it still holds this very object.
    if (found != nullptr && *found == object)
        objects_.Erase(guid);
}

// Children go first to last: the table slots of the one after next and the object
// after that load while the first is destroyed: one child ahead is too short a lead
// for slots at random places.
void CHierarchy::PrefetchNextToDestroy(const std::vector<CHierarchyObject*>& children) const {
    // In the next round this child has moved up to index 2, where its identifier is read; by then
    // its memory should have arrived.
    if (children.size() > 3)
        __builtin_prefetch(children[3]);
    if (children.size() > 2) {
        const KYVE_GUID& guid = children[2]->GetGuid();
        objects_.Prefetch(guid);
        PrefetchObjectGuid(guid);
    }
}

// Works on lists swapped out of the members, so that deletions queued by the hooks of a
// destruction do not change a list being walked.
void CHierarchy::RunPendingDeletions() {
    std::vector<std::shared_ptr<CHierarchyObject>> replaced;
    replaced.swap(pendingReplaced_);
    for (const auto& object : replaced)
        DestroyObject(object, false, true);
    std::vector<KYVE_GUID> pending;
    pending.swap(pendingDeletions_);
    // Last queued goes first: if a child was deleted and then its grandparent, the grandparent is
    // destroyed before the child, whose chain of parents pendingAncestors_ still holds.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (const std::shared_ptr<CHierarchyObject> owned = FindOwnedObject(*it)) {
            DestroyObject(owned, true, true);
            continue;
        }
        // No longer in the own table: if the object lives on in another hierarchy, that one
        // deletes it, and queues it if it is updating itself.
        std::shared_ptr<CHierarchyObject> elsewhere = DynamicCast<CHierarchyObject>(::Velto::FindObjectByGuid(*it));
        if (elsewhere && elsewhere->GetOwningHierarchy() != nullptr)
            elsewhere->GetOwningHierarchy()->DeleteObjectByGuid(*it);
    }
    // The lists' storage goes back for the next frame's deletions, unless new ones came meanwhile.
    replaced.clear();
    if (pendingReplaced_.empty())
        pendingReplaced_.swap(replaced);
    pending.clear();
    if (pendingDeletions_.empty())
        pendingDeletions_.swap(pending);
    // Deletions queued meanwhile still need their ancestors, so the chain is let go only when the
    // queue is empty.
    if (pendingDeletions_.empty())
        pendingAncestors_.clear();
}

namespace {

// Goes by the fields of the target class and takes those the source class has under the same
// qualified name with the same value type. Fields without such a match keep the value they were
// created with.
void CopyFieldValues(const CHierarchyObject& from, CHierarchyObject& to) {
    const std::shared_ptr<CClassTypeInfo>& fromClass = from.GetClassTypeInfo();
    const std::shared_ptr<CClassTypeInfo>& toClass = to.GetClassTypeInfo();
    if (!fromClass || !toClass)
        return;
    for (std::size_t index = 0; index < toClass->GetFieldCount(); ++index) {
        const std::shared_ptr<CClassField> field = toClass->GetField(index);
        const std::shared_ptr<CClassField> source = field ? fromClass->FindField(field->GetQualifiedName()) : nullptr;
        if (!source || !field->GetValueType() || source->GetValueType() != field->GetValueType())
            continue;
        const CRttiClass& fromObject = from;
        CRttiClass& toObject = to;
        if (const void* value = source->GetValueAddress(&fromObject))
            field->SetValue(&toObject, value, 0);
    }
}

// Each trigger with connections hands them to the trigger of the same name
// of the other object, when its class has that event.
void CarryTriggersOver(CHierarchyObject& from, CHierarchyObject& to) {
    for (std::shared_ptr<CTrigger> trigger = from.GetFirstTrigger(); trigger; trigger = trigger->GetNext()) {
        if (trigger->GetConnectionCount() == 0)
            continue;
        if (const std::shared_ptr<CTrigger> target = to.GetOrCreateTrigger(trigger->GetName())) {
            // The old connections are cleared only after a successful copy, so a failed one leaves
            // them where they were.
            if (target->CopyConnectionsFrom(trigger.get(), false))
                trigger->ClearConnections();
        }
    }
}

// Hidden children are kept if the class has a field for them, directly or as an event: "OnOpen"
// passes with a field "OnOpen" or "Events.OnOpen".
bool ClassTakesHiddenChild(const CClassTypeInfo& classInfo, const std::string& name) {
    if (classInfo.FindField(name))
        return true;
    const std::shared_ptr<CClassField> member = classInfo.FindField("Events." + name);
    return member != nullptr;
}

} // namespace

// Creates a replacement with the same identifier beside the old object, hands over values,
// connections and children, and only then lets the old one go. If the replacement cannot be made,
// null is returned and the old object stays in place. Asking for the class it already has returns
// the object itself.
std::shared_ptr<CHierarchyObject> CHierarchy::ChangeObjectClass(const std::shared_ptr<CHierarchyObject>& object,
                                                                const std::string& className) {
    if (!object)
        return nullptr;
    if (object->GetClassTypeInfo() && object->GetClassTypeInfo()->GetName() == className)
        return object;
    const std::shared_ptr<CHierarchyObject> parent = object->GetParent();
    // Count and position are read while the old object is still the only one of the two in the
    // list.
    const std::size_t childCount = parent ? parent->GetChildCount() : 0;
    const std::size_t position = parent ? parent->GetChildIndex(object.get()) : 0;
    const std::string name = object->GetName();
    const KYVE_GUID guid = object->GetGuid();

    // Lets CreateObject accept an identifier that is still owned; it is on for this one creation
    // only.
    replacingClass_ = true;
    const std::shared_ptr<CHierarchyObject> replacement = ReportMissingClass(*this, guid, name, className, parent, false);
    replacingClass_ = false;
    if (!replacement)
        return nullptr;
    CopyFieldValues(*object, *replacement);
    CopyFieldValues(*object, *replacement);
    CarryTriggersOver(*object, *replacement);

    const std::shared_ptr<CClassTypeInfo>& newClass = replacement->GetClassTypeInfo();
    while (object->GetChildCount() > 0) {
        PrefetchNextToDestroy(object->GetChildren());
        const std::shared_ptr<CHierarchyObject> child = object->GetChild(0);
        const bool moves = !child->IsHidden() || (newClass && ClassTakesHiddenChild(*newClass, child->GetName()));
        // A child the replacement cannot take (its name is used there) is dropped like a hidden one.
        if (!moves || !ReparentObject(child, replacement, false)) {
            // A child still in front was not moved, and has to leave the list here or the loop
            // would not end.
            if (object->GetChildCount() > 0 && object->GetChild(0) == child)
                object->RemoveChildAt(0);
        }
    }
    {
        ScopedLock lock(HierarchyCreationLock());
        if (updating_) {
            // The root's update may still be walking the old object.
            DetachFromParent(object->GetParentObject(), object.get());
            pendingReplaced_.push_back(object);
        } else {
            DestroyObject(object, false, false);
        }
    }
    // The replacement was created while the old object still had the name, so it may have been
    // given a suffixed one. Only now is the original free.
    replacement->Rename(name);
    if (parent) {
        // The replacement was added last. With 4 children and the old object at position 1, the
        // loop runs for steps 0 and 1, taking the replacement from index 3 to index 1.
        for (std::size_t step = 0; step + position + 1 < childCount; ++step)
            replacement->MoveBackward();
    }
    return replacement;
}

// Weak pointers, so the list keeps nothing alive: an object deleted between two rounds is simply
// passed over.
void CHierarchy::CollectForFinishing(std::vector<std::weak_ptr<CHierarchyObject>>& list) {
    list.clear();
    for (CHierarchyTreeWalk walk(GetRoot()); auto each = walk.Current(); walk.Next())
        list.push_back(each);
    collectionValid_ = true;
}

// Ends animations in the order in which they would have run out: each round stops those with the
// least time left, then updates by zero seconds so that what follows from them can happen,
// including new animations, which a later round finds.
void CHierarchy::FinishAllAnimations(const std::shared_ptr<CHierarchyObject>& object, std::uint32_t reason,
                                     bool includeGuarded) {
    finishReason_ = reason;
    finishingAnimations_ = true;
    finishIncludesGuarded_ = includeGuarded;
    finishingObject_ = object;
    if (IInputServiceHook* input = GetInputServiceHook())
        input->ClearKeyStates(true);
    std::vector<std::weak_ptr<CHierarchyObject>> list;
    CollectForFinishing(list);
    for (std::int32_t round = 0;; ++round) {
        // An object that never stops animating must not hang the pass.
        if (round == kFinishRoundCap) {
            VELTO_LOG(LogWarning, "Finishing all animations stopped after %d rounds; something still animates",
                      kFinishRoundCap);
            break;
        }
        std::vector<std::shared_ptr<CHierarchyObject>> selected;
        float smallest = std::numeric_limits<float>::max();
        for (const auto& weak : list) {
            const std::shared_ptr<CHierarchyObject> each = weak.lock();
            if (!each)
                continue;
            float remaining = 0.0f;
            if (!each->IsAnimating(remaining))
                continue;
            if (remaining < smallest) {
                smallest = remaining;
                selected.clear();
            }
            // The exact comparison is sound because smallest is a copy of one of these values.
            // With 0.5, 0.2 and 0.2 left, the first is dropped at the second, and both at 0.2 are
            // stopped together.
            if (remaining == smallest)
                selected.push_back(each);
        }
        if (selected.empty())
            break;
        for (const auto& each : selected)
            each->StopAnimations();
        Update(0.0f);
        if (!collectionValid_)
            CollectForFinishing(list);
    }
    finishingObject_.reset();
    finishingAnimations_ = false;
    finishIncludesGuarded_ = false;
}

// Advances the clocks, then the tree, then carries out the deletions asked for on the way. The
// flag goes off before those run, so a deletion made by a destruction hook takes effect at once.
void CHierarchy::Update(float seconds) {
    ScopedLock lock(HierarchyUpdateLock());
    totalTime_ += seconds;
    timeSinceEntered_ += seconds;
    lastStep_ = seconds;
    ++updatePass_;
    updating_ = true;
    if (const std::shared_ptr<CHierarchyObject> root = GetRoot())
        root->Update(seconds);
    updating_ = false;
    RunPendingDeletions();
}

void CHierarchy::Activate() {
    if (active_)
        return;
    // Set before the hooks, so that an object they create is activated by CreateObject.
    active_ = true;
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next())
        object->OnActivate();
    // A second walk, so that the late hook of an object runs after the first hook has gone through
    // the tree.
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next())
        object->OnActivatedLate();
    // Once the tree's neighbours (the project, the HUD) are there too; only while the warnings
    // go somewhere, as the walk visits every field.
    if (!dataChecked_ && !IsEditorMode() && IsLogSinkSet()) {
        dataChecked_ = true;
        CheckNamedDataWhenLoaded(GetRoot());
    }
}

void CHierarchy::Deactivate() {
    if (!active_)
        return;
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next())
        object->OnDeactivate();
    // Cleared after the hooks, which therefore still see an active hierarchy.
    active_ = false;
}

// Takes root_ directly, as GetRoot would make a root just to destroy it. The walk holds the
// current object, so it survives losing its table entry, and it noted the children on arrival, so
// Destroy on the parent does not hide them.
void CHierarchy::DestroyAll() {
    if (root_ != nullptr) {
        for (CHierarchyTreeWalk walk(root_->GetSelf()); auto object = walk.Current(); walk.Next()) {
            if (!object->IsInHierarchy())
                continue;
            const KYVE_GUID guid = object->GetGuid();
            KeepSnapshotMemberAlive(object);
            objects_.Erase(guid);
            object->Destroy();
            UnregisterObjectGuid(guid);
        }
    }
    nameRegistry_.clear();
    dataChecked_ = false;
    root_ = nullptr;
}

// Ends the hierarchy for good: without selfHeld_, later creations are refused and a second call
// does nothing.
void CHierarchy::Clear() {
    if (!selfHeld_)
        return;
    // The caller's reference keeps the hierarchy alive through the call.
    clearing_ = true;
    DestroyAll();
    pendingAncestors_.clear();
    self_.reset();
    engineCore_ = nullptr;
    clearing_ = false;
    selfHeld_ = false;
    iterationRecords_.Reset();
}

// The root's name in front is optional: under a root "Level", both "Level.Door.Handle" and
// "Door.Handle" find the handle. A first part equal to the root's name means the root, even if a
// child is called the same. Ignoring case applies to that first comparison alone.
std::shared_ptr<CHierarchyObject> CHierarchy::FindObjectByPathImpl(const std::string& path, bool rootNameNoCase) {
    const std::vector<std::string> names = SplitAt(path, '.');
    if (names.empty())
        return nullptr;
    std::shared_ptr<CHierarchyObject> object = GetRoot();
    if (!object)
        return nullptr;
    const std::string rootName = object->GetName();
    const bool isRoot = rootNameNoCase ? EqualsNoCase(rootName, names.front()) : rootName == names.front();
    if (!isRoot)
        object = object->FindChild(names.front());
    for (std::size_t index = 1; object && index < names.size(); ++index)
        object = object->FindChild(names[index]);
    return object;
}

std::shared_ptr<CHierarchyObject> CHierarchy::FindObjectByPath(const std::string& path) {
    return FindObjectByPathImpl(path, false);
}

std::shared_ptr<CHierarchyObject> CHierarchy::FindObjectByPathNoCase(const std::string& path) {
    return FindObjectByPathImpl(path, true);
}

// Asks the registry across hierarchies and then drops objects of other ones; FindOwnedObject reads
// the own table instead.
std::shared_ptr<CHierarchyObject> CHierarchy::FindObjectByGuid(const KYVE_GUID& guid) const {
    std::shared_ptr<CHierarchyObject> object = DynamicCast<CHierarchyObject>(::Velto::FindObjectByGuid(guid));
    if (!object || object->GetOwningHierarchy() != this)
        return nullptr;
    return object;
}

// Includes objects of derived classes, in tree order. The result is never null: without a class it
// is an empty collection.
std::shared_ptr<CHierarchyObjectCollection> CHierarchy::CollectObjectsOfClass(
    const std::shared_ptr<CClassTypeInfo>& classInfo) {
    ScopedLock lock(HierarchyCreationLock());
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    if (!classInfo)
        return collection;
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next()) {
        if (object->IsKindOf(classInfo.get()))
            collection->PushBack(object);
    }
    return collection;
}

std::shared_ptr<CHierarchyObjectCollection> CHierarchy::CollectObjectsOfSchemaClass(
    const std::shared_ptr<CRttiClass>& schema) {
    ScopedLock lock(HierarchyCreationLock());
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    if (!schema)
        return collection;
    const CClassTypeInfo* classInfo = schema->GetClassTypeInfo().get();
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next()) {
        const std::shared_ptr<CHierarchyObject> ownSchema = object->GetSelf();
        if (ownSchema && ownSchema->IsKindOf(classInfo))
            collection->PushBack(object);
    }
    return collection;
}

void CHierarchy::CollectAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& list) {
    list.clear();
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next())
        list.push_back(object);
}

// Adds to the list without clearing it first, unlike CollectAllObjects. False means only that
// there was no root.
bool CHierarchy::CollectAllPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    const std::shared_ptr<CHierarchyObject> root = GetRoot();
    if (!root)
        return false;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectAllObjects(objects);
    for (const auto& object : objects)
        object->CollectPropertyPairs(list);
    return true;
}

void CHierarchy::RegisterName(const std::string& name) {
    if (name.empty())
        return;
    // An existing entry is left as it is, so registering a name twice is harmless.
    nameRegistry_.emplace(name, std::make_pair(std::uint8_t{1}, std::uint8_t{1}));
}

std::vector<std::string> CHierarchy::GetRegisteredNames() const {
    std::vector<std::string> names;
    names.reserve(nameRegistry_.size());
    for (const auto& entry : nameRegistry_)
        names.push_back(entry.first);
    return names;
}

// Called for its effect: GetRoot makes the root if it is missing.
void CHierarchy::NotifyRoot() { GetRoot(); }

void CHierarchy::HandToOwner(const std::shared_ptr<CHierarchyObject>& object) {
    const std::shared_ptr<CHierarchyObject> owner = GetOwner();
    if (IHierarchyOwner* hooks = AsHierarchyOwner(owner.get()))
        hooks->AddToRegistrationList(object);
}

// Visits parents before children and first children first, starting with the given object; a null
// start ends the walk at once. The current object is held by a counted reference, the waiting ones
// only weakly, so the tree may lose objects during the walk.
CHierarchyTreeWalk::CHierarchyTreeWalk(const std::shared_ptr<CHierarchyObject>& start) : current_(start) {
    pending_.reserve(128);
    if (start)
        PushChildren(*start);
}

void CHierarchyTreeWalk::PushChildren(const CHierarchyObject& object) {
    const std::vector<CHierarchyObject*>& children = object.GetChildren();
    // Pushed in reverse, because the list is taken from the back. For a root with children A and
    // B, where A has A1, the list is B, A; then A is visited and it is B, A1; so the order is
    // root, A, A1, B.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        pending_.push_back((*it)->GetSelf());
}

void CHierarchyTreeWalk::Next() {
    // Objects that ended since they were noted are skipped, and their children with them.
    while (!pending_.empty()) {
        std::shared_ptr<CHierarchyObject> next = pending_.back().lock();
        pending_.pop_back();
        if (next) {
            current_ = next;
            // The children are noted before the caller handles their parent, so those the parent
            // gains while being handled are not visited by this walk.
            PushChildren(*next);
            return;
        }
    }
    current_.reset();
}

} // namespace Velto
