/*
 * Lets the player lay a table by clicking: plates and bowls are carried between piles and places,
 * and cutlery pieces are swapped for their partners. InitMinigame gathers the scene's pieces into
 * lists and connects their clicks by name to the handlers that RegisterMembers publishes. The
 * handlers change the visibility and textures of the pieces, along with two carry flags that the
 * cursor picture and the input filter follow. Update then reads the outcome back from the pieces:
 * it refreshes the cached keys, restores unlocked cutlery, tests for a solved board and runs the
 * set events.
 */
#include "minigames/pack_b/tableware_minigame.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "core/value_text.h"
#include "game/inventory/inventory.h"
#include "game/objects/active_element.h"
#include "input/active_widgets_filter.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CTableWareMinigame, CBaseMinigame, "CTableWareMinigame", 0);

namespace {

constexpr const char* kImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image formats (*.dds *.jpg *.jpeg "
    "*.png)";
constexpr const char* kPressEvent = "OnMouseLeftButtonDown";
// Each handler name is used twice, once to register the function and once to connect a press to
// it, so both places must go on sharing these constants.
constexpr const char* kCutleryFunction = "CutleryPressed";
constexpr const char* kPlateFunction = "PlatePressed";
constexpr const char* kBowlFunction = "BowlPressed";
constexpr const char* kPlatePileFunction = "PlatePilePressed";
constexpr const char* kBowlPileFunction = "BowlPilePressed";
// Made once: the event runs every time a plate or bowl moves.
const std::string kPlateInsertedEvent = "OnPlateInserted";

// Null when the core, the input or its manager is missing. The filter belongs to the input
// manager, so the pointer is fetched anew for each use and not stored.
IActiveWidgetsFilter* CarryFilter() {
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? &manager->GetFilter() : nullptr;
}

// A null piece counts as not filled, which lets PlaceOrTake ask about a place that has no plate
// slot.
bool IsFilled(const std::shared_ptr<CMinigameObject>& piece) { return piece && piece->IsVisibleWithTexture(); }

} // namespace

// A set outside 1 to 5 gets the name at index 0, which RegisterMembers does not register as an
// event. The names are static, so the returned reference stays valid and asking on every update
// builds no strings.
const std::string& CTableWareMinigame::SolvedSetEventName(std::int32_t set) {
    static const std::string names[kSets + 1] = {"OnSolvedSet_0", "OnSolvedSet_1", "OnSolvedSet_2",
                                                 "OnSolvedSet_3", "OnSolvedSet_4", "OnSolvedSet_5"};
    return names[set >= 1 && set <= kSets ? set : 0];
}

bool CTableWareMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTableWareMinigame;
    bool ok = true;
    // The field is added before ok is tested, so one failure does not stop the remaining fields
    // from being registered; it only makes the final result false.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Wrong cutlery", VELTO_FIELD_OFFSET(C, wrongCutlery_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Good cutlery", VELTO_FIELD_OFFSET(C, goodCutlery_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Plates", VELTO_FIELD_OFFSET(C, plates_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Plates pile", VELTO_FIELD_OFFSET(C, platesPile_)), 0);
    add(CreateReferenceField<CMinigameObject>("", "Plates pile button", VELTO_FIELD_OFFSET(C, platesPileButton_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Bowls", VELTO_FIELD_OFFSET(C, bowls_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Bowls pile", VELTO_FIELD_OFFSET(C, bowlsPile_)), 0);
    add(CreateReferenceField<CMinigameObject>("", "Bowls pile button", VELTO_FIELD_OFFSET(C, bowlsPileButton_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Plate Cursor tex", VELTO_FIELD_OFFSET(C, plateCursorTexture_)),
                           kImageFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Bowl Cursor tex", VELTO_FIELD_OFFSET(C, bowlCursorTexture_)),
                           kImageFilter),
        kFieldFlagFileName);
    // Offsets are listed element by element, in index order. Changing kTurnOnPairs means extending
    // or shortening both lists, since the loop below pairs elements[n] with pieces[n].
    const std::uint16_t elements[kTurnOnPairs] = {
        VELTO_FIELD_OFFSET(C, cutleryAE_[0]), VELTO_FIELD_OFFSET(C, cutleryAE_[1]), VELTO_FIELD_OFFSET(C, cutleryAE_[2]),
        VELTO_FIELD_OFFSET(C, cutleryAE_[3]), VELTO_FIELD_OFFSET(C, cutleryAE_[4]), VELTO_FIELD_OFFSET(C, cutleryAE_[5]),
        VELTO_FIELD_OFFSET(C, cutleryAE_[6]), VELTO_FIELD_OFFSET(C, cutleryAE_[7])};
    const std::uint16_t pieces[kTurnOnPairs] = {
        VELTO_FIELD_OFFSET(C, cutleryToTurnOn_[0]), VELTO_FIELD_OFFSET(C, cutleryToTurnOn_[1]),
        VELTO_FIELD_OFFSET(C, cutleryToTurnOn_[2]), VELTO_FIELD_OFFSET(C, cutleryToTurnOn_[3]),
        VELTO_FIELD_OFFSET(C, cutleryToTurnOn_[4]), VELTO_FIELD_OFFSET(C, cutleryToTurnOn_[5]),
        VELTO_FIELD_OFFSET(C, cutleryToTurnOn_[6]), VELTO_FIELD_OFFSET(C, cutleryToTurnOn_[7])};
    // The labels count from 1 while the arrays count from 0: n = 0 registers "Cutlery AE1" and
    // "Cutlery to turn on1".
    for (std::int32_t n = 0; n < kTurnOnPairs; ++n) {
        add(CreateReferenceField<CActiveElement>("", "Cutlery AE" + IntToString(n + 1), elements[n]), 0);
        add(CreateReferenceField<CMinigameObject>("", "Cutlery to turn on" + IntToString(n + 1), pieces[n]), 0);
    }
    for (std::int32_t k = 1; k <= kSets; ++k)
        ok = AddActionGroupField(classInfo, "Events", SolvedSetEventName(k)) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", kPlateInsertedEvent) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef(kCutleryFunction, &C::CutleryPressed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kPlateFunction, &C::PlatePressed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kPlatePileFunction, &C::PlatePilePressed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kBowlPileFunction, &C::BowlPilePressed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kBowlFunction, &C::BowlPressed)) != nullptr && ok;
    return ok;
}

CTableWareMinigame::CTableWareMinigame() = default;
CTableWareMinigame::~CTableWareMinigame() = default;

// Two pieces are partners when their keys are equal: "fork_wrong_2.png" and "fork_good_2.png" both
// become "fork__2.png". The match is case-sensitive, and a name with neither word is its own key.
std::string CTableWareMinigame::CutleryKey(const std::string& texture) {
    std::string key = texture;
    if (const std::size_t at = key.find("wrong"); at != std::string::npos)
        key.erase(at, 5);
    else if (const std::size_t good = key.find("good"); good != std::string::npos)
        key.erase(good, 4);
    return key;
}

// Only one character is read: "plate_3.png" gives 3, and "plate_12.png" gives 2. The digits 0 and
// 6 to 9 are returned as well, but UpdateSets asks only about 1 to 5.
std::int32_t CTableWareMinigame::SetOfTexture(const std::string& texture) {
    const std::size_t dot = texture.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return -1;
    const char digit = texture[dot - 1];
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

void CTableWareMinigame::Refresh(SPiece& piece) {
    const std::string& texture = piece.object->GetEffectiveTexture();
    // The known flag tells a piece that was never worked out from one whose texture really is
    // empty; both have an empty stored texture.
    if (piece.known && piece.texture == texture)
        return;
    piece.texture = texture;
    piece.key = CutleryKey(texture);
    piece.set = SetOfTexture(texture);
    piece.known = true;
}

// Rebuilds a list in child order, skipping children that are not minigame objects. The order
// matters: plate and bowl slots are paired by their index in these lists, and piles are taken from
// the back. A missing folder leaves the list empty, and a null function leaves the pieces without
// a press handler, as for the piles, which are clicked through their buttons.
void CTableWareMinigame::Collect(const reference_ptr<CHierarchyObject>& folder, PieceList& list,
                                 const char* function) {
    list.clear();
    const std::shared_ptr<CHierarchyObject> parent = folder.Lock();
    if (!parent)
        return;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (CHierarchyObject* child : parent->GetChildren()) {
        std::shared_ptr<CMinigameObject> piece = child != nullptr ? DynamicCast<CMinigameObject>(child->GetSelf()) : nullptr;
        if (!piece)
            continue;
        if (function != nullptr)
            piece->ConnectTriggerOnce(kPressEvent, self, function, false);
        // Key and set stay unset until the first Refresh, so a look-up that does not refresh must
        // come after RefreshAll.
        list.push_back(SPiece{std::move(piece), {}, {}, -1, false});
    }
}

void CTableWareMinigame::SetTableOverCursor(std::int32_t kind) {
    for (PieceList* list : {&platePile_, &bowlPile_, &plateSlots_, &bowlSlots_})
        for (SPiece& piece : *list)
            piece.object->SetOverCursor(kind);
}

void CTableWareMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    Collect(wrongCutlery_, wrong_, kCutleryFunction);
    Collect(goodCutlery_, good_, kCutleryFunction);
    Collect(plates_, plateSlots_, kPlateFunction);
    Collect(platesPile_, platePile_, nullptr);
    Collect(bowls_, bowlSlots_, kBowlFunction);
    Collect(bowlsPile_, bowlPile_, nullptr);
    // The table is emptied and the cutlery dealt on the first initialization only, so a later one
    // keeps what the player has laid. This has to follow the Collect calls, because both steps
    // work on the lists.
    if (IsFirstTimeInitialized()) {
        const std::shared_ptr<CMinigameObject> plateButton = platesPileButton_.Lock();
        const std::shared_ptr<CMinigameObject> bowlButton = bowlsPileButton_.Lock();
        // Both buttons have to exist; with one missing, neither is connected here.
        if (plateButton && bowlButton) {
            const std::shared_ptr<CRttiClass> self = LockSelf();
            plateButton->ConnectTriggerOnce(kPressEvent, self, kPlatePileFunction, false);
            bowlButton->ConnectTriggerOnce(kPressEvent, self, kBowlPileFunction, false);
        }
        for (PieceList* list : {&plateSlots_, &bowlSlots_})
            for (SPiece& piece : *list)
                piece.object->SetTexture(std::string());
        DealCutlery();
    }
    SetTableOverCursor(kPileOverCursor);
    for (PieceList* list : {&good_, &wrong_})
        for (SPiece& piece : *list)
            piece.object->SetOverCursor(kCutleryOverCursor);
}

void CTableWareMinigame::RefreshAll() {
    for (PieceList* list : {&wrong_, &good_, &plateSlots_, &bowlSlots_})
        for (SPiece& piece : *list)
            Refresh(piece);
}

// Pieces are matched by address. The result points into wrong_ or good_ and is good only until
// Collect rebuilds that list.
CTableWareMinigame::SPiece* CTableWareMinigame::FindCutlery(const CMinigameObject& piece, bool refresh) {
    for (PieceList* list : {&wrong_, &good_})
        for (SPiece& entry : *list)
            if (entry.object.get() == &piece) {
                if (refresh)
                    Refresh(entry);
                return &entry;
            }
    return nullptr;
}

std::shared_ptr<CMinigameObject> CTableWareMinigame::FindCutleryPartner(const CMinigameObject& piece) {
    return FindPartner(piece, true);
}

// Returns the first other piece with an equal key, searching wrong_ before good_, so a key should
// be shared by just one pair. With refresh on, entries are brought up to date as the search
// reaches them, and those after the match are left alone.
std::shared_ptr<CMinigameObject> CTableWareMinigame::FindPartner(const CMinigameObject& piece, bool refresh) {
    const std::string* key = nullptr;
    if (const SPiece* entry = FindCutlery(piece, refresh)) {
        key = &entry->key;
    } else {
        scratchKey_ = CutleryKey(piece.GetEffectiveTexture());
        key = &scratchKey_;
    }
    for (PieceList* list : {&wrong_, &good_})
        for (SPiece& entry : *list) {
            // Skipping the piece itself prevents it from matching its own key. It also keeps the
            // key pointer steady, since Refresh then never rewrites the string being compared.
            if (entry.object.get() == &piece)
                continue;
            if (refresh)
                Refresh(entry);
            if (entry.key == *key)
                return entry.object;
        }
    return nullptr;
}

// This is one-way, not a toggle: whatever the two showed before, the given piece ends hidden and
// its partner shown. A piece without a partner is left as it is, so it cannot vanish from the
// table.
void CTableWareMinigame::SwapCutlery(const std::shared_ptr<CMinigameObject>& piece) {
    if (!piece)
        return;
    const std::shared_ptr<CMinigameObject> partner = FindCutleryPartner(*piece);
    if (!partner)
        return;
    piece->Hide();
    partner->ShowNow();
}

// The first loop brings every pair to its good side. The second turns a good piece back to its
// wrong one when the remainder is 5 to 9: a draw of 27 leaves 7 and swaps, while 43 leaves 3 and
// does not.
void CTableWareMinigame::DealCutlery() {
    for (const SPiece& piece : wrong_)
        SwapCutlery(piece.object);
    for (const SPiece& piece : good_)
        if (EngineRand() % 10 >= 5)
            SwapCutlery(piece.object);
    for (const reference_ptr<CMinigameObject>& reference : cutleryToTurnOn_) {
        std::shared_ptr<CMinigameObject> piece = reference.Lock();
        if (!piece)
            continue;
        // The linked piece may be the side that the deal has just hidden. The texture is then
        // taken from its partner, so that the gap appears on the visible side.
        if (!piece->IsVisible())
            piece = FindCutleryPartner(*piece);
        if (piece)
            piece->SetTexture(std::string());
    }
}

// While an inventory item is selected, the press handlers do nothing, so a click made with an item
// does not move tableware.
bool CTableWareMinigame::HoldsInventoryItem() const {
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return inventory && inventory->GetSelectedItem();
}

void CTableWareMinigame::CutleryPressed(const SEventCallInfo& info) {
    if (!IsActive() || HoldsInventoryItem())
        return;
    if (const std::shared_ptr<CMinigameObject> sender = DynamicCast<CMinigameObject>(info.sender))
        SwapCutlery(sender);
}

// Finds the partner slot by position: the piece at index 2 of one list belongs with index 2 of the
// other. Null when the piece is not in the first list or the second is too short.
std::shared_ptr<CMinigameObject> CTableWareMinigame::SlotAt(const PieceList& from, const PieceList& to,
                                                            const CMinigameObject& piece) {
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i].object.get() == &piece)
            return i < to.size() ? to[i].object : nullptr;
    return nullptr;
}

void CTableWareMinigame::PlatePressed(const SEventCallInfo& info) {
    if (!IsActive() || HoldsInventoryItem())
        return;
    if (const std::shared_ptr<CMinigameObject> plate = DynamicCast<CMinigameObject>(info.sender))
        PlaceOrTake(plate, SlotAt(plateSlots_, bowlSlots_, *plate));
}

void CTableWareMinigame::BowlPressed(const SEventCallInfo& info) {
    if (!IsActive() || HoldsInventoryItem())
        return;
    if (const std::shared_ptr<CMinigameObject> bowl = DynamicCast<CMinigameObject>(info.sender))
        PlaceOrTake(SlotAt(bowlSlots_, plateSlots_, *bowl), bowl);
}

// Handles a click on either slot of a place, so the two handlers differ only in which slot they
// look up. A place needs a bowl slot, but the plate may be null.
void CTableWareMinigame::PlaceOrTake(const std::shared_ptr<CMinigameObject>& plate,
                                     const std::shared_ptr<CMinigameObject>& bowl) {
    if (!bowl)
        return;
    // Event actions run in the middle of this method and could drop the last outside reference to
    // the minigame; members are still used afterwards.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!carryingPlate_ && !carryingBowl_) {
        // The bowl lies on top, so it is taken first, and the plate can be taken only once the
        // bowl slot is empty.
        if (IsFilled(bowl)) {
            bowl->SetTexture(std::string());
            carryingBowl_ = true;
            SetCursorText(bowlCursorTexture_);
            RunEventActions(kPlateInsertedEvent);
        } else if (IsFilled(plate)) {
            plate->SetTexture(std::string());
            carryingPlate_ = true;
            SetCursorText(plateCursorTexture_);
            RunEventActions(kPlateInsertedEvent);
        }
    } else if (carryingPlate_) {
        // A plate cannot go under a bowl.
        if (plate && !IsFilled(plate) && !IsFilled(bowl)) {
            plate->RestoreTextureCopy();
            carryingPlate_ = false;
            SetCursorText(std::string());
            // The empty bowl slot gives up its input, leaving the plate to receive the click. A
            // carried bowl can still be put down here, because PlatePressed looks up the bowl slot
            // of the same index.
            bowl->SetNoInput(true);
            RunEventActions(kPlateInsertedEvent);
        }
    } else if (!IsFilled(bowl)) {
        bowl->RestoreTextureCopy();
        carryingBowl_ = false;
        SetCursorText(std::string());
        bowl->SetNoInput(false);
        // A bowl completing its place switches input off on both slots, so the pair stays put. A
        // bowl set down before its plate keeps its input and can be picked up again. Without a
        // plate slot, the bowl alone completes the place.
        if (!plate || IsFilled(plate)) {
            bowl->SetNoInput(true);
            if (plate)
                plate->SetNoInput(true);
        }
        RunEventActions(kPlateInsertedEvent);
    }
    // Set from the flags after the event has run, so the filter matches the carry state whichever
    // branch was taken, including when nothing moved.
    SetCarryInputFilter(carryingPlate_ || carryingBowl_);
    UpdatePileButtons();
}

// One click handler for both piles: empty-handed it takes a piece, and with a piece of the same
// kind it puts it back. Carrying the other kind makes the click do nothing.
void CTableWareMinigame::PilePressed(bool plates) {
    if (!IsActive() || (plates ? carryingBowl_ : carryingPlate_) || HoldsInventoryItem())
        return;
    PieceList& pile = plates ? platePile_ : bowlPile_;
    // A reference to the member, so the filter call at the end also sees the change that
    // ReturnToPile makes.
    bool& carrying = plates ? carryingPlate_ : carryingBowl_;
    if (!carrying) {
        // Pieces are taken from the back and returned to the first hidden one. In a pile of three,
        // two takes hide indexes 2 and 1, and a return shows index 1 again, so the gap stays at
        // the end.
        for (auto it = pile.rbegin(); it != pile.rend(); ++it)
            if (it->object->IsVisible()) {
                it->object->Hide();
                carrying = true;
                SetCursorText(plates ? plateCursorTexture_ : bowlCursorTexture_);
                break;
            }
    } else {
        ReturnToPile(plates);
    }
    SetCarryInputFilter(carrying);
}

// Any hidden pile piece will do, even for a plate or bowl picked up from the table. If none is
// hidden, it returns false and leaves the carry flag and cursor unchanged.
bool CTableWareMinigame::ReturnToPile(bool plates) {
    PieceList& pile = plates ? platePile_ : bowlPile_;
    for (SPiece& piece : pile)
        if (!piece.object->IsVisible()) {
            piece.object->ShowNow();
            (plates ? carryingPlate_ : carryingBowl_) = false;
            SetCursorText(std::string());
            return true;
        }
    return false;
}

void CTableWareMinigame::SetCarryInputFilter(bool on) {
    IActiveWidgetsFilter* filter = CarryFilter();
    if (filter == nullptr)
        return;
    if (on)
        filter->AddDeniedClass("CGameObject", kCarryFilterLevel);
    else
        filter->ClearEntry(kCarryFilterLevel);
}

// A button stays usable while its kind is carried, even over an empty pile, or the last piece
// taken could not be put back. That is also why PilePressed need not call this: after a take the
// piece is carried, and after a return one is visible.
void CTableWareMinigame::UpdatePileButtons() {
    const auto available = [](const PieceList& pile, bool carrying) {
        if (carrying)
            return true;
        for (const SPiece& piece : pile)
            if (piece.object->IsVisible())
                return true;
        return false;
    };
    if (const std::shared_ptr<CMinigameObject> button = platesPileButton_.Lock())
        button->SetNoInput(!available(platePile_, carryingPlate_));
    if (const std::shared_ptr<CMinigameObject> button = bowlsPileButton_.Lock())
        button->SetNoInput(!available(bowlPile_, carryingBowl_));
}

// Fills the gaps left by DealCutlery once their element is inactive; a pair without an element is
// skipped. Called only from Update, right after RefreshAll, so the partner look-up can use the
// cached keys.
void CTableWareMinigame::UpdateCutleryToTurnOn() {
    for (std::int32_t n = 0; n < kTurnOnPairs; ++n) {
        const std::shared_ptr<CActiveElement> element = cutleryAE_[n].Lock();
        if (!element || element->IsActive())
            continue;
        std::shared_ptr<CMinigameObject> piece = cutleryToTurnOn_[n].Lock();
        if (!piece)
            continue;
        // If the linked piece still has its texture, the deal may have emptied its partner
        // instead, so that one is checked. Once both have textures, later updates change nothing.
        if (!piece->GetTextureName().empty()) {
            piece = FindPartner(*piece, false);
            if (!piece)
                continue;
        }
        if (piece->GetTextureName().empty())
            piece->RestoreTextureCopy();
    }
}

// Slots need only a texture name, while good cutlery must also be visible, because a swapped piece
// keeps its texture when hidden. Wrong pieces are not checked: showing a good one through
// SwapCutlery hides its partner.
bool CTableWareMinigame::IsSolved() {
    for (const PieceList* list : {&plateSlots_, &bowlSlots_})
        for (const SPiece& piece : *list)
            if (piece.object->GetTextureName().empty())
                return false;
    for (const SPiece& piece : good_)
        if (!piece.object->IsVisibleWithTexture())
            return false;
    return true;
}

bool CTableWareMinigame::IsSetComplete(std::int32_t set) {
    // Callers may ask between updates, when the cached set numbers could be out of date.
    RefreshAll();
    return SetComplete(set);
}

// Wrong cutlery is left out, so a set is complete only with its good pieces showing. A number that
// no piece carries gives true.
bool CTableWareMinigame::SetComplete(std::int32_t set) const {
    for (const PieceList* list : {&good_, &plateSlots_, &bowlSlots_})
        for (const SPiece& piece : *list)
            if (piece.set == set && !piece.object->IsVisibleWithTexture())
                return false;
    return true;
}

// The event runs on the change from incomplete to complete, not on every update. If a piece is
// taken away and put back, the set completes anew and its event runs again.
void CTableWareMinigame::UpdateSets() {
    for (std::int32_t k = 1; k <= kSets; ++k) {
        const bool complete = SetComplete(k);
        if (complete && !setWasComplete_[k - 1])
            RunEventActions(SolvedSetEventName(k));
        setWasComplete_[k - 1] = complete;
    }
}

void CTableWareMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (IsInEditHierarchy() || !IsActive() || IsFinished())
        return;
    // Finish and the set events can run actions that release the minigame while this method is
    // still using it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The keys and sets are brought up to date once; the frame's look-ups only read them.
    RefreshAll();
    // This comes before the solved test, so a piece restored now counts in the same update.
    UpdateCutleryToTurnOn();
    if (IsSolved()) {
        Finish();
        // Its actions may have changed textures.
        RefreshAll();
    }
    // Also runs on the update that finishes the board. Later updates return early once finished,
    // so this is the last chance for the set completed by the final piece to fire its event.
    UpdateSets();
}

void CTableWareMinigame::Finish() {
    CBaseMinigame::Finish();
    SetTableOverCursor(0);
}

void CTableWareMinigame::ReleaseCursorObject() {
    // The framework clears "Active" before it releases on a finish or a deactivation, so the
    // release does not go through the pile's click and its guards.
    if (carryingPlate_)
        ReturnToPile(true);
    if (carryingBowl_)
        ReturnToPile(false);
    // With no room on its pile the piece is dropped rather than left on the cursor.
    carryingPlate_ = false;
    carryingBowl_ = false;
    CBaseMinigame::ReleaseCursorObject();
    SetCursorText(std::string());
    // Cleared without looking at the flags, because the filter sits in the shared input manager
    // and would otherwise go on denying clicks after the carry has ended.
    SetCarryInputFilter(false);
}

// Good pieces get their textures back first, so they are ready to be shown when the wrong ones are
// swapped. Swapping every wrong piece is correct even for pairs already on their good side, since
// SwapCutlery always ends with its argument hidden and the partner shown.
void CTableWareMinigame::Solve() {
    for (PieceList* list : {&plateSlots_, &bowlSlots_, &good_})
        for (SPiece& piece : *list)
            piece.object->RestoreTextureCopy();
    for (SPiece& piece : wrong_) {
        piece.object->RestoreTextureCopy();
        SwapCutlery(piece.object);
    }
}

} // namespace Velto
