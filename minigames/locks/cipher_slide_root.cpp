/*
 * Gathers weak references to three kinds of symbol field from the object's own subtree and treats
 * them as one puzzle. OnLoaded fills the lists and connects each field's event to a handler by
 * name. Each signal then makes IsSolved look at the fields afresh, so no solved flag is stored
 * that could go stale. Solve works in the other direction: it asks each field to solve itself and
 * leaves the completion event to the handler.
 */
#include "minigames/locks/cipher_slide_root.h"

#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "minigames/locks/cipher_rotate_field.h"
#include "minigames/locks/cipher_slide_field.h"
#include "minigames/locks/cipher_slide_field2.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"

namespace Velto {

VELTO_RTTI_CLASS(CCipherSlideRoot, CGameObject, "CCipherSlideRoot", 0);

namespace {

constexpr const char* kRootHintText = "Hint text";
constexpr const char* kFieldSolved = "OnSolved";
// Serves both to register the method and to connect to it, so the two names cannot drift apart.
constexpr const char* kRootHandler = "CiphersHasBeenSolved";

// Depth first, the object itself first, each child with its whole subtree before the next.
template <class Field>
void CollectCipherFields(CHierarchyObject& object, std::vector<std::weak_ptr<Field>>& list) {
    if (std::shared_ptr<Field> field = DynamicCast<Field>(object.GetSelf()))
        list.push_back(field);
    for (CHierarchyObject* child : std::vector<CHierarchyObject*>(object.GetChildren()))
        if (child != nullptr)
            CollectCipherFields(*child, list);
}

// Appends to the list without clearing it, so it is meant to run once per list; a second run would
// enter every field again. The list holds weak references, so the root does not keep a removed
// field alive.
template <class Field>
void CollectAndBind(CCipherSlideRoot& root, std::vector<std::weak_ptr<Field>>& list) {
    CollectCipherFields(root, list);
    const std::shared_ptr<CRttiClass> self = root.LockSelf();
    for (const std::weak_ptr<Field>& entry : list)
        if (const std::shared_ptr<Field> field = entry.lock())
            field->ConnectTriggerOnce(kFieldSolved, self, kRootHandler, false);
}

} // namespace

// Each Add call stands to the left of "&& ok", so a failed member makes the result false but does
// not keep the later ones from being registered.
bool CCipherSlideRoot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCipherSlideRoot;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    const std::shared_ptr<CClassField> hint =
        classInfo->AddField(CreateStringField("", kRootHintText, VELTO_FIELD_OFFSET(C, hintText_)));
    ok = hint != nullptr;
    if (hint)
        ApplyFieldFlags(hint, kFieldFlagStringEditor14);
    ok = classInfo->AddField(CreateBoolField("", "Can show hint", VELTO_FIELD_OFFSET(C, canShowHint_))) != nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "Events", "OnSolve") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef("SetCanShowHint", &C::SetCanShowHint)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kRootHandler, &C::CiphersHasBeenSolved)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Solve", &C::Solve)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("IsSolved", &C::IsSolved)) != nullptr && ok;
    return ok;
}

CCipherSlideRoot::CCipherSlideRoot() = default;
CCipherSlideRoot::~CCipherSlideRoot() = default;

// Answers for the hint text alone, with one name built from the edition suffix for the index; any
// other property goes to the base class.
bool CCipherSlideRoot::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                             std::vector<std::string>& list, const std::string& characters) {
    if (propertyName != kRootHintText)
        return CGameObject::CollectPropertyValues(propertyName, index, list, characters);
    list.push_back("BlackBar" + GetEditionSuffix(index));
    return true;
}

// Pairs the hint text with the minor comment font. Without a comment service, or when it reports
// no font, no pair is added.
void CCipherSlideRoot::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CHierarchyObject::CollectPropertyPairs(list);
    std::string font;
    if (ICommentService* comments = GetCommentService(); comments != nullptr && comments->GetMinorCommentFont(font))
        list.emplace_back(font, hintText_);
}

void CCipherSlideRoot::OnLoaded() {
    CGameObject::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // In the editor the lists stay empty and no field is connected, so arranging symbols there
    // cannot run "OnSolve".
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    CollectSlideFields();
    CollectRotateFields();
    CollectSlideFields2();
}

void CCipherSlideRoot::CollectSlideFields() { CollectAndBind(*this, slideFields_); }
void CCipherSlideRoot::CollectRotateFields() { CollectAndBind(*this, rotateFields_); }
void CCipherSlideRoot::CollectSlideFields2() { CollectAndBind(*this, slideFields2_); }

// A field that no longer exists is skipped and does not block the solution. With no live fields at
// all the result is true.
bool CCipherSlideRoot::IsSolved() const {
    for (const std::weak_ptr<CCipherSlideField>& entry : slideFields_)
        if (const std::shared_ptr<CCipherSlideField> field = entry.lock(); field && !field->IsCorrectSymbol())
            return false;
    for (const std::weak_ptr<CCipherRotateField>& entry : rotateFields_)
        if (const std::shared_ptr<CCipherRotateField> field = entry.lock(); field && !field->IsSolved())
            return false;
    for (const std::weak_ptr<CCipherSlideField2>& entry : slideFields2_)
        if (const std::shared_ptr<CCipherSlideField2> field = entry.lock(); field && !field->IsSolved())
            return false;
    return true;
}

// Runs for each field's signal, not just the last one. With three fields, of which one still shows
// a wrong symbol, a signal from either of the others does nothing.
void CCipherSlideRoot::CiphersHasBeenSolved() {
    if (IsSolved())
        RunEventActions("OnSolve");
}

void CCipherSlideRoot::Solve() {
    // The scripts set off below may also drop the root itself, so it holds a reference to itself
    // until all three loops are done.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Copies: a field's "OnSolved" may run scripts that change the scene.
    for (const std::weak_ptr<CCipherSlideField>& entry : std::vector(slideFields_))
        if (const std::shared_ptr<CCipherSlideField> field = entry.lock())
            field->Solve();
    for (const std::weak_ptr<CCipherRotateField>& entry : std::vector(rotateFields_))
        if (const std::shared_ptr<CCipherRotateField> field = entry.lock())
            field->Solve();
    for (const std::weak_ptr<CCipherSlideField2>& entry : std::vector(slideFields2_))
        if (const std::shared_ptr<CCipherSlideField2> field = entry.lock())
            field->Solve();
}

// As IsSolved is true for empty lists, a root without fields offers no hint even after
// SetCanShowHint.
bool CCipherSlideRoot::HasActiveHint() const { return canShowHint_ && !IsSolved(); }

// The item itself is ignored: applying any object solves the whole cipher.
void CCipherSlideRoot::ApplyItem(const std::shared_ptr<CHierarchyObject>&) { Solve(); }

} // namespace Velto
