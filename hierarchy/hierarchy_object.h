#pragma once
// CHierarchyObject: the base of every object that lives in a tree. The
// hierarchy owns it through its object table; the links of the tree (parent,
// children, hierarchy) are plain pointers, turned into shared pointers only
// when an object is handed out.
#include "hierarchy/matrix4.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_class.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Velto {

class CClassField;
class CHierarchy;
class CHierarchyObject2D;
class CHierarchyObjectCollection;
class CVisibleObject;
class IDelayedCallQueue;
class IGfxObject2D;
class IGfxScene2D;
class ISoundInstance;
class IValidationReport;
struct SGestureEventInfo;
struct SIterationRecord;

// GetChildIndex of an object that is not a child.
constexpr std::size_t kNotAChild = static_cast<std::size_t>(-1);

// Asks the processor for the cache line holding the address; no state changes. An asm
// statement where there is one: GCC drops calls of inline helpers whose only effect is
// the prefetch builtin.
inline void PrefetchLine(const void* address) {
#if defined(__GNUC__) && defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

class CHierarchyObject : public CRttiClass {
public:
    CHierarchyObject();
    ~CHierarchyObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Hierarchy objects alive in the process.
    static std::int64_t GetLiveObjectCount();

    // Tree queries; no lock is taken.
    std::string GetName() const override;
    // This object's class is the other's class or derives from it.
    bool IsSameClassAs(const CRttiClass* object) const override;
    std::shared_ptr<IHierarchy> GetHierarchy() const override;
    CHierarchy* GetOwningHierarchy() const { return hierarchy_; }
    std::shared_ptr<CHierarchyObject> GetSelf() const override;
    std::string GetFullPath() const override;
    std::shared_ptr<CHierarchyObject> GetParent() const override;
    CHierarchyObject* GetParentObject() const { return parent_; }
    std::size_t GetChildCount() const override;
    // The registered "GetChildCount": the virtual count as an int.
    std::int32_t GetChildCountForScript() const;
    // First child whose GetName is byte-for-byte the name.
    std::shared_ptr<CHierarchyObject> FindChild(const std::string& name) const override;
    // FindChild without the counted copy, for walks that run no code meanwhile.
    CHierarchyObject* FindChildObject(const std::string& name) const;
    // The name starts with prefix and '_' ("<prefix>_..."), read in place where it can be.
    bool IsNamedUnderPrefix(const std::string& prefix) const;
    // The name is prefix followed by rest, read in place where it can be.
    bool IsNamedJoined(std::string_view prefix, std::string_view rest) const;
    // Empty outside 0 .. count - 1.
    std::shared_ptr<CHierarchyObject> GetChild(std::size_t index) const override;
    // kNotAChild when absent.
    std::size_t GetChildIndex(const CHierarchyObject* child) const override;
    const std::vector<CHierarchyObject*>& GetChildren() const { return children_; }
    // Moves on every change of the child list (add, remove, reorder, clear) and of a
    // child's name, so a cache of what the children are stays good while it holds.
    std::uint32_t GetTreeStamp() const { return treeStamp_; }
    // The stored name is what GetName answers (a name answered elsewhere changes unseen).
    bool IsNameStored() const { return storedNameIsName_; }
    // The stored name, which is the name while IsNameStored holds.
    const std::string& GetStoredName() const { return name_; }
    // A cache keeps this object's stamp: its destruction, or a stamp that wraps, ends
    // every such cache (hierarchy/group_snapshot.h).
    void MarkStampCached() const { stampCached_ = true; }
    bool IsChildOf(const CHierarchyObject* parent) const override;
    bool IsDescendantOf(const CHierarchyObject* ancestor) const override;
    // From the parent upwards; never this object itself.
    std::shared_ptr<CHierarchyObject> FindAncestorOfClass(const CClassTypeInfo* classInfo) const override;
    // With a parent its index there; without one 0 for the hierarchy's root, else -1.
    virtual std::int32_t GetIndexInParent(const CHierarchyObject* object) const;

    // Tree edits.
    bool Rename(const std::string& name) override;
    // Plain assignment: no check, no lock, no report.
    void SetName(const std::string& name) override;
    bool MoveBackward() override;
    bool MoveForward() override;
    // Through the hierarchy; empty without one.
    std::shared_ptr<CHierarchyObject> CreateChild(const std::string& className, const std::string& name) override;
    bool Reparent(const std::shared_ptr<CHierarchyObject>& newParent, bool keepAbsolutePosition);
    // Neither changes the child's parent link nor destroys it.
    void RemoveChildAt(std::size_t index) override;
    void RemoveChild(const std::shared_ptr<CHierarchyObject>& child) override;
    void RemoveChild(const CHierarchyObject* child);
    virtual void AddChild(const std::shared_ptr<CHierarchyObject>& child);
    // Does not touch either parent's child list.
    virtual void SetParent(const std::shared_ptr<CHierarchyObject>& parent);
    virtual void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    // A move between hierarchies: the link only, the attached flag unchanged.
    void ReplaceHierarchyLink(CHierarchy* hierarchy) {
        hierarchy_ = hierarchy;
        NoteHitDataChanged();
        AdvanceLinkEpoch();
    }
    // Moves on every change of any object's parent or hierarchy link and on every
    // destruction, on any thread: what a cache found above an object, or a plain pointer it
    // kept to a live object, holds while this stays where it was read.
    static std::uint64_t GetLinkEpoch() { return linkEpoch_.load(std::memory_order_relaxed); }
    virtual bool MoveChildBackward(const CHierarchyObject* child);
    virtual bool MoveChildForward(const CHierarchyObject* child);

    // Life-cycle hooks, empty here; the hierarchy calls them.
    virtual void OnCreated(bool createdWhileLoading);
    virtual void OnLoaded();
    void OnActivate() override;
    // The second activation hook, right after OnActivate.
    void OnActivatedLate() override;
    void OnDeactivate() override;
    virtual void OnEnter();
    virtual void OnLeave();
    void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) override;
    // Releases the subtree through the hierarchy and detaches this object.
    virtual void Destroy();
    using CRttiClass::IsAnimating;
    // With the seconds left when the animation knows them; the caller presets 0.
    virtual bool IsAnimating(float& remainingSeconds) const;
    // A saved game is written with every move at its end, so that what is restored stands where
    // the move would have left it: true before the object is written, false after, when the
    // object puts back what the player still sees move.
    virtual void PoseForSave(bool /*atMoveEnd*/) {}

    // Passes.
    // Every child present when the walk starts, in that order, whatever the
    // children's updates add or remove, except those whose update has nothing to do
    // (IsUpdateIdle). Inline, so that the leaves most objects are make no call when a
    // subclass's update ends with the base's.
    void Update(float seconds) override {
        if (!children_.empty())
            UpdateChildren(seconds);
    }
    // The live list, first child first; child lists must not change meanwhile.
    void Render() override;
    // Set by an update that found nothing to do, now or in the subtree, in a class that
    // declares its update may be skipped then (MarkUpdateIdleIf); the walks over child lists
    // pass such children by until something gives them work again (WakeUpdate).
    bool IsUpdateIdle() const { return updateIdle_; }
    // Whatever gives this object work for its update: it and its ancestors are walked again,
    // and a 2D object asks its graphics objects again whether they have work.
    void WakeUpdate() {
        gfxUpdates_ = GfxUpdates::Unknown;
        WakeOwnUpdate();
    }
    // A change that gives this object work and its graphics objects none: a new colour reaches
    // each through its setter, which leaves an idle one idle (one that starts to animate wakes
    // its owner itself). A fading picture's image is then passed by.
    void WakeOwnUpdate() {
        if (updateIdle_)
            WakeFromIdle();
    }
    // The graphics scene the subtree draws into; the base owns no graphics
    // objects and only passes it on when recurse is set.
    virtual void SetScene(const std::shared_ptr<IGfxScene2D>& scene, bool recurse);
    // The base makes none: empty for every kind.
    virtual std::shared_ptr<IGfxObject2D> CreateGfxObject(std::int32_t kind);
    virtual void RefreshSubtree();
    virtual void RefreshVisibility();
    virtual void OnConsoleCommand(const std::string& text);
    virtual void VisitOwnProperties();
    virtual void VisitPathProperties();

    // Notifications.
    virtual void OnNotification(const std::shared_ptr<CClassField>& field);
    void PostNotification(const std::shared_ptr<CClassField>& field) { DeliverNotification(field, true); }
    // Only fields whose value kind is above 1 ("void") reach OnNotification.
    void DeliverNotification(const std::shared_ptr<CClassField>& field, bool deliver);

    // Named groups: the children of the first child named after the group,
    // then the children whose names start with the group's name and '_'.
    static std::shared_ptr<CHierarchyObjectCollection> CollectNamedGroup(const std::shared_ptr<CHierarchyObject>& object,
                                                                         const std::shared_ptr<CClassField>& field);
    // Runs the actions of the group "Events." + name; true when one ran.
    bool RunEventActions(const std::string& name) override;
    // Mode 1: every condition holds; mode 0: one holds; an empty group holds.
    bool CheckConditionGroup(const std::string& groupName, std::int32_t mode);
    // A child timer "Timers_" + name calling this object's function when it
    // elapses; a timer of that name already running is stopped first.
    bool StartTimer(const std::string& timerName, const std::string& functionName, float seconds,
                    bool useFastForward);
    // Every such timer is stopped and handed to the hierarchy's owner.
    void StopTimer(const std::string& timerName);
    // StartTimer for a timer that stays once it has fired: the next start of that name runs
    // the same timer again when it calls only that function, so a cycle of timed steps makes
    // no new objects. It counts from the next update pass, as a new timer would.
    bool StartKeptTimer(const std::string& timerName, const std::string& functionName, float seconds,
                        bool useFastForward);
    // This object and its descendants, pre-order; empty pointer without a class.
    virtual std::shared_ptr<CHierarchyObjectCollection> CollectDescendantsOfClass(
        const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Identity here; 2D objects and scenes give theirs.
    virtual Matrix4 GetWorldMatrix() const;

    // Input.
    bool ContainsPoint(const vec2& position) const override;
    virtual bool IsVisible() const;
    virtual bool IsEnabled() const;
    // The object under the position in this subtree; outFound tells whether
    // the search is settled (an empty result with it set is a blocker).
    virtual std::shared_ptr<CHierarchyObject> FindInputTarget(const vec2& position, bool all, bool& outFound);
    virtual void OnKeyDown(std::int32_t key, std::uint32_t modifiers, bool& handled);
    virtual void OnKeyUp(std::int32_t key, std::uint32_t modifiers, bool& handled);
    virtual void OnChar(std::uint32_t character, bool& handled);
    virtual void OnPointerDown(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position, std::int32_t key);
    virtual void OnPointerUp(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position, std::int32_t key);
    virtual void OnPointerMove(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position,
                               std::uint32_t modifiers);
    virtual void OnWheel(const std::shared_ptr<CHierarchyObject>& widget, std::int32_t delta, std::uint32_t modifiers);
    virtual void OnPointerClick(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position,
                                std::int32_t key);
    virtual void OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position);
    virtual void OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event);
    virtual void OnGestureChanged(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event);
    virtual void OnGestureEnded(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event);
    virtual void OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event);
    virtual void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event);

    // Sounds.
    // Through the sound manager; empty when nothing plays.
    std::shared_ptr<ISoundInstance> PlaySound(const std::string& name);
    // Through the owner's mechanics-sound table; true without playing while a
    // scene switch is pending.
    bool PlayNamedSound(const std::string& name) override;
    // PlayMechanicsSoundById.
    void NotifyById(std::int32_t number) override;
    // Hands the name to the owner's mechanics-sound table, so the designer finds
    // an entry for it; objects call it when created in an editor hierarchy.
    void RegisterMechanicsSound(const std::string& name);

    // Look-ups.
    // Whether the object belongs only to the collector's-edition build.
    virtual bool IsCollectorsEditionOnly() const { return false; }
    virtual std::shared_ptr<CHierarchyObject> GetHierarchyOwner() const;
    // The nearest ancestor that is a "CBaseScene2D", not this object.
    virtual std::shared_ptr<CHierarchyObject> GetScene() const;
    // GetScene's walk without the counted copy; null without such an ancestor.
    CHierarchyObject* FindSceneObject() const;
    // This object or its nearest ancestor that is a "CZoomContent".
    virtual std::shared_ptr<CHierarchyObject> GetZoomContent() const;
    // The "FirstEnter" flag of the hierarchy's root.
    bool IsFirstEnter() const;

    // Delayed calls: queued with the owner's delayed-call queue, never run
    // here, even with delay 0. A negative delay leaves the queue's default.
    std::shared_ptr<IDelayedCallQueue> GetDelayedCallQueue() const;
    void InvokeDelayedCall(const std::shared_ptr<CHierarchyObject>& target, std::function<void()> call,
                           float delaySeconds);
    template <class T>
    void InvokeDelayed0(const std::shared_ptr<T>& target, void (T::*function)(), float delaySeconds) {
        T* object = target.get();
        InvokeDelayedCall(target, [object, function] { (object->*function)(); }, delaySeconds);
    }
    template <class T, class A, class V>
    void InvokeDelayed(const std::shared_ptr<T>& target, void (T::*function)(A), V argument, float delaySeconds) {
        T* object = target.get();
        InvokeDelayedCall(
            target, [object, function, argument = std::move(argument)] { (object->*function)(argument); },
            delaySeconds);
    }
    template <class T, class A, class B, class V, class W>
    void InvokeDelayed2(const std::shared_ptr<T>& target, void (T::*function)(A, B), V first, W second,
                        float delaySeconds) {
        T* object = target.get();
        InvokeDelayedCall(
            target,
            [object, function, first = std::move(first), second = std::move(second)] {
                (object->*function)(first, second);
            },
            delaySeconds);
    }

    // Property walks.
    bool HasMarkedProperty() const override;
    // The base appends the value of a "Font Name" property.
    virtual bool CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                       std::vector<std::string>& list, const std::string& characters);
    // (font name, text) for every localisable text when there is a "Font Name".
    virtual void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list);
    // The sounds the object's code plays and the text keys it shows under names no field
    // holds (names it builds, fixed keys), for the tools that list what a game uses; none here.
    virtual void CollectCodeResourceNames(std::vector<std::string>& sounds, std::vector<std::string>& textKeys) const;
    // The pictures the object's code draws under names no field holds (the engine's own, such
    // as a dialog's screen shade), which the game's files must hold too; none here.
    virtual void CollectCodePictureNames(std::vector<std::string>& /*pictures*/) const {}
    // The check pass: false when the object reported a fault of its own; true here.
    virtual bool Validate(IValidationReport& report);
    // What a maker's data gets wrong in the object that the game would play on without a
    // word (a talk nothing closes, a close-up whose scenarios are missing), each named as a
    // warning at the object's place; the data check calls it for every object read from a
    // file's text. Nothing is changed. None here.
    virtual void WarnOfDataMistakes() const {}

    // Asks for the lines the passes read first (hierarchy/pass_prefetch.h): the first, and the
    // walks' line with the links, the list of children and the idle marks.
    void PrefetchLinks() const {
        PrefetchLine(this);
        PrefetchLine(&iteration_);
    }
    // The list of children itself, once the links have arrived.
    void PrefetchChildList() const {
        if (!children_.empty())
            PrefetchLine(children_.data());
    }

    CHierarchyObject2D* AsObject2D() const { return self2D_; }
    CVisibleObject* AsVisibleObject() const { return selfVisible_; }

    std::uint32_t GetObjectFlags() const { return objectFlags_; }

    // A run-time object of the running game that no save or copy of its parent's tree
    // holds: the writers leave it out with all that hangs below it (not when it is itself
    // what is written).
    bool IsKeptOutOfSaves() const { return keptOutOfSaves_; }
    void SetKeptOutOfSaves(bool kept) { keptOutOfSaves_ = kept; }

protected:
    // OnTimer of the timer to this object's function of that name.
    bool ConnectTimerEvent(const std::shared_ptr<CHierarchyObject>& timer, const std::string& functionName);
    // A timer made and started for StartTimer and StartKeptTimer; null when none could be.
    std::shared_ptr<CHierarchyObject> StartNewTimer(const std::string& timerName, const std::string& functionName,
                                                    float seconds, bool useFastForward, bool autoDelete);

    void SetSelfAsObject2D(CHierarchyObject2D* object) { self2D_ = object; }

    // At the end of an update of Self, for an object of exactly that class, when the check
    // finds that the update, as Self runs it, has nothing more to do: no work of its own and
    // every child idle (ChildrenIdle). An object of a derived class, which may add work of
    // its own, is never marked by its base's update.
    template <class Self, class Check>
    void MarkUpdateIdleIf(Check nothingToDo) {
        if (&typeid(*this) == &typeid(Self) && nothingToDo())
            updateIdle_ = true;
    }
    // Every child was idle after its update in this object's last walk, and none has been
    // given work since.
    bool ChildrenIdle() const { return children_.empty() || childrenIdle_; }
    void SetSelfAsVisibleObject(CVisibleObject* object) { selfVisible_ = object; }

protected:
    // A class whose GetName answers something other than the stored name calls this,
    // so name searches ask it through GetName instead of reading the stored name.
    void MarkNameAnsweredElsewhere() { storedNameIsName_ = false; }

    // What a 2D object's update found of its graphics objects since the last WakeUpdate: all
    // idle (passed by until woken, as one that starts to animate wakes its owner first), some
    // with work (each updated), or not yet asked.
    enum class GfxUpdates : std::uint8_t { Unknown, Idle, Busy };
    GfxUpdates GetGfxUpdates() const { return gfxUpdates_; }
    void SetGfxUpdates(GfxUpdates state) { gfxUpdates_ = state; }

private:
    // The update walk over a list that is not empty.
    void UpdateChildren(float seconds);
    // Before the live list changes while a walk of it runs.
    void SnapshotForEdit();
    void RemoveChildAtLocked(std::size_t index);
    // WakeUpdate's walk up: the idle ancestors wake, the first awake one hears that a child
    // has work (its own walk may have passed the child already).
    void WakeFromIdle();
    void AdvanceTreeStamp();
    void AdvanceNameStamps();
    static void AdvanceLinkEpoch() { linkEpoch_.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<std::uint64_t> linkEpoch_{1};
    // The busy marks of UpdateChildren.
    void ClearBusyMarks(std::size_t count);
    std::size_t NextBusyChild(std::size_t index, std::size_t count) const;
    void SetBusyMark(std::size_t index, bool busy) {
        std::uint64_t& word = index < 64 ? busyMarks_ : moreBusyMarks_[(index - 64) / 64];
        const std::uint64_t bit = std::uint64_t{1} << (index % 64);
        word = busy ? (word | bit) : (word & ~bit);
    }

    // Layout: a made object starts on a cache line (reflection/class_registration.h). What
    // edits and look-ups read comes first, in the base's lines; the second line (bytes 128 to
    // 191) holds all that the update and render walks read of a plain object, and the third
    // the links the pointer search adds, then a 2D object's pass members. The offsets are
    // checked below the class.
    // In the tail of the base. Moves on every change of the child list and of a child's name.
    std::uint32_t treeStamp_ = 0;
    std::string name_;
    // The busy marks of the children from the 65th on, moreBusyWords_ words of them; most
    // lists need none.
    std::unique_ptr<std::uint64_t[]> moreBusyMarks_;
    std::uint32_t moreBusyWords_ = 0;
    bool storedNameIsName_ = true;
    mutable bool stampCached_ = false;
    bool keptOutOfSaves_ = false;

    // The walks' line: all that the update and render walks read of a plain object.
    SIterationRecord* iteration_ = nullptr;
    CHierarchy* hierarchy_ = nullptr;
    CHierarchyObject2D* self2D_ = nullptr;
    // One bit a child in list order, set for a child that still had work after the last walk:
    // the first 64 children here, the rest in moreBusyMarks_.
    std::uint64_t busyMarks_ = 0;
    std::vector<CHierarchyObject*> children_;
    bool updateIdle_ = false;
    bool childrenIdle_ = false;
    // The busy marks hold: neither the list nor a child's idle state has changed since the
    // last walk wrote them, so a walk may pass by the children they leave unmarked unread.
    bool busyMarksValid_ = false;
    GfxUpdates gfxUpdates_ = GfxUpdates::Unknown;

    // The pointer search's links, first in the next line.
    CHierarchyObject* parent_ = nullptr;
    CVisibleObject* selfVisible_ = nullptr;

    friend struct SHierarchyObjectLayout;
};

// Where the walks' members sit: checked here, read by the prefetches.
struct SHierarchyObjectLayout {
    static constexpr std::size_t kLineBytes = 64;
    static constexpr std::size_t kWalkLine = 2 * kLineBytes;
    static constexpr std::size_t WalkBegin() { return VELTO_FIELD_OFFSET(CHierarchyObject, iteration_); }
    static constexpr std::size_t WalkEnd() {
        return VELTO_FIELD_OFFSET(CHierarchyObject, busyMarksValid_) + sizeof(bool);
    }
    static constexpr std::size_t SearchLinks() { return VELTO_FIELD_OFFSET(CHierarchyObject, parent_); }
};
static_assert(SHierarchyObjectLayout::WalkBegin() == SHierarchyObjectLayout::kWalkLine,
              "the walks' members start the second line");
static_assert(SHierarchyObjectLayout::WalkEnd() <= SHierarchyObjectLayout::kWalkLine + SHierarchyObjectLayout::kLineBytes,
              "the walks' members fit in one line");
static_assert(SHierarchyObjectLayout::SearchLinks() ==
                  SHierarchyObjectLayout::kWalkLine + SHierarchyObjectLayout::kLineBytes,
              "the pointer search's links start the third line");
static_assert(sizeof(CHierarchyObject) == 208, "a 2D object's pass members follow in the third line");

// CollectNamedGroup keeping, in both steps, the members of the class or a
// class derived from it; every object qualifies without a class.
std::shared_ptr<CHierarchyObjectCollection> CollectNamedGroupOfClass(const std::shared_ptr<CHierarchyObject>& object,
                                                                     const std::shared_ptr<CClassField>& field,
                                                                     const CClassTypeInfo* classInfo);

} // namespace Velto
