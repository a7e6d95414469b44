/*
 * Runs a board where neighbouring pieces trade places until each is back at its recorded place and
 * rotation. The first start records these, links the neighbours and shuffles. Mouse and touch
 * handlers pick a pair through SelectPair and give it to SwitchPieces, which starts two flights
 * and the half turns. Update sees the flight end, tidies up, carries out a Reset that had to wait
 * and tests for the solution. While a switch runs, SelectPair, ClearSelection and a further
 * animated switch do nothing.
 */
#include "minigames/first_puzzles/switch_triangles_minigame.h"

#include "audio/sound/sound_manager.h"
#include "core/kyve_interface.h"
#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/first_puzzles/switch_triangles_piece.h"
#include "minigames/framework/forwarder.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/framework/shuffle_steps.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/object_2d_flights.h"
#include "widgets/widget.h"

#include <cmath>
#include <numbers>

namespace Velto {

VELTO_RTTI_CLASS(CSwitchTrianglesMinigame, CBaseMinigame, "CSwitchTrianglesMinigame", 0);

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kOneDegree = kPi / 180.0f;
constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

float PointDistance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// fmod keeps the sign of its input, so -90 degrees stays -90, becomes 270 once a full turn is
// added, and passes the outer fmod unchanged. An input of 90 becomes 450 and is brought back to
// 90.
float WrapAngle(float angle) { return std::fmod(std::fmod(angle, kTwoPi) + kTwoPi, kTwoPi); }

// Drawn over its siblings.
void MoveToFront(CHierarchyObject& object) {
    // The loop relies on MoveForward returning false once the object can go no further.
    while (object.MoveForward()) {
    }
}

// The pieces of the subtree, parents before children.
void CollectPieces(CHierarchyObject& object, std::vector<std::weak_ptr<CSwitchTrianglesPiece>>& out) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr)
            continue;
        if (std::shared_ptr<CSwitchTrianglesPiece> piece = DynamicCast<CSwitchTrianglesPiece>(child->GetSelf()))
            out.push_back(piece);
        CollectPieces(*child, out);
    }
}

} // namespace

bool CSwitchTrianglesMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwitchTrianglesMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CWidget>("", "Selection Frame", VELTO_FIELD_OFFSET(C, selectionFrame_)));
    add(CreateReferenceField<CWidget>("", "Selection Arrows", VELTO_FIELD_OFFSET(C, selectionArrows_)));
    add(SetFieldDescription(CreateIntField("", "Shuffle Steps", VELTO_FIELD_OFFSET(C, shuffleSteps_)),
                            kShuffleStepsDescription));
    add(CreateFloatField("", "Switch Time", VELTO_FIELD_OFFSET(C, switchTime_)));
    SetFieldSecondText(ApplyFieldFlags(add(CreateStringField("", "Sound On Rotate", VELTO_FIELD_OFFSET(C, soundOnRotate_))),
                                       kFieldFlagFileName),
                       kSoundFilter);
    return ok;
}

CSwitchTrianglesMinigame::CSwitchTrianglesMinigame() = default;
CSwitchTrianglesMinigame::~CSwitchTrianglesMinigame() = default;

std::shared_ptr<CWidget> CSwitchTrianglesMinigame::Frame() const { return selectionFrame_.Lock(); }
std::shared_ptr<CWidget> CSwitchTrianglesMinigame::Arrows() const { return selectionArrows_.Lock(); }

std::vector<std::shared_ptr<CSwitchTrianglesPiece>> CSwitchTrianglesMinigame::GetPieces() {
    std::vector<std::shared_ptr<CSwitchTrianglesPiece>> alive;
    std::vector<std::weak_ptr<CSwitchTrianglesPiece>> kept;
    // Expired entries are dropped from pieces_ on the way, which is why this method isn't const.
    // The order of the tree is kept.
    for (const std::weak_ptr<CSwitchTrianglesPiece>& entry : pieces_) {
        if (std::shared_ptr<CSwitchTrianglesPiece> piece = entry.lock()) {
            alive.push_back(std::move(piece));
            kept.push_back(entry);
        }
    }
    pieces_ = std::move(kept);
    return alive;
}

std::shared_ptr<CSwitchTrianglesPiece> CSwitchTrianglesMinigame::PieceAt(const vec2& point) {
    // Where pieces overlap, the first in the gathered order wins. SelectPair's changes to the
    // drawing order don't alter that order.
    for (const std::shared_ptr<CSwitchTrianglesPiece>& piece : GetPieces())
        if (piece->IsPointInside(point))
            return piece;
    return nullptr;
}

// Only the flight of the first piece is watched; the second is given the same time.
bool CSwitchTrianglesMinigame::IsSwitching() const { return switchFlight_ && switchFlight_->IsRunning(); }

void CSwitchTrianglesMinigame::InitMinigame() {
    pieces_.clear();
    CollectPieces(*this, pieces_);
    const std::vector<std::shared_ptr<CSwitchTrianglesPiece>> pieces = GetPieces();
    hadPieces_ = !pieces.empty();
    const std::shared_ptr<CSwitchTrianglesMinigame> self = DynamicCast<CSwitchTrianglesMinigame>(GetSelf());
    for (const std::shared_ptr<CSwitchTrianglesPiece>& piece : pieces) {
        // Recorded on the first start only: later the pieces may already be shuffled, and that
        // board would become the solution. The place is kept local to the minigame, so it follows
        // when the minigame moves, while the rotation is absolute.
        if (IsFirstTimeInitialized()) {
            piece->SetSavedPosition(WorldToLocal(piece->GetPositionAbsolute(), false));
            piece->SetSavedRotation(piece->GetRotationAbsolute());
        }
        piece->SetOwningMinigame(self);
        // The pieces take no input themselves; the minigame's own handlers find them by position.
        piece->SetNoInput(true);
    }
    // A loop of its own, so that every piece has its owner before the links are worked out. It
    // must also come before Shuffle, which draws from the neighbour lists.
    for (const std::shared_ptr<CSwitchTrianglesPiece>& piece : pieces)
        piece->ComputeNeighbours(pieces);
    if (const std::shared_ptr<CWidget> frame = Frame())
        frame->SetVisible(false);
    if (const std::shared_ptr<CWidget> arrows = Arrows())
        arrows->SetVisible(false);
    if (IsFirstTimeInitialized())
        Shuffle();
}

void CSwitchTrianglesMinigame::BuildBoard() { SetNoInput(false); }

void CSwitchTrianglesMinigame::Finish() {
    CBaseMinigame::Finish();
    // With input off, a finished board can't be switched apart again by the player.
    SetNoInput(true);
}

void CSwitchTrianglesMinigame::Shuffle() {
    const std::vector<std::shared_ptr<CSwitchTrianglesPiece>> pieces = GetPieces();
    if (pieces.empty())
        return;
    const std::int32_t count = static_cast<std::int32_t>(pieces.size());
    const std::uint32_t steps = BoundShuffleSteps(shuffleSteps_, pieces.size());
    for (std::uint32_t step = 0; step < steps; ++step) {
        const float r = RandomUnitFloat();
        // With 12 pieces an r of 0.5 gives index 6. The remainder turns 12, which an r of 1 would
        // give, into 0 and so keeps the index in the list.
        const std::int32_t i = static_cast<std::int32_t>(std::floor(r * static_cast<float>(count))) % count;
        const std::shared_ptr<CSwitchTrianglesPiece>& p = pieces[static_cast<std::size_t>(i)];
        // Drawn even when the piece turns out to have no neighbours, so each step uses up two
        // random numbers.
        const float r2 = RandomUnitFloat();
        const std::vector<std::shared_ptr<CSwitchTrianglesPiece>> neighbours = p->GetNeighbours();
        std::shared_ptr<CSwitchTrianglesPiece> q;
        if (!neighbours.empty()) {
            const std::size_t j =
                static_cast<std::size_t>(std::floor(r2 * static_cast<float>(neighbours.size()))) % neighbours.size();
            q = neighbours[j];
        }
        // For a piece without neighbours q is null; SwitchPieces then does nothing and the step is
        // spent without a move.
        SwitchPieces(p, q, false);
    }
}

void CSwitchTrianglesMinigame::SwitchPieces(const std::shared_ptr<CSwitchTrianglesPiece>& a,
                                            const std::shared_ptr<CSwitchTrianglesPiece>& b, bool animate) {
    if (!a || !b || a == b)
        return;
    // The instant swap starts no flight and doesn't look at IsSwitching, so Shuffle can make many
    // swaps within one call.
    if (!animate) {
        a->SwapNeighbours(b);
        // The place and rotation of a are copied first, because the next two calls overwrite them.
        const vec2 position = a->GetPositionAbsolute();
        const float rotation = a->GetRotationAbsolute();
        a->SetPositionAbsolute(b->GetPositionAbsolute());
        a->SetRotationAbsolute(b->GetRotationAbsolute());
        b->SetPositionAbsolute(position);
        b->SetRotationAbsolute(rotation);
        return;
    }
    // Tested before the links are exchanged: a refused switch must leave them alone, or they would
    // no longer fit the places of the pieces.
    if (IsSwitching())
        return;
    a->SwapNeighbours(b);
    auto first = std::make_shared<CObject2DCurveFlight>();
    auto second = std::make_shared<CObject2DCurveFlight>();
    switchFlight_ = first;
    // Both places are read before either flight starts, so the second flight aims at the place a
    // started from and not at one it has already moved to.
    const vec2 from = a->GetPositionAbsolute();
    const vec2 to = b->GetPositionAbsolute();
    a->FlyTo(from, to, switchTime_, true, CObject2DFlight::kFixedTime, first);
    b->FlyTo(to, from, switchTime_, true, CObject2DFlight::kFixedTime, second);
    switchTurns_.clear();
    // Here each piece makes a half turn and doesn't take over the other's rotation as in the
    // instant swap. For neighbours half a turn apart it comes to the same: 0 and 180 degrees
    // become 180 and 360, and IsSolved treats 360 as 0.
    switchTurns_.push_back(RotateObject(a, kPi, switchTime_, 0.0f));
    switchTurns_.push_back(RotateObject(b, kPi, switchTime_, 0.0f));
    if (const std::shared_ptr<CWidget> frame = Frame())
        switchTurns_.push_back(RotateObject(frame, kPi, switchTime_, 0.0f));
    if (const std::shared_ptr<CWidget> arrows = Arrows())
        arrows->SetVisible(false);
    // The sound is optional: with no name, no core or no sound manager the switch goes on
    // silently.
    if (!soundOnRotate_.empty()) {
        IKyve* core = GetMinigamesCore();
        if (std::shared_ptr<CSoundManager> sounds = core != nullptr ? core->GetSoundManager() : nullptr)
            sounds->PlaySound(soundOnRotate_);
    }
}

void CSwitchTrianglesMinigame::SelectPair(const std::shared_ptr<CSwitchTrianglesPiece>& a,
                                          const std::shared_ptr<CSwitchTrianglesPiece>& b) {
    if (IsSwitching())
        return;
    // Stored before the null test, so a piece without a partner still counts as the first
    // selection and MouseMoveOver can tell when the pointer leaves it.
    firstSelected_ = a;
    secondSelected_ = b;
    if (!a || !b)
        return;
    MoveToFront(*a);
    MoveToFront(*b);
    const std::shared_ptr<CWidget> frame = Frame();
    const std::shared_ptr<CWidget> arrows = Arrows();
    if (!frame && !arrows)
        return;
    const vec2 pa = a->GetPositionAbsolute();
    const vec2 pb = b->GetPositionAbsolute();
    const vec2 d{pa.x - pb.x, pa.y - pb.y};
    const float alpha = vec2{0.0f, 1.0f}.SignedAngleTo(d);
    // Rounds the direction between the pieces to the nearest multiple of 60 degrees: 85 / 60 + 0.5
    // is about 1.92, floored to 1, which gives 60, while 95 gives 2.08 and so 120. Slightly uneven
    // placement thus doesn't tilt the markers.
    const float theta = std::floor(alpha / (kPi / 3.0f) + 0.5f) * (kPi / 3.0f);
    const vec2 midpoint = GetMidpoint(a, b);
    // The markers go to the front after the pieces, the arrows last, so among siblings the arrows
    // lie over the frame and both over the pair.
    for (const std::shared_ptr<CWidget>& marker : {frame, arrows}) {
        if (!marker)
            continue;
        marker->SetRotationAbsolute(theta);
        marker->SetPositionAbsolute(midpoint);
        marker->SetVisible(true);
        MoveToFront(*marker);
    }
}

vec2 CSwitchTrianglesMinigame::GetMidpoint(const std::shared_ptr<CSwitchTrianglesPiece>& a,
                                           const std::shared_ptr<CSwitchTrianglesPiece>& b) const {
    const vec2 pa = a->GetPositionAbsolute();
    const vec2 pb = b->GetPositionAbsolute();
    return {(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f};
}

void CSwitchTrianglesMinigame::ClearSelection() {
    // During a switch the pair and the turning frame are kept; Update calls this again once the
    // flight has ended.
    if (IsSwitching())
        return;
    firstSelected_.reset();
    secondSelected_.reset();
    if (const std::shared_ptr<CWidget> frame = Frame())
        frame->SetVisible(false);
    if (const std::shared_ptr<CWidget> arrows = Arrows())
        arrows->SetVisible(false);
}

bool CSwitchTrianglesMinigame::IsSelected(const std::shared_ptr<CSwitchTrianglesPiece>& piece) const {
    return piece && (piece == firstSelected_ || piece == secondSelected_);
}

void CSwitchTrianglesMinigame::SelectAt(const vec2& point, bool clearWhenNone) {
    if (const std::shared_ptr<CSwitchTrianglesPiece> piece = PieceAt(point)) {
        // The point decides both halves of the pair: the piece under it and, of that piece's
        // neighbours, the one nearest to the point.
        SelectPair(piece, piece->NearestNeighbour(point));
    } else if (clearWhenNone) {
        firstSelected_.reset();
        secondSelected_.reset();
    }
}

void CSwitchTrianglesMinigame::MouseEnter(const std::shared_ptr<CHierarchyObject>&, const vec2& position) {
    SelectAt(position, true);
}

void CSwitchTrianglesMinigame::MouseMoveOver(const vec2& position) {
    if (firstSelected_ && !firstSelected_->IsPointInside(position))
        ClearSelection();
    // The pair is kept while the pointer stays inside the first piece, so the partner doesn't
    // change with small moves. It is also kept during a switch, when ClearSelection has no effect.
    if (firstSelected_)
        return;
    SelectAt(position, false);
}

void CSwitchTrianglesMinigame::MouseLeave(const std::shared_ptr<CHierarchyObject>&) { ClearSelection(); }

void CSwitchTrianglesMinigame::MouseClick(std::int32_t button, const vec2& position) {
    CWidget::MouseClick(button, position);
    if (IsSwitching() || (button != 0 && button != 3))
        return;
    // A marked pair is switched wherever the click lands. Without one, the pair is looked up at
    // the click and switched at once, so no hover is needed beforehand.
    if (firstSelected_ && secondSelected_) {
        SwitchPieces(firstSelected_, secondSelected_, true);
        return;
    }
    const std::shared_ptr<CSwitchTrianglesPiece> piece = PieceAt(position);
    if (!piece)
        return;
    if (const std::shared_ptr<CSwitchTrianglesPiece> neighbour = piece->NearestNeighbour(position)) {
        SelectPair(piece, neighbour);
        SwitchPieces(piece, neighbour, true);
    }
}

namespace {

bool IsPressEvent(const SGestureEventInfo& info) {
    return info.source == kGesturePress && info.kind == kGesturePress;
}

} // namespace

// A press is spread over three handlers: the start marks a pair, the end switches it and a cancel
// drops it without a move. Other gestures go to CWidget.
void CSwitchTrianglesMinigame::SimpleTouchStart(SGestureEventInfo& info) {
    if (!IsPressEvent(info)) {
        CWidget::SimpleTouchStart(info);
        return;
    }
    if (const std::shared_ptr<CSwitchTrianglesPiece> piece = PieceAt(info.position))
        SelectPair(piece, piece->NearestNeighbour(info.position));
}

void CSwitchTrianglesMinigame::SimpleTouchEnd(SGestureEventInfo& info) {
    if (!IsPressEvent(info)) {
        CWidget::SimpleTouchEnd(info);
        return;
    }
    // If an earlier switch is still running, SwitchPieces turns this one down.
    if (firstSelected_ && secondSelected_)
        SwitchPieces(firstSelected_, secondSelected_, true);
}

void CSwitchTrianglesMinigame::SimpleTouchCancel(SGestureEventInfo& info) {
    if (!IsPressEvent(info)) {
        CWidget::SimpleTouchCancel(info);
        return;
    }
    if (firstSelected_)
        ClearSelection();
}

void CSwitchTrianglesMinigame::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureTap);
    kinds.insert(kGesturePress);
}

void CSwitchTrianglesMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // A flight that is set but no longer running means a switch has just ended. Releasing it here
    // makes the block run once for each switch.
    if (switchFlight_ && !switchFlight_->IsRunning()) {
        switchFlight_.reset();
        // Summed frame steps can leave a turn a step short of its end when the flight has
        // arrived; it would then turn a piece that a pending reset has just placed.
        for (const std::shared_ptr<CRotator>& turn : switchTurns_)
            if (turn && !turn->IsDone())
                turn->Complete();
        switchTurns_.clear();
        if (const std::shared_ptr<CWidget> frame = Frame())
            frame->SetVisible(false);
        ClearSelection();
        // By now IsSwitching is false, so Reset goes through and doesn't set the flag again.
        if (resetPending_) {
            resetPending_ = false;
            Reset();
        }
    }
    if (IsSolved())
        Finish();
}

bool CSwitchTrianglesMinigame::IsSolved() {
    const std::vector<std::shared_ptr<CSwitchTrianglesPiece>> pieces = GetPieces();
    // A board that had no pieces at the start counts as solved, but one that has lost them all
    // since then doesn't.
    if (pieces.empty())
        return !hadPieces_;
    for (const std::shared_ptr<CSwitchTrianglesPiece>& piece : pieces) {
        const vec2 target = LocalToWorld(piece->GetSavedPosition(), false);
        if (PointDistance(piece->GetPositionAbsolute(), target) > kPlaceTolerance)
            return false;
        // Angles on either side of zero look far apart: 359.5 and 0.3 degrees differ by 359.2.
        // Taking that from a full turn leaves 0.8, which is within the one-degree limit.
        float delta = std::fabs(WrapAngle(piece->GetSavedRotation()) - WrapAngle(piece->GetRotationAbsolute()));
        if (delta > kPi)
            delta = kTwoPi - delta;
        if (delta > kOneDegree)
            return false;
    }
    return true;
}

void CSwitchTrianglesMinigame::ArrangeSolved() {
    for (const std::shared_ptr<CSwitchTrianglesPiece>& piece : GetPieces()) {
        piece->SetPositionAbsolute(LocalToWorld(piece->GetSavedPosition(), false));
        piece->SetRotationAbsolute(piece->GetSavedRotation());
    }
}

void CSwitchTrianglesMinigame::Solve() {
    CBaseMinigame::Solve();
    SetNoInput(true);
    // Finding all pieces in place, the next Update calls Finish.
    ArrangeSolved();
}

void CSwitchTrianglesMinigame::Reset() {
    if (!IsActive() || IsFinished())
        return;
    // A running flight would carry its pieces away from the places set below, so the reset is
    // noted and Update makes it once the flight is over.
    if (IsSwitching()) {
        resetPending_ = true;
        return;
    }
    if (firstSelected_)
        ClearSelection();
    ArrangeSolved();
    const std::vector<std::shared_ptr<CSwitchTrianglesPiece>> pieces = GetPieces();
    // ArrangeSolved moves the pieces but not their links, which still belong to the shuffled
    // board. They have to be worked out again before Shuffle draws from them.
    for (const std::shared_ptr<CSwitchTrianglesPiece>& piece : pieces)
        piece->ComputeNeighbours(pieces);
    Shuffle();
}

} // namespace Velto
