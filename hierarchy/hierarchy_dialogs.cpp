// The entering and leaving passes, the hit test and the stack of open dialogs.
#include "hierarchy/hierarchy.h"

#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_owner.h"
#include "hierarchy/input_hold.h"
#include "hierarchy/input_service_hook.h"
#include "hierarchy/open_dialog.h"
#include "hierarchy/widget_input.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"

namespace Velto {
namespace {

// The class is looked up by name on each call. While no class of that name is found, no object
// counts as a widget.
bool IsWidgetObject(const CHierarchyObject& object) {
    const std::shared_ptr<CClassTypeInfo> widget = FindClass("CWidget");
    return widget && object.IsKindOf(widget.get());
}

// An object without the IWidgetInput interface has no switch to ask and counts as enabled.
bool IsWidgetInputEnabled(const CHierarchyObject& widget) {
    const auto* input = dynamic_cast<const IWidgetInput*>(&widget);
    return input == nullptr || input->IsInputEnabled();
}

IOpenDialog* AsOpenDialog(CHierarchyObject* object) { return dynamic_cast<IOpenDialog*>(object); }


// The target a holder of the input before the found one, under one of its ancestors, takes
// instead: outHeld tells whether one did (its answer may be empty, a point it blocks).
std::shared_ptr<CHierarchyObject> HeldInputTarget(const CHierarchyObject& found, const vec2& position, bool all,
                                                  bool& outHeld) {
    outHeld = false;
    const InputHoldTest holds = InputHoldTestSlot();
    if (holds == nullptr)
        return nullptr;
    // Climbs from the found object towards the root and, at each level, asks the siblings that
    // come earlier in the child list. With children A, B, C and the hit in C, A is asked first,
    // then B, then the earlier siblings of their parent. The first one that reports a hold ends
    // the search, even with an empty target.
    for (const CHierarchyObject* child = &found; child->GetParentObject() != nullptr; child = child->GetParentObject()) {
        for (CHierarchyObject* sibling : child->GetParentObject()->GetChildren()) {
            if (sibling == child)
                break;
            // With all set, hidden and disabled holders are asked too.
            if (sibling == nullptr || !holds(*sibling) || !(all || (sibling->IsVisible() && sibling->IsEnabled())))
                continue;
            std::shared_ptr<CHierarchyObject> target = sibling->FindInputTarget(position, all, outHeld);
            if (outHeld)
                return target;
        }
    }
    return nullptr;
}

} // namespace

void CHierarchy::Enter() {
    if (entered_)
        return;
    // Set before the walk, so a nested call to Enter from an OnEnter handler returns at once.
    entered_ = true;
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next())
        object->OnEnter();
    timeSinceEntered_ = 0.0f;
}

// Dialogs are cancelled first, then the pointed widget is told the pointer left, and then OnLeave
// runs over the tree. entered_ stays true until the end, so these handlers still run in an entered
// hierarchy.
void CHierarchy::Leave() {
    if (!entered_)
        return;
    // A null target matches no dialog, so the whole stack is gone through with "OnCancel" and no
    // fade.
    CloseOpenDialogs(nullptr, true, 0.0f);
    if (const std::shared_ptr<CHierarchyObject> pointed = objectUnderPointer_.lock()) {
        if (auto* widget = dynamic_cast<IWidgetInput*>(pointed.get()))
            widget->MouseLeave(nullptr);
    }
    objectUnderPointer_.reset();
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next())
        object->OnLeave();
    // Ends the comment voice still speaking.
    if (ICommentVoiceHook* voice = GetCommentVoiceHook())
        voice->PlayCurrentVoice(true, false);
    entered_ = false;
}

// Picks where the search starts: the top dialog if one is open, otherwise the root, after
// InputFirstLookup has had its chance. An open dialog therefore keeps input from everything
// outside its subtree.
std::shared_ptr<CHierarchyObject> CHierarchy::HitTest(const vec2& position, bool all) {
    IInputServiceHook* input = GetInputServiceHook();
    if (input != nullptr && !input->WasLastPointerInside() && input->IsCurrentCursorTypeNotTwo())
        return nullptr;
    // A point such as (0.5, 300) hits nothing unless all is set.
    if (!all && (position.x < 1.0f || position.y < 1.0f))
        return nullptr;
    std::shared_ptr<CHierarchyObject> start;
    if (!openDialogs_.empty()) {
        // A gone top dialog blocks the input rather than passing it to the scene.
        start = openDialogs_.back().lock();
        if (!start)
            return nullptr;
    } else {
        if (const InputFirstLookup first = InputFirstLookupSlot()) {
            bool taken = false;
            std::shared_ptr<CHierarchyObject> target = first(*this, position, all, taken);
            // A lookup that took the point may still return an empty target; the scene is then not
            // searched.
            if (taken)
                return target;
        }
        start = GetRoot();
    }
    if (!start)
        return nullptr;
    if (all || (start->IsVisible() && start->IsEnabled())) {
        bool found = false;
        std::shared_ptr<CHierarchyObject> target = start->FindInputTarget(position, all, found);
        if (found && target) {
            bool held = false;
            std::shared_ptr<CHierarchyObject> heldTarget = HeldInputTarget(*target, position, all, held);
            if (held)
                return heldTarget;
        }
        return found ? target : nullptr;
    }
    // Reached when all is false and start is hidden or disabled. A visible but disabled widget
    // under the point is returned itself, and its children are not searched.
    if (start->IsVisible() && start->ContainsPoint(position) && IsWidgetObject(*start) &&
        IsWidgetInputEnabled(*start))
        return start;
    return nullptr;
}

void CHierarchy::OpenDialog(const std::shared_ptr<CHierarchyObject>& dialog, float fadeSeconds) {
    if (!dialog)
        return;
    for (const auto& entry : openDialogs_) {
        if (entry.lock() == dialog)
            return;
    }
    // Read before the push, so the owner learns whether this is the first dialog on the stack.
    const bool wasEmpty = openDialogs_.empty();
    // The back of the list is the top of the stack. The dialog is on it before its "OnOpen"
    // actions and the owner's hook run.
    openDialogs_.push_back(dialog);
    if (fadeSeconds == 0.0f) {
        if (CHierarchyObject2D* object2D = dialog->AsObject2D()) {
            object2D->SetAlpha(1.0f);
            object2D->ShowNow();
        }
    } else if (IOpenDialog* behaviour = AsOpenDialog(dialog.get())) {
        behaviour->FadeIn(fadeSeconds);
    }
    dialog->RunEventActions("OnOpen");
    if (IHierarchyOwner* owner = AsHierarchyOwner(GetOwner().get()))
        owner->OnDialogOpened(wasEmpty);
}

void CHierarchy::RemoveOpenDialog(const std::shared_ptr<CHierarchyObject>& dialog) {
    for (auto it = openDialogs_.rbegin(); it != openDialogs_.rend(); ++it) {
        if (it->lock() != dialog)
            continue;
        // A reverse iterator's base lies one element further on. For B in A, B, C, it.base()
        // points at C, and stepping once more gives the forward iterator to B.
        openDialogs_.erase(std::next(it).base());
        if (IHierarchyOwner* owner = AsHierarchyOwner(GetOwner().get()))
            owner->OnDialogClosed(openDialogs_.empty());
        return;
    }
}

bool CHierarchy::IsDialogOpen(const CHierarchyObject* dialog) const {
    // An entry whose dialog is gone locks to null and would otherwise match a null argument.
    if (dialog == nullptr)
        return false;
    for (const auto& entry : openDialogs_)
        if (entry.lock().get() == dialog)
            return true;
    return false;
}

std::shared_ptr<CHierarchyObject> CHierarchy::GetTopDialog() const {
    return openDialogs_.empty() ? nullptr : openDialogs_.back().lock();
}

// Closes from the top of the stack down to target and leaves the dialogs below it open; a target
// that is null or not on the stack closes them all. Entries are not erased here, that is
// RemoveOpenDialog's work.
void CHierarchy::CloseOpenDialogs(const std::shared_ptr<CHierarchyObject>& target, bool cancel, float fadeSeconds) {
    for (std::size_t k = openDialogs_.size(); k >= 1; --k) {
        // The stack may shrink while dialogs close.
        if (k > openDialogs_.size())
            continue;
        const std::shared_ptr<CHierarchyObject> dialog = openDialogs_[k - 1].lock();
        const bool isTarget = dialog && dialog == target;
        if (dialog) {
            IOpenDialog* behaviour = AsOpenDialog(dialog.get());
            // A dialog already fading gets no second fade or event, but if it is the target the
            // loop still stops there.
            if (behaviour == nullptr || !behaviour->IsFading()) {
                if (behaviour != nullptr)
                    behaviour->FadeOut(isTarget ? fadeSeconds : 0.0f);
                const char* event = cancel ? "OnCancel" : "OnAccept";
                dialog->FireTrigger(event);
                if (behaviour != nullptr) {
                    if (cancel)
                        behaviour->OnCancelHook();
                    else
                        behaviour->OnAcceptHook();
                }
                dialog->RunEventActions(event);
            }
        }
        if (isTarget)
            return;
        // The fade time survives only for a target reached first. With A, B on the stack and 0.5
        // seconds, target B fades for 0.5, while target A gets 0 because B was closed before it.
        fadeSeconds = 0.0f;
    }
}

} // namespace Velto
