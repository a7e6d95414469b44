/*
 * Runs a puzzle in which letter and number keys are set in the columns of a machine that prints
 * one character for each letter and digit pair. InitMinigame gathers the pieces and binds their
 * gestures by name, and Dispatch then routes grabs and drags to the press handlers by the list a
 * piece is in. A carried key is held as a letter or number piece that does not show it, while a
 * cursor panel displays its picture. The lists run backwards, so the first column is the last
 * element. Update prints label by label and finishes the game when the expected word appears.
 */
#include "minigames/pack_b/symbols_minigame.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "game/effects/label_collector.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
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
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CSymbolsMinigame, CBaseMinigame, "CSymbolsMinigame", 0);

namespace {

// These names serve twice: RegisterMembers creates the action groups under them and
// RunEventActions looks the groups up by them, so renaming one also changes the registered field.
constexpr const char* kOnLettersInserted = "On Letters inserted";
constexpr const char* kOnInsertKey = "On Insert key";
constexpr const char* kOnGrabKey = "On Grab key";
constexpr const char* kOnLeverPushed = "On lever pushed";
// How near the pointer must end to the piece it started on for the piece itself to count as
// the target: a grab, a drag.
constexpr float kGrabSameTarget = 60.0f;
constexpr float kDragSameTarget = 30.0f;
// Compared with the source of a gesture: a mouse grab may go on after the button is released, and
// a touch drag takes its offset from the porting manager.
constexpr std::int32_t kMouseSource = 1;
constexpr std::int32_t kTouchSource = 8;

// The minigame pieces among the object's own children, in child order.
void CollectSymbolPieces(const std::shared_ptr<CHierarchyObject>& root, CSymbolsMinigame::Pieces& out) {
    if (!root)
        return;
    for (CHierarchyObject* child : root->GetChildren())
        if (child != nullptr)
            if (std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(child->GetSelf()))
                out.push_back(std::move(piece));
}

// A key counts as present when its piece is both visible and textured. Hidden stock and blanked
// places both fail this test, which is what lets the lookups below find them.
bool ShowsKey(const std::shared_ptr<CMinigameObject>& piece) { return piece && piece->IsVisibleWithTexture(); }

// A place on view with no key in it, able to receive one. A hidden piece is not such a place even
// when its texture is blank.
bool IsEmptyVisible(const std::shared_ptr<CMinigameObject>& piece) {
    return piece && piece->IsVisible() && piece->GetTextureName().empty();
}

// Callers blank the source of a swap before calling this on the destination. When both are the
// same piece, as when a key is put back where it came from, the blanking wipes the picture and
// this brings it back.
void RestoreWhenEmpty(CMinigameObject& piece) {
    if (piece.GetTextureName().empty())
        piece.RestoreTextureCopy();
}

// Compares object identity, so two pieces with the same picture stay distinct.
bool Contains(const CSymbolsMinigame::Pieces& pieces, const std::shared_ptr<CHierarchyObject>& object) {
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const std::shared_ptr<CMinigameObject>& piece) { return piece == object; });
}

float DistanceBetween(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

// Publishes the fields, the action groups and the functions under string names. InitMinigame
// connects triggers to these function names, so the strings in both places must stay the same.
bool CSymbolsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSymbolsMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands left of "&& ok" so that it still runs after an earlier failure; the
        // other way round, one failed field would stop the rest from being registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Letters", VELTO_FIELD_OFFSET(C, lettersRoot_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Numbers", VELTO_FIELD_OFFSET(C, numbersRoot_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Labels", VELTO_FIELD_OFFSET(C, labelsRoot_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Loosen Letters", VELTO_FIELD_OFFSET(C, looseLettersRoot_)), 0);
    add(CreateReferenceField<CHierarchyObject>("", "Loosen Numbers", VELTO_FIELD_OFFSET(C, looseNumbersRoot_)), 0);
    add(CreateFloatField("", "Letter Print Time", VELTO_FIELD_OFFSET(C, letterPrintTime_)), 0);
    add(CreateStringField("", "Expected word", VELTO_FIELD_OFFSET(C, expectedWord_)), 0);
    add(CreateReferenceField<CWidget>("", "Lever", VELTO_FIELD_OFFSET(C, lever_)), 0);
    add(CreateVec2Field("", "Symbols Drag Offset", VELTO_FIELD_OFFSET(C, dragOffset_)), 0);
    for (const char* event : {kOnLettersInserted, kOnInsertKey, kOnGrabKey, kOnLeverPushed})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    add(CreateReferenceField<CPanel>("", "Cursor Panel", VELTO_FIELD_OFFSET(C, cursorPanel_)), kFieldFlagReported);
    const auto function = [&](const std::shared_ptr<CFunctionDef>& def) {
        ok = classInfo->AddFunction(def) != nullptr && ok;
    };
    function(MakeFunctionDef("ButtonLetterPressed", &C::ButtonLetterPressed));
    function(MakeFunctionDef("ButtonNumberPressed", &C::ButtonNumberPressed));
    function(MakeFunctionDef("LooseKeyPressed", &C::LooseKeyPressed));
    function(MakeFunctionDef("Letter3Inserted", &C::Letter3Inserted));
    function(MakeFunctionDef("Letter7Inserted", &C::Letter7Inserted));
    function(MakeFunctionDef("LeverPushed", &C::LeverPushed));
    function(MakeFunctionDef("OnMGOGrabStart", &C::OnGrabStart));
    function(MakeFunctionDef("OnMGOGrabEnd", &C::OnGrabEnd));
    function(MakeFunctionDef("OnMGOGrabCancel", &C::OnGrabCancel));
    function(MakeFunctionDef("OnMGOGrabUpdate", &C::OnGrabUpdate));
    function(MakeFunctionDef("OnMGODragStart", &C::OnDragStart));
    function(MakeFunctionDef("OnMGODragEnd", &C::OnDragEnd));
    function(MakeFunctionDef("OnMGODragUpdate", &C::OnDragUpdate));
    function(MakeFunctionDef("OnMGGetExpectedGestures", &C::OnMGGetExpectedGestures));
    return ok;
}

CSymbolsMinigame::CSymbolsMinigame() = default;
CSymbolsMinigame::~CSymbolsMinigame() = default;

// Shared operations.

std::optional<char> CSymbolsMinigame::SymbolOfPicture(const std::string& picture) {
    const std::size_t dot = picture.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return std::nullopt;
    return picture[dot - 1];
}

// Reads the effective texture and not the texture name, because a carried or emptied piece has a
// blank name and must still be found by its symbol.
std::optional<char> CSymbolsMinigame::GetKeySymbol(const std::shared_ptr<CMinigameObject>& piece) {
    return piece ? SymbolOfPicture(piece->GetEffectiveTexture()) : std::nullopt;
}

// Shifts the letter forward by the digit, wrapping once after 'z', and returns a capital. For 'Y'
// and '3': 89 is raised to 121, plus 3 is 124, which is past 122, so 26 comes off to give 98, and
// 98 - 32 = 66 prints 'B'. One wrap is enough since a digit adds at most 9.
char CSymbolsMinigame::PrintedCharacter(char letter, char digit) {
    // Byte arithmetic, as the machine has always printed: only letters and digits make sense.
    int value = static_cast<unsigned char>(letter);
    if (static_cast<signed char>(letter) < 'a')
        value += 32;
    value = (value + (static_cast<unsigned char>(digit) - '0')) & 0xFF;
    if (value > 'z')
        value -= 26;
    return static_cast<char>(value - 32);
}

// Returns the first match in list order. With skipShown set, pieces that already show their key
// are passed over, so the result is a hidden or blanked piece free to stand for that symbol;
// without it, keys on view match too.
std::shared_ptr<CMinigameObject> CSymbolsMinigame::FindKeyBySymbol(const Pieces& pieces, char symbol, bool skipShown) {
    for (const std::shared_ptr<CMinigameObject>& piece : pieces) {
        if (!piece || (skipShown && ShowsKey(piece)))
            continue;
        if (const std::optional<char> own = GetKeySymbol(piece); own && *own == symbol)
            return piece;
    }
    return nullptr;
}

void CSymbolsMinigame::SwapKeys(CMinigameObject& a, CMinigameObject& b) {
    // Both names are copied before either piece changes, as the first SetTexture could otherwise
    // alter what the second read returns. Only pictures move: the pieces keep their place,
    // visibility and list.
    const std::string first = a.GetEffectiveTexture();
    const std::string second = b.GetEffectiveTexture();
    a.SetTexture(second);
    b.SetTexture(first);
}

std::shared_ptr<CMinigameObject> CSymbolsMinigame::FindLetterFor(const std::shared_ptr<CMinigameObject>& piece) const {
    const std::optional<char> symbol = GetKeySymbol(piece);
    return symbol ? FindKeyBySymbol(letters_, *symbol, true) : nullptr;
}

std::shared_ptr<CMinigameObject> CSymbolsMinigame::FindNumberFor(const std::shared_ptr<CMinigameObject>& piece) const {
    const std::optional<char> symbol = GetKeySymbol(piece);
    return symbol ? FindKeyBySymbol(numbers_, *symbol, true) : nullptr;
}

std::shared_ptr<CMinigameObject> CSymbolsMinigame::FindLooseFor(const std::shared_ptr<CMinigameObject>& piece) const {
    const std::optional<char> symbol = GetKeySymbol(piece);
    return symbol ? FindKeyBySymbol(loose_, *symbol, true) : nullptr;
}

std::shared_ptr<CPanel> CSymbolsMinigame::GetCursorPanel() const { return cursorPanel_.Lock(); }

// Returns a fresh list of letters, then numbers, then loose pieces, so callers may change the
// pieces while walking it without touching the member lists.
CSymbolsMinigame::Pieces CSymbolsMinigame::AllPieces() const {
    Pieces all = letters_;
    all.insert(all.end(), numbers_.begin(), numbers_.end());
    all.insert(all.end(), loose_.begin(), loose_.end());
    return all;
}

// While an inventory item is selected the press handlers do nothing, so a click meant for the item
// does not also pick up or put down a key.
bool CSymbolsMinigame::InventoryHasSelection() const {
    const std::shared_ptr<CInventory> inventory = GetInventory();
    return inventory && inventory->GetSelectedItem();
}

// Start-up.

void CSymbolsMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // The lists are filled by appending, so a second initialization without these clears would
    // enter each piece twice.
    letters_.clear();
    numbers_.clear();
    loose_.clear();
    labels_.clear();
    CollectSymbolPieces(lettersRoot_.Lock(), letters_);
    CollectSymbolPieces(numbersRoot_.Lock(), numbers_);
    // Loose letters and loose numbers share one list, letters first. The first-time setup below
    // goes by position in this joined list.
    CollectSymbolPieces(looseLettersRoot_.Lock(), loose_);
    CollectSymbolPieces(looseNumbersRoot_.Lock(), loose_);
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const std::shared_ptr<CMinigameObject>& piece : AllPieces()) {
        // Pieces stay put during a gesture; the cursor panel moves in their stead. DistanceBetween
        // in the end handlers relies on this, since it measures from the piece's own position.
        piece->SetMoveWithGrab(false);
        piece->SetMoveWithDrag(false);
        // Once each: run-time bindings are saved with the scene and come back after a load.
        if (self) {
            piece->ConnectTriggerOnce("OnGrabStart", self, "OnMGOGrabStart", false);
            piece->ConnectTriggerOnce("OnGrabEnd", self, "OnMGOGrabEnd", false);
            piece->ConnectTriggerOnce("OnGrabCancel", self, "OnMGOGrabCancel", false);
            piece->ConnectTriggerOnce("OnGrabUpdate", self, "OnMGOGrabUpdate", false);
            piece->ConnectTriggerOnce("OnDragStart", self, "OnMGODragStart", false);
            piece->ConnectTriggerOnce("OnDragEnd", self, "OnMGODragEnd", false);
            // A cancelled drag ends in the same handler as a finished one, so a key still carried
            // then goes back through ReleaseCursorObject.
            piece->ConnectTriggerOnce("OnDragCancel", self, "OnMGODragEnd", false);
            piece->ConnectTriggerOnce("OnDragUpdate", self, "OnMGODragUpdate", false);
            piece->ConnectTriggerOnce("OnGetExpectedGestures", self, "OnMGGetExpectedGestures", false);
        }
        // Gestures stay off until BuildBoard turns them on through SetGestures.
        piece->SetExpectGrab(false);
        piece->SetExpectDrag(false);
    }
    CollectLabelsInSubtree(labelsRoot_.Lock(), labels_);
    if (const std::shared_ptr<CWidget> lever = lever_.Lock(); lever && self)
        lever->ConnectTriggerOnce("OnClick", self, "LeverPushed", false);
    // The starting layout is dealt once. On later initializations the pieces keep the state they
    // already have.
    if (!IsFirstTimeInitialized())
        return;
    // This must come before the twins are dealt, because FindLooseFor skips pieces that show a
    // key. The first six are blanked but not hidden, so those on view can serve as empty table
    // places.
    for (std::size_t i = 0; i < loose_.size(); ++i) {
        if (i < 6)
            loose_[i]->SetTexture(std::string());
        else
            loose_[i]->SetVisible(false);
    }
    // The stock: the places before the machine's last eight. Each letter's twin lies on the table.
    for (std::size_t i = letters_.size() > kColumns ? letters_.size() - kColumns : 0; i-- > 0;) {
        letters_[i]->SetVisible(false);
        // Two stock letters with the same symbol get different twins, since the first twin shows
        // its key from here on and is skipped in the next search.
        if (const std::shared_ptr<CMinigameObject> twin = FindLooseFor(letters_[i])) {
            twin->ShowNow();
            twin->RestoreTextureCopy();
        }
    }
    for (std::size_t i = numbers_.size() > kColumns ? numbers_.size() - kColumns : 0; i-- > 0;)
        numbers_[i]->SetVisible(false);
}

void CSymbolsMinigame::SetGestures(bool on) {
    for (const std::shared_ptr<CMinigameObject>& piece : AllPieces()) {
        if (on)
            piece->EnableOverCursor();
        else
            piece->DisableOverCursor();
        piece->SetExpectGrab(on);
        piece->SetExpectDrag(on);
    }
}

// Takes the panel already referenced, if there is one, and creates a new one otherwise. Without a
// panel the keys can still be moved; the code that uses the panel checks for null.
void CSymbolsMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    SetGestures(true);
    std::shared_ptr<CPanel> panel = cursorPanel_.Lock();
    if (!panel)
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            panel = DynamicCast<CPanel>(hierarchy->NewObject(kCursorPanelName, "CPanel", GetSelf()));
    if (!panel)
        return;
    panel->SetGfxParam(kCursorRenderGroup);
    panel->SetVisible(false);
    // The panel rides at the pointer position, so it ignores input in order not to take the drop
    // meant for the piece beneath it.
    panel->SetNoInput(true);
    panel->SetPivotInCenter(true);
    panel->SetAlphaBlendMode(1);
    cursorPanel_ = panel;
}

// Answered per piece at the moment of asking: a place with a blank texture offers neither grab nor
// drag, so an empty place can be a drop target but not the start of a gesture.
void CSymbolsMinigame::OnMGGetExpectedGestures(const SEventCallInfo& info) {
    if (!CanInteract() || IsFinished())
        return;
    if (const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender)) {
        const bool shows = !piece->GetTextureName().empty();
        piece->SetExpectGrab(shows);
        piece->SetExpectDrag(shows);
    }
}

// Taking and putting.

void CSymbolsMinigame::PressPlace(const SEventCallInfo& info, std::shared_ptr<CMinigameObject>& held,
                                  const std::shared_ptr<CMinigameObject>& other) {
    if (!CanInteract() || other || InventoryHasSelection())
        return;
    const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender);
    if (!piece)
        return;
    if (!held && ShowsKey(piece)) {
        // The piece itself becomes the carried key. Its texture name is blank, but the effective
        // texture still supplies the picture for the cursor panel.
        piece->SetTexture(std::string());
        held = piece;
        RunEventActions(kOnGrabKey);
    } else if (held) {
        // Read before the swap, since afterwards the piece shows the carried key either way.
        const bool showed = ShowsKey(piece);
        const std::shared_ptr<CMinigameObject> carried = held;
        // Carrying A from place 1 and pressing place 2, which shows B, leaves A in place 2 and
        // gives B to place 1, which is blanked at once. Place 1 stays the held piece and now
        // stands for B, so the player goes on carrying.
        SwapKeys(*carried, *piece);
        carried->SetTexture(std::string());
        RestoreWhenEmpty(*piece);
        if (!showed) {
            held.reset();
            RunEventActions(kOnInsertKey);
        } else {
            RunEventActions(kOnGrabKey);
        }
    }
    // Runs after held has settled, because the panel takes its size from the held piece as well as
    // its picture from this argument.
    UpdateCursorPanel(held ? held->GetEffectiveTexture() : std::string());
}

void CSymbolsMinigame::ButtonLetterPressed(const SEventCallInfo& info) { PressPlace(info, heldLetter_, heldNumber_); }

void CSymbolsMinigame::ButtonNumberPressed(const SEventCallInfo& info) { PressPlace(info, heldNumber_, heldLetter_); }

void CSymbolsMinigame::LooseKeyPressed(const SEventCallInfo& info) {
    if (!CanInteract() || InventoryHasSelection())
        return;
    const std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(info.sender);
    if (!piece)
        return;
    if (ShowsKey(piece)) {
        // The carried key, if any, goes where the picked one lay.
        const std::shared_ptr<CMinigameObject> carried = heldLetter_ ? heldLetter_ : heldNumber_;
        // Looked up before the held slot is overwritten below; afterwards the table place of the
        // old key could no longer be found from it.
        const std::shared_ptr<CMinigameObject> target = carried ? FindLooseFor(carried) : nullptr;
        bool picked = false;
        // A table key is carried by its counterpart in the letter or number list, so both kinds of
        // place treat it alike. A key already in hand limits the choice to its own kind.
        if (const std::shared_ptr<CMinigameObject> letter = FindLetterFor(piece); letter && (heldLetter_ || !heldNumber_)) {
            heldLetter_ = letter;
            UpdateCursorPanel(letter->GetEffectiveTexture());
            picked = true;
        } else if (const std::shared_ptr<CMinigameObject> number = FindNumberFor(piece);
                   number && (heldNumber_ || !heldLetter_)) {
            heldNumber_ = number;
            UpdateCursorPanel(number->GetEffectiveTexture());
            picked = true;
        }
        if (picked) {
            if (!target) {
                piece->SetTexture(std::string());
            } else {
                // The old key takes the place of the picked one, and the table place that stood
                // for the old key is blanked, so that the picked key does not appear there while
                // it is carried.
                SwapKeys(*target, *piece);
                target->SetTexture(std::string());
                RestoreWhenEmpty(*piece);
            }
        }
        RunEventActions(kOnGrabKey);
        return;
    }
    // From here on the pressed place shows no key, so a press can only put something down. This is
    // a reference, so the reset below clears the member itself.
    std::shared_ptr<CMinigameObject>& held = heldLetter_ ? heldLetter_ : heldNumber_;
    if (!held)
        return;
    // The free table piece with the held symbol gives its picture to the pressed place. If it is
    // the pressed place, the swap changes nothing and RestoreWhenEmpty undoes the blanking.
    const std::shared_ptr<CMinigameObject> found = FindLooseFor(held);
    if (!found)
        return;
    SwapKeys(*found, *piece);
    found->SetTexture(std::string());
    RestoreWhenEmpty(*piece);
    held->SetTexture(std::string());
    held.reset();
    UpdateCursorPanel(std::string());
    RunEventActions(kOnInsertKey);
}

// Works while CanInteract is false, the reverse of the press handlers, and until the game is
// finished. Positions count from the end of the list, starting at 1: with 26 letters, position 3
// is index 23. Position 0 or one above the size falls outside the range and is ignored.
void CSymbolsMinigame::InsertLetterFromInventory(std::int32_t position) {
    if (CanInteract() || IsFinished())
        return;
    const auto n = static_cast<std::int64_t>(letters_.size());
    const std::int64_t index = n - position;
    if (index < 0 || index >= n)
        return;
    const std::shared_ptr<CMinigameObject> slot = letters_[static_cast<std::size_t>(index)];
    if (ShowsKey(slot))
        return;
    const std::shared_ptr<CInventory> inventory = GetInventory();
    const std::shared_ptr<CItem> item = inventory ? inventory->GetSelectedItem() : nullptr;
    if (!item || item->GetName().empty())
        return;
    // The last character of the item's name is its symbol, and it must match a letter piece that
    // is not showing. The item is removed after this test, so a failed insertion leaves it in the
    // inventory.
    const std::shared_ptr<CMinigameObject> stock = FindKeyBySymbol(letters_, item->GetName().back(), true);
    if (!stock)
        return;
    inventory->RemoveItem(item);
    SwapKeys(*stock, *slot);
    stock->SetTexture(std::string());
    slot->ShowNow();
    RestoreWhenEmpty(*slot);
    // The filled slot accepts input from now on, so its key can be moved like the others.
    slot->SetNoInput(false);
    RunEventActions(kOnInsertKey);
}

void CSymbolsMinigame::CheckAllInserted() {
    if (CanInteract() || IsFinished())
        return;
    // Protects the step back from end() by kColumns below, which is invalid on a shorter list.
    if (letters_.size() < kColumns || numbers_.size() < kColumns)
        return;
    const auto shown = [](const Pieces& pieces) {
        // Only the machine's columns, at the end of each list, are tested; the stock in front of
        // them may stay hidden.
        return std::all_of(pieces.end() - kColumns, pieces.end(), ShowsKey);
    };
    if (shown(letters_) && shown(numbers_))
        RunEventActions(kOnLettersInserted);
}

// The cursor and the return of a carried key.

void CSymbolsMinigame::UpdateCursorPanel(const std::string& picture) {
    const std::shared_ptr<CPanel> panel = cursorPanel_.Lock();
    if (!panel)
        return;
    panel->SetVisible(!picture.empty());
    panel->SetTexture(picture);
    if (const std::shared_ptr<CMinigameObject>& held = heldLetter_ ? heldLetter_ : heldNumber_) {
        panel->SetWidth(held->GetWidth());
        panel->SetHeight(held->GetHeight());
    }
    panel->SetPivotInCenter(true);
}

// Tries places in a fixed order: the key's own visible place, its table place, another empty place
// of the same kind, then another empty table place. The held slot must still be set, as the symbol
// is read from it.
void CSymbolsMinigame::ReturnHeldKey(const std::shared_ptr<CMinigameObject>& held) {
    if (!held)
        return;
    // Whatever else happens, a carried key is never lost: its own place takes it back.
    const auto keepAtHome = [&] {
        held->ShowNow();
        held->RestoreTextureCopy();
    };
    // A key picked up from the table is held as a stock piece, which is hidden. The test for an
    // empty visible home then fails and the search moves on to the table.
    std::shared_ptr<CMinigameObject> home = FindLetterFor(held);
    const Pieces* homeList = &letters_;
    if (!home) {
        home = FindNumberFor(held);
        homeList = &numbers_;
    }
    if (!home) {
        keepAtHome();
        return;
    }
    if (IsEmptyVisible(home)) {
        home->RestoreTextureCopy();
        return;
    }
    const std::shared_ptr<CMinigameObject> table = FindLooseFor(home);
    if (IsEmptyVisible(table)) {
        table->RestoreTextureCopy();
        return;
    }
    for (const std::shared_ptr<CMinigameObject>& place : *homeList)
        if (IsEmptyVisible(place)) {
            // The home picture moves into the free place, and home takes over that place's picture
            // in exchange, so both symbols can still be found.
            SwapKeys(*home, *place);
            RestoreWhenEmpty(*place);
            return;
        }
    if (table)
        for (const std::shared_ptr<CMinigameObject>& place : loose_)
            if (IsEmptyVisible(place)) {
                SwapKeys(*table, *place);
                RestoreWhenEmpty(*place);
                return;
            }
    keepAtHome();
}

// Puts back whatever is carried before clearing the slots, as ReturnHeldKey needs the piece. An
// empty slot is skipped there, so calling this with nothing in hand is harmless.
void CSymbolsMinigame::ReleaseCursorObject() {
    ReturnHeldKey(heldLetter_);
    ReturnHeldKey(heldNumber_);
    heldLetter_.reset();
    heldNumber_.reset();
    if (const std::shared_ptr<CPanel> panel = cursorPanel_.Lock())
        panel->SetVisible(false);
    CBaseMinigame::ReleaseCursorObject();
}

// Gestures.

CSymbolsMinigame::Kind CSymbolsMinigame::KindOf(const std::shared_ptr<CHierarchyObject>& object) const {
    if (!object)
        return Kind::None;
    if (Contains(letters_, object))
        return Kind::Letter;
    if (Contains(numbers_, object))
        return Kind::Number;
    if (Contains(loose_, object))
        return Kind::Loose;
    return Kind::None;
}

// Wraps the object as the sender of an event, so that a gesture goes through the same handlers as
// a button press. Objects outside the three lists are ignored.
void CSymbolsMinigame::Dispatch(const std::shared_ptr<CHierarchyObject>& object) {
    const SEventCallInfo info{object};
    switch (KindOf(object)) {
    case Kind::Letter:
        ButtonLetterPressed(info);
        break;
    case Kind::Number:
        ButtonNumberPressed(info);
        break;
    case Kind::Loose:
        LooseKeyPressed(info);
        break;
    case Kind::None:
        break;
    }
}

void CSymbolsMinigame::PlaceCursorPanelAt(const std::shared_ptr<CHierarchyObject>& sender) {
    const std::shared_ptr<CPanel> panel = cursorPanel_.Lock();
    const std::shared_ptr<CHierarchyObject2D> object = DynamicCast<CHierarchyObject2D>(sender);
    if (panel && object)
        panel->SetPositionAbsolute(object->GetPositionAbsolute());
}

void CSymbolsMinigame::OnGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab) {
    if (grab != nullptr)
        grab->offset = {};
    const std::shared_ptr<CHierarchyObject> sender = DynamicCast<CHierarchyObject>(info.sender);
    // The press comes first, since it sets the picture and size of the panel; the panel is then
    // moved onto the piece so it does not appear at its previous spot.
    Dispatch(sender);
    PlaceCursorPanelAt(sender);
}

void CSymbolsMinigame::OnGrabUpdate(const SEventCallInfo&, SGrabGestureEventInfo* grab) {
    if (const std::shared_ptr<CPanel> panel = cursorPanel_.Lock(); panel && grab != nullptr)
        panel->SetPositionAbsolute(grab->position);
}

void CSymbolsMinigame::OnGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab) {
    if (grab == nullptr)
        return;
    const std::shared_ptr<CMinigameObject> sender = DynamicCast<CMinigameObject>(info.sender);
    std::shared_ptr<CHierarchyObject> target = grab->dropTarget;
    if (sender && grab->dropTarget &&
        DistanceBetween(sender->GetPositionAbsolute(), grab->position) < kGrabSameTarget)
        target = sender;
    if (DynamicCast<CMinigameObject>(target))
        Dispatch(target);
    if (grab->source == kMouseSource)
        grab->keepGrabbing = (heldLetter_ || heldNumber_) && grab->endMarker != 1;
    else
        ReleaseCursorObject();
}

void CSymbolsMinigame::OnGrabCancel(const SEventCallInfo&, SGrabGestureEventInfo*) { ReleaseCursorObject(); }

void CSymbolsMinigame::OnDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag) {
    if (drag != nullptr && drag->source == kTouchSource) {
        IKyve* core = GetMinigamesCore();
        const std::shared_ptr<IPortingManager> porting = core != nullptr ? core->GetPortingManager() : nullptr;
        drag->offset = porting ? porting->GetDragOffset() : vec2{};
    }
    const std::shared_ptr<CHierarchyObject> sender = DynamicCast<CHierarchyObject>(info.sender);
    Dispatch(sender);
    PlaceCursorPanelAt(sender);
}

void CSymbolsMinigame::OnDragUpdate(const SEventCallInfo&, SDragGestureEventInfo* drag) {
    // The configured offset is added to the drag position, which moves the panel away from the
    // pointer; a grab uses the bare position.
    if (const std::shared_ptr<CPanel> panel = cursorPanel_.Lock(); panel && drag != nullptr)
        panel->SetPositionAbsolute({drag->position.x + dragOffset_.x, drag->position.y + dragOffset_.y});
}

void CSymbolsMinigame::OnDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag) {
    if (drag == nullptr)
        return;
    const std::shared_ptr<CMinigameObject> sender = DynamicCast<CMinigameObject>(info.sender);
    std::shared_ptr<CHierarchyObject> target = drag->dropTarget;
    if (sender && drag->dropTarget &&
        DistanceBetween(sender->GetPositionAbsolute(), drag->position) < kDragSameTarget)
        target = sender;
    if (DynamicCast<CMinigameObject>(target))
        Dispatch(target);
    // A drag does not outlast its release. Dropping on an occupied place swaps the keys and leaves
    // the replaced one in hand, and this sends that one back too.
    if (heldLetter_ || heldNumber_)
        ReleaseCursorObject();
}

// Printing.

void CSymbolsMinigame::StartPrinting() {
    // A zero timer lets the first character print on the next Update instead of after a full
    // interval.
    printTimer_ = 0.0f;
    printed_ = 0;
    printing_ = true;
    RunEventActions(kOnLeverPushed);
}

void CSymbolsMinigame::LeverPushed() {
    // The lever does nothing while a key is in hand. Pushing it during printing starts again from
    // the first column.
    if (heldLetter_ || heldNumber_)
        return;
    StartPrinting();
}

// Prints column printed_, counted from the end of all three lists, but does not advance the
// counter; Update and PrintAllLetters do that. A column lacking a visible key or a readable symbol
// gets a blank label.
void CSymbolsMinigame::PrintNextLetter() {
    const std::size_t k = printed_;
    if (k >= labels_.size() || k >= letters_.size() || k >= numbers_.size())
        return;
    const std::shared_ptr<CLabel>& label = labels_[labels_.size() - 1 - k];
    const std::shared_ptr<CMinigameObject>& letter = letters_[letters_.size() - 1 - k];
    const std::shared_ptr<CMinigameObject>& number = numbers_[numbers_.size() - 1 - k];
    const std::optional<char> c = ShowsKey(letter) ? GetKeySymbol(letter) : std::nullopt;
    const std::optional<char> d = ShowsKey(number) ? GetKeySymbol(number) : std::nullopt;
    if (!c || !d) {
        label->SetText(std::string());
        return;
    }
    label->SetText(std::string(1, PrintedCharacter(*c, *d)));
    label->ShowNow();
}

void CSymbolsMinigame::PrintAllLetters() {
    printed_ = 0;
    for (; printed_ < labels_.size(); ++printed_)
        PrintNextLetter();
}

// Joins the labels from last to first, the order they are printed in, and compares without regard
// to ASCII case. A blank label adds nothing, so one missing character already makes the length
// differ.
bool CSymbolsMinigame::IsExpectedWordPrinted() const {
    std::string printed;
    for (std::size_t i = labels_.size(); i-- > 0;)
        printed += labels_[i]->GetText();
    if (printed.size() != expectedWord_.size())
        return false;
    for (std::size_t i = 0; i < printed.size(); ++i)
        if (LowerAscii(printed[i]) != LowerAscii(expectedWord_[i]))
            return false;
    return true;
}

void CSymbolsMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (IsInEditHierarchy() || IsFinished())
        return;
    CheckAllInserted();
    if (!printing_)
        return;
    printTimer_ -= seconds;
    if (printTimer_ > 0.0f)
        return;
    // At most one character is printed per call, however long the frame. The timer is set anew and
    // not carried over, so a slow frame delays the rest instead of printing several at once.
    PrintNextLetter();
    printTimer_ = letterPrintTime_;
    ++printed_;
    if (printed_ < labels_.size())
        return;
    printing_ = false;
    // The word is checked once the last label is done. On a mismatch the board stays open and the
    // lever can be pushed again.
    if (IsExpectedWordPrinted())
        Finish();
}

// Finishing and the auto-solve.

void CSymbolsMinigame::Finish() {
    CBaseMinigame::Finish();
    SetGestures(false);
}

// A skip counts as running animation, and StopAnimations below then completes it.
bool CSymbolsMinigame::IsAnimating(float& remainingSeconds) const {
    return CBaseMinigame::IsAnimating(remainingSeconds) || IsSkipping();
}

void CSymbolsMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    if (!IsSkipping())
        return;
    // Fills the labels in one go and finishes without comparing the word, as the skip itself
    // decides the outcome.
    PrintAllLetters();
    Finish();
}

void CSymbolsMinigame::Solve() {
    // Character k of the solution goes to the k-th column from the end, so the solution must hold
    // at least kColumns characters. A symbol with no matching piece leaves its column as it was.
    const auto place = [this](Pieces& list, const char* solution) {
        for (std::size_t k = 0; k < kColumns && k < list.size(); ++k) {
            const char symbol = solution[k];
            const std::shared_ptr<CMinigameObject> column = list[list.size() - 1 - k];
            // Shown keys are searched too, since the wanted key may sit in the wrong column; the
            // swap then moves that column's picture to where the key was.
            if (const std::shared_ptr<CMinigameObject> found = FindKeyBySymbol(list, symbol, false)) {
                SwapKeys(*found, *column);
                RestoreWhenEmpty(*column);
                column->ShowNow();
                if (const std::shared_ptr<CMinigameObject> twin = FindKeyBySymbol(loose_, symbol, false))
                    twin->SetVisible(false);
            }
        }
    };
    place(letters_, kSolutionLetters);
    place(numbers_, kSolutionDigits);
    // Printing then runs through Update as after a lever push, and the game ends by the usual word
    // check.
    if (!heldLetter_ && !heldNumber_)
        StartPrinting();
}

void CSymbolsMinigame::Destroy() {
    // Drops the shared references to the pieces and labels before the base class tears down, so
    // this object does not keep them alive.
    letters_.clear();
    numbers_.clear();
    loose_.clear();
    labels_.clear();
    heldLetter_.reset();
    heldNumber_.reset();
    CBaseMinigame::Destroy();
}

} // namespace Velto
