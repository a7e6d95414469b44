/*
 * Turns dice by clicks and finishes the minigame when all sum plates hold. A click only changes
 * the die's value and texture; the minigame polls the plates in Update, and each plate reads its
 * two dice afresh, so dice and plates need no messages between them. InitMinigame has to collect
 * both kinds of object before Update or Solve can act on them. Solving puts the dice on their skip
 * values and takes the same Finish path, which also blocks their input.
 */
#include "minigames/pack_a/dice_minigame.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CDiceObject, CPanel, "CDiceObject", 0);
VELTO_RTTI_CLASS(CDiceLink, CPanel, "CDiceLink", 0);
VELTO_RTTI_CLASS(CDiceMinigame, CBaseMinigame, "CDiceMinigame", 0);

namespace {

constexpr const char* kDiceValueName = "Dice value";
constexpr const char* kDiceSkipValueName = "Dice value to show on skip";

// Refills the list with all objects of class T found from the hierarchy's root, not just those
// below the minigame. Without a hierarchy, a root or a collection the list ends up empty.
template <class T>
void CollectDiceClass(CHierarchy* hierarchy, std::vector<std::weak_ptr<T>>& out) {
    out.clear();
    const std::shared_ptr<CHierarchyObject> root = hierarchy != nullptr ? hierarchy->GetRoot() : nullptr;
    const std::shared_ptr<CHierarchyObjectCollection> found =
        root ? root->CollectDescendantsOfClass(T::StaticClassInfo()) : nullptr;
    for (std::size_t i = 0; found && i < found->GetCount(); ++i)
        if (const std::shared_ptr<T> object = DynamicCast<T>(found->GetItem(i)))
            out.push_back(object);
}

} // namespace

// CDiceObject

bool CDiceObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDiceObject;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The added field is tested before the old result, so one failure stays recorded through
        // all later calls.
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    if (const auto textures = add(SetFieldDescription(
            SetFieldSecondText(CreateStringListField("", "Dice Textures", VELTO_FIELD_OFFSET(C, textures_)),
                               kImageFileFilter),
            "Name of the image files to be used as a textures for dice sides.")))
        ApplyFieldFlags(textures, kFieldFlagFileName);
    add(CreateUIntField("", kDiceValueName, VELTO_FIELD_OFFSET(C, value_)));
    add(CreateUIntField("", kDiceSkipValueName, VELTO_FIELD_OFFSET(C, skipValue_)));
    add(CreateBoolField("", "Locked dice", VELTO_FIELD_OFFSET(C, locked_)));
    return ok;
}

CDiceObject::CDiceObject() = default;
CDiceObject::~CDiceObject() = default;

// The value is a zero-based index into the textures. One outside the list leaves the current
// texture in place.
void CDiceObject::ShowValue() {
    if (value_ < textures_.size())
        SetTexture(textures_[value_]);
}

// Works on locked dice too, since the lock is tested only in MouseClick.
void CDiceObject::ShowSkipValue() {
    value_ = skipValue_;
    ShowValue();
}

void CDiceObject::OnLoaded() {
    CPanel::OnLoaded();
    // Cleared first, so the panel loads the side even when the name is unchanged.
    SetTexture(std::string());
    ShowValue();
}

// Checks both values after a change to any field, because a shorter texture list can invalidate
// them as well as a direct edit. With 6 textures the valid values are 0 to 5, so a 6 becomes 0.
void CDiceObject::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo();
    // The test against 0 matters for an empty list, where 0 is also out of range: without it each
    // notification would post another one.
    if (value_ != 0 && value_ >= textures_.size()) {
        value_ = 0;
        PostNotification(classInfo->FindField(kDiceValueName));
    }
    if (skipValue_ != 0 && skipValue_ >= textures_.size()) {
        skipValue_ = 0;
        PostNotification(classInfo->FindField(kDiceSkipValueName));
    }
    ShowValue();
}

void CDiceObject::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The panel gets every click, even on a locked die or with a button that does not turn it.
    CPanel::MouseClick(button, position);
    if ((button != 0 && button != 3) || locked_ || textures_.empty())
        return;
    // Wraps after the last side: with 6 textures, 2 becomes 3 and 5 becomes 0.
    value_ = value_ + 1 >= textures_.size() ? 0 : value_ + 1;
    ShowValue();
}

// CDiceLink

bool CDiceLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDiceLink;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    // Adds an image file field and sets its file name flag only if the field was really added.
    const auto addTexture = [&](const char* name, std::uint16_t offset, const char* description) {
        if (const auto added = add(SetFieldDescription(
                SetFieldSecondText(CreateStringField("", name, offset), kImageFileFilter), description)))
            ApplyFieldFlags(added, kFieldFlagFileName);
    };
    CClassTypeInfo::BeginGroup("");
    addTexture("Good Texture", VELTO_FIELD_OFFSET(C, goodTexture_),
               "Name of the image file to be used as a texture when two dices give correct sum");
    addTexture("Bad Texture", VELTO_FIELD_OFFSET(C, badTexture_),
               "Name of the image file to be used as a texture when two dices do not give correct sum");
    add(CreateReferenceField<CDiceObject>("", "First dice", VELTO_FIELD_OFFSET(C, firstDice_)));
    add(CreateReferenceField<CDiceObject>("", "Second dice", VELTO_FIELD_OFFSET(C, secondDice_)));
    add(CreateUIntField("", "Dice sum", VELTO_FIELD_OFFSET(C, sum_)));
    return ok;
}

CDiceLink::CDiceLink() = default;
CDiceLink::~CDiceLink() = default;

void CDiceLink::OnLoaded() {
    CPanel::OnLoaded();
    // The plate stays blank after loading as long as one of its dice does not resolve, because
    // CheckSum then sets no texture.
    SetTexture(std::string());
    CheckSum();
}

bool CDiceLink::CheckSum() {
    const std::shared_ptr<CDiceObject> first = firstDice_.Lock();
    const std::shared_ptr<CDiceObject> second = secondDice_.Lock();
    if (!first || !second)
        return false;
    // Values count from 0, so a die showing its first texture adds nothing. Dice at 2 and 4
    // satisfy a sum of 6.
    const bool holds = first->GetValue() + second->GetValue() == sum_;
    SetTexture(holds ? goodTexture_ : badTexture_);
    return holds;
}

// CDiceMinigame

CDiceMinigame::CDiceMinigame() = default;
CDiceMinigame::~CDiceMinigame() = default;

// The lists hold weak pointers, so objects removed later have to be expected wherever the lists
// are read.
void CDiceMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CHierarchy* hierarchy = GetOwningHierarchy();
    CollectDiceClass(hierarchy, links_);
    CollectDiceClass(hierarchy, dice_);
}

bool CDiceMinigame::CheckLinks() {
    bool all = true;
    // Every link, so each shows its current state.
    for (const std::weak_ptr<CDiceLink>& entry : links_)
        if (const std::shared_ptr<CDiceLink> link = entry.lock())
            all = link->CheckSum() && all;
        else
            all = false;
    return all;
}

void CDiceMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // CheckLinks returns true for an empty list, so without the test for links a board with no
    // plates would finish at its first active update.
    if (IsInEditHierarchy() || !IsActive() || links_.empty())
        return;
    if (CheckLinks())
        Finish();
}

void CDiceMinigame::Solve() {
    for (const std::weak_ptr<CDiceObject>& entry : dice_)
        if (const std::shared_ptr<CDiceObject> die = entry.lock())
            die->ShowSkipValue();
    // Called only to refresh the plates for the new values; its result is not used, and the
    // minigame finishes even if a sum does not hold.
    CheckLinks();
    Finish();
}

// Blocks input on the dice before the base class finishes, so the final sides cannot be clicked
// away. Update and Solve both end here.
void CDiceMinigame::Finish() {
    for (const std::weak_ptr<CDiceObject>& entry : dice_)
        if (const std::shared_ptr<CDiceObject> die = entry.lock())
            die->SetNoInput(true);
    CBaseMinigame::Finish();
}

} // namespace Velto
