#include "minigames/gears_on_pins/invitation_pin.h"

#include "minigames/gears_on_pins/invitation_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scene_math.h"

namespace Velto {

VELTO_RTTI_CLASS(CInvitationPin, CItemBox, "CInvitationPin", 0);
VELTO_RTTI_CLASS(CInvitationGear, CItem, "CInvitationGear", 0);

namespace {

// The eased time's control values beyond its ends.
constexpr float kEaseMargin = 0.02f;

} // namespace

CInvitationPin::CInvitationPin() = default;
CInvitationPin::~CInvitationPin() = default;

bool CInvitationPin::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInvitationPin;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CItem>("", "Valid gear",
                                                                                  VELTO_FIELD_OFFSET(C, validGear_))),
                                  "Gear required to solve the puzzle") != nullptr;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Rotation direction", VELTO_FIELD_OFFSET(C, rotationDirection_))),
             "Should it rotate clockwise") != nullptr &&
         ok;
    return ok;
}

bool CInvitationPin::AcceptsItem(const std::shared_ptr<CItem>& item) const {
    if (!CItemBox::AcceptsItem(item))
        return false;
    return !minigame_ || minigame_->CanPlaceGear(*this, *item);
}

bool CInvitationPin::InsertItem(std::shared_ptr<CItem> item) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!CItemBox::InsertItem(std::move(item)))
        return false;
    // Only a gear that went in counts: an accepted one may still be refused on the way.
    if (const std::shared_ptr<CInvitationMinigame> minigame = minigame_)
        minigame->CheckSolved();
    return true;
}

bool CInvitationPin::PlaceItem(const std::shared_ptr<CItem>& item) {
    if (!item || !InsertItem(item))
        return false;
    SetHitmapFile(item->GetHitmapFile());
    LoadHitmap();
    return true;
}

void CInvitationPin::InsertChildItem() {
    if (GetChildCount() == 0)
        return;
    if (const std::shared_ptr<CItem> item = DynamicCast<CItem>(GetChild(0)))
        PlaceItem(item);
}

bool CInvitationPin::HasValidGear() const {
    const std::shared_ptr<CItem> valid = GetValidGear();
    return valid == GetInsertedItem();
}

void CInvitationPin::GrabStart(SGrabGestureEventInfo& info) {
    if (const std::shared_ptr<CItem> gear = GetInsertedItem()) {
        if (const std::shared_ptr<CInvitationPin> holder = DynamicCast<CInvitationPin>(gear->GetOwnerSlot())) {
            holder->SetHitmapFile(savedHitmapFile_);
            holder->LoadHitmap();
        }
    }
    CItemBox::GrabStart(info);
}

void CInvitationPin::OnLoaded() {
    CItemBox::OnLoaded();
    savedHitmapFile_ = GetHitmapFile();
}

void CInvitationPin::StartRotation(float duration, float turns) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CItemBox::InsertItem(GetValidGear());
    SetNoInput(true);
    elapsed_ = 0.0f;
    rotationDuration_ = duration;
    startAngle_ = GetRotation();
    targetAngle_ = startAngle_ + (rotationDirection_ ? 1.0f : -1.0f) * turns * kFullTurn;
}

void CInvitationPin::Update(float seconds) {
    CItemBox::Update(seconds);
    if (seconds < rotationDuration_)
        elapsed_ += seconds;
    const std::shared_ptr<CItem> gear = GetInsertedItem();
    if (!(rotationDuration_ > elapsed_) || !minigame_ || !gear)
        return;
    const float eased = CatmullRom(-kEaseMargin, 0.0f, rotationDuration_, rotationDuration_ + kEaseMargin,
                                   elapsed_ / rotationDuration_);
    // Without a gear measured at the board building every gear counts as the widest.
    const float largest = minigame_->GetLargestGearWidth();
    const float share = largest > 0.0f ? gear->GetWidth() / largest : 1.0f;
    SetRotation(startAngle_ + (eased / rotationDuration_) * share * (targetAngle_ - startAngle_));
}

CInvitationGear::CInvitationGear() = default;
CInvitationGear::~CInvitationGear() = default;

void CInvitationGear::OnReturnedToMap() {
    if (GetObjectState() == kGone)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunEventActions("OnReturnedToMap");
    CallOwnerFunction(GetOwner(), "ItemFlightEnd");
}

} // namespace Velto
