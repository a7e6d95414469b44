/*
 * Runs a letter puzzle in two stages, the plain boxes first and the special ones second.
 * InitMinigame gathers weak references to the hierarchy's letters and boxes, and the stage logic
 * works from those two lists. Update calls CheckStage, which reads what the boxes hold: passing
 * stage one moves input to the special boxes, passing stage two leads to Finish. The boxes
 * themselves set an offered letter's icon, ignore input while their item flies and fire the
 * insertion events. Solve fills the boxes directly and finishes without the stage check.
 */
#include "minigames/standalone/letters_minigame.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/panel.h"

namespace Velto {

VELTO_RTTI_CLASS(CLetterItem, CItem, "CLetterItem", 0);
VELTO_RTTI_CLASS(CLetterItemBox, CItemBox, "CLetterItemBox", 0);
VELTO_RTTI_CLASS(CLettersMinigame, CBaseMinigame, "CLettersMinigame", 0);

namespace {

// Clears the list first, so a missing hierarchy or collection leaves it empty rather than stale.
// The weak entries keep nothing alive, so users must lock them and skip the dead ones.
template <class T>
void CollectLetterObjects(CHierarchyObject& owner, std::vector<std::weak_ptr<T>>& out) {
    out.clear();
    CHierarchy* hierarchy = owner.GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> found = hierarchy->CollectObjectsOfClass(T::StaticClassInfo());
    if (!found)
        return;
    for (std::size_t i = 0; i < found->GetCount(); ++i)
        if (std::shared_ptr<T> each = DynamicCast<T>(found->GetItem(i)))
            out.push_back(each);
}

} // namespace

// CLetterItem

bool CLetterItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLetterItem;
    CClassTypeInfo::BeginGroup("");
    std::shared_ptr<CClassField> second = classInfo->AddField(
        CreateStringField("", "Second Texture Name", VELTO_FIELD_OFFSET(C, secondTextureName)));
    if (second) {
        ApplyFieldFlags(second, kFieldFlagFileName);
        SetFieldSecondText(second, kImageFileFilter);
        second = SetFieldDescription(second, "Name of the image file to be used as a second texture for this object.");
    }
    const bool name = classInfo->AddField(CreateStringField("", "Special Name", VELTO_FIELD_OFFSET(C, specialName))) != nullptr;
    return second != nullptr && name;
}

CLetterItem::CLetterItem() = default;
CLetterItem::~CLetterItem() = default;

// CLetterItemBox

bool CLetterItemBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLetterItemBox;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateBoolField("", "Special Box", VELTO_FIELD_OFFSET(C, specialBox))) != nullptr;
    ok = classInfo->AddField(CreateReferenceField<CPanel>("", "Display Panel", VELTO_FIELD_OFFSET(C, letterDisplayPanel))) !=
             nullptr && ok;
    for (const char* event :
         {"OnGoodItemInsertedAndFlightFinished", "OnItemInsertedToEmptyBox", "OnItemInsertedToBoxWithOtherObject"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CLetterItemBox::CLetterItemBox() = default;
CLetterItemBox::~CLetterItemBox() = default;

std::shared_ptr<CLetterItem> CLetterItemBox::GetLetter() const { return DynamicCast<CLetterItem>(GetInsertedItem()); }

// Compares the whole text, with no wildcards. Two empty texts match, so CheckStage leaves out
// boxes with an empty pattern before asking.
bool CLetterItemBox::HoldsOwnLetter() const {
    const std::shared_ptr<CLetterItem> letter = GetLetter();
    return letter && letter->specialName == goodItemPattern;
}

bool CLetterItemBox::IsLetterInFlight() const {
    const std::shared_ptr<CItem> item = GetInsertedItem();
    return item && item->IsFlying();
}

// Does more than answer: a special box gives the letter its second texture as icon, a plain box
// the normal one, and the display panel shows the normal one either way. This comes before the
// base class decides, so a refused letter is changed too.
bool CLetterItemBox::AcceptsItem(const std::shared_ptr<CItem>& item) const {
    if (const std::shared_ptr<CLetterItem> letter = DynamicCast<CLetterItem>(item)) {
        letter->SetIconImage(specialBox ? letter->secondTextureName : letter->GetTextureName());
        if (const std::shared_ptr<CPanel> panel = letterDisplayPanel.Lock())
            panel->SetTexture(letter->GetTextureName());
    }
    return CItemBox::AcceptsItem(item);
}

// The good-letter event comes first, and the second event follows for right and wrong letters
// alike. Without a letter in the box nothing fires.
void CLetterItemBox::FireLetterEvents(const char* second) {
    const std::shared_ptr<CLetterItem> letter = GetLetter();
    if (!letter)
        return;
    // The empty test keeps an unnamed letter from counting as right in a box without a pattern.
    if (!letter->specialName.empty() && letter->specialName == goodItemPattern)
        RunEventActions("OnGoodItemInsertedAndFlightFinished");
    RunEventActions(second);
}

void CLetterItemBox::UseOnObject(std::shared_ptr<CHierarchyObject> item) {
    // The base call or the event's actions may release the last other reference to this box; the
    // lock keeps it alive until the method returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CItemBox::UseOnObject(std::move(item));
    FireLetterEvents("OnItemInsertedToBoxWithOtherObject");
}

void CLetterItemBox::ItemReturnedToMap() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CItemBox::ItemReturnedToMap();
    FireLetterEvents("OnItemInsertedToEmptyBox");
}

void CLetterItemBox::MouseClick(std::int32_t button, const vec2& position) {
    if (IsLetterInFlight())
        return;
    CItemBox::MouseClick(button, position);
}

void CLetterItemBox::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // Adds no gesture kinds during a flight, in step with the click check above.
    if (IsLetterInFlight())
        return;
    CItemBox::GetExpectedGestures(kinds);
}

// CLettersMinigame

bool CLettersMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateBoolField("", "First part completed",
                                                  VELTO_FIELD_OFFSET(CLettersMinigame, firstPartCompleted))) != nullptr;
    ok = AddActionGroupField(classInfo, "Events", "OnFirstPartCompleted") != nullptr && ok;
    return ok;
}

CLettersMinigame::CLettersMinigame() = default;
CLettersMinigame::~CLettersMinigame() = default;

void CLettersMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CollectLetterObjects(*this, letters_);
    CollectLetterObjects(*this, boxes_);
}

// Opens one set and closes the other in the same pass: with special false, plain boxes take input
// and special ones do not.
void CLettersMinigame::OpenStage(bool special) {
    for (const std::weak_ptr<CLetterItemBox>& entry : boxes_)
        if (const std::shared_ptr<CLetterItemBox> box = entry.lock())
            box->SetInputEnabled(box->specialBox == special);
}

// A deactivation after stage one must not close the special boxes again.
void CLettersMinigame::BuildBoard() { OpenStage(firstPartCompleted); }

// True means a stage was passed, not that the game is over.
bool CLettersMinigame::CheckStage() {
    // With both lists empty, as before InitMinigame or after Destroy, the tests below would find
    // nothing wrong and pass the stage.
    if (boxes_.empty())
        return false;
    // First condition: each living letter lies in some box, of either kind, right or wrong.
    for (const std::weak_ptr<CLetterItem>& entry : letters_) {
        const std::shared_ptr<CLetterItem> letter = entry.lock();
        if (!letter)
            continue;
        bool placed = false;
        for (const std::weak_ptr<CLetterItemBox>& boxEntry : boxes_) {
            const std::shared_ptr<CLetterItemBox> box = boxEntry.lock();
            if (box && box->insertedItem.Lock() == letter) {
                placed = true;
                break;
            }
        }
        if (!placed)
            return false;
    }
    bool passed = true;
    for (const std::weak_ptr<CLetterItemBox>& entry : boxes_) {
        const std::shared_ptr<CLetterItemBox> box = entry.lock();
        // Second condition: the current stage's boxes hold their own letters. In stage one a plain
        // box for "A" must hold "A", while special boxes are skipped. If no box with a pattern
        // belongs to the stage, it passes.
        if (!box || box->specialBox != firstPartCompleted || box->goodItemPattern.empty())
            continue;
        passed = box->HoldsOwnLetter() && passed;
    }
    if (!passed)
        return false;
    if (!firstPartCompleted) {
        // Set before the event runs, so a BuildBoard call from its actions opens the special
        // boxes, and the next check tests stage two.
        firstPartCompleted = true;
        OpenStage(true);
        RunEventActions("OnFirstPartCompleted");
    } else {
        Finish();
    }
    return true;
}

void CLettersMinigame::Update(float seconds) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CBaseMinigame::Update(seconds);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if ((hierarchy != nullptr && hierarchy->IsEditorMode()) || !IsActive())
        return;
    CheckStage();
}

void CLettersMinigame::Finish() {
    for (const std::weak_ptr<CLetterItemBox>& entry : boxes_)
        if (const std::shared_ptr<CLetterItemBox> box = entry.lock())
            box->SetInputEnabled(false);
    CBaseMinigame::Finish();
}

void CLettersMinigame::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    std::vector<std::shared_ptr<CLetterItemBox>> boxes;
    for (const std::weak_ptr<CLetterItemBox>& entry : boxes_)
        if (std::shared_ptr<CLetterItemBox> box = entry.lock()) {
            // Dropping the reference directly skips ItemReturnedToMap and its event.
            box->insertedItem = reference_ptr<CItem>();
            boxes.push_back(std::move(box));
        }
    std::vector<std::shared_ptr<CLetterItem>> free;
    for (const std::weak_ptr<CLetterItem>& entry : letters_)
        if (std::shared_ptr<CLetterItem> letter = entry.lock())
            free.push_back(std::move(letter));
    const auto place = [&free](CLetterItemBox& box, bool matching) {
        for (std::shared_ptr<CLetterItem>& letter : free) {
            if (!letter || (matching && letter->specialName != box.goodItemPattern))
                continue;
            // A moved-from shared_ptr is null, which marks the letter as used for later searches.
            const std::shared_ptr<CLetterItem> taken = std::move(letter);
            box.InsertItem(taken);
            return;
        }
    };
    // Own letters go first, leftovers second. Take a box X without a pattern, a box Y for "B" and
    // letters "B" and "C": round one puts B in Y, round two puts C in X. A single free round would
    // give B to X. Letters beyond the number of boxes stay unplaced.
    for (const bool matching : {true, false})
        for (const std::shared_ptr<CLetterItemBox>& box : boxes)
            if (!box->GetInsertedItem())
                place(*box, matching);
    Finish();
}

void CLettersMinigame::Destroy() {
    boxes_.clear();
    letters_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
