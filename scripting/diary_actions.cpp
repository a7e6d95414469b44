/*
 * Script actions that drive a diary through target interfaces instead of its concrete classes. An
 * Execute resolves a reference by named class into a local shared_ptr, takes an interface pointer
 * from it and makes its call while that hold lasts. The diary button action has no reference and
 * searches its hierarchy by class instead. The two objective actions share RunObjectiveAction,
 * which finds the page generator above the objective and hands the objective to it. The
 * RegisterMembers methods expose the references and switches as described properties.
 */
#include "scripting/diary_actions.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"
#include "scripting/targets/diary_targets.h"
#include "widgets/base_label.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CActivateDiaryButtonAction, CActionLogic, "CActivateDiaryButtonAction", 0);
VELTO_RTTI_CLASS(COpenCloseDiaryAction, CActionLogic, "COpenCloseDiaryAction", 0);
VELTO_RTTI_CLASS(CChangeDiaryPageAction, CActionLogic, "CChangeDiaryPageAction", 0);
VELTO_RTTI_CLASS(CSwitchDiaryPageAction, CActionLogic, "CSwitchDiaryPageAction", 0);
VELTO_RTTI_CLASS(CShowDiaryTabAction, CActionLogic, "CShowDiaryTabAction", 0);
VELTO_RTTI_CLASS(CUnlockDiaryEntryAction, CActionLogic, "CUnlockDiaryEntryAction", 0);
VELTO_RTTI_CLASS(CUnlockDiaryObjectiveAction, CActionLogic, "CUnlockDiaryObjectiveAction", 0);
VELTO_RTTI_CLASS(CCompleteDiaryObjectiveAction, CActionLogic, "CCompleteDiaryObjectiveAction", 0);

namespace {

const std::string kDiaryTab = "Diary tab";
const std::string kTabText = "The tab on which the action should have effect.";
const std::string kDiaryTarget = "Target";

bool AddDescribed(const std::shared_ptr<CClassTypeInfo>& classInfo, std::shared_ptr<CClassField> field,
                  const std::string& description) {
    // The description goes onto the pointer that AddField returns, because the argument has been
    // moved from by then.
    return SetFieldDescription(classInfo->AddField(std::move(field)), description) != nullptr;
}

// The returned pointer owns nothing. Callers declare the shared_ptr first and keep it in scope
// until their last call on the interface, since nothing else here guarantees that the object lives
// that long.
template <class Target>
Target* ResolveDiaryTarget(const reference_ptr<CHierarchyObject>& reference, const CNamedClass& namedClass,
                std::shared_ptr<CHierarchyObject>& outHeld) {
    outHeld = ResolveNamedClass(reference, namedClass);
    return AsScriptTarget<Target>(outHeld, namedClass);
}

// The nearest CDiaryPageGenerator above the object; empty at the top.
std::shared_ptr<CHierarchyObject> PageGeneratorAbove(const CHierarchyObject& object) {
    // The climb starts at the parent, so the object itself is not tested, and the first match is
    // the nearest one. The loop handles raw parent pointers; GetSelf turns the match into an
    // owning pointer for the caller.
    for (CHierarchyObject* parent = object.GetParentObject(); parent != nullptr; parent = parent->GetParentObject()) {
        if (kDiaryPageGeneratorClass.IsClassOf(*parent))
            return parent->GetSelf();
    }
    return nullptr;
}

// The "Font Name" of the label that the generator's reference property names.
bool StyleFont(CHierarchyObject& generator, const std::string& property, std::string& outFont) {
    // The generator is read through its properties, by name, so this code needs no knowledge of
    // its concrete class. outFont is written only on success.
    const std::shared_ptr<IProperty> reference = generator.FindProperty(property, "");
    KYVE_GUID guid{};
    // Three cases end here: the generator has no such property, the property does not yield a
    // GUID, or the GUID is null because no label was chosen.
    if (!reference || !reference->GetGuid(guid) || IsNullGuid(guid))
        return false;
    const std::shared_ptr<CHierarchyObject> object = reference_ptr<CHierarchyObject>(guid).Lock();
    // A dynamic_cast of a null pointer gives null, so an object that no longer exists and an
    // object that is not a label both end in the check below.
    const auto* label = dynamic_cast<const CBaseLabel*>(object.get());
    if (label == nullptr)
        return false;
    outFont = label->GetFontName();
    return true;
}

std::string PropertyText(CHierarchyObject& object, const std::string& name) {
    // A missing property reads as empty text rather than as a failure, so callers cannot tell it
    // from a property whose text is empty.
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    return property ? property->GetText() : std::string();
}

} // namespace

// The diary button.

bool CActivateDiaryButtonAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(
               CreateBoolField("", "Activate", VELTO_FIELD_OFFSET(CActivateDiaryButtonAction, activate))) != nullptr;
}

// Answers with the remembered diary while it lives and is still in a hierarchy, and otherwise
// collects the hierarchy's diaries and takes the first. When none is found diary_ is left as it
// was, so the next call searches again.
std::shared_ptr<CHierarchyObject> CActivateDiaryButtonAction::FindDiary() {
    // A diary deleted from its hierarchy is gone even while something still holds it.
    if (std::shared_ptr<CHierarchyObject> kept = diary_.lock(); kept && kept->IsInHierarchy())
        return kept;
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CClassTypeInfo> diaryClass = kDiaryClass.Get();
    // An action outside any hierarchy has nowhere to search, and without the diary class there is
    // nothing to search for.
    if (hierarchy == nullptr || !diaryClass)
        return nullptr;
    const std::shared_ptr<CHierarchyObjectCollection> diaries = hierarchy->CollectObjectsOfClass(diaryClass);
    if (!diaries || diaries->GetCount() == 0)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> first = diaries->GetItem(0);
    // Only a weak pointer is kept, so this action does not prolong the life of a diary that others
    // have let go.
    diary_ = first;
    return first;
}

bool CActivateDiaryButtonAction::Execute() {
    const std::shared_ptr<CHierarchyObject> diaryObject = FindDiary();
    IDiaryTarget* diary = AsScriptTarget<IDiaryTarget>(diaryObject, kDiaryClass);
    const std::shared_ptr<CHierarchyObject> button = diary != nullptr ? diary->GetDiaryButton() : nullptr;
    // The null passes down the chain: no diary, a diary without a button and a button that is not
    // a CWidget all arrive here as a null widget and answer false.
    auto* widget = dynamic_cast<CWidget*>(button.get());
    if (widget == nullptr)
        return false;
    // The widget's flag has the opposite sense: activate true clears the input block, activate
    // false sets it.
    widget->SetNoInput(!activate);
    return true;
}

bool COpenCloseDiaryAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = COpenCloseDiaryAction;
    CClassTypeInfo::BeginGroup("");
    // The result is stored and joined at the end, so the second field is registered even when the
    // first one fails.
    const bool button = AddDescribed(
        classInfo, CreateReferenceField<CHierarchyObject>("", "Diary button", VELTO_FIELD_OFFSET(C, diaryButton)),
        "Select a DiaryButton object connected with the Diary which this action should open.");
    return AddDescribed(classInfo, CreateBoolField("", "Open", VELTO_FIELD_OFFSET(C, open)),
                        "When selected, the action will open the diary. When deselected, the diary will be closed.") &&
           button;
}

bool COpenCloseDiaryAction::Execute() {
    std::shared_ptr<CHierarchyObject> held;
    // The property accepts a reference to any CHierarchyObject; whether it is a diary button is
    // decided here, at each run.
    IDiaryButtonTarget* button = ResolveDiaryTarget<IDiaryButtonTarget>(diaryButton, kDiaryButtonClass, held);
    if (button == nullptr)
        return false;
    if (open)
        button->OpenDiary();
    else
        button->CloseDiary();
    return true;
}

// Tabs and pages.

bool CChangeDiaryPageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CChangeDiaryPageAction;
    CClassTypeInfo::BeginGroup("");
    const bool tab = AddDescribed(
        classInfo, CreateReferenceField<CHierarchyObject>("", kDiaryTab, VELTO_FIELD_OFFSET(C, diaryTab)), kTabText);
    return AddDescribed(classInfo, CreateBoolField("", "Show next page", VELTO_FIELD_OFFSET(C, showNextPage)),
                        "Select to show next page. Deselect to show previous page.") &&
           tab;
}

bool CChangeDiaryPageAction::Execute() {
    std::shared_ptr<CHierarchyObject> held;
    IDiaryTabTarget* tab = ResolveDiaryTarget<IDiaryTabTarget>(diaryTab, kDiaryTabClass, held);
    if (tab == nullptr)
        return false;
    if (showNextPage) {
        // The tab is asked first, so ShowNextPage is not called on the last page. The other branch
        // guards ShowPreviousPage in the same way.
        if (tab->HasNextPage())
            tab->ShowNextPage();
    } else if (tab->HasPreviousPage()) {
        tab->ShowPreviousPage();
    }
    return true;
}

bool CSwitchDiaryPageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddDescribed(classInfo,
                        CreateReferenceField<CHierarchyObject>("", kDiaryTab,
                                                               VELTO_FIELD_OFFSET(CSwitchDiaryPageAction, diaryTab)),
                        kTabText);
}

bool CSwitchDiaryPageAction::Execute() {
    std::shared_ptr<CHierarchyObject> held;
    IDiaryTabTarget* tab = ResolveDiaryTarget<IDiaryTabTarget>(diaryTab, kDiaryTabClass, held);
    if (tab == nullptr)
        return false;
    // No direction is passed: which page comes up is up to the tab, unlike in
    // CChangeDiaryPageAction.
    tab->SwitchPages();
    return true;
}

bool CShowDiaryTabAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddDescribed(
        classInfo, CreateReferenceField<CHierarchyObject>("", kDiaryTarget, VELTO_FIELD_OFFSET(CShowDiaryTabAction, target)),
        "Select a Diary tab which this action should show.");
}

bool CShowDiaryTabAction::Execute() {
    std::shared_ptr<CHierarchyObject> held;
    IDiaryTabTarget* tab = ResolveDiaryTarget<IDiaryTabTarget>(target, kDiaryTabClass, held);
    if (tab == nullptr)
        return false;
    // The target is the tab, but showing it is the diary's work, so the tab is asked for its
    // diary. The shared_ptr stays in a local to hold the diary during the call.
    const std::shared_ptr<CHierarchyObject> diaryObject = tab->GetDiary();
    // ShowTab receives the tab object itself, the same pointer that keeps the tab interface alive.
    if (IDiaryTarget* diary = AsScriptTarget<IDiaryTarget>(diaryObject, kDiaryClass))
        diary->ShowTab(held);
    return true;
}

bool CUnlockDiaryEntryAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddDescribed(classInfo,
                        CreateReferenceField<CHierarchyObject>("", kDiaryTarget,
                                                               VELTO_FIELD_OFFSET(CUnlockDiaryEntryAction, target)),
                        "Target DiaryEntry to be unlocked by this action.");
}

bool CUnlockDiaryEntryAction::Execute() {
    // An unset target leaves before any lookup. A target that is set but gives no page content is
    // caught by the null check further down.
    if (target.IsNull())
        return false;
    std::shared_ptr<CHierarchyObject> held;
    // The class looked for is the page content class, although the property text speaks of a
    // DiaryEntry.
    IDiaryPageContentTarget* content = ResolveDiaryTarget<IDiaryPageContentTarget>(target, kDiaryPageContentClass, held);
    if (content == nullptr)
        return false;
    content->Unlock();
    return true;
}

// Objectives.

void CDiaryObjectiveAction::FindObjectivePageGenerator() {
    const std::shared_ptr<CHierarchyObject> objective = ResolveNamedClass(target, kDiaryObjectiveClass);
    // Without an objective there is no place to start climbing, and a kept generator that still
    // resolves is left in place. The parents are therefore walked only when there is no usable
    // generator.
    if (!objective || ResolveNamedClass(pageGenerator_, kDiaryPageGeneratorClass))
        return;
    const std::shared_ptr<CHierarchyObject> generator = PageGeneratorAbove(*objective);
    // When no generator is above the objective the reference is emptied, so no stale one stays
    // behind.
    if (generator)
        pageGenerator_.AssignObject(generator);
    else
        pageGenerator_ = reference_ptr<CHierarchyObject>();
}

namespace {

// Both objective actions: the generator found or kept, then the objective handed to it.
template <class Action>
bool RunObjectiveAction(Action& action, void (IDiaryPageGeneratorTarget::*operation)(
                                            const std::shared_ptr<CHierarchyObject>&)) {
    // This has to come first: the search fills the reference that the lookup below reads again
    // through GetPageGenerator.
    if (!ResolveNamedClass(action.GetPageGenerator(), kDiaryPageGeneratorClass))
        action.FindObjectivePageGenerator();
    std::shared_ptr<CHierarchyObject> generatorObject;
    IDiaryPageGeneratorTarget* generator =
        ResolveDiaryTarget<IDiaryPageGeneratorTarget>(action.GetPageGenerator(), kDiaryPageGeneratorClass, generatorObject);
    // The objective is resolved separately because a generator kept from an earlier run says
    // nothing about whether the objective still exists. Both are needed before the operation is
    // called.
    const std::shared_ptr<CHierarchyObject> objective = ResolveNamedClass(action.target, kDiaryObjectiveClass);
    if (generator == nullptr || !objective)
        return false;
    (generator->*operation)(objective);
    return true;
}

} // namespace

bool CUnlockDiaryObjectiveAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddDescribed(classInfo,
                        CreateReferenceField<CHierarchyObject>("", kDiaryTarget,
                                                               VELTO_FIELD_OFFSET(CUnlockDiaryObjectiveAction, target)),
                        "The DiaryObjective to be unlocked by this action.");
}

bool CUnlockDiaryObjectiveAction::Execute() {
    // The member pointer is the only difference from the completing action; finding the generator
    // and the failure cases are shared.
    return RunObjectiveAction(*this, &IDiaryPageGeneratorTarget::UnlockObjective);
}

// Adds pairs of font name and text to those of the base class: the objective's title and
// description, each with the fonts of the labels that the page generator uses for them. At most
// five pairs are added, and none without an objective or a generator.
void CUnlockDiaryObjectiveAction::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CActionLogic::CollectPropertyPairs(list);
    const std::shared_ptr<CHierarchyObject> objective = ResolveNamedClass(target, kDiaryObjectiveClass);
    if (!objective)
        return;
    // The kept generator is preferred, but one found by climbing stays in this local: collecting
    // does not change pageGenerator_.
    std::shared_ptr<CHierarchyObject> generator = ResolveNamedClass(pageGenerator_, kDiaryPageGeneratorClass);
    if (!generator)
        generator = PageGeneratorAbove(*objective);
    if (!generator)
        return;
    const std::string title = PropertyText(*objective, "Title");
    const std::string description = PropertyText(*objective, "Description");
    // The table points at the two local strings, so they must stay alive and in place until the
    // loop is done. Three styles carry the title, two the description.
    const std::pair<const char*, const std::string*> styles[] = {
        {"Active title font style", &title},  {"Inactive title font style", &title},
        {"Added objective label", &title},    {"Active desc font style", &description},
        {"Inactive desc font style", &description},
    };
    // A style without a usable label is skipped and the others still count. Equal pairs are not
    // merged: if two title styles use the same font, that font is listed twice with the title.
    for (const auto& [property, text] : styles) {
        std::string font;
        if (StyleFont(*generator, property, font))
            list.emplace_back(font, *text);
    }
}

bool CCompleteDiaryObjectiveAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddDescribed(classInfo,
                        CreateReferenceField<CHierarchyObject>(
                            "", kDiaryTarget, VELTO_FIELD_OFFSET(CCompleteDiaryObjectiveAction, target)),
                        "The DiaryObjective to be completed by this action.");
}

bool CCompleteDiaryObjectiveAction::Execute() {
    // Takes the same path as unlocking, with the generator's other operation.
    return RunObjectiveAction(*this, &IDiaryPageGeneratorTarget::CompleteObjective);
}

} // namespace Velto
