/*
 * Shows, hides and switches the input of the widgets in a target list, or of the owner logic
 * object when the list gives nothing to act on. CWidgetListAction supplies the list, its
 * registration and its resolving. Show and hide first collect the live widgets and then act on
 * them, while activate and deactivate walk a copy of the entries and resolve each just before its
 * switch. The fallback rule differs: hide asks whether any entry resolved, the others whether any
 * entry was set.
 */
#include "scripting/show_hide_actions.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/targets/game_objects.h"
#include "scripting/targets/hidden_object.h"
#include "scripting/targets/item_v2.h"
#include "widgets/edit_box.h"

namespace Velto {

// The reflected parent is CActionLogic although the C++ base is CWidgetListAction. No class info
// exists for that base, so each of the four has to register the target list in its own
// RegisterMembers.
VELTO_RTTI_CLASS(CShowAction, CActionLogic, "CShowAction", 0);
VELTO_RTTI_CLASS(CHideAction, CActionLogic, "CHideAction", 0);
VELTO_RTTI_CLASS(CActivateAction, CActionLogic, "CActivateAction", 0);
VELTO_RTTI_CLASS(CDeactivateAction, CActionLogic, "CDeactivateAction", 0);

// The shared part.

bool CWidgetListAction::RegisterTargets(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* targetName) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceVectorField<CWidget>(
               "", targetName, VELTO_FIELD_OFFSET(CWidgetListAction, targets))) != nullptr;
}

void CWidgetListAction::OnCreated(bool createdWhileLoading) {
    CActionLogic::OnCreated(createdWhileLoading);
    // An object being loaded leaves here, so its list is not resized.
    if (createdWhileLoading)
        return;
    const std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy || !hierarchy->IsEditorMode())
        return;
    // Looked up by the base's constant, which works because each derived class registers the same
    // text. A class that registered its list under another text would find no property here and
    // keep an empty list.
    if (const std::shared_ptr<IProperty> property = FindProperty(kTargetName, ""))
        property->ResizeElements(1);
}

// Order and duplicates are kept, so a widget listed twice is handled twice. The returned shared
// pointers hold the widgets alive while the caller works through them, even if handling one
// releases another.
std::vector<std::shared_ptr<CWidget>> CWidgetListAction::ResolvedTargets() const {
    std::vector<std::shared_ptr<CWidget>> widgets;
    for (const reference_ptr<CWidget>& entry : targets) {
        if (std::shared_ptr<CWidget> widget = entry.Lock())
            widgets.push_back(std::move(widget));
    }
    return widgets;
}

// Tells a list that was never filled in from one whose widgets are gone. The single empty entry
// made by OnCreated counts as not filled in.
bool CWidgetListAction::HasNonNullEntry() const {
    for (const reference_ptr<CWidget>& entry : targets) {
        if (!entry.IsNull())
            return true;
    }
    return false;
}

// The empty reference stands for "no target", which makes the lookup answer with the owner. The
// cast gives null for an owner that is no widget, so callers have to test the result.
std::shared_ptr<CWidget> CWidgetListAction::OwnerWidget() {
    return DynamicCast<CWidget>(ResolveTargetOrOwner(reference_ptr<CHierarchyObject>()));
}

// Show.

bool CShowAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CShowAction;
    bool ok = RegisterTargets(classInfo, kTargetName);
    // The AddField call stands left of "&& ok" in this chain so that it runs even after an earlier
    // failure; with the operands swapped, one failed field would keep the later ones from being
    // registered.
    ok = classInfo->AddField(CreateFlagField("", kDoFadeName, VELTO_FIELD_OFFSET(C, objectFlags_), kDoFade)) != nullptr &&
         ok;
    ok = classInfo->AddField(
             CreateFlagField("", "Set alpha to one", VELTO_FIELD_OFFSET(C, objectFlags_), kSetAlphaToOne)) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", kFadeTimeName, VELTO_FIELD_OFFSET(C, fadeTime))) != nullptr && ok;
    return ok;
}

std::vector<std::shared_ptr<CWidget>> CShowAction::WorkList() {
    std::vector<std::shared_ptr<CWidget>> widgets = ResolvedTargets();
    // The owner joins only when no entry is set. A list of one empty entry gives the owner, a list
    // of one dead reference gives nothing, and one dead plus one live reference gives the live
    // widget alone.
    if (!HasNonNullEntry()) {
        if (std::shared_ptr<CWidget> owner = OwnerWidget())
            widgets.push_back(std::move(owner));
    }
    return widgets;
}

bool CShowAction::Execute() {
    const std::vector<std::shared_ptr<CWidget>> widgets = WorkList();
    if (widgets.empty())
        return false;
    const bool setAlphaToOne = (objectFlags_ & kSetAlphaToOne) != 0;
    for (const std::shared_ptr<CWidget>& widget : widgets) {
        if (IsFadeOn()) {
            // A hidden widget fades in from transparent; a visible or fading one from where it is.
            if (!widget->IsVisible() && !widget->IsFading()) {
                color faded = widget->GetColor();
                faded.a = 0.0f;
                widget->SetColor(faded);
            }
            widget->FadeIn(fadeTime);
        } else {
            widget->ShowNow();
            // The flag counts only in the show without a fade. A widget that still reports a fade
            // after ShowNow keeps its alpha, so that the two do not work against each other.
            if (setAlphaToOne && !widget->IsFading())
                widget->SetAlpha(1.0f);
        }
    }
    return true;
}

bool CShowAction::IsGameProgress() { return !WorkList().empty(); }

// Hide.

bool CHideAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHideAction;
    bool ok = RegisterTargets(classInfo, kTargetName);
    ok = classInfo->AddField(CreateFlagField("", kDoFadeName, VELTO_FIELD_OFFSET(C, objectFlags_), kDoFade)) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", kFadeTimeName, VELTO_FIELD_OFFSET(C, fadeTime))) != nullptr && ok;
    return ok;
}

bool CHideAction::Execute() {
    std::vector<std::shared_ptr<CWidget>> widgets = ResolvedTargets();
    // Emptiness is judged after resolving, unlike in CShowAction: a list holding one dead
    // reference hides the owner here, while the same list makes the show action do nothing and
    // return false.
    if (widgets.empty()) {
        std::shared_ptr<CWidget> owner = OwnerWidget();
        if (!owner)
            return false;
        widgets.push_back(std::move(owner));
    }
    for (const std::shared_ptr<CWidget>& widget : widgets) {
        if (IsFadeOn())
            widget->FadeOut(fadeTime);
        else
            widget->Hide();
    }
    return true;
}

// Activate and deactivate.

bool CActivateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterTargets(classInfo, kTargetName);
}

bool CDeactivateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterTargets(classInfo, kTargetName);
}

void CInputSwitchAction::Switch(CWidget& widget) const {
    // The first match wins, so the order of the tests decides for a widget that fits several
    // kinds: game object, edit box, item owner, hidden-object item, then any other widget.
    if (auto* gameObject = AsScriptTarget<IGameObjectTarget>(&widget, kGameObjectClass)) {
        if (enable_)
            gameObject->EnableInput();
        else
            gameObject->DisableInput();
    } else if (widget.IsKindOf(ClassInfoOf<CEditBox>().get())) {
        static_cast<CEditBox&>(widget).SetActive(enable_);
    } else if (auto* owner = AsScriptTarget<IItemV2OwnerTarget>(&widget, kItemV2OwnerClass)) {
        owner->SetActive(enable_);
    } else if (auto* item = AsScriptTarget<IHOItemTarget>(&widget, kHOItemBaseClass)) {
        if (enable_)
            item->Activate();
        else
            item->Deactivate();
    } else {
        // The sense is reversed here: activating passes false, which lifts the input block, and
        // deactivating passes true.
        widget.SetNoInput(!enable_);
    }
}

bool CInputSwitchAction::Execute() {
    // A copy: a switch may run scripts that edit the list.
    bool acted = false;
    const std::vector<reference_ptr<CWidget>> entries = targets;
    for (const reference_ptr<CWidget>& entry : entries) {
        if (entry.IsNull())
            continue;
        // Set before the lock, so a list whose one set entry no longer resolves still returns true
        // and leaves the owner untouched.
        acted = true;
        if (const std::shared_ptr<CWidget> widget = entry.Lock())
            Switch(*widget);
    }
    if (acted)
        return true;
    const std::shared_ptr<CWidget> owner = DynamicCast<CWidget>(FindOwnerLogicObject());
    if (!owner)
        return false;
    Switch(*owner);
    return true;
}

bool CInputSwitchAction::IsGameProgress() {
    bool anySet = false;
    for (const reference_ptr<CWidget>& entry : targets) {
        if (entry.IsNull())
            continue;
        anySet = true;
        const std::shared_ptr<CWidget> widget = entry.Lock();
        // Not every kind that Switch handles is asked about: edit boxes, item owners and plain
        // widgets have no test of their own here. One matching entry is enough, and an entry that
        // no longer resolves is passed over.
        if (widget && (kGameObjectClass.IsClassOf(*widget) || kHOItemBaseClass.IsClassOf(*widget)))
            return true;
    }
    if (anySet)
        return false;
    const std::shared_ptr<CHierarchyObject> owner = FindOwnerLogicObject();
    return owner && kGameObjectClass.IsClassOf(*owner);
}

} // namespace Velto
