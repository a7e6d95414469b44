#pragma once
// The input-target search over a child list, shared by the hierarchy object's search and by
// classes of higher layers whose own objects the walk may test without a virtual call.
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/visible_object.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace Velto {

// One walk of a child list, registered on this thread's chain while it runs. The search walks
// the live list; an edit of a list while a search walks it copies the list for that walk first,
// so the walk still visits the children present when it started, in that order.
class CInputSearchWalk {
public:
    explicit CInputSearchWalk(const CHierarchyObject& object)
        : object_(&object), children_(object.GetChildren().data()), outer_(innermost_) {
        innermost_ = this;
    }
    ~CInputSearchWalk() { innermost_ = outer_; }
    CInputSearchWalk(const CInputSearchWalk&) = delete;
    CInputSearchWalk& operator=(const CInputSearchWalk&) = delete;
    CHierarchyObject* Child(std::size_t index) const { return children_[index]; }

    // Before the live list of the object changes: every walk of it on this thread moves onto
    // a copy.
    static void CopyListForWalks(const CHierarchyObject* object, const std::vector<CHierarchyObject*>& live);

private:
    const CHierarchyObject* object_;
    // The live list's storage until an edit, then the copy's.
    CHierarchyObject* const* children_;
    std::vector<CHierarchyObject*> copy_;
    bool copied_ = false;
    CInputSearchWalk* outer_;
    // The walks running on this thread, innermost first.
    static constinit thread_local CInputSearchWalk* innermost_;
};

// What a list's walk knows of the visibility its children inherit from above.
enum class EInputSearchInherited { Unknown, Hidden, Shown };

// Asks for the lines of a list's last children that the search reads, ahead of it.
void PrefetchForInputSearch(CHierarchyObject* const* children, std::size_t count);
// A search of an object's child list that a higher layer may run from copies it keeps of the
// children's data (widgets do): true when it ran, with its answer in outTarget and outFound.
// Installed once at start-up; without one every list is walked here.
using InputChildrenSearch = bool (*)(CHierarchyObject& object, const vec2& position, bool all, bool selfHit,
                                     bool& outFound, std::shared_ptr<CHierarchyObject>& outTarget);
void SetInputChildrenSearch(InputChildrenSearch search);
// The nearest visible object's visibility from this object upwards.
bool InheritedInputVisibility(const CHierarchyObject& object);
// The end of a search under the point once no child took it: the object itself when it is a
// widget that takes input.
std::shared_ptr<CHierarchyObject> FinishInputTargetSearch(CHierarchyObject& object, bool& outFound);
// A widget whose input is off, or one the active-widgets filter rejects: it neither takes
// input nor blocks.
bool IsWidgetPassedOverByInput(const CHierarchyObject& object);

// Whether the search sees a child of the object visible. What the child inherits from above
// is asked once per list unless the caller knew it: the search only asks questions, so the
// answer holds for the whole list.
[[gnu::always_inline]] inline bool IsVisibleForInputSearch(const CHierarchyObject& object, const CHierarchyObject& child,
                                                           EInputSearchInherited& inherited) {
    const CVisibleObject* visible = child.AsVisibleObject();
    if (visible == nullptr || !visible->HasPlainVisibility() || child.GetParentObject() != &object)
        return child.IsVisible();
    if (!visible->IsVisibleLocal())
        return false;
    if (inherited == EInputSearchInherited::Unknown)
        inherited = InheritedInputVisibility(object) ? EInputSearchInherited::Shown : EInputSearchInherited::Hidden;
    return inherited == EInputSearchInherited::Shown;
}

template <class Plain>
[[gnu::noinline]] std::shared_ptr<CHierarchyObject> SearchChildrenForInputTarget(
    CHierarchyObject& object, const vec2& position, bool all, bool selfHit, bool& outFound,
    EInputSearchInherited inherited = EInputSearchInherited::Unknown);

// One child's turn in the search of the object's children: true when it settles the search,
// with outTarget the answer.
template <class Plain>
[[gnu::always_inline]] inline bool SearchChildForInputTarget(CHierarchyObject& object, CHierarchyObject* child,
                                                             const vec2& position, bool all,
                                                             EInputSearchInherited& inherited,
                                                             std::shared_ptr<CHierarchyObject>& outTarget) {
    using EInherited = EInputSearchInherited;
    if constexpr (!std::is_void_v<Plain>) {
        if (Plain::IsPlainInputSearch(*child)) {
            const Plain& plain = static_cast<const Plain&>(*child);
            if (all || (IsVisibleForInputSearch(object, *child, inherited) && plain.SearchIsEnabled())) {
                // FindInputTarget of the base, with the plain hit test.
                const bool hit = plain.SearchContainsPoint(position);
                bool found = false;
                std::shared_ptr<CHierarchyObject> target;
                if (child->GetChildren().empty()) {
                    if (hit)
                        target = FinishInputTargetSearch(*child, found);
                } else {
                    // A visible object's own visibility is what its children inherit.
                    target = SearchChildrenForInputTarget<Plain>(*child, position, all, hit, found,
                                                                 all ? EInherited::Unknown : EInherited::Shown);
                }
                if (found) {
                    outTarget = std::move(target);
                    return true;
                }
                return false;
            }
            if (IsVisibleForInputSearch(object, *child, inherited) && plain.SearchContainsPoint(position)) {
                if (IsWidgetPassedOverByInput(*child))
                    return false;
                outTarget = nullptr;
                return true;
            }
            return false;
        }
    }
    if (all || (IsVisibleForInputSearch(object, *child, inherited) && child->IsEnabled())) {
        bool found = false;
        std::shared_ptr<CHierarchyObject> target = child->FindInputTarget(position, all, found);
        if (found) {
            outTarget = std::move(target);
            return true;
        }
        return false;
    }
    if (IsVisibleForInputSearch(object, *child, inherited) && child->ContainsPoint(position)) {
        if (IsWidgetPassedOverByInput(*child))
            return false;
        outTarget = nullptr;
        return true;
    }
    return false;
}

// The search of the object's children, last first; selfHit tells whether the object itself
// is under the point. Plain is void, or a class whose objects, when Plain::IsPlainInputSearch
// says so of a child, are searched with Plain's SearchIsEnabled and SearchContainsPoint
// called directly and their children by this same search: the answers of the virtual
// IsEnabled, ContainsPoint and FindInputTarget for them.
template <class Plain>
[[gnu::noinline]] std::shared_ptr<CHierarchyObject> SearchChildrenForInputTarget(
    CHierarchyObject& object, const vec2& position, bool all, bool selfHit, bool& outFound,
    EInputSearchInherited inherited) {
    // The search may run code that edits the list: the walk then goes on over a copy.
    const std::size_t count = object.GetChildren().size();
    const CInputSearchWalk walk(object);
    PrefetchForInputSearch(object.GetChildren().data(), count);
    for (std::size_t index = count; index-- > 0;) {
        std::shared_ptr<CHierarchyObject> target;
        if (SearchChildForInputTarget<Plain>(object, walk.Child(index), position, all, inherited, target)) {
            outFound = true;
            return target;
        }
    }
    return selfHit ? FinishInputTargetSearch(object, outFound) : nullptr;
}

} // namespace Velto
