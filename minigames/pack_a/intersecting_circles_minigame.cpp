/*
 * Plays a puzzle of rings that carry pieces and meet at common slots. A click or drag first
 * gathers the pieces lying at a ring's meeting points from the other rings and then turns it; when
 * the turn ends, pieces on excluded slots are handed to the rings met there and the minigame
 * checks every ring. Rings find each other through the minigame's connected list, by comparing
 * slot positions in the world, so only one ring may move at a time. The arrangement lives in
 * slots_ and is mirrored in types_ and rotations_, from which it can be rebuilt.
 */
#include "minigames/pack_a/intersecting_circles_minigame.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/random.h"
#include "core/saturating_cast.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/forwarder.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CCirclesMinigameElement, CMinigameObject, "CCirclesMinigameElement", 0);
VELTO_RTTI_CLASS(CIntersectingCirclesMinigame, CBaseMinigame, "CIntersectingCirclesMinigame", 0);

namespace {

constexpr float kCirclesTwoPi = 6.28318530718f;
constexpr const char* kCirclesSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr float kCirclesSharedTolerance = 5.0f;
constexpr int kCirclesOutlineSegments = 30;
constexpr int kCirclesSlotSegments = 20;
// The texture getters return references, so their fallback has to be an object that outlives the
// call.
const std::string kCirclesNoTexture;

bool CirclesEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// A field's name may carry its group in front, "group.name".
std::string_view CirclesBareName(const std::string& name) {
    // The last dot counts, so "Piece Texture.Width" gives "Width". The returned view points into
    // the caller's string and must not outlive it.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
}

float CirclesDistance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// i - steps brought into 0 .. n - 1.
std::int64_t CirclesAuthoredSlot(std::int64_t slot, std::int64_t steps, std::int64_t n) {
    // Needs n above 0. For slot 1, 9 steps and 6 slots k is -8; -8 / 6 cuts to -1, so 2 * 6 is
    // added and the result is 4. The 64-bit type keeps the subtraction from overflowing for any
    // 32-bit step count.
    std::int64_t k = slot - steps;
    if (k < 0)
        k += (1 - k / n) * n;
    return k % n;
}

std::shared_ptr<IGfxImage2D> CirclesMakeImage(CCirclesMinigameElement& circle) {
    const std::shared_ptr<IGfxObject2D> made = circle.CreateImage2D();
    std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(made);
    // An object of another kind has already been added to the ring by CreateImage2D, so it is
    // taken off again instead of being left there without an owner in the piece.
    if (!image && made)
        circle.RemoveGfxObject(made);
    return image;
}

} // namespace

// CCirclesMinigamePiece

CCirclesMinigamePiece::CCirclesMinigamePiece(const std::shared_ptr<CIntersectingCirclesMinigame>& minigame,
                                             const std::shared_ptr<CCirclesMinigameElement>& circle, float width,
                                             float height, std::int32_t type, float textureRotation)
    : type_(type), width_(width), height_(height), textureRotation_(textureRotation), minigame_(minigame),
      circle_(circle) {
    // Runs in the body, after every member is set, because it reads the size, the type and both
    // weak pointers.
    ApplyTextures();
}

CCirclesMinigamePiece::~CCirclesMinigamePiece() { DetachImages(); }

// Creates the two pictures only when they are missing, so it can be called again to refresh
// texture, blend mode and size. A piece whose ring or minigame is gone is left as it is.
void CCirclesMinigamePiece::ApplyTextures() {
    const std::shared_ptr<CCirclesMinigameElement> circle = circle_.lock();
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = minigame_.lock();
    if (!circle || !minigame)
        return;
    if (!image_)
        image_ = CirclesMakeImage(*circle);
    if (!highlight_)
        highlight_ = CirclesMakeImage(*circle);
    if (image_) {
        image_->SetImage(minigame->GetPieceTexture(type_));
        image_->SetBlendMode(1);
        image_->SetSize(width_, height_);
        // A type without a texture leaves the picture without an image name; it is hidden but
        // kept, so the piece still takes part in the game.
        if (image_->GetImageName().empty())
            image_->SetVisible(false);
    }
    if (highlight_) {
        highlight_->SetImage(minigame->GetHighlightTexture(type_));
        highlight_->SetBlendMode(static_cast<std::int32_t>(minigame->GetHighlightAlphaMode()));
        highlight_->SetSize(width_, height_);
        if (highlight_->GetImageName().empty())
            highlight_->SetVisible(false);
    }
}

// The ring holds the pictures as its graphics objects, so dropping the pointers alone would leave
// them on it. If the ring is already gone, only the pointers are released.
void CCirclesMinigamePiece::DetachImages() {
    const std::shared_ptr<CCirclesMinigameElement> circle = circle_.lock();
    for (std::shared_ptr<IGfxImage2D>* image : {&image_, &highlight_}) {
        if (*image && circle)
            circle->RemoveGfxObject(*image);
        image->reset();
    }
}

Matrix4 CCirclesMinigamePiece::TransformFor(float x, float y, float angle) const {
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = minigame_.lock();
    // Three turns add up: the piece's own, its slot's and the one set for the whole minigame. The
    // ring's rotation is not among them, as the ring applies it to the pictures it carries.
    const float turn = textureRotation_ + angle + (minigame ? minigame->GetTextureRotation() : 0.0f);
    // The picture's middle is first brought to the origin, so that it turns about its own centre,
    // and only then is it carried to the slot. A 64 by 64 picture is shifted by -32, -32 before
    // the turn.
    return Matrix4::Multiply(Matrix4::Multiply(Matrix4::MakeTranslation({-width_ / 2.0f, -height_ / 2.0f, 0.0f}),
                                               Matrix4::MakeRotationZ(turn)),
                             Matrix4::MakeTranslation({x, y, 0.0f}));
}

void CCirclesMinigamePiece::UpdateTransform(float x, float y, float angle) {
    const Matrix4 matrix = TransformFor(x, y, angle);
    if (image_)
        image_->SetMatrix(matrix);
    if (highlight_)
        highlight_->SetMatrix(matrix);
    // Remembered for MoveToCircle, which needs the angle the picture was last drawn at.
    angle_ = angle;
}

void CCirclesMinigamePiece::MoveToCircle(const std::shared_ptr<CCirclesMinigameElement>& circle, float x, float y,
                                         float angle) {
    // The old ring is locked before circle_ is replaced further down, since its rotation is part
    // of the sum to be kept.
    const std::shared_ptr<CCirclesMinigameElement> old = circle_.lock();
    // On screen the picture stands at texture rotation + slot angle + ring rotation; the new
    // ring's terms are taken off so that sum stays.
    float turn = textureRotation_ + (angle_ - angle);
    if (old)
        turn += old->GetRotation();
    if (circle)
        turn -= circle->GetRotation();
    // For example, own turn 0, old slot angle 1.0 and old ring 0.5 against new slot angle 0.4 and
    // new ring 0.2 give 0.9, and 0.9 + 0.4 + 0.2 is again 1.5. The remainder keeps the value
    // within one turn, however often the piece changes rings.
    textureRotation_ = std::fmod(turn, kCirclesTwoPi);
    // The order matters: the pictures must leave the old ring while circle_ still names it, and
    // ApplyTextures then creates new ones on the ring that circle_ names by that time.
    DetachImages();
    circle_ = circle;
    ApplyTextures();
    UpdateTransform(x, y, angle);
}

// CCirclesMinigameElement

bool CCirclesMinigameElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCirclesMinigameElement;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        const std::shared_ptr<CClassField> described = description != nullptr ? SetFieldDescription(field, description) : field;
        ok = ApplyFieldFlags(classInfo->AddField(described), flags) != nullptr && ok;
    };
    // OnNotification compares these field names as plain strings, so a name changed here has to be
    // changed there as well.
    CClassTypeInfo::BeginGroup("");
    add(CreateUIntField("", "Number of pieces", VELTO_FIELD_OFFSET(C, count_)), nullptr, 0);
    add(CreateFloatField("", "Circle Radius", VELTO_FIELD_OFFSET(C, radius_)),
        "Size of circle. Can be overriden by object so that it can fit all pieces", 0);
    add(CreateVectorField<std::uint32_t>("", "Excluded Pieces", VELTO_FIELD_OFFSET(C, excluded_)),
        "Numbers of piece Pieces which do not have to be of correct type (as they are considered part of onother circle)", 0);
    add(CreateIntField("", "PieceType", VELTO_FIELD_OFFSET(C, pieceType_)),
        "Type of piece used by this element. All, not excluded, pieces on this element must be of this type in order to "
        "finish game",
        0);
    add(CreateIntVectorField("", "Starting Types", VELTO_FIELD_OFFSET(C, startingTypes_)),
        "Ignored if 'Randomize On Start' is set to true in minigame. Piece types set here must be consistent with types "
        "avalilable in minigame.",
        0);
    // These three belong together: BuildPieces takes a filled type list as a saved arrangement and
    // decides with the step count and the turns how to restore it.
    add(CreateIntField("SavedState", "Num Steps", VELTO_FIELD_OFFSET(C, numSteps_)), nullptr, kFieldFlagReported);
    add(CreateIntVectorField("SavedState", "Type", VELTO_FIELD_OFFSET(C, types_)), nullptr, kFieldFlagReported);
    add(CreateVectorField<float>("SavedState", "Rotation", VELTO_FIELD_OFFSET(C, rotations_)), nullptr, kFieldFlagReported);
    return ok;
}

CCirclesMinigameElement::CCirclesMinigameElement() = default;
CCirclesMinigameElement::~CCirclesMinigameElement() = default;

// Has to run before the count is used to size the slot lists or to work out a step, or the two
// would disagree with each other.
void CCirclesMinigameElement::ClampPieceCount() {
    if (count_ <= kMaxPieces)
        return;
    LogMessage(LogWarning, __FILE__, __LINE__, __func__, "%s: %u pieces are taken as %u", GetName().c_str(), count_,
               kMaxPieces);
    count_ = kMaxPieces;
}

float CCirclesMinigameElement::GetStep() const { return kCirclesTwoPi / static_cast<float>(Divisor()); }

float CCirclesMinigameElement::GetSlotAngle(std::int64_t slot) const {
    if (count_ == 0)
        return 0.0f;
    const std::int64_t n = count_;
    // The double remainder also takes slots below 0: slot -1 of 8 becomes 7 and gives 7/8 of a
    // turn, about 5.498 radians.
    return static_cast<float>(((slot % n) + n) % n) * kCirclesTwoPi / static_cast<float>(n);
}

vec2 CCirclesMinigameElement::GetSlotPosition(std::int64_t slot) const {
    if (count_ == 0)
        return vec2{};
    const float a = GetSlotAngle(slot);
    const vec2& pivot = GetPivot();
    // Slot 0 lies at the pivot moved by the radius along negative y, and the angle runs on towards
    // positive x. With a radius of 100 and 8 slots, slot 2 lies at 100, 0 from the pivot.
    return vec2{pivot.x + radius_ * std::sin(a), pivot.y - radius_ * std::cos(a)};
}

// The result moves with the ring's current rotation, so slots of two rings can be matched only
// while both rest on their steps.
vec2 CCirclesMinigameElement::GetSlotWorldPosition(std::int64_t slot) const {
    return LocalToWorld(GetSlotPosition(slot), true);
}

CirclesPiecePtr CCirclesMinigameElement::GetPiece(std::int64_t slot) const {
    if (slots_.empty())
        return nullptr;
    const auto n = static_cast<std::int64_t>(slots_.size());
    // Wraps in the same way as GetSlotAngle, but by the number of built slots; before BuildPieces
    // has filled them there is no piece to return.
    return slots_[static_cast<std::size_t>(((slot % n) + n) % n)];
}

bool CCirclesMinigameElement::IsExcludedSlot(std::int64_t slot) const {
    // The ring's whole steps are taken off before the list is searched, so the answer changes with
    // numSteps_. Code that turns the ring must bring the count up to date before it releases
    // pieces or checks for a win.
    const std::int64_t k = CirclesAuthoredSlot(slot, numSteps_, Divisor());
    return std::find(excluded_.begin(), excluded_.end(), static_cast<std::uint32_t>(k)) != excluded_.end();
}

bool CCirclesMinigameElement::IsSolved() const {
    for (std::uint32_t i = 0; i < count_; ++i) {
        const CirclesPiecePtr piece = i < slots_.size() ? slots_[i] : nullptr;
        if (IsExcludedSlot(i))
            continue;
        // An empty slot that is not excluded counts as unsolved, so a ring cannot pass while one
        // of its pieces is with another ring. A ring without slots is solved.
        if (!piece || piece->GetType() != pieceType_)
            return false;
    }
    return true;
}

// Must follow each change of a slot, as these lists are what a saved board is rebuilt from. The
// type -1 stands for an empty slot, and BuildPieces relies on it. The slot has to be a valid index
// into slots_.
void CCirclesMinigameElement::WriteSlotState(std::size_t slot) {
    if (types_.size() <= slot)
        types_.resize(slot + 1, -1);
    if (rotations_.size() <= slot)
        rotations_.resize(slot + 1, 0.0f);
    const CirclesPiecePtr& piece = slots_[slot];
    types_[slot] = piece ? piece->GetType() : -1;
    rotations_[slot] = piece ? piece->GetTextureRotation() : 0.0f;
}

// Changes the types of the pieces where they lie and moves nothing, so empty slots stay empty. It
// does not check for a win, which lets Finish call it without coming back to itself.
void CCirclesMinigameElement::MakeSolved() {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]) {
            slots_[i]->SetType(pieceType_);
            WriteSlotState(i);
        }
    LayoutPieces();
}

// Only positions and angles within the ring are set here; the ring's own rotation carries the
// pictures round. It can be repeated at any time, and a turning ring does so every frame.
void CCirclesMinigameElement::LayoutPieces() {
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    const bool upright = minigame && minigame->GetDoNotRotatePieces();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (const CirclesPiecePtr& piece = slots_[i]) {
            const vec2 at = GetSlotPosition(static_cast<std::int64_t>(i));
            piece->UpdateTransform(at.x, at.y, upright ? 0.0f : GetSlotAngle(static_cast<std::int64_t>(i)));
        }
}

void CCirclesMinigameElement::RemovePiece(const CirclesPiecePtr& piece) {
    if (!piece)
        return;
    // A piece lies in at most one slot of a ring, so the search ends at the first match. A piece
    // that is not here changes nothing.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == piece) {
            slots_[i].reset();
            WriteSlotState(i);
            return;
        }
}

bool CCirclesMinigameElement::PlacePiece(const CirclesPiecePtr& piece, std::int64_t slot) {
    if (!piece || slots_.empty())
        return false;
    const auto n = static_cast<std::int64_t>(slots_.size());
    const auto c = static_cast<std::size_t>(((slot % n) + n) % n);
    // A taken slot refuses the piece, and callers depend on the answer. The ring the piece came
    // from is not touched: the caller removes it there, and only after true.
    if (slots_[c])
        return false;
    slots_[c] = piece;
    const vec2 at = GetSlotPosition(static_cast<std::int64_t>(c));
    piece->MoveToCircle(DynamicCast<CCirclesMinigameElement>(GetSelf()), at.x, at.y,
                        GetSlotAngle(static_cast<std::int64_t>(c)));
    // Comes after MoveToCircle, which changes the piece's own turn; written earlier, the list
    // would keep the turn it had on the old ring.
    WriteSlotState(c);
    return true;
}

void CCirclesMinigameElement::UpdateHighlights() {
    for (const CirclesPiecePtr& piece : slots_) {
        if (!piece || !piece->GetHighlight())
            continue;
        // A piece lights up when it has its ring's type, on excluded slots too. A highlight
        // without an image stays hidden.
        const bool show = piece->GetType() == pieceType_ && !piece->GetHighlight()->GetImageName().empty();
        piece->GetHighlight()->SetVisible(show);
    }
}

void CCirclesMinigameElement::HideHighlights() {
    for (const CirclesPiecePtr& piece : slots_)
        if (piece && piece->GetHighlight())
            piece->GetHighlight()->SetVisible(false);
}

bool CCirclesMinigameElement::RingContains(const vec2& worldPoint) const {
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    const float margin = minigame ? minigame->GetPieceRadius() : 0.0f;
    const vec2 local = WorldToLocal(worldPoint, false);
    const float d = std::hypot(local.x, local.y);
    // The ring is a band, not a disc: with a radius of 100 and a piece radius of 20, points more
    // than 80 and less than 120 from the middle count. The hole stays free for rings that overlap
    // it.
    return radius_ - margin < d && d < radius_ + margin;
}

// Without rebuild it works once, until built_ is cleared. With rebuild the saved lists are
// dropped, so the ring falls back to its starting types or to its own type in every slot.
void CCirclesMinigameElement::BuildPieces(bool rebuild) {
    if (rebuild) {
        built_ = false;
        types_.clear();
        rotations_.clear();
    }
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (built_ || !minigame)
        return;
    ClampPieceCount();
    // A saved arrangement is rebuilt as it was: its empty slots stay empty and a piece saved on
    // an excluded slot stays, so a reload neither adds nor drops a piece.
    const bool saved = !types_.empty();
    // With random play the list stays empty, so the resize below fills it with the ring's own
    // type: the board starts solved and Shuffle mixes it.
    if (!saved && !minigame->GetRandomizeOnStart())
        types_ = startingTypes_;
    types_.resize(count_, pieceType_);
    rotations_.resize(count_, 0.0f);
    slots_.clear();
    slots_.resize(count_);
    const std::shared_ptr<CCirclesMinigameElement> self = DynamicCast<CCirclesMinigameElement>(GetSelf());
    for (std::uint32_t i = 0; i < count_; ++i) {
        // The two cases differ on purpose. In a saved board -1 marks an empty slot, whether
        // excluded or not; in a new board the excluded slots are the ones left out.
        if (saved ? types_[i] < 0 : IsExcludedSlot(i))
            continue;
        slots_[i] = std::make_shared<CCirclesMinigamePiece>(minigame, self, minigame->GetPieceWidth(),
                                                            minigame->GetPieceHeight(), types_[i], rotations_[i]);
    }
    // An excluded slot's piece belongs to the meeting ring.
    for (std::uint32_t i = 0; i < count_; ++i)
        if (!slots_[i]) {
            types_[i] = -1;
            rotations_[i] = 0.0f;
        }
    // The list is filled and emptied on every turn, so room is made for it once here.
    shared_.reserve(static_cast<std::size_t>(count_) * 4);
    built_ = true;
}

void CCirclesMinigameElement::CompleteTurn() {
    if (!turn_)
        return;
    turn_->Complete();
    // Can hand over pieces and even win the game, which is why Reset looks at IsFinished again
    // after calling this on all rings.
    FinishTurn();
}

void CCirclesMinigameElement::ResetElement() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // A turn left running would drive the ring off its grid after the reset.
    if (turn_) {
        turn_->Complete();
        // Dropped without FinishTurn: a hand-over or a win check would be pointless for pieces
        // that are about to be thrown away.
        turn_.reset();
    }
    SetRotation(baseRotation_);
    // Must be 0 before the pieces are built, because IsExcludedSlot reads it to find the slots
    // that stay empty.
    numSteps_ = 0;
    dragging_ = false;
    BuildPieces(true);
    LayoutPieces();
}

void CCirclesMinigameElement::RotateBySteps(std::int32_t steps, bool immediate) {
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    // Refused while any ring is dragged or turning, as this ring would then be matched against
    // slots that are off their steps.
    if (!minigame || !minigame->AllIdle())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const float angle = static_cast<float>(steps) * GetStep();
    // Done before the ring moves, while its slots still lie over those of the other rings. From
    // here until the release it carries every piece it could take along.
    GatherSharedPieces();
    HideHighlights();
    // Set before the release, which asks IsExcludedSlot and needs the count that belongs to the
    // new position.
    numSteps_ += steps;
    // A speed of 0 or less would never end the turn.
    if (immediate || !(minigame->GetRotationSpeed() > 0.0f)) {
        SetRotation(GetRotation() + angle);
        ReleaseSharedPieces();
        LayoutPieces();
        UpdateHighlights();
        // Immediate turns are used by Shuffle, and a mixed board that happens to pass through a
        // solved state must not finish the game.
        if (!immediate)
            minigame->CheckSolved();
        return;
    }
    // The time follows from the angle: one step of an 8-piece ring is about 0.785 radians and
    // takes half a second at a speed of 1.57. Update drives the turn and ends it.
    turn_ = std::make_shared<CRotator>(DynamicCast<CHierarchyObject2D>(GetSelf()), angle,
                                       std::fabs(angle) / minigame->GetRotationSpeed());
}

void CCirclesMinigameElement::SnapRotation(bool immediate) {
    if (dragging_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const float step = GetStep();
    const float r = GetRotation() - baseRotation_;
    // The remainder is taken from the absolute value and given back its sign, so both directions
    // round alike.
    const float f = std::copysign(std::fmod(std::fabs(r), step), r);
    // Expects numSteps_ to hold the whole steps, cut towards zero. At 2.0 radians with steps of
    // 0.785 the count is 2 and the rest 0.429, more than half a step, so it becomes 3 and the
    // target lies at 2.356 from the base. At -2.0 it becomes -3.
    if (std::fabs(f / step) >= 0.5f)
        numSteps_ += f < 0.0f ? -1 : 1;
    // Worked out from the base rotation and the count, not from where the drag left the ring, so
    // small errors of the drag do not add up.
    const float target = baseRotation_ + static_cast<float>(numSteps_) * step;
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    const float speed = minigame ? minigame->GetRotationSpeed() : CIntersectingCirclesMinigame::kDefaultRotationSpeed;
    const float duration = speed > 0.0f ? std::fabs(target - GetRotation()) / speed : 0.0f;
    turn_ = std::make_shared<CRotator>(DynamicCast<CHierarchyObject2D>(GetSelf()), target - GetRotation(), duration);
    if (immediate || !(speed > 0.0f)) {
        turn_->Complete();
        // A step of no time is enough for Update to see the finished turn, hand the pieces over
        // and check for a win before this call returns.
        Update(0.0f);
    }
}

void CCirclesMinigameElement::GatherSharedPieces() {
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    minigame->CollectSharedSlots(DynamicCast<CCirclesMinigameElement>(GetSelf()), shared_);
    for (const SCirclesSharedSlot& record : shared_) {
        // An occupied slot keeps its piece. When three rings meet in one place, the first one
        // found fills the slot and the record of the next is skipped here.
        if (GetPiece(record.slot))
            continue;
        const CirclesPiecePtr piece = record.other->GetPiece(record.otherSlot);
        // Placed first and removed afterwards: if the slot refused the piece, it would still be on
        // its old ring. The piece is in both rings only between these two calls.
        if (piece && PlacePiece(piece, record.slot))
            record.other->RemovePiece(piece);
    }
    // The records hold references to the other rings, so they are not kept past the call.
    shared_.clear();
}

void CCirclesMinigameElement::ReleaseSharedPieces() {
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    // Collected anew, as the turn has brought other slots of this ring over the meeting points
    // than those found when gathering.
    minigame->CollectSharedSlots(DynamicCast<CCirclesMinigameElement>(GetSelf()), shared_);
    for (const SCirclesSharedSlot& record : shared_) {
        // Pieces on the other slots stay, even where rings meet; only an excluded slot gives its
        // piece away.
        if (!IsExcludedSlot(record.slot))
            continue;
        const CirclesPiecePtr piece = GetPiece(record.slot);
        // Only a piece the other ring's slot took leaves this ring, so none leaves the board.
        if (piece && record.other->PlacePiece(piece, record.otherSlot)) {
            RemovePiece(piece);
            // The other ring has gained a piece that may now match its type; this ring's own
            // highlights are brought up to date by the caller.
            record.other->UpdateHighlights();
        }
    }
    shared_.clear();
}

void CCirclesMinigameElement::FinishTurn() {
    // Ends the turn before anything else, so that AllIdle is already true when the win check or a
    // finish event asks.
    turn_.reset();
    ReleaseSharedPieces();
    LayoutPieces();
    UpdateHighlights();
    if (const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame())
        minigame->CheckSolved();
}

bool CCirclesMinigameElement::IsAnimating() const { return turn_ != nullptr || CMinigameObject::IsAnimating(); }

void CCirclesMinigameElement::StopAnimations() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::StopAnimations();
    if (turn_) {
        // Ends on the final angle instead of stopping halfway, since a ring between two steps has
        // no slots to share.
        turn_->Complete();
        Update(0.0f);
    }
}

void CCirclesMinigameElement::Update(float seconds) {
    if (CirclesEditor(*this))
        return;
    // The end of a turn can finish the minigame and run code that lets go of this ring, so it
    // holds itself until the call is over.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::Update(seconds);
    if (!turn_)
        return;
    turn_->Step(seconds);
    if (const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame())
        minigame->PlayMoveSound();
    LayoutPieces();
    // turn_ is tested again because the calls in between may already have ended the turn.
    if (turn_ && turn_->IsDone())
        FinishTurn();
}

void CCirclesMinigameElement::KeepStepsWithinATurn() {
    ClampPieceCount();
    // A saved count keeps its turns (the base rotation follows it), unless no play could reach it.
    constexpr std::int32_t kPlayableSteps = 1 << 20;
    // The limit is 1048576 steps either way. Below it the count stays as it is: 13 steps on a
    // 6-piece ring are not reduced to 1, as the ring's rotation was built up with all 13.
    if (numSteps_ > kPlayableSteps || numSteps_ < -kPlayableSteps)
        numSteps_ = WrapIntoRange(numSteps_, static_cast<std::int32_t>(Divisor()));
}

void CCirclesMinigameElement::OnLoaded() {
    CMinigameObject::OnLoaded();
    // The piece count must be limited first, because the size of a step depends on it.
    KeepStepsWithinATurn();
    // The base is where the ring stands at 0 steps. With 6 pieces, 2 steps and a rotation of
    // 2.094, the base is 0. ResetElement goes back to it and snapping measures from it.
    baseRotation_ = GetRotation() - static_cast<float>(numSteps_) * GetStep();
}

void CCirclesMinigameElement::OnNotification(const std::shared_ptr<CClassField>& field) {
    CMinigameObject::OnNotification(field);
    if (!field)
        return;
    const std::string_view name = CirclesBareName(field->GetName());
    // The count is limited in a running game as well; the rebuild further down, which drops the
    // arrangement, happens only in the editor.
    if (name == "Number of pieces")
        ClampPieceCount();
    if (!CirclesEditor(*this))
        return;
    if (name == "Number of pieces" || name == "Circle Radius" || name == "Excluded Pieces" || name == "Starting Types")
        BuildPieces(true);
}

void CCirclesMinigameElement::Render() {
    CMinigameObject::Render();
    if (!CirclesEditor(*this))
        return;
    if (!built_)
        BuildPieces(false);
    // The designer's list is kept as long as the piece count, with new entries taking the ring's
    // type. The notification comes back to OnNotification and rebuilds the pieces; the sizes then
    // agree, so it is not posted every frame.
    if (startingTypes_.size() != count_) {
        startingTypes_.resize(count_, pieceType_);
        PostNotification(GetClassTypeInfo()->FindField("Starting Types"));
    }
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (minigame && minigame->ShowsTextures()) {
        // The wireframe view empties slots_ but leaves built_ set, so a plain build would do
        // nothing here and the pieces are built afresh.
        if (slots_.empty() || std::none_of(slots_.begin(), slots_.end(), [](const CirclesPiecePtr& p) { return p != nullptr; }))
            BuildPieces(true);
        LayoutPieces();
        return;
    }
    // The wireframe shows no pieces; the textured view builds them again.
    slots_.clear();
    IKyve* core = GetMinigamesCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer || !(radius_ > 0.0f))
        return;
    const vec2& pivot = GetPivot();
    const auto world = [&](float x, float y) { return LocalToWorld(vec2{pivot.x + x, pivot.y + y}, true); };
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The outline is drawn as 30 chords of 12 degrees each, from points turned into world space
    // one by one, so it follows the ring's scale and rotation.
    for (int k = 0; k < kCirclesOutlineSegments; ++k) {
        const float t0 = static_cast<float>(k) * kCirclesTwoPi / kCirclesOutlineSegments;
        const float t1 = static_cast<float>(k + 1) * kCirclesTwoPi / kCirclesOutlineSegments;
        renderer->AddDebugLine(world(radius_ * std::sin(t0), radius_ * std::cos(t0)),
                               world(radius_ * std::sin(t1), radius_ * std::cos(t1)), green);
    }
    const float pieceRadius = minigame ? minigame->GetPieceRadius() : 0.0f;
    if (minigame)
        minigame->CollectSharedSlots(DynamicCast<CCirclesMinigameElement>(GetSelf()), shared_);
    for (std::uint32_t i = 0; i < count_; ++i) {
        const vec2 at = GetSlotPosition(i);
        const vec2 centre{at.x - pivot.x, at.y - pivot.y};
        for (int k = 0; k < kCirclesSlotSegments; ++k) {
            const float t0 = static_cast<float>(k) * kCirclesTwoPi / kCirclesSlotSegments;
            const float t1 = static_cast<float>(k + 1) * kCirclesTwoPi / kCirclesSlotSegments;
            renderer->AddDebugLine(world(centre.x + pieceRadius * std::sin(t0), centre.y + pieceRadius * std::cos(t0)),
                                   world(centre.x + pieceRadius * std::sin(t1), centre.y + pieceRadius * std::cos(t1)), blue);
        }
        renderer->AddDebugTextCentered(world(centre.x, centre.y), std::to_string(i), red);
        // A red cross marks each slot that lies over a slot of another ring, which lets the
        // designer see whether the meeting points are close enough to count.
        for (const SCirclesSharedSlot& record : shared_) {
            if (record.slot != i)
                continue;
            renderer->AddDebugLine(world(centre.x + 5.0f, centre.y + 5.0f), world(centre.x - 5.0f, centre.y - 5.0f), red);
            renderer->AddDebugLine(world(centre.x + 5.0f, centre.y - 5.0f), world(centre.x - 5.0f, centre.y + 5.0f), red);
        }
    }
    shared_.clear();
}

void CCirclesMinigameElement::DragStart(SDragGestureEventInfo& info) {
    // Set before the checks, so it applies to a refused drag as well.
    info.renderGroup = -1;
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!built_ || !minigame || minigame->IsFinished() || !minigame->AllIdle())
        return;
    // As with a click, the pieces are taken while the ring still stands on its steps; nothing can
    // be matched once it follows the pointer.
    GatherSharedPieces();
    HideHighlights();
    // Kept in the parent's space: the ring's own space turns along with it, and the pointer would
    // seem to stand still there.
    lastDrag_ = WorldToParent(info.position, false);
    // From now on AllIdle is false, which keeps the other rings from turning until this one has
    // come to rest.
    dragging_ = true;
}

void CCirclesMinigameElement::DragUpdate(SDragGestureEventInfo& info) {
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!built_ || !dragging_ || (minigame && minigame->IsFinished()))
        return;
    const vec2 point = WorldToParent(info.position, false);
    const vec2 centre = WorldToParent(GetPositionAbsolute(), false);
    const float before = std::atan2(lastDrag_.x - centre.x, lastDrag_.y - centre.y);
    const float after = std::atan2(point.x - centre.x, point.y - centre.y);
    float difference = after - before;
    // The angle jumps where it passes half a turn. From 3.1 to -3.1 the difference is -6.2; a full
    // turn is added and the true move of about 0.083 remains.
    if (std::fabs(difference) > 3.14159265f)
        difference += difference < 0.0f ? kCirclesTwoPi : -kCirclesTwoPi;
    // Taken off because the angles above are measured with x as the first argument, so they grow
    // in the direction opposite to the rotation.
    SetRotation(GetRotation() - difference);
    lastDrag_ = point;
    // Only the whole steps are counted during the drag; SnapRotation adds the last one when at
    // least half of it has been covered.
    const std::int32_t steps = SaturatingFloatToInt((GetRotation() - baseRotation_) / GetStep());
    if (steps != numSteps_)
        numSteps_ = steps;
    LayoutPieces();
}

void CCirclesMinigameElement::DragEnd(SDragGestureEventInfo&) {
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!built_ || !dragging_ || !minigame || minigame->IsFinished())
        return;
    // Cleared first, as SnapRotation does nothing for a ring that is still being dragged. The turn
    // it creates then keeps the board busy in its place.
    dragging_ = false;
    SnapRotation(false);
}

void CCirclesMinigameElement::DragCancel(SDragGestureEventInfo&) {
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (!built_ || !dragging_ || !minigame || minigame->IsFinished())
        return;
    dragging_ = false;
    // A cancelled drag does not go back to where it began. The ring jumps to the nearest step,
    // hands its pieces over and can still win the game.
    SnapRotation(true);
}

bool CCirclesMinigameElement::ContainsPoint(const vec2& worldPoint) const {
    if (CirclesEditor(*this))
        return CMinigameObject::ContainsPoint(worldPoint);
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    // Where rings overlap, all of them could claim the point. Asking the minigame gives it to one
    // ring, so a click or drag reaches a single one.
    return minigame && minigame->FindCircleAt(worldPoint).get() == this;
}

void CCirclesMinigameElement::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The base handler runs first and may change the state of the game, so the checks below come
    // after it.
    CMinigameObject::MouseClick(button, position);
    const std::shared_ptr<CIntersectingCirclesMinigame> minigame = GetMinigame();
    if (minigame && !minigame->IsFinished() && minigame->AllIdle())
        RotateBySteps(1, false);
}

// CIntersectingCirclesMinigame

bool CIntersectingCirclesMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CIntersectingCirclesMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        const std::shared_ptr<CClassField> described = description != nullptr ? SetFieldDescription(field, description) : field;
        ok = ApplyFieldFlags(classInfo->AddField(described), flags) != nullptr && ok;
    };
    constexpr const char* kTextureSize =
        "Size of piece texture used when creating pieces. Piece radius is still used for all calculations";
    CClassTypeInfo::BeginGroup("");
    add(CreateFloatField("", "Piece Radius", VELTO_FIELD_OFFSET(C, pieceRadius_)), "Size of piece", 0);
    // Width and Height carry their group in front of the name, so OnNotification has to cut the
    // group off before comparing.
    add(CreateIntField("Piece Texture", "Width", VELTO_FIELD_OFFSET(C, texWidth_)), kTextureSize, 0);
    add(CreateIntField("Piece Texture", "Height", VELTO_FIELD_OFFSET(C, texHeight_)), kTextureSize, 0);
    add(CreateBoolField("", "Randomize On Start", VELTO_FIELD_OFFSET(C, randomize_)), nullptr, 0);
    add(CreateBoolField("", "Do not rotate pieces", VELTO_FIELD_OFFSET(C, noRotatePieces_)),
        "If set to true circle pieces will not change texture rotation while cirle is rotating (i.e. they will always have "
        "absolute rotation equal to 0)",
        0);
    add(CreateFloatField("", "Rotation Speed", VELTO_FIELD_OFFSET(C, rotationSpeed_)), nullptr, 0);
    add(SetFieldSecondText(CreateStringField("", "Move Sound", VELTO_FIELD_OFFSET(C, moveSound_)), kCirclesSoundFilter),
        nullptr, kFieldFlagFileName);
    add(CreateFloatField("", "Sound length ", VELTO_FIELD_OFFSET(C, soundLength_)), "Length of Move Sound (in seconds).", 0);
    add(CreateFloatField("", "Texture Rotation", VELTO_FIELD_OFFSET(C, textureRotation_)),
        "Additional rotation to use when displaying piece textures anf highlights", kFieldFlagAngle);
    add(SetFieldSecondText(CreateStringListField("", "Piece Type Textures", VELTO_FIELD_OFFSET(C, pieceTextures_)),
                           kImageFileFilter),
        "Piece textures", kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringListField("", "Piece Highlight Textures", VELTO_FIELD_OFFSET(C, highlightTextures_)),
                           kImageFileFilter),
        "Piece highlight textures", kFieldFlagFileName);
    add(CreateUIntField("", "Highlight Alpha Mode", VELTO_FIELD_OFFSET(C, highlightAlphaMode_)), nullptr, kFieldFlag40);
    add(CreateReferenceVectorField<CCirclesMinigameElement>("", "Connected Elements", VELTO_FIELD_OFFSET(C, connected_)),
        nullptr, 0);
    add(CreateBoolField("", "Show Textures/Wireframe", VELTO_FIELD_OFFSET(C, showTextures_)),
        "Toggles designer view between textured and wireframe version", 0);
    return ok;
}

CIntersectingCirclesMinigame::CIntersectingCirclesMinigame() = default;
CIntersectingCirclesMinigame::~CIntersectingCirclesMinigame() = default;

// Returns owning pointers in list order and leaves out entries that do not resolve. Callers can go
// through the rings even if a call on one of them changes the list.
std::vector<std::shared_ptr<CCirclesMinigameElement>> CIntersectingCirclesMinigame::GetCircles() const {
    std::vector<std::shared_ptr<CCirclesMinigameElement>> circles;
    circles.reserve(connected_.size());
    for (const reference_ptr<CCirclesMinigameElement>& entry : connected_)
        if (std::shared_ptr<CCirclesMinigameElement> circle = entry.Lock())
            circles.push_back(std::move(circle));
    return circles;
}

const std::string& CIntersectingCirclesMinigame::GetPieceTexture(std::int32_t type) const {
    // A negative type turns into a very large number, so one comparison covers both ends: -1
    // becomes 4294967295 and gets the fallback name.
    const auto index = static_cast<std::uint32_t>(type);
    return index < pieceTextures_.size() ? pieceTextures_[index] : kCirclesNoTexture;
}

const std::string& CIntersectingCirclesMinigame::GetHighlightTexture(std::int32_t type) const {
    const auto index = static_cast<std::uint32_t>(type);
    return index < highlightTextures_.size() ? highlightTextures_[index] : kCirclesNoTexture;
}

void CIntersectingCirclesMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // Runs on whether or not a ring is turning, so after a pause longer than the sound the next
    // turn is heard at once.
    soundTimer_ += seconds;
}

void CIntersectingCirclesMinigame::InitElements() {
    if (initialised_)
        return;
    const std::shared_ptr<CIntersectingCirclesMinigame> self = DynamicCast<CIntersectingCirclesMinigame>(GetSelf());
    for (const std::shared_ptr<CCirclesMinigameElement>& circle : GetCircles()) {
        // Must come first: without a minigame BuildPieces returns early and the ring would stay
        // empty.
        circle->SetMinigame(self);
        circle->KeepStepsWithinATurn();
        circle->SetExpectDrag(true);
        circle->SetExpectTap(true);
        circle->BuildPieces(false);
        circle->LayoutPieces();
        if (IsInteractive())
            circle->UpdateHighlights();
        // Set inside the loop, so a minigame whose rings do not resolve yet is not marked as done
        // and can try again later.
        initialised_ = true;
    }
}

void CIntersectingCirclesMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    InitElements();
    // Comes after InitElements, as a turn needs rings that know their minigame and have their
    // pieces. The editor keeps the board as designed.
    if (randomize_ && GetOwningHierarchy() != nullptr && !IsInEditHierarchy())
        Shuffle();
}

void CIntersectingCirclesMinigame::Shuffle() {
    const std::vector<std::shared_ptr<CCirclesMinigameElement>> circles = GetCircles();
    const std::size_t k = circles.size();
    // Five turns for each ring on average, so 3 rings get 15. The board is mixed with the same
    // moves the player has, from a full set of pieces. Without rings the loop does not run, and
    // the remainder by k is never taken.
    for (std::size_t turn = 0; turn < 5 * k; ++turn) {
        const std::shared_ptr<CCirclesMinigameElement>& circle = circles[static_cast<std::size_t>(EngineRand()) % k];
        const std::uint32_t n = circle->GetPieceCount();
        // Between 0 and n - 1 steps, so a turn may also leave the ring where it is. A ring without
        // pieces is kept from dividing by 0.
        const std::int32_t steps = n == 0 ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(EngineRand()) % n);
        circle->RotateBySteps(steps, true);
    }
    // Cleared so that this board is not mixed a second time.
    randomize_ = false;
}

void CIntersectingCirclesMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (!field || !IsInEditHierarchy())
        return;
    const std::string_view name = CirclesBareName(field->GetName());
    for (const char* watched : {"Piece Radius", "Width", "Height", "Do not rotate pieces", "Texture Rotation",
                                "Piece Type Textures", "Connected Elements"})
        if (name == watched) {
            const std::shared_ptr<CIntersectingCirclesMinigame> self = DynamicCast<CIntersectingCirclesMinigame>(GetSelf());
            for (const std::shared_ptr<CCirclesMinigameElement>& circle : GetCircles()) {
                // A ring that has just been added to the list has no minigame yet, so it is set
                // before the pieces are built.
                circle->SetMinigame(self);
                circle->BuildPieces(true);
            }
            return;
        }
}

void CIntersectingCirclesMinigame::Finish() {
    // Lets the finish run only while the game is active, which also covers a call from a win check
    // after the end.
    if (!IsActive())
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Needed when the game is skipped: Solve comes here with the pieces still mixed. After a real
    // win the types of the checked slots are already right.
    SolveAllCircles();
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    if (const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr)
        manager->Reset();
    for (const std::shared_ptr<CCirclesMinigameElement>& circle : GetCircles())
        circle->SetNoInput(true);
    CBaseMinigame::Finish();
}

void CIntersectingCirclesMinigame::BuildBoard() {
    for (const std::shared_ptr<CCirclesMinigameElement>& circle : GetCircles()) {
        circle->SetNoInput(false);
        circle->UpdateHighlights();
    }
}

void CIntersectingCirclesMinigame::Solve() {
    if (IsActive())
        Finish();
}

void CIntersectingCirclesMinigame::Reset() {
    if (!IsInteractive())
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::vector<std::shared_ptr<CCirclesMinigameElement>> circles = GetCircles();
    // Every running turn ends first, hand-over included, so no ring is reset mid-turn.
    for (const std::shared_ptr<CCirclesMinigameElement>& circle : circles)
        circle->CompleteTurn();
    // Ending the turns may just have solved the board, and a won game must not be mixed up again.
    if (IsFinished())
        return;
    for (const std::shared_ptr<CCirclesMinigameElement>& circle : circles)
        circle->ResetElement();
    for (const std::shared_ptr<CCirclesMinigameElement>& circle : circles)
        circle->UpdateHighlights();
}

bool CIntersectingCirclesMinigame::CirclesMeet(const CCirclesMinigameElement* a, const CCirclesMinigameElement* b) const {
    if (a == nullptr || b == nullptr)
        return false;
    // A quick test that spares comparing each pair of slots. Radii of 100 and 80 with a piece
    // radius of 20 reach 220; rings further apart cannot share a slot.
    return CirclesDistance(a->GetPosition(), b->GetPosition()) <=
           a->GetCircleRadius() + b->GetCircleRadius() + 2.0f * pieceRadius_;
}

float CIntersectingCirclesMinigame::GetWorldScale() const {
    // Measures how long one unit along x becomes in the world, so it stands for the whole scale
    // only while x and y are scaled alike.
    return CirclesDistance(LocalToWorld(vec2{0.0f, 0.0f}, false), LocalToWorld(vec2{1.0f, 0.0f}, false));
}

void CIntersectingCirclesMinigame::FindSharedSlots(const std::shared_ptr<CCirclesMinigameElement>& a,
                                                   const std::shared_ptr<CCirclesMinigameElement>& b,
                                                   std::vector<SCirclesSharedSlot>& out) const {
    // Pieces this small switch sharing off altogether, and each ring then plays on its own.
    if (!a || !b || !(pieceRadius_ > 0.1f))
        return;
    // Distances are taken in the world while the tolerance is given in the minigame's units: at a
    // scale of 2, slots less than 10 apart count as one.
    const float tolerance = kCirclesSharedTolerance * GetWorldScale();
    for (std::uint32_t i = 0; i < a->GetPieceCount(); ++i) {
        const vec2 p = a->GetSlotWorldPosition(i);
        for (std::uint32_t j = 0; j < b->GetPieceCount(); ++j)
            if (CirclesDistance(p, b->GetSlotWorldPosition(j)) < tolerance)
                out.push_back(SCirclesSharedSlot{i, b, j});
    }
}

void CIntersectingCirclesMinigame::CollectSharedSlots(const std::shared_ptr<CCirclesMinigameElement>& circle,
                                                      std::vector<SCirclesSharedSlot>& out) const {
    // The caller's list is emptied even when there is no ring, so no old records are left in it.
    out.clear();
    if (!circle)
        return;
    // The order of the connected list decides which ring is asked first for a piece, and which is
    // offered one first, where several meet.
    for (const reference_ptr<CCirclesMinigameElement>& entry : connected_) {
        const std::shared_ptr<CCirclesMinigameElement> other = entry.Lock();
        if (other && other != circle && CirclesMeet(circle.get(), other.get()))
            FindSharedSlots(circle, other, out);
    }
}

void CIntersectingCirclesMinigame::PlayMoveSound() {
    // Asked in every frame of a turn. The sound starts again only when more than its own length
    // has passed since the last start, so it does not overlap itself.
    if (moveSound_.empty() || !(soundTimer_ > soundLength_))
        return;
    soundTimer_ = 0.0f;
    PlaySound(moveSound_);
}

void CIntersectingCirclesMinigame::SolveAllCircles() {
    for (const std::shared_ptr<CCirclesMinigameElement>& circle : GetCircles())
        circle->MakeSolved();
}

void CIntersectingCirclesMinigame::CheckSolved() {
    for (const std::shared_ptr<CCirclesMinigameElement>& circle : GetCircles())
        if (!circle->IsSolved())
            return;
    // Reached only when every ring is solved. Rings call this after a hand-over, so a piece that
    // both rings could hold has already settled.
    Finish();
}

std::shared_ptr<CCirclesMinigameElement> CIntersectingCirclesMinigame::FindCircleAt(const vec2& worldPoint) const {
    std::shared_ptr<CCirclesMinigameElement> best;
    float bestDistance = 0.0f;
    for (const reference_ptr<CCirclesMinigameElement>& entry : connected_) {
        std::shared_ptr<CCirclesMinigameElement> circle = entry.Lock();
        if (!circle || !circle->RingContains(worldPoint))
            continue;
        const float d = CirclesDistance(circle->GetPositionAbsolute(), worldPoint);
        // Among rings whose bands contain the point, the one with the nearest centre wins; at
        // equal distance the earlier one in the list stays.
        if (!best || d < bestDistance) {
            best = std::move(circle);
            bestDistance = d;
        }
    }
    return best;
}

// The lock for the whole board. Pieces change rings at the start and the end of a turn, and both
// need every other ring to stand on its steps.
bool CIntersectingCirclesMinigame::AllIdle() const {
    for (const reference_ptr<CCirclesMinigameElement>& entry : connected_)
        if (const std::shared_ptr<CCirclesMinigameElement> circle = entry.Lock(); circle && (circle->IsDragging() || circle->IsTurning()))
            return false;
    return true;
}

} // namespace Velto
