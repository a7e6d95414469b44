/*
 * Runs a drag puzzle by polling: a press records the held sickle and the pointer's angle, Update
 * turns pointer movement into image rotation, and a release springs the image back. Sickles and
 * images are paired by list index, so both lists are gathered by the same traversal. Once a drag
 * covers enough of its final angle, control passes from the pointer to a rotator tracked in
 * turns_. The finish test waits until turns_ is empty, so a docking or solving turn has to land
 * before the minigame can end.
 */
#include "minigames/pack_a/door_lock_minigame.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/input.h"
#include "minigames/framework/forwarder.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>
#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CDoorLockMinigame, CBaseMinigame, "CDoorLockMinigame", 0);

namespace {

constexpr float kLockPi = 3.1415927f;
constexpr float kLockTwoPi = 6.2831855f;
constexpr const char* kPressedFunction = "SicklePressed";
constexpr const char* kLostFocusFunction = "SickleLostFocus";

// The minigame pieces of the subtree, its root first, depth-first pre-order.
void AppendLockPieces(const std::shared_ptr<CHierarchyObject>& root,
                      std::vector<std::shared_ptr<CMinigameObject>>& pieces) {
    if (!root)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> found =
        root->CollectDescendantsOfClass(CMinigameObject::StaticClassInfo());
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& each : found->GetObjects())
        if (std::shared_ptr<CMinigameObject> piece = DynamicCast<CMinigameObject>(each))
            pieces.push_back(std::move(piece));
}

} // namespace

bool CDoorLockMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDoorLockMinigame;
    bool ok = classInfo->AddFunction(MakeFunctionDef(kPressedFunction, &C::SicklePressed)) != nullptr;
    ok = classInfo->AddFunction(MakeFunctionDef(kLostFocusFunction, &C::SickleLostFocus)) != nullptr && ok;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Sickle MG objects", VELTO_FIELD_OFFSET(C, sicklesParent_)));
    add(CreateReferenceField<CHierarchyObject>("", "Sickle images", VELTO_FIELD_OFFSET(C, imagesParent_)));
    add(CreateFloatField("", "Minimum Angle factor", VELTO_FIELD_OFFSET(C, minimumAngleFactor)));
    add(CreateFloatField("", "Dock sickle time", VELTO_FIELD_OFFSET(C, dockTime)));
    // Names count from 1 and the array from 0: i = 2 registers "Sickle Final Angle 3" at 8 bytes
    // past the start of finalAngles.
    for (std::size_t i = 0; i < kSickleCount; ++i)
        add(CreateFloatField("", "Sickle Final Angle " + std::to_string(i + 1),
                             static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, finalAngles) + i * sizeof(float))));
    return ok;
}

CDoorLockMinigame::CDoorLockMinigame() = default;
CDoorLockMinigame::~CDoorLockMinigame() = default;

// Clears before filling because both OnLoaded and InitMinigame call it, and a second pass must not
// double the entries. Sickles past the sixth stay in their list but find no image.
void CDoorLockMinigame::CollectLists() {
    sickles_.clear();
    images_.clear();
    AppendLockPieces(sicklesParent_.Lock(), sickles_);
    AppendLockPieces(imagesParent_.Lock(), images_);
    // Only six final angles exist: further images take no part.
    if (images_.size() > kSickleCount)
        images_.resize(kSickleCount);
}

void CDoorLockMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // A game being restored may have started the minigame before its pieces were read.
    CollectLists();
}

void CDoorLockMinigame::InitMinigame() {
    CollectLists();
    // A restored game brings its connections back with the sickles.
    if (!IsFirstTimeInitialized())
        return;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (!self)
        return;
    for (const std::shared_ptr<CMinigameObject>& sickle : sickles_) {
        sickle->ConnectTriggerOnce("OnMouseButtonDown", self, kPressedFunction, false);
        sickle->ConnectTriggerOnce("OnMouseButtonUp", self, kLostFocusFunction, false);
        sickle->ConnectTriggerOnce("OnMouseLeave", self, kLostFocusFunction, false);
    }
}

void CDoorLockMinigame::BuildBoard() { SetSicklesOverCursor(true); }

void CDoorLockMinigame::SetSicklesOverCursor(bool on) {
    for (const std::shared_ptr<CMinigameObject>& sickle : sickles_) {
        if (on)
            sickle->EnableOverCursor();
        else
            sickle->DisableOverCursor();
    }
}

std::int32_t CDoorLockMinigame::GetSickleIndex(const std::shared_ptr<CMinigameObject>& sickle) const {
    for (std::size_t i = 0; i < sickles_.size(); ++i)
        if (sickles_[i] == sickle)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::shared_ptr<CMinigameObject> CDoorLockMinigame::GetSickleImage(const std::shared_ptr<CMinigameObject>& sickle) const {
    const std::int32_t index = GetSickleIndex(sickle);
    if (index < 0 || static_cast<std::size_t>(index) >= images_.size())
        return nullptr;
    return images_[static_cast<std::size_t>(index)];
}

// The fields hold degrees: 120 becomes about 2.0944. An index past the last angle gives 0.
float CDoorLockMinigame::GetTargetAngle(std::size_t index) const {
    return index < kSickleCount ? finalAngles[index] * kLockPi / 180.0f : 0.0f;
}

float CDoorLockMinigame::GetCursorAngle(const std::shared_ptr<CMinigameObject>& sickle) const {
    const std::shared_ptr<CMinigameObject> image = GetSickleImage(sickle);
    if (!image)
        return 0.0f;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    const vec2 pointer = input ? input->GetPointerPosition() : vec2{};
    const vec2& centre = image->GetPositionAbsolute();
    vec2 v;
    v.SetNormalized(vec2{pointer.x - centre.x, pointer.y - centre.y});
    // With y negated, a pointer level with the centre and at larger x gives 0, one straight at
    // smaller y gives π/2, and one at larger y gives -π/2, which the next step lifts to 3π/2.
    float angle = std::atan2(-v.y, v.x);
    if (angle < 0.0f)
        angle += kLockTwoPi;
    // Rounding can carry a tiny negative angle up to 2π itself.
    if (angle >= kLockTwoPi)
        angle = 0.0f;
    return angle;
}

// Compares sizes without sign, so turning past the final angle counts as arrived: for 120 degrees
// a rotation of 2.0943 passes. An empty image list gives true.
bool CDoorLockMinigame::AreAllSicklesInPlace() const {
    for (std::size_t i = 0; i < images_.size(); ++i) {
        if (i >= kSickleCount)
            return false;
        if (std::fabs(images_[i]->GetRotationAbsolute()) < std::fabs(GetTargetAngle(i)) - kInPlaceTolerance)
            return false;
    }
    return true;
}

// RotateObject takes an amount to turn by, hence the difference from the present rotation. The
// target is kept beside the rotator for LandTurns.
void CDoorLockMinigame::TurnTo(const std::shared_ptr<CMinigameObject>& image, float target, float duration) {
    if (const std::shared_ptr<CRotator> rotator =
            RotateObject(image, target - image->GetRotationAbsolute(), duration, 0.0f))
        turns_.push_back(Turn{rotator, image, target});
}

void CDoorLockMinigame::LandTurns() {
    for (auto it = turns_.begin(); it != turns_.end();) {
        // A rotator that no longer exists counts as done, so its entry cannot keep turns_ from
        // emptying.
        const std::shared_ptr<CRotator> rotator = it->rotator.lock();
        if (rotator && !rotator->IsDone()) {
            ++it;
            continue;
        }
        // Start plus difference need not give the final angle back in floats.
        if (const std::shared_ptr<CMinigameObject> image = it->image.lock(); image && (!rotator || rotator->IsDone()))
            image->SetRotationAbsolute(it->target);
        it = turns_.erase(it);
    }
}

void CDoorLockMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // Comes before the finish test so that a turn ending in this frame can count in the same
    // frame.
    LandTurns();
    if (!IsInteractive() || IsInEditHierarchy())
        return;
    // A turn still under way has not arrived, however close it is.
    if (turns_.empty() && AreAllSicklesInPlace()) {
        SetSicklesOverCursor(false);
        Finish();
    }
    if (!held_)
        return;
    const std::shared_ptr<CMinigameObject> image = GetSickleImage(held_);
    if (!image)
        return;
    // The raw difference jumps when the pointer crosses angle 0, so it is brought into -π to π:
    // from a reference of 0.1 to a pointer at 6.2 it is 6.1, which becomes about -0.18 and makes h
    // 0.18. As h stays within half a turn, minimumAngleFactor times the final angle must too, or
    // the drag cannot dock; 0.8 of 120 degrees is 96.
    float d = GetCursorAngle(held_) - referenceAngle_;
    while (d > kLockPi)
        d -= kLockTwoPi;
    while (d < -kLockPi)
        d += kLockTwoPi;
    float h = -d;
    const std::int32_t index = GetSickleIndex(held_);
    if (index < 0 || static_cast<std::size_t>(index) >= kSickleCount)
        return;
    const float target = GetTargetAngle(static_cast<std::size_t>(index));
    // A drag the wrong way holds the image at 0 and takes the reference along with the pointer, so
    // turning back works at once instead of first undoing the detour.
    if (SignOf(h) != SignOf(target)) {
        referenceAngle_ = GetCursorAngle(held_);
        h = 0.0f;
    }
    image->SetRotationAbsolute(h);
    if (std::fabs(h) >= std::fabs(minimumAngleFactor * target)) {
        held_->SetNoInput(true);
        TurnTo(image, target, dockTime);
        // With held_ empty, later frames no longer write the pointer's angle over the docking
        // turn, and the button release that follows springs nothing back.
        held_.reset();
    }
}

// The spring back is not entered in turns_, so it does not hold up the finish test. The image is
// looked up through held_, which is therefore emptied last.
void CDoorLockMinigame::ReleaseCursorObject() {
    CBaseMinigame::ReleaseCursorObject();
    if (held_)
        if (const std::shared_ptr<CMinigameObject> image = GetSickleImage(held_))
            RotateObject(image, -image->GetRotationAbsolute(), kSpringBackTime, 0.0f);
    held_.reset();
}

// Drops a held sickle without springing it back, so the drag does not work against the turns
// started here. Update calls Finish once they have landed. Images at or past their angle are left
// alone.
void CDoorLockMinigame::Solve() {
    held_.reset();
    if (images_.empty())
        return;
    for (std::size_t i = 0; i < images_.size() && i < kSickleCount; ++i) {
        const float target = GetTargetAngle(i);
        if (std::fabs(images_[i]->GetRotationAbsolute()) < std::fabs(target))
            TurnTo(images_[i], target, kSolveTime);
    }
}

void CDoorLockMinigame::Destroy() {
    sickles_.clear();
    images_.clear();
    held_.reset();
    turns_.clear();
    CBaseMinigame::Destroy();
}

void CDoorLockMinigame::SicklePressed(const SEventCallInfo& info) {
    if (!IsInteractive() || held_)
        return;
    const std::shared_ptr<CMinigameObject> sickle = DynamicCast<CMinigameObject>(info.sender);
    if (!sickle)
        return;
    held_ = sickle;
    // The angle at the press is the zero of the drag, so the image does not jump to the pointer.
    referenceAngle_ = GetCursorAngle(sickle);
}

void CDoorLockMinigame::SickleLostFocus(const SEventCallInfo& info) {
    if (!IsInteractive() || !held_ || info.sender != held_)
        return;
    ReleaseCursorObject();
}

} // namespace Velto
