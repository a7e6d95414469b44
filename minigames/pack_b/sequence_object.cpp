/*
 * Runs two press-in-order puzzles with one flow: OnLoaded ties the symbols' clicks to
 * OnSymbolPressed, which compares the sender with the symbol at current_, moves or clears that
 * counter, fires events and then moves the hint anchor. The hint, binding and anchor helpers in
 * the unnamed namespace serve both classes, so a change there reaches both. The first class also
 * carries failed_, which remembers a hidden mistake until the attempt's last press. Once resolved_
 * is set, further presses are ignored.
 */
#include "minigames/pack_b/sequence_object.h"

#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CSequenceObject, CGameObject, "CSequenceObject", 0);
VELTO_RTTI_CLASS(CSequenceObject2, CGameObject, "CSequenceObject2", 0);

namespace {

// The same constants register the event groups and run them, so the two cannot drift apart.
constexpr const char* kSolvedEvent = "OnSequenceSolved";
constexpr const char* kCorrectEvent = "OnCorrectSymbolPressed";
constexpr const char* kResetEvent = "OnSequenceReset";
// Names the field in both RegisterMembers functions and is compared in CollectSymbolHintValues,
// which must recognise that same name.
constexpr const char* kHintTextName = "Hint text";

bool AddSymbolEvents(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = true;
    // The add call stands to the left of the && so that one failed event does not keep the later
    // ones from being registered; the result still ends up false.
    for (const char* event : {kSolvedEvent, kCorrectEvent, kResetEvent})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

// True means the property is handled, and the callers' || then skips the base class. False leaves
// the list unchanged and lets the base class answer.
bool CollectSymbolHintValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list) {
    if (propertyName != kHintTextName)
        return false;
    list.push_back("BlackBar" + GetEditionSuffix(index));
    return true;
}

void AddMinorFontPair(std::vector<std::pair<std::string, std::string>>& list, const std::string& hintText) {
    std::string font;
    // Without a comment service, or when it reports no minor font, the list stays as it was.
    if (ICommentService* comments = GetCommentService(); comments != nullptr && comments->GetMinorCommentFont(font))
        list.emplace_back(font, hintText);
}

// The handler is given as text, so it must match the name under which both RegisterMembers
// functions add OnSymbolPressed. Empty slots are skipped.
void BindSymbol(const std::shared_ptr<CWidget>& symbol, const std::shared_ptr<CRttiClass>& self) {
    if (symbol && self)
        symbol->ConnectTriggerOnce("OnClick", self, "OnSymbolPressed", false);
}

// A resolving target wins; otherwise the symbol, when there is one; otherwise it stays.
void MoveAnchor(CHierarchyObject2D& anchor, const std::shared_ptr<CHierarchyObject2D>& target,
                const std::shared_ptr<CWidget>& symbol) {
    if (target)
        anchor.SetPositionAbsolute(target->GetPositionAbsolute());
    else if (symbol)
        anchor.SetPositionAbsolute(symbol->GetPositionAbsolute());
}

// A missing inventory counts as nothing held, so presses still work without one.
bool IsItemHeld() {
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return inventory && inventory->GetSelectedItem();
}

} // namespace

// CSequenceObject

bool CSequenceObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSequenceObject;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    // Each slot becomes a field of its own, at the offset of symbols_ plus i references; this
    // relies on std::array storing its elements side by side. For i = 3 the field is "Symbol 3",
    // three references past the start.
    for (std::size_t i = 0; i < kSlotCount; ++i)
        add(CreateReferenceField<CWidget>("", "Symbol " + std::to_string(i),
                                          static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, symbols_) +
                                                                     i * sizeof(reference_ptr<CWidget>))),
            0);
    add(CreateIntField("", "Symbol count", VELTO_FIELD_OFFSET(C, symbolCount_)), 0);
    add(CreateBoolField("", "Reset After Mistake", VELTO_FIELD_OFFSET(C, resetAfterMistake_)), 0);
    add(CreateIntField("", "current_symbol", VELTO_FIELD_OFFSET(C, current_)), kFieldFlagReported);
    add(CreateBoolField("", "resolved", VELTO_FIELD_OFFSET(C, resolved_)), kFieldFlagReported);
    add(CreateBoolField("", "Failed", VELTO_FIELD_OFFSET(C, failed_)), kFieldFlagReported);
    add(CreateBoolField("", "Can show hint", VELTO_FIELD_OFFSET(C, canShowHint_)), 0);
    add(CreateStringField("", kHintTextName, VELTO_FIELD_OFFSET(C, hintText_)), kFieldFlagStringEditor14);
    add(CreateReferenceField<CHierarchyObject2D>("", "Hint target", VELTO_FIELD_OFFSET(C, hintTarget_)), 0);
    ok = classInfo->AddFunction(MakeFunctionDef("OnSymbolPressed", &C::OnSymbolPressed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SetCanShowHint", &C::SetCanShowHint)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ResetSequence", &C::ResetSequence)) != nullptr && ok;
    return AddSymbolEvents(classInfo) && ok;
}

CSequenceObject::CSequenceObject() = default;
CSequenceObject::~CSequenceObject() = default;

std::shared_ptr<CWidget> CSequenceObject::SymbolAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= kSlotCount)
        return nullptr;
    return symbols_[static_cast<std::size_t>(index)].Lock();
}

bool CSequenceObject::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                            std::vector<std::string>& list, const std::string& characters) {
    return CollectSymbolHintValues(propertyName, index, list) ||
           CGameObject::CollectPropertyValues(propertyName, index, list, characters);
}

void CSequenceObject::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CGameObject::CollectPropertyPairs(list);
    AddMinorFontPair(list, hintText_);
}

// A current_ at or past symbolLimit yields no symbol, so without a hint target the anchor stays
// put. With a limit of 4, a current_ of 4 moves nothing even if slot 4 is filled.
void CSequenceObject::PlaceAnchor(std::int32_t symbolLimit) {
    const std::shared_ptr<CWidget> symbol = current_ < symbolLimit ? SymbolAt(current_) : nullptr;
    MoveAnchor(*this, hintTarget_.Lock(), symbol);
}

void CSequenceObject::OnLoaded() {
    CGameObject::OnLoaded();
    const std::shared_ptr<CRttiClass> self = LockSelf();
    // Every slot, whatever the count says; a second load adds no second binding.
    for (const reference_ptr<CWidget>& slot : symbols_)
        BindSymbol(slot.Lock(), self);
    PlaceAnchor(symbolCount_);
}

// No method of this class clears canShowHint_, so after SetCanShowHint the hint stays active until
// the sequence is resolved.
bool CSequenceObject::HasActiveHint() const { return canShowHint_ && !resolved_; }

void CSequenceObject::ApplyItem(const std::shared_ptr<CHierarchyObject>& object) {
    CGameObject::ApplyItem(object);
    // Slots past symbolCount_ may still hold widgets, and SymbolAt checks only against the ten
    // slots, so the count is tested here.
    if (current_ >= symbolCount_)
        return;
    if (const std::shared_ptr<CWidget> symbol = SymbolAt(current_))
        symbol->MouseClick(0, vec2{0.0f, 0.0f});
}

// With symbolCount_ 3 and resetAfterMistake_ off, take the presses right, wrong, right. current_
// goes to 1, then 2, with the correct event both times and failed_ set by the second. The third
// fires that event again, finds current_ at 3 with failed_ set, and resets. A wrong third press
// goes straight to the last branch, since 3 is not below the count.
void CSequenceObject::OnSymbolPressed(const SEventCallInfo& info) {
    if (resolved_ || IsNoInput() || IsItemHeld())
        return;
    // Event actions may release this object, so a strong reference is held until the last member
    // has been used.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CWidget> expected = SymbolAt(current_);
    // Both pointers are tested because two null ones would compare equal, and an empty slot would
    // then accept a press that has no sender.
    const bool right = expected && info.sender && expected == info.sender;
    // Counted before the verdict, so the event actions and the comparison with symbolCount_ see a
    // number that includes this press.
    ++current_;
    if (right) {
        RunEventActions(kCorrectEvent);
        if (current_ == symbolCount_) {
            if (failed_) {
                current_ = 0;
                failed_ = false;
                RunEventActions(kResetEvent);
            } else {
                resolved_ = true;
                RunEventActions(kSolvedEvent);
            }
        }
    } else if (!resetAfterMistake_ && current_ < symbolCount_) {
        // The player gets the same event as for a right press; only failed_ records the mistake.
        RunEventActions(kCorrectEvent);
        failed_ = true;
    } else {
        // The state is cleared before the event runs, so its actions already see a fresh attempt.
        current_ = 0;
        failed_ = false;
        RunEventActions(kResetEvent);
    }
    CancelHint();
    PlaceAnchor(static_cast<std::int32_t>(kSlotCount));
}

// Fires the reset event even when nothing has been pressed yet. A resolved or inactive object is
// left alone.
void CSequenceObject::ResetSequence() {
    if (resolved_ || !IsActive())
        return;
    current_ = 0;
    failed_ = false;
    RunEventActions(kResetEvent);
}

// CSequenceObject2

bool CSequenceObject2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSequenceObject2;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    // One vector field holds the whole order, so its size takes the place of a separate symbol
    // count.
    add(CreateReferenceVectorField<CWidget>("", "symbols", VELTO_FIELD_OFFSET(C, symbols_)));
    add(CreateUIntField("", "current_symbol", VELTO_FIELD_OFFSET(C, current_)));
    add(CreateBoolField("", "resolved", VELTO_FIELD_OFFSET(C, resolved_)));
    add(CreateBoolField("", "Can show hint", VELTO_FIELD_OFFSET(C, canShowHint_)));
    add(CreateStringField("", kHintTextName, VELTO_FIELD_OFFSET(C, hintText_)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Hint target", VELTO_FIELD_OFFSET(C, hintTarget_)));
    ok = classInfo->AddFunction(MakeFunctionDef("OnSymbolPressed", &C::OnSymbolPressed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SetCanShowHint", &C::SetCanShowHint)) != nullptr && ok;
    return AddSymbolEvents(classInfo) && ok;
}

CSequenceObject2::CSequenceObject2() = default;
CSequenceObject2::~CSequenceObject2() = default;

std::shared_ptr<CWidget> CSequenceObject2::SymbolAt(std::uint32_t index) const {
    return index < symbols_.size() ? symbols_[index].Lock() : nullptr;
}

bool CSequenceObject2::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                             std::vector<std::string>& list, const std::string& characters) {
    return CollectSymbolHintValues(propertyName, index, list) ||
           CGameObject::CollectPropertyValues(propertyName, index, list, characters);
}

void CSequenceObject2::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CGameObject::CollectPropertyPairs(list);
    AddMinorFontPair(list, hintText_);
}

// After the last right press current_ equals the list size and SymbolAt gives null, so without a
// hint target the anchor stays where it was.
void CSequenceObject2::PlaceAnchor() { MoveAnchor(*this, hintTarget_.Lock(), SymbolAt(current_)); }

void CSequenceObject2::OnLoaded() {
    CGameObject::OnLoaded();
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const reference_ptr<CWidget>& entry : symbols_)
        BindSymbol(entry.Lock(), self);
    PlaceAnchor();
}

bool CSequenceObject2::HasActiveHint() const { return canShowHint_ && !resolved_; }

void CSequenceObject2::ApplyItem(const std::shared_ptr<CHierarchyObject>& object) {
    CGameObject::ApplyItem(object);
    if (current_ >= symbols_.size())
        return;
    // The symbol is clicked rather than current_ advanced here, so the press passes through the
    // tests and events of OnSymbolPressed.
    if (const std::shared_ptr<CWidget> symbol = SymbolAt(current_))
        symbol->MouseClick(0, vec2{0.0f, 0.0f});
}

// A wrong press is not tried as a new first one: with the order A, B, C, pressing A and A again
// leaves current_ at 0, and A is needed once more. An empty list never resolves, because no symbol
// is expected and each accepted press lands in the reset branch.
void CSequenceObject2::OnSymbolPressed(const SEventCallInfo& info) {
    if (resolved_ || IsNoInput())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CWidget> expected = SymbolAt(current_);
    if (expected && info.sender && expected == info.sender) {
        ++current_;
        RunEventActions(kCorrectEvent);
        if (current_ == symbols_.size()) {
            // Set before the solved event, so a press caused by its actions is ignored.
            resolved_ = true;
            RunEventActions(kSolvedEvent);
        }
    } else {
        current_ = 0;
        RunEventActions(kResetEvent);
    }
    CancelHint();
    PlaceAnchor();
}

} // namespace Velto
