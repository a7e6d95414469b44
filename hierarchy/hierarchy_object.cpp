#include "hierarchy/hierarchy_object.h"

#include "core/editor_mode_listener.h"
#include "core/kyve_interface.h"
#include "core/text_key.h"
#include "core/thread.h"
#include "hierarchy/delayed_call.h"
#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_owner.h"
#include "hierarchy/hierarchy_root.h"
#include "hierarchy/input_target_hook.h"
#include "hierarchy/input_target_search.h"
#include "hierarchy/iteration_record.h"
#include "hierarchy/pass_prefetch.h"
#include "hierarchy/sound_hook.h"
#include "hierarchy/visible_object.h"
#include "hierarchy/widget_input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CHierarchyObject, CRttiClass, "CHierarchyObject", 0);

namespace {

// The live-object count is kept per thread: each thread adds into a word that only it
// writes, so building an object takes no locked instruction (one right after the
// constructor's stores waited for all of them to reach memory). Words are never freed; a
// word whose thread has ended is taken over, balance and all, by the next thread to count.
struct SLiveCountWord {
    std::atomic<std::int64_t> balance{0};
    std::atomic<bool> taken{true};
    SLiveCountWord* next = nullptr;
};
std::atomic<SLiveCountWord*> liveCountWords{nullptr};
// Counts made on a thread after it gave its word back (destructors run at its exit).
std::atomic<std::int64_t> lateLiveCount{0};

SLiveCountWord* TakeLiveCountWord() {
    for (SLiveCountWord* word = liveCountWords.load(std::memory_order_acquire); word; word = word->next) {
        bool expected = false;
        if (word->taken.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
            return word;
    }
    auto* word = new SLiveCountWord;
    SLiveCountWord* head = liveCountWords.load(std::memory_order_relaxed);
    do {
        word->next = head;
    } while (!liveCountWords.compare_exchange_weak(head, word, std::memory_order_release, std::memory_order_relaxed));
    return word;
}

struct SThreadLiveCount {
    SLiveCountWord* word = nullptr;
    ~SThreadLiveCount();
};
thread_local SThreadLiveCount threadLiveCount;
thread_local bool threadLiveCountGiven = false;

SThreadLiveCount::~SThreadLiveCount() {
    threadLiveCountGiven = true;
    if (word != nullptr)
        word->taken.store(false, std::memory_order_release);
}

void AddLiveObjects(std::int64_t delta) {
    if (threadLiveCountGiven) {
        lateLiveCount.fetch_add(delta, std::memory_order_relaxed);
        return;
    }
    SThreadLiveCount& own = threadLiveCount;
    if (own.word == nullptr)
        own.word = TakeLiveCountWord();
    own.word->balance.store(own.word->balance.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

// Classes of higher layers, recognised by their registered names.
bool IsOfNamedClass(const CHierarchyObject& object, std::string_view className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo && object.IsKindOf(classInfo.get());
}

bool IsWidget(const CHierarchyObject& object) { return IsOfNamedClass(object, "CWidget"); }

// A widget whose input is off, or one the active-widgets filter rejects,
// neither takes input nor blocks.
bool IsInputPassedOver(const CHierarchyObject& widget) {
    if (const auto* input = dynamic_cast<const IWidgetInput*>(&widget); input != nullptr && !input->IsInputEnabled())
        return true;
    IInputTargetHook* hook = GetInputTargetHook();
    return hook != nullptr && !hook->IsWidgetAllowed(widget);
}

std::shared_ptr<CHierarchyObject> SharedOf(const CHierarchyObject* object) {
    return object ? object->GetSelf() : nullptr;
}

} // namespace

// A warm pointer move neither copies nor allocates.
constinit thread_local CInputSearchWalk* CInputSearchWalk::innermost_ = nullptr;

void CInputSearchWalk::CopyListForWalks(const CHierarchyObject* object, const std::vector<CHierarchyObject*>& live) {
    if (innermost_ == nullptr) [[likely]]
        return;
    for (CInputSearchWalk* walk = innermost_; walk != nullptr; walk = walk->outer_) {
        if (walk->object_ != object || walk->copied_)
            continue;
        walk->copy_ = live;
        walk->children_ = walk->copy_.data();
        walk->copied_ = true;
    }
}

// The search waits mostly on memory: each child lies apart on the heap and is read line by
// line, and each list's walk waits for its children before it can ask for theirs. Asking for
// a list's children at once, and for their own lists of children, lets the reads overlap. A 2D
// object's search reads its first line (flags), the walks' line (the list of children), and
// the lines from the links to the end of what its hit test reads (dirty marks, inverse, size);
// a widget's active-area offset follows the 2D object. The lines are asked for by address
// alone: a prefetch past a smaller object reads nothing it needs and faults on nothing.
void PrefetchForInputSearch(CHierarchyObject* const* children, std::size_t count) {
    constexpr std::size_t kAhead = 16;
    constexpr std::size_t kLine = SHierarchyObjectLayout::kLineBytes;
    constexpr std::size_t kWalk = SHierarchyObjectLayout::kWalkLine;
    constexpr std::size_t kLinks = SHierarchyObjectLayout::SearchLinks();
    constexpr std::size_t kSearchEnd = CHierarchyObject2D::InputSearchEnd();
    constexpr std::size_t kWidget = sizeof(CHierarchyObject2D) + sizeof(void*);
    static_assert(kLinks < kSearchEnd && kSearchEnd <= sizeof(CHierarchyObject2D));
    const std::size_t ahead = count < kAhead ? count : kAhead;
    for (std::size_t done = 0; done < ahead; ++done) {
        const char* bytes = reinterpret_cast<const char*>(children[count - 1 - done]);
        PrefetchLine(bytes);
        PrefetchLine(bytes + kWalk);
        for (std::size_t offset = kLinks; offset < kSearchEnd; offset += kLine)
            PrefetchLine(bytes + offset);
        PrefetchLine(bytes + kSearchEnd - 1);
        PrefetchLine(bytes + kWidget);
    }
    for (std::size_t done = 0; done < ahead; ++done)
        children[count - 1 - done]->PrefetchChildList();
}

namespace {
constinit InputChildrenSearch inputChildrenSearch = nullptr;
} // namespace

void SetInputChildrenSearch(InputChildrenSearch search) { inputChildrenSearch = search; }

// The plain walk of a child's visibility is this loop: the flag, then the nearest visible
// ancestor's answer.
bool InheritedInputVisibility(const CHierarchyObject& object) {
    for (const CHierarchyObject* up = &object; up != nullptr; up = up->GetParentObject()) {
        const CVisibleObject* visible = up->AsVisibleObject();
        if (visible == nullptr)
            continue;
        if (!visible->HasPlainVisibility())
            return visible->IsVisible();
        if (!visible->IsVisibleLocal())
            return false;
    }
    return true;
}

std::shared_ptr<CHierarchyObject> FinishInputTargetSearch(CHierarchyObject& object, bool& outFound) {
    if (!IsWidget(object) || IsInputPassedOver(object))
        return nullptr;
    outFound = true;
    return object.GetSelf();
}

bool IsWidgetPassedOverByInput(const CHierarchyObject& object) { return IsWidget(object) && IsInputPassedOver(object); }

bool CHierarchyObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The timer group: a field without value that the editor offers timers under.
    ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", "Timers")), kFieldFlagEditorKind1);
    classInfo->AddFunction(
        MakeFunctionDef("GetChildCount", &CHierarchyObject::GetChildCountForScript, kFunctionKindConsole));
    return true;
}

std::int32_t CHierarchyObject::GetChildCountForScript() const { return static_cast<std::int32_t>(GetChildCount()); }

CHierarchyObject::CHierarchyObject() { AddLiveObjects(1); }

CHierarchyObject::~CHierarchyObject() {
    ForgetSnapshotMember(this);
    // Another object may take this address, with hit data and a stamp of its own.
    NoteHitDataChanged();
    AdvanceLinkEpoch();
    if (stampCached_)
        EndStampCaches();
    AddLiveObjects(-1);
}

std::int64_t CHierarchyObject::GetLiveObjectCount() {
    std::int64_t count = lateLiveCount.load(std::memory_order_relaxed);
    for (const SLiveCountWord* word = liveCountWords.load(std::memory_order_acquire); word; word = word->next)
        count += word->balance.load(std::memory_order_relaxed);
    return count;
}

std::string CHierarchyObject::GetName() const { return name_; }

bool CHierarchyObject::IsSameClassAs(const CRttiClass* object) const {
    return object != nullptr && IsKindOf(object->GetClassTypeInfo().get());
}

std::shared_ptr<IHierarchy> CHierarchyObject::GetHierarchy() const {
    return hierarchy_ ? hierarchy_->GetSelfPointer() : nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetSelf() const {
    return std::static_pointer_cast<CHierarchyObject>(LockSelf());
}

std::string CHierarchyObject::GetFullPath() const {
    if (parent_ == nullptr)
        return GetName();
    return parent_->GetFullPath() + "." + GetName();
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetParent() const { return SharedOf(parent_); }

std::size_t CHierarchyObject::GetChildCount() const { return children_.size(); }

std::shared_ptr<CHierarchyObject> CHierarchyObject::FindChild(const std::string& name) const {
    CHierarchyObject* child = FindChildObject(name);
    return child ? child->GetSelf() : nullptr;
}

CHierarchyObject* CHierarchyObject::FindChildObject(const std::string& name) const {
    // Names are mostly short and of equal length under one parent ("Item1234"): each sibling
    // costs a length test and a few word compares.
    const CTextKey key(name);
    for (CHierarchyObject* child : children_) {
        // The stored name is read in place: a copy through GetName per child per creation
        // was most of the unique-name check.
        const bool matches = child->storedNameIsName_ ? key.Matches(child->name_, name) : child->GetName() == name;
        if (matches)
            return child;
    }
    return nullptr;
}

bool CHierarchyObject::IsNamedUnderPrefix(const std::string& prefix) const {
    const auto under = [&prefix](const std::string& name) {
        return name.size() > prefix.size() && name[prefix.size()] == '_' &&
               name.compare(0, prefix.size(), prefix) == 0;
    };
    return storedNameIsName_ ? under(name_) : under(GetName());
}

bool CHierarchyObject::IsNamedJoined(std::string_view prefix, std::string_view rest) const {
    const auto joined = [&](std::string_view name) {
        return name.size() == prefix.size() + rest.size() && name.starts_with(prefix) && name.ends_with(rest);
    };
    return storedNameIsName_ ? joined(name_) : joined(GetName());
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index]->GetSelf() : nullptr;
}

std::size_t CHierarchyObject::GetChildIndex(const CHierarchyObject* child) const {
    for (std::size_t index = 0; index < children_.size(); ++index) {
        if (children_[index] == child)
            return index;
    }
    return kNotAChild;
}

bool CHierarchyObject::IsChildOf(const CHierarchyObject* parent) const { return parent_ == parent; }

bool CHierarchyObject::IsDescendantOf(const CHierarchyObject* ancestor) const {
    for (const CHierarchyObject* up = parent_; up != nullptr; up = up->parent_) {
        if (up == ancestor)
            return true;
    }
    return false;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::FindAncestorOfClass(const CClassTypeInfo* classInfo) const {
    if (classInfo == nullptr)
        return nullptr;
    for (CHierarchyObject* up = parent_; up != nullptr; up = up->parent_) {
        if (up->IsKindOf(classInfo))
            return up->GetSelf();
    }
    return nullptr;
}

std::int32_t CHierarchyObject::GetIndexInParent(const CHierarchyObject* object) const {
    if (parent_ != nullptr) {
        const std::size_t index = parent_->GetChildIndex(object);
        return index == kNotAChild ? -1 : static_cast<std::int32_t>(index);
    }
    if (hierarchy_ != nullptr && hierarchy_->HasRoot()) {
        const std::shared_ptr<CHierarchyObject> root = hierarchy_->GetRoot();
        if (root.get() == object)
            return 0;
    }
    return -1;
}

bool CHierarchyObject::Rename(const std::string& name) {
    if (name == name_)
        return true;
    if (parent_ != nullptr) {
        if (parent_->FindChild(name))
            return false;
    } else if (hierarchy_ != nullptr) {
        if (hierarchy_->FindObjectByPath(name))
            return false;
    } else {
        // Neither parent nor hierarchy: outside the contract.
        return false;
    }
    {
        ScopedLock lock(ChildListLock());
        name_ = name;
        AdvanceNameStamps();
    }
    if (IEditorModeListner* listener = GetEditorModeListener())
        listener->OnObjectRenamed(GetSelf());
    return true;
}

void CHierarchyObject::SetName(const std::string& name) {
    name_ = name;
    AdvanceNameStamps();
}

void CHierarchyObject::AdvanceTreeStamp() {
    NoteHitDataChanged();
    if (++treeStamp_ == 0 && stampCached_) [[unlikely]]
        EndStampCaches();
}

// The parent's list of children reads differently with the new name.
void CHierarchyObject::AdvanceNameStamps() {
    AdvanceTreeStamp();
    if (parent_ != nullptr)
        parent_->AdvanceTreeStamp();
}

bool CHierarchyObject::MoveBackward() {
    if (parent_ == nullptr || !parent_->MoveChildBackward(this))
        return false;
    if (IEditorModeListner* listener = GetEditorModeListener())
        listener->OnObjectMovedBackward(GetSelf());
    return true;
}

bool CHierarchyObject::MoveForward() {
    if (parent_ == nullptr || !parent_->MoveChildForward(this))
        return false;
    if (IEditorModeListner* listener = GetEditorModeListener())
        listener->OnObjectMovedForward(GetSelf());
    return true;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::CreateChild(const std::string& className,
                                                                const std::string& name) {
    if (hierarchy_ == nullptr)
        return nullptr;
    return hierarchy_->NewObject(name, className, GetSelf());
}

bool CHierarchyObject::Reparent(const std::shared_ptr<CHierarchyObject>& newParent, bool keepAbsolutePosition) {
    if (newParent.get() == parent_)
        return true;
    if (hierarchy_ == nullptr)
        return false;
    return hierarchy_->ReparentObject(GetSelf(), newParent, keepAbsolutePosition);
}

void CHierarchyObject::SnapshotForEdit() {
    busyMarksValid_ = false;
    if (iteration_ != nullptr)
        iteration_->TakeSnapshot(children_);
    CInputSearchWalk::CopyListForWalks(this, children_);
}

void CHierarchyObject::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    if (!child)
        return;
    ScopedLock lock(ChildListLock());
    SnapshotForEdit();
    children_.push_back(child.get());
    AdvanceTreeStamp();
    // A walk that ran already has not seen it: this object and its ancestors are walked again.
    child->updateIdle_ = false;
    childrenIdle_ = false;
    WakeUpdate();
}

void CHierarchyObject::WakeFromIdle() {
    updateIdle_ = false;
    for (CHierarchyObject* up = parent_; up != nullptr; up = up->parent_) {
        // Its marks may leave the woken child out.
        up->busyMarksValid_ = false;
        if (!up->updateIdle_) {
            up->childrenIdle_ = false;
            return;
        }
        up->updateIdle_ = false;
    }
}

void CHierarchyObject::RemoveChildAtLocked(std::size_t index) {
    SnapshotForEdit();
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    AdvanceTreeStamp();
}

void CHierarchyObject::RemoveChildAt(std::size_t index) {
    ScopedLock lock(ChildListLock());
    if (index < children_.size())
        RemoveChildAtLocked(index);
}

void CHierarchyObject::RemoveChild(const std::shared_ptr<CHierarchyObject>& child) { RemoveChild(child.get()); }

// Through RemoveChildAt, so classes that index their children hear of it.
void CHierarchyObject::RemoveChild(const CHierarchyObject* child) {
    ScopedLock lock(ChildListLock());
    const std::size_t index = GetChildIndex(child);
    if (index != kNotAChild)
        RemoveChildAt(index);
}

void CHierarchyObject::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    parent_ = parent.get();
    NoteHitDataChanged();
    AdvanceLinkEpoch();
    IEditorModeListner* listener = GetEditorModeListener();
    if (listener != nullptr && listener->HearsChanges())
        listener->OnObjectReparented(GetSelf(), parent, parent ? parent->GetHierarchy() : nullptr);
}

void CHierarchyObject::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    hierarchy_ = hierarchy.get();
    NoteHitDataChanged();
    AdvanceLinkEpoch();
    SetFlags(kObjectInHierarchy, GetEngineCore() != nullptr && hierarchy_ != nullptr);
}

namespace {
// Where this thread's last one-step move left its child. A child is in its parent's list once,
// so when the hint holds it there, that is its place: a sort walking one child along its
// siblings step by step finds it at once instead of searching the list at every step.
thread_local std::size_t lastMovedChildIndex = 0;
} // namespace

bool CHierarchyObject::MoveChildBackward(const CHierarchyObject* child) {
    ScopedLock lock(ChildListLock());
    std::size_t index = lastMovedChildIndex;
    if (index < 1 || index >= children_.size() || children_[index] != child) {
        index = 1;
        while (index < children_.size() && children_[index] != child)
            ++index;
        if (index >= children_.size())
            return false;
    }
    // A reorder moves a search walking the list onto a copy; an update walk sees it.
    CInputSearchWalk::CopyListForWalks(this, children_);
    busyMarksValid_ = false;
    std::swap(children_[index], children_[index - 1]);
    AdvanceTreeStamp();
    lastMovedChildIndex = index - 1;
    return true;
}

bool CHierarchyObject::MoveChildForward(const CHierarchyObject* child) {
    ScopedLock lock(ChildListLock());
    std::size_t index = lastMovedChildIndex;
    if (index + 1 >= children_.size() || children_[index] != child) {
        // The last place before the end that holds it.
        index = children_.size();
        do {
            if (index < 2)
                return false;
            --index;
        } while (children_[index - 1] != child);
        --index;
    }
    CInputSearchWalk::CopyListForWalks(this, children_);
    busyMarksValid_ = false;
    std::swap(children_[index], children_[index + 1]);
    AdvanceTreeStamp();
    lastMovedChildIndex = index + 1;
    return true;
}

void CHierarchyObject::OnCreated(bool) {}
void CHierarchyObject::OnLoaded() {}
void CHierarchyObject::OnActivate() {}
void CHierarchyObject::OnActivatedLate() {}
void CHierarchyObject::OnDeactivate() {}
void CHierarchyObject::OnEnter() {}
void CHierarchyObject::OnLeave() {}
void CHierarchyObject::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>&, std::int32_t) {}

void CHierarchyObject::Destroy() {
    std::vector<CHierarchyObject*> children;
    {
        ScopedLock lock(ChildListLock());
        children = children_;
        // A leaf's list is emptied under the same hold.
        if (children.empty()) {
            SnapshotForEdit();
            children_.clear();
            AdvanceTreeStamp();
        }
    }
    if (!children.empty()) {
        for (CHierarchyObject* child : children) {
            if (hierarchy_ != nullptr)
                hierarchy_->DeleteObjectByGuid(child->GetGuid());
        }
        ScopedLock lock(ChildListLock());
        SnapshotForEdit();
        children_.clear();
        AdvanceTreeStamp();
    }
    parent_ = nullptr;
    hierarchy_ = nullptr;
    NoteHitDataChanged();
    AdvanceLinkEpoch();
    ClearFlags(kObjectInHierarchy);
}

void CHierarchyObject::ClearBusyMarks(std::size_t count) {
    busyMarks_ = 0;
    const std::size_t words = count > 64 ? (count - 64 + 63) / 64 : 0;
    // Kept storage: a list that keeps its length, or shrinks, allocates nothing.
    if (words > moreBusyWords_) {
        moreBusyMarks_ = std::make_unique<std::uint64_t[]>(words);
        moreBusyWords_ = static_cast<std::uint32_t>(words);
        return;
    }
    std::fill_n(moreBusyMarks_.get(), words, std::uint64_t{0});
}

std::size_t CHierarchyObject::NextBusyChild(std::size_t index, std::size_t count) const {
    while (index < count) {
        const std::size_t shift = index % 64;
        const std::uint64_t word = (index < 64 ? busyMarks_ : moreBusyMarks_[(index - 64) / 64]) >> shift;
        if (word != 0)
            return index + static_cast<std::size_t>(std::countr_zero(word));
        index += 64 - shift;
    }
    return count;
}

void CHierarchyObject::UpdateChildren(float seconds) {
    const auto childrenIdle = [this] { return childrenIdle_; };
    // The last walk's marks hold and mark no child: a walk would visit none, so none is read.
    // Not while a walk of this list runs, whose record stays as it is.
    if (busyMarksValid_ && iteration_ == nullptr && NextBusyChild(0, children_.size()) == children_.size()) {
        childrenIdle_ = true;
        MarkUpdateIdleIf<CHierarchyObject>(childrenIdle);
        MarkUpdateIdleIf<CVisibleObject>(childrenIdle);
        return;
    }
    // Without a hierarchy there is no pool; such a walk borrows its own record.
    SIterationRecord ownRecord;
    CIterationRecordPool* pool = hierarchy_ ? &hierarchy_->GetIterationRecordPool() : nullptr;
    SIterationRecord* record = pool ? pool->Acquire() : &ownRecord;
    iteration_ = record;
    record->snapshotTaken = false;
    CHierarchyObject* const* const begin = children_.data();
    const std::size_t count = children_.size();
    record->cursor = begin;
    record->end = begin + count;
    // Wakes meanwhile clear it again.
    childrenIdle_ = true;
    // The marks of the last walk may be read while nothing has cleared them; this walk writes
    // them afresh, and they hold for the next walk unless an edit or wake clears them meanwhile.
    const bool readMarks = busyMarksValid_;
    if (!readMarks)
        ClearBusyMarks(count);
    busyMarksValid_ = true;
    // The first busy child is found by the loop's own scan.
    std::size_t index = 0;
    while (record->cursor != record->end) {
        if (readMarks && busyMarksValid_) {
            // Unmarked children are idle, and none has woken since: passed by unread. Marks are
            // written only at the visited index, so those ahead stay as found. A walk of the
            // same list run meanwhile (its own record) may have written them: scanned afresh.
            // The busy children ahead are not asked for: a look-ahead that reads their lines
            // waits for them as the visit would, and cost more than it saved.
            index = NextBusyChild(index, count);
            if (index == count)
                break;
            record->cursor = begin + index;
        } else {
            CPassPrefetch::AdvanceUpdate(record->cursor, record->end);
        }
        CHierarchyObject* child = *record->cursor;
        if (!child->updateIdle_) {
            child->Update(seconds);
            // A child's update may destroy it, which first takes it out of this list: once the
            // list has changed, the child is not read again and counts as busy.
            if (record->snapshotTaken || !child->updateIdle_)
                childrenIdle_ = false;
        }
        if (!record->snapshotTaken)
            SetBusyMark(index, !child->updateIdle_);
        ++record->cursor;
        ++index;
    }
    iteration_ = nullptr;
    if (pool)
        pool->Release();
    // Plain objects' update is this walk.
    MarkUpdateIdleIf<CHierarchyObject>(childrenIdle);
    MarkUpdateIdleIf<CVisibleObject>(childrenIdle);
}

void CHierarchyObject::Render() {
    for (CHierarchyObject* child : children_)
        child->Render();
}

std::shared_ptr<IGfxObject2D> CHierarchyObject::CreateGfxObject(std::int32_t) { return nullptr; }

void CHierarchyObject::SetScene(const std::shared_ptr<IGfxScene2D>& scene, bool recurse) {
    if (!recurse)
        return;
    for (CHierarchyObject* child : children_)
        child->SetScene(scene, true);
}

void CHierarchyObject::RefreshSubtree() {
    for (CHierarchyObject* child : children_)
        child->RefreshSubtree();
}

void CHierarchyObject::RefreshVisibility() {}
void CHierarchyObject::OnConsoleCommand(const std::string&) {}
void CHierarchyObject::VisitOwnProperties() {}
void CHierarchyObject::VisitPathProperties() {}

void CHierarchyObject::OnNotification(const std::shared_ptr<CClassField>&) {}

void CHierarchyObject::DeliverNotification(const std::shared_ptr<CClassField>& field, bool deliver) {
    if (field && deliver && field->GetValueKind() > 1)
        OnNotification(field);
}

Matrix4 CHierarchyObject::GetWorldMatrix() const { return Matrix4::Identity(); }

bool CHierarchyObject::ConnectTimerEvent(const std::shared_ptr<CHierarchyObject>& timer,
                                         const std::string& functionName) {
    return timer && timer->ConnectTrigger("OnTimer", GetSelf(), functionName, false);
}

bool CHierarchyObject::ContainsPoint(const vec2&) const { return true; }
bool CHierarchyObject::IsVisible() const { return true; }
bool CHierarchyObject::IsEnabled() const { return true; }

std::shared_ptr<CHierarchyObject> CHierarchyObject::FindInputTarget(const vec2& position, bool all,
                                                                    bool& outFound) {
    const bool selfHit = ContainsPoint(position);
    // Most objects searched are leaves, and most of those miss: they need nothing more.
    if (children_.empty())
        return selfHit ? FinishInputTargetSearch(*this, outFound) : nullptr;
    if (InputChildrenSearch search = inputChildrenSearch) {
        std::shared_ptr<CHierarchyObject> target;
        if (search(*this, position, all, selfHit, outFound, target))
            return target;
    }
    return SearchChildrenForInputTarget<void>(*this, position, all, selfHit, outFound);
}

void CHierarchyObject::OnKeyDown(std::int32_t, std::uint32_t, bool&) {}
void CHierarchyObject::OnKeyUp(std::int32_t, std::uint32_t, bool&) {}
void CHierarchyObject::OnChar(std::uint32_t, bool&) {}
void CHierarchyObject::OnPointerDown(const std::shared_ptr<CHierarchyObject>&, const vec2&, std::int32_t) {}
void CHierarchyObject::OnPointerUp(const std::shared_ptr<CHierarchyObject>&, const vec2&, std::int32_t) {}
void CHierarchyObject::OnPointerMove(const std::shared_ptr<CHierarchyObject>&, const vec2&, std::uint32_t) {}
void CHierarchyObject::OnWheel(const std::shared_ptr<CHierarchyObject>&, std::int32_t, std::uint32_t) {}
void CHierarchyObject::OnPointerClick(const std::shared_ptr<CHierarchyObject>&, const vec2&, std::int32_t) {}
void CHierarchyObject::OnPointerTap(const std::shared_ptr<CHierarchyObject>&, const vec2&) {}
void CHierarchyObject::OnGestureBegan(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo&) {}
void CHierarchyObject::OnGestureChanged(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo&) {}
void CHierarchyObject::OnGestureEnded(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo&) {}
void CHierarchyObject::OnGestureCancelled(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo&) {}
void CHierarchyObject::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>&, const SGestureEventInfo&) {}

std::shared_ptr<ISoundInstance> CHierarchyObject::PlaySound(const std::string& name) {
    ISoundHook* hook = GetSoundHook();
    return hook ? hook->PlaySound(name).lock() : nullptr;
}

bool CHierarchyObject::PlayNamedSound(const std::string& name) {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    IHierarchyOwner* hooks = AsHierarchyOwner(owner.get());
    if (hooks == nullptr)
        return false;
    if (hooks->IsSwitchPending())
        return true;
    return hooks->PlayMechanicsSound(name);
}

void CHierarchyObject::NotifyById(std::int32_t number) {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    if (IHierarchyOwner* hooks = AsHierarchyOwner(owner.get()))
        hooks->PlayMechanicsSoundById(number);
}

void CHierarchyObject::RegisterMechanicsSound(const std::string& name) {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    if (IHierarchyOwner* hooks = AsHierarchyOwner(owner.get()))
        hooks->RegisterMechanicsSound(name);
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetHierarchyOwner() const {
    return hierarchy_ ? hierarchy_->GetOwner() : nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetScene() const { return SharedOf(FindSceneObject()); }

CHierarchyObject* CHierarchyObject::FindSceneObject() const {
    if (parent_ == nullptr)
        return nullptr;
    // Looked up again only when the class map changed: every top-level object asks on every
    // matrix rebuild and every move.
    thread_local std::uint64_t generation = 0;
    thread_local const CClassTypeInfo* sceneClass = nullptr;
    if (const std::uint64_t now = GetClassMapGeneration(); now != generation || sceneClass == nullptr) {
        sceneClass = FindClass("CBaseScene2D").get();
        generation = now;
    }
    if (sceneClass == nullptr)
        return nullptr;
    for (CHierarchyObject* up = parent_; up != nullptr; up = up->parent_) {
        if (up->IsKindOf(sceneClass))
            return up;
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetZoomContent() const {
    for (const CHierarchyObject* up = this; up != nullptr; up = up->parent_) {
        if (IsOfNamedClass(*up, "CZoomContent"))
            return up->GetSelf();
    }
    return nullptr;
}

bool CHierarchyObject::IsFirstEnter() const {
    if (hierarchy_ == nullptr)
        return false;
    const std::shared_ptr<CHierarchyRoot> root = DynamicCast<CHierarchyRoot>(hierarchy_->GetRoot());
    return root && root->IsFirstEnterFlagSet();
}

std::shared_ptr<IDelayedCallQueue> CHierarchyObject::GetDelayedCallQueue() const {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    IHierarchyOwner* hooks = AsHierarchyOwner(owner.get());
    return hooks ? hooks->GetDelayedCallQueue() : nullptr;
}

void CHierarchyObject::InvokeDelayedCall(const std::shared_ptr<CHierarchyObject>& target, std::function<void()> call,
                                         float delaySeconds) {
    const std::shared_ptr<IDelayedCallQueue> queue = GetDelayedCallQueue();
    if (!queue)
        return;
    auto record = std::make_shared<CDelayedCall>(target, std::move(call));
    record->SetDelay(delaySeconds);
    queue->Add(record);
}

bool CHierarchyObject::HasMarkedProperty() const { return false; }

bool CHierarchyObject::CollectPropertyValues(const std::string&, std::int32_t, std::vector<std::string>& list,
                                             const std::string&) {
    const std::shared_ptr<IProperty> font = FindProperty("Font Name", "");
    if (!font)
        return false;
    list.push_back(font->GetText());
    return true;
}

bool CHierarchyObject::Validate(IValidationReport&) { return true; }

void CHierarchyObject::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    const std::shared_ptr<IProperty> font = FindProperty("Font Name", "");
    if (!font)
        return;
    const std::string fontName = font->GetText();
    const std::size_t count = GetPropertyCount();
    for (std::size_t index = 0; index < count; ++index) {
        const std::shared_ptr<IProperty> property = GetProperty(index);
        // Text keys are the localisable texts.
        if (property && property->IsStringWithFlag8())
            list.emplace_back(fontName, property->GetText());
    }
}

void CHierarchyObject::CollectCodeResourceNames(std::vector<std::string>&, std::vector<std::string>&) const {}

bool CHierarchyObject::IsAnimating(float&) const {
    return IsAnimating();
}

} // namespace Velto
