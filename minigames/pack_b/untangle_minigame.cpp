/*
 * Runs a puzzle of draggable knots joined by threads, which is won once no thread crosses another.
 * InitMinigame fills the knot and thread lists, BuildBoard then wires the knots' drag events to
 * the handlers here, and both end with a crossing test. A drag update moves the knot and repeats
 * that test; the flags it leaves on the threads are what the drop handler reads to decide the
 * game. Threads stretch themselves and swap textures in their own Update. Solve only starts a
 * glide, which Update advances and StopAnimations can cut short.
 */
#include "minigames/pack_b/untangle_minigame.h"

#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CUntangledKnot, CMinigameObject, "CUntangledKnot", 0);
VELTO_RTTI_CLASS(CUntangledThread, CPanel, "CUntangledThread", 0);
VELTO_RTTI_CLASS(CUntangleMinigame, CBaseMinigame, "CUntangleMinigame", 0);

namespace {

constexpr const char* kUntangleSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kSetSolutionName = "Set solution";

// Depth first, parents before children, children in order; the root itself is left out.
template <class T>
void CollectSubtree(const CHierarchyObject& root, std::vector<std::shared_ptr<T>>& found) {
    // Only appends, so callers clear the list first. A match is searched as well, so a T nested
    // inside another T is found too.
    for (std::size_t i = 0; i < root.GetChildCount(); ++i) {
        const std::shared_ptr<CHierarchyObject> child = root.GetChild(i);
        if (!child)
            continue;
        if (std::shared_ptr<T> typed = DynamicCast<T>(child))
            found.push_back(std::move(typed));
        CollectSubtree(*child, found);
    }
}

} // namespace

// Finds where the two infinite lines meet as a fraction of each segment: na / d along p1-p2 and nb
// / d along p3-p4. For (0,0)-(4,0) and (1,-1)-(1,3), d is 16 and na and nb are both 4, so both
// fractions are 0.25: the lines meet at (1,0), inside both segments.
bool UntangleSegmentsCross(const vec2& p1, const vec2& p2, const vec2& p3, const vec2& p4) {
    // Each product and difference is its own float, so no fused step changes a rounding.
    const float ax = p2.x - p1.x;
    const float ay = p2.y - p1.y;
    const float bx = p4.x - p3.x;
    const float by = p4.y - p3.y;
    const float cx = p1.x - p3.x;
    const float cy = p1.y - p3.y;
    const float d1 = ax * by;
    const float d2 = ay * bx;
    const float d = d1 - d2;
    const float a1 = bx * cy;
    const float a2 = by * cx;
    const float na = a1 - a2;
    const float b1 = ax * cy;
    const float b2 = ay * cx;
    const float nb = b1 - b2;
    if (d != 0.0f) {
        const float ua = na / d;
        const float ub = nb / d;
        return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
    }
    // A zero d means parallel lines or a segment of no length. Both numerators are needed: when p1
    // equals p2, nb is zero by itself, and only na tells whether that point lies on the other
    // line.
    return na == 0.0f && nb == 0.0f;
}

// CUntangledKnot

bool CUntangledKnot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CUntangledKnot;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateVec2Field("", "Solution", VELTO_FIELD_OFFSET(C, solution_))) != nullptr;
    return classInfo->AddField(CreateBoolField("", kSetSolutionName, VELTO_FIELD_OFFSET(C, setSolution_))) != nullptr && ok;
}

CUntangledKnot::CUntangledKnot() = default;
CUntangledKnot::~CUntangledKnot() = default;

// Makes the "Set solution" tick work as a button: ticking it copies the knot's current position
// into the solution and then clears the tick. A notification raised by that clearing stops at the
// setSolution_ test.
void CUntangledKnot::OnNotification(const std::shared_ptr<CClassField>& field) {
    CMinigameObject::OnNotification(field);
    if (!field || field->GetName() != kSetSolutionName || !setSolution_)
        return;
    // Through the properties, so the editor shows and saves both changes.
    if (const std::shared_ptr<IProperty> solution = FindProperty("Solution", ""))
        solution->SetVec2(GetPosition());
    else
        solution_ = GetPosition();
    if (const std::shared_ptr<IProperty> tick = FindProperty(kSetSolutionName, ""))
        tick->SetBool(false);
    else
        setSolution_ = false;
}

// CUntangledThread

bool CUntangledThread::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CUntangledThread;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // AddField stands to the left of &&, so one field that fails does not keep the later ones
        // from being registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject2D>("", "Knot A", VELTO_FIELD_OFFSET(C, knotA_)), 0);
    add(CreateReferenceField<CHierarchyObject2D>("", "Knot B", VELTO_FIELD_OFFSET(C, knotB_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Collision texture", VELTO_FIELD_OFFSET(C, collisionTexture_)),
                           kImageFileFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "No collision texture", VELTO_FIELD_OFFSET(C, freeTexture_)),
                           kImageFileFilter),
        kFieldFlagFileName);
    return ok;
}

CUntangledThread::CUntangledThread() = default;
CUntangledThread::~CUntangledThread() = default;

bool CUntangledThread::Intersects(const CUntangledThread& other) const {
    const std::shared_ptr<CHierarchyObject2D> a = GetKnotA();
    const std::shared_ptr<CHierarchyObject2D> b = GetKnotB();
    const std::shared_ptr<CHierarchyObject2D> c = other.GetKnotA();
    const std::shared_ptr<CHierarchyObject2D> d = other.GetKnotB();
    if (!a || !b || !c || !d)
        return false;
    // Threads tied to the same knot touch there, and touching ends count as a crossing, so without
    // this test such a pair could never come free. UpdateCrossings applies the same rules to its
    // cached ends; change the two together.
    if (a == c || a == d || b == c || b == d)
        return false;
    return UntangleSegmentsCross(a->GetPositionAbsolute(), b->GetPositionAbsolute(), c->GetPositionAbsolute(),
                                 d->GetPositionAbsolute());
}

// The panel starts at knot A, its height is the distance to knot B, and its rotation is the angle
// from the +y axis to that direction. Knots at (10,10) and (13,14) give a height of 5. Positions
// here are relative to the parent, while the crossing test uses absolute ones, so a thread and its
// knots need parents that share a frame.
void CUntangledThread::Stretch() {
    const std::shared_ptr<CHierarchyObject2D> a = GetKnotA();
    const std::shared_ptr<CHierarchyObject2D> b = GetKnotB();
    if (!a || !b)
        return;
    const vec2 from = a->GetPosition();
    const vec2 to = b->GetPosition();
    const vec2 along{to.x - from.x, to.y - from.y};
    SetHeight(std::sqrt(along.x * along.x + along.y * along.y));
    SetPosition(from);
    SetRotation(vec2{0.0f, 1.0f}.SignedAngleTo(along));
}

void CUntangledThread::Update(float seconds) {
    CPanel::Update(seconds);
    Stretch();
    // UpdateCrossings clears a flag and may set it again in the same pass. Waiting until here
    // turns that into one SetTexture with the final state. The mark starts out true, so the first
    // Update sets a texture in any case.
    if (textureDirty_) {
        SetTexture(crossing_ ? collisionTexture_ : freeTexture_);
        textureDirty_ = false;
    }
}

// CUntangleMinigame

bool CUntangleMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CUntangleMinigame;
    bool ok = true;
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    // BuildBoard connects the drag events by these names, so a rename has to be made in both
    // places.
    function(MakeFunctionDef("KnotDragStart", &C::KnotDragStart));
    function(MakeFunctionDef("KnotDragUpdate", &C::KnotDragUpdate));
    function(MakeFunctionDef("KnotDragEnd", &C::KnotDragEnd));
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagFileName) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldSecondText(CreateStringField("", "GrabSound", VELTO_FIELD_OFFSET(C, grabSound_)), kUntangleSoundFilter));
    add(SetFieldSecondText(CreateStringField("", "DropSound", VELTO_FIELD_OFFSET(C, dropSound_)), kUntangleSoundFilter));
    return ok;
}

CUntangleMinigame::CUntangleMinigame() = default;
CUntangleMinigame::~CUntangleMinigame() = default;

void CUntangleMinigame::InitMinigame() {
    threads_.clear();
    knots_.clear();
    CollectSubtree(*this, threads_);
    CollectSubtree(*this, knots_);
    UpdateCrossings();
}

void CUntangleMinigame::BuildBoard() {
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const std::shared_ptr<CUntangledKnot>& knot : knots_) {
        if (!knot)
            continue;
        knot->SetNoInput(false);
        knot->SetExpectDrag(true);
        // The drag must not move the knot by itself: KnotDragUpdate places it and can then refuse
        // points outside the board.
        knot->SetMoveWithDrag(false);
        if (self) {
            knot->ConnectTriggerOnce("OnDragStart", self, "KnotDragStart", false);
            knot->ConnectTriggerOnce("OnDragUpdate", self, "KnotDragUpdate", false);
            knot->ConnectTriggerOnce("OnDragEnd", self, "KnotDragEnd", false);
        }
    }
    UpdateCrossings();
}

// Recomputes the crossing flags from the knots' current absolute positions. It has to run after a
// knot is moved, since IsSolved only reads the flags.
void CUntangleMinigame::UpdateCrossings() {
    const std::size_t count = threads_.size();
    threadEnds_.resize(count);
    // Held while the pairs compare their raw pointers.
    std::vector<std::shared_ptr<CHierarchyObject2D>>& held = heldEnds_;
    held.clear();
    for (std::size_t i = 0; i < count; ++i) {
        CUntangledThread& thread = *threads_[i];
        thread.SetCrossing(false);
        SThreadEnds& ends = threadEnds_[i];
        std::shared_ptr<CHierarchyObject2D> a = thread.GetKnotA();
        std::shared_ptr<CHierarchyObject2D> b = thread.GetKnotB();
        // The array survives from the previous test, so a thread whose knots no longer resolve
        // must have its old pointers wiped before it is skipped.
        ends = {};
        if (!a || !b)
            continue;
        ends = {a.get(), b.get(), a->GetPositionAbsolute(), b->GetPositionAbsolute()};
        held.push_back(std::move(a));
        held.push_back(std::move(b));
    }
    const auto cross = [this](std::size_t i, std::size_t j) {
        const SThreadEnds& p = threadEnds_[i];
        const SThreadEnds& q = threadEnds_[j];
        // Both ends are stored together or not at all, so a null a also stands for a missing b.
        if (p.a == nullptr || q.a == nullptr || p.a == q.a || p.a == q.b || p.b == q.a || p.b == q.b)
            return false;
        return UntangleSegmentsCross(p.from, p.to, q.from, q.to);
    };
    for (std::size_t i = 0; i < count; ++i) {
        CUntangledThread& first = *threads_[i];
        for (std::size_t j = i + 1; j < count; ++j) {
            CUntangledThread& second = *threads_[j];
            // Flags only go from false to true in this loop, so a pair already marked on both
            // sides has nothing left to learn. The rest are tested once each, at most 45 tests for
            // 10 threads.
            if (first.IsCrossing() && second.IsCrossing())
                continue;
            if (cross(i, j)) {
                first.SetCrossing(true);
                second.SetCrossing(true);
            }
        }
    }
    // Drops the references so that the minigame does not keep knots alive between tests. The raw
    // pointers left in threadEnds_ are not to be followed after this; the next pass refills them.
    held.clear();
}

// Only as fresh as the last UpdateCrossings. A board without threads counts as solved.
bool CUntangleMinigame::IsSolved() const {
    for (const std::shared_ptr<CUntangledThread>& thread : threads_)
        if (thread->IsCrossing())
            return false;
    return true;
}

void CUntangleMinigame::DisableKnots() {
    for (const std::shared_ptr<CUntangledKnot>& knot : knots_)
        knot->SetNoInput(true);
}

void CUntangleMinigame::KnotDragStart(const SEventCallInfo& info, SDragGestureEventInfo* gesture) {
    const std::shared_ptr<CUntangledKnot> knot = DynamicCast<CUntangledKnot>(info.sender);
    if (!knot)
        return;
    if (gesture != nullptr)
        gesture->renderGroup = knot->GetGfxParam();
    // The body is empty because the call in the condition does the work, one step at a time until
    // it returns false.
    while (knot->MoveForward()) {
    }
    if (!grabSound_.empty())
        PlaySound(grabSound_);
}

void CUntangleMinigame::KnotDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* gesture) {
    const std::shared_ptr<CUntangledKnot> knot = DynamicCast<CUntangledKnot>(info.sender);
    if (!knot || gesture == nullptr)
        return;
    // A position of (300,200) with an offset of (-12,5) puts the knot at (288,205).
    const vec2 point{gesture->position.x + gesture->offset.x, gesture->position.y + gesture->offset.y};
    // Out of the board the knot waits where it was last accepted.
    if (!HitTest(point.x, point.y))
        return;
    knot->SetPositionAbsolute(point);
    // Testing on each move lets the textures change during the drag and leaves the flags current
    // for the drop.
    UpdateCrossings();
}

void CUntangleMinigame::KnotDragEnd(const SEventCallInfo& info, SDragGestureEventInfo*) {
    if (DynamicCast<CUntangledKnot>(info.sender) && !dropSound_.empty())
        PlaySound(dropSound_);
    // While the skip glides, a drop must not finish the game here, because Update does so when the
    // glide ends.
    if (!solving_ && IsSolved()) {
        DisableKnots();
        Finish();
    }
}

// Returns at once; Finish comes later from Update or StopAnimations. The knots are locked first so
// that a drag does not compete with the glide, and the starts are recorded relative to the parent,
// as the solutions are.
void CUntangleMinigame::Solve() {
    DisableKnots();
    solveProgress_ = 0.0f;
    solving_ = true;
    for (const std::shared_ptr<CUntangledKnot>& knot : knots_)
        knot->SetSolveStart(knot->GetPosition());
}

void CUntangleMinigame::PlaceKnotsOnSolution() {
    for (const std::shared_ptr<CUntangledKnot>& knot : knots_)
        knot->SetPosition(knot->GetSolution());
}

void CUntangleMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (!solving_)
        return;
    solveProgress_ += seconds;
    // The last step writes the solutions directly, so the knots land exactly on them whatever the
    // frame length. solving_ is cleared before Finish, so a StopAnimations reached from there
    // returns early instead of finishing again.
    if (solveProgress_ >= kSolveSeconds) {
        solveProgress_ = kSolveSeconds;
        PlaceKnotsOnSolution();
        solving_ = false;
        Finish();
    } else {
        const float t = solveProgress_ / kSolveSeconds;
        // A linear blend: a start x of 100 and a solution x of 300 give 150 at t = 0.25.
        for (const std::shared_ptr<CUntangledKnot>& knot : knots_) {
            const vec2& start = knot->GetSolveStart();
            const vec2& end = knot->GetSolution();
            knot->SetPosition({start.x + t * (end.x - start.x), start.y + t * (end.y - start.y)});
        }
    }
    UpdateCrossings();
}

// Ends a running glide at once, with the knots where the full glide would have left them. Without
// a glide only the base class acts.
void CUntangleMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    if (!solving_)
        return;
    PlaceKnotsOnSolution();
    solving_ = false;
    UpdateCrossings();
    Finish();
}

bool CUntangleMinigame::IsAnimating(float& remainingSeconds) const {
    if (solving_) {
        // A quarter of a second into the glide this gives 0.75.
        remainingSeconds = kSolveSeconds - solveProgress_;
        return true;
    }
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CUntangleMinigame::Destroy() {
    threads_.clear();
    knots_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
