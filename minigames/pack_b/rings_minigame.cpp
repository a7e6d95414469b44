/*
 * Runs a puzzle of nested rings that are dragged round their centres until each stands at its
 * wanted angle, where turning one ring also turns its partners by a factor. InitMinigame collects
 * the rings, sorts them widest first and parses the partner text; partners, wanted angles and
 * highlights are then matched to rings by that sorted index. Update is the centre of control and
 * handles one state per frame, in the order reshuffle, drag, randomization timeout, skip and
 * solved test. A board within the player's tolerance is first turned exactly into place by
 * SnapToSolution, and a later frame finds it solved and finishes. Reshuffle spins a set of rings
 * that, with their partners, moves each ring exactly once.
 */
#include "minigames/pack_b/rings_minigame.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/random.h"
#include "core/value_text.h"
#include "input/input.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/pack_angles.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Velto {

VELTO_RTTI_CLASS(CRingsMinigame, CBaseMinigame, "CRingsMinigame", 0);

namespace {

constexpr const char* kRingsSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kRingsHighlightNote =
    "Each highlight widget must be child of corresponding ring in order to rotate with it";

// Spaces count as part of a number here, so "1 ;" reads the same as "1;". A minus sign does not,
// which makes ReadRingIndex refuse a negative index.
bool IsDigitOrSpace(char c) { return c == ' ' || (c >= '0' && c <= '9'); }

// One index of an entry at text[at]: the number, then every digit and space, then ";".
bool ReadRingIndex(const std::string& text, std::size_t& at, std::int32_t& index) {
    if (at >= text.size())
        return false;
    std::int32_t value = 0;
    // The parser is given the remaining length, and the position is moved separately by the loop
    // below, as the call does not report how much it read.
    if (!TryParseInt(text.data() + at, text.size() - at, value))
        return false;
    while (at < text.size() && IsDigitOrSpace(text[at]))
        ++at;
    if (at >= text.size() || text[at] != ';')
        return false;
    ++at;
    index = value;
    return true;
}

} // namespace

// Reads entries of the form "ring;partner;factor", each ended by a backslash and one more
// character. The text 1;2;-0.5\n2;3;1, with the backslash and n as two plain characters, gives {0,
// 1, -0.5} and {1, 2, 1}: ring numbers are 1-based in the text and 0-based in the result. The
// first malformed entry ends the reading, and the entries before it are kept.
std::vector<SRingPartner> ParseRingPartners(const std::string& text, std::int32_t ringCount) {
    std::vector<SRingPartner> partners;
    std::size_t at = 0;
    while (at < text.size()) {
        std::int32_t first = 0;
        std::int32_t second = 0;
        if (!ReadRingIndex(text, at, first) || !ReadRingIndex(text, at, second))
            break;
        // The range test lets later code index by ring and partner directly, as
        // IsCoveringSelection does with marks_. A ring may not be its own partner, since it would
        // then turn twice.
        if (first < 1 || first > ringCount || second < 1 || second > ringCount || first == second)
            break;
        float factor = 0.0f;
        // An unreadable factor becomes 0, so the partner stays listed but does not turn.
        if (!TryParseFloat(text.data() + at, text.size() - at, factor))
            factor = 0.0f;
        partners.push_back({first - 1, second - 1, factor});
        const std::size_t slash = text.find('\\', at);
        if (slash == std::string::npos || slash + 1 >= text.size())
            break;
        // Skips the backslash and the character after it, whatever that character is.
        at = slash + 2;
    }
    return partners;
}

bool CRingsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRingsMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The field is added before ok is looked at, so one failure does not keep the later fields
        // from being registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Rings Parent", VELTO_FIELD_OFFSET(C, ringsParent_)), 0);
    add(CreateStringField("", "Partners description", VELTO_FIELD_OFFSET(C, partnersDescription_)), 0);
    add(CreateFloatField("", "Ring Angle Tolerance", VELTO_FIELD_OFFSET(C, angleTolerance_)), 0);
    add(SetFieldStep(SetFieldPrecision(CreateVectorField<float>("", "Desired Degrees", VELTO_FIELD_OFFSET(C, desiredDegrees_)), 1),
                     0.1f),
        kFieldFlagAngle);
    add(SetFieldDescription(
            CreateReferenceVectorField<CWidget>("", "Highlight widgets", VELTO_FIELD_OFFSET(C, highlights_)),
            kRingsHighlightNote),
        0);
    add(CreateFloatField("", "Highlight fade time", VELTO_FIELD_OFFSET(C, highlightFadeTime_)), 0);
    add(CreateFloatField("", "Reshuffle action time", VELTO_FIELD_OFFSET(C, reshuffleTime_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Sound on rotate", VELTO_FIELD_OFFSET(C, rotateSound_)), kRingsSoundFilter),
        kFieldFlagFileName);
    add(CreateFloatField("", "Time to fire sound", VELTO_FIELD_OFFSET(C, soundInterval_)), 0);
    add(CreateFloatField("", "Randomization Timeout", VELTO_FIELD_OFFSET(C, randomizationTimeout_)), kFieldFlagReported);
    add(CreateBoolField("", "Perform Skip", VELTO_FIELD_OFFSET(C, performSkip_)), kFieldFlagReported);
    add(CreateFloatField("", "Current Reshuffle", VELTO_FIELD_OFFSET(C, currentReshuffle_)), kFieldFlagReported);
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    // InitMinigame connects the touch triggers of the rings to the first two of these names, so
    // they have to match.
    function(MakeFunctionDef("OnRingClick", &C::OnRingClick));
    function(MakeFunctionDef("DropHoldObject", &C::DropHoldObject));
    function(MakeFunctionDef("Reshuffle", &C::Reshuffle));
    return ok;
}

CRingsMinigame::CRingsMinigame() = default;
CRingsMinigame::~CRingsMinigame() = default;

// Gives null for an index past the end; callers rely on this and test the result before turning
// it.
std::shared_ptr<CMinigameObject> CRingsMinigame::GetRing(std::size_t index) const {
    return index < rings_.size() ? rings_[index] : nullptr;
}

std::int32_t CRingsMinigame::IndexOfRing(const std::shared_ptr<CMinigameObject>& ring) const {
    const auto found = std::find(rings_.begin(), rings_.end(), ring);
    return found == rings_.end() ? -1 : static_cast<std::int32_t>(found - rings_.begin());
}

std::shared_ptr<CWidget> CRingsMinigame::Highlight(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= highlights_.size())
        return nullptr;
    return highlights_[static_cast<std::size_t>(index)].Lock();
}

// A ring without an entry in the list has the target 0 degrees, so a short list is valid.
float CRingsMinigame::TargetOf(std::size_t index) const {
    return index < desiredDegrees_.size() ? desiredDegrees_[index] : 0.0f;
}

// Rebuilds the ring list and what depends on it. Only direct children of the parent are taken, and
// those that are not minigame objects are skipped. Without a set parent the minigame's own
// children are used.
void CRingsMinigame::InitMinigame() {
    rings_.clear();
    partners_.clear();
    spins_.clear();
    held_.reset();
    std::shared_ptr<CHierarchyObject> parent = ringsParent_.Lock();
    if (!parent)
        parent = GetSelf();
    std::vector<std::shared_ptr<CMinigameObject>> collected;
    for (std::size_t i = 0; parent && i < parent->GetChildCount(); ++i)
        if (std::shared_ptr<CMinigameObject> ring = DynamicCast<CMinigameObject>(parent->GetChild(i)))
            collected.push_back(std::move(ring));
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (std::size_t i = 0; i < collected.size(); ++i) {
        const std::shared_ptr<CMinigameObject>& ring = collected[i];
        ring->SetDragDefaultRenderGroup(true);
        if (self) {
            ring->ConnectTriggerOnce("OnSimpleTouchStart", self, "OnRingClick", false);
            ring->ConnectTriggerOnce("OnSimpleTouchEnd", self, "DropHoldObject", false);
        }
        ring->SetExpectSimpleTouch(true);
        // The index here is the child order before sorting, so it does not yet match a highlight
        // to its ring. It only serves to hide as many highlights as there are rings.
        if (const std::shared_ptr<CWidget> highlight = Highlight(static_cast<std::int32_t>(i)))
            highlight->FadeOut(0.0f);
    }
    // Equal widths keep their child order, so the order is the same on every load.
    std::stable_sort(collected.begin(), collected.end(),
                     [](const std::shared_ptr<CMinigameObject>& a, const std::shared_ptr<CMinigameObject>& b) {
                         return a->GetWidth() > b->GetWidth();
                     });
    rings_ = std::move(collected);
    // Has to follow the sort and the move into rings_, because the numbers in the text refer to
    // the sorted order and are checked against the final ring count.
    partners_ = ParseRingPartners(partnersDescription_, static_cast<std::int32_t>(rings_.size()));
    // Later initialisations leave the rotations as they are, so a board in progress is not
    // scrambled again.
    if (IsFirstTimeInitialized())
        RandomizeRings(0.0f);
}

void CRingsMinigame::BuildBoard() {
    for (const std::shared_ptr<CMinigameObject>& ring : rings_)
        ring->EnableOverCursor();
}

// Gives each ring a random turn through RotateRing, so partners move along just as in a drag. A
// draw of 0.25 means two and a half turns. The timeout outlasts the turning by a margin and keeps
// Update from testing the board meanwhile.
void CRingsMinigame::RandomizeRings(float seconds) {
    randomizationTimeout_ = seconds + kTimeoutMargin;
    for (std::size_t i = 0; i < rings_.size(); ++i) {
        const float r = RandomUnitFloat();
        RotateRing(i, r * 10.0f * kPackTwoPi, seconds);
    }
}

// With a positive time the turn is animated, otherwise it happens at once. A null ring is ignored,
// which lets RotateRing pass on the result of GetRing untested.
void CRingsMinigame::ApplyRotation(const std::shared_ptr<CMinigameObject>& ring, float angle, float seconds) {
    if (!ring)
        return;
    if (seconds > 0.0f)
        RotateObject(ring, angle, seconds, 0.0f);
    else
        ring->Rotate(angle);
}

// Turns a ring and its direct partners. With a factor of -0.5, a turn of 0.4 radians turns the
// partner by -0.2. The partner's own partners do not move, so a circle of partners cannot recurse.
void CRingsMinigame::RotateRing(std::size_t index, float angle, float seconds) {
    if (index >= rings_.size())
        return;
    ApplyRotation(rings_[index], angle, seconds);
    for (const SRingPartner& partner : partners_)
        if (static_cast<std::size_t>(partner.ring) == index)
            ApplyRotation(GetRing(static_cast<std::size_t>(partner.partner)), partner.factor * angle, seconds);
}

void CRingsMinigame::OnRingClick(const SEventCallInfo& info) {
    // During a snap no ring can be taken, as a drag would work against the turn towards the
    // solution.
    if (!IsActive() || snapping_)
        return;
    const std::shared_ptr<CMinigameObject> ring = DynamicCast<CMinigameObject>(info.sender);
    if (!ring)
        return;
    held_ = ring;
    // The drag measures from the last touch position. Starting it at the press keeps the first
    // frame from jumping by the distance to some earlier touch.
    previousTouch_ = ring->GetDragPosition();
    if (const std::shared_ptr<CWidget> highlight = Highlight(IndexOfRing(ring)))
        highlight->FadeIn(highlightFadeTime_);
}

// Lets go of the held ring. The highlight is found through held_, so it has to be faded before
// held_ is reset.
void CRingsMinigame::ReleaseCursorObject() {
    CBaseMinigame::ReleaseCursorObject();
    if (held_)
        if (const std::shared_ptr<CWidget> highlight = Highlight(IndexOfRing(held_)))
            highlight->FadeOut(highlightFadeTime_);
    held_.reset();
}

// Advances the running reshuffle by one frame. The speed rises over the first quarter, holds, and
// falls over the last quarter. With a length of 2 seconds and 1.75 left, u is 0.125 and the step
// is halved. A ring turns by about three quarters of speed times length in all.
void CRingsMinigame::SpinReshuffle(float seconds) {
    // A length of zero or less gives u = 1, which avoids the division and makes the step zero.
    const float u = reshuffleTime_ > 0.0f ? 1.0f - currentReshuffle_ / reshuffleTime_ : 1.0f;
    for (const auto& [index, speed] : spins_) {
        float step = speed * seconds;
        if (u < 0.25f)
            step *= 4.0f * u;
        else if (u > 0.75f)
            step *= 4.0f * (1.0f - u);
        // One level deep, at once: a partner's partners stay.
        if (const std::shared_ptr<CMinigameObject> ring = GetRing(index))
            ring->Rotate(step);
        for (const SRingPartner& partner : partners_)
            if (static_cast<std::size_t>(partner.ring) == index)
                if (const std::shared_ptr<CMinigameObject> other = GetRing(static_cast<std::size_t>(partner.partner)))
                    other->Rotate(partner.factor * step);
    }
    // Stops at exactly 0, the value that Update and Reshuffle take to mean that no reshuffle is
    // running.
    currentReshuffle_ = seconds > currentReshuffle_ ? 0.0f : currentReshuffle_ - seconds;
}

void CRingsMinigame::DragHeldRing(float seconds) {
    // A separate pointer, because ReleaseCursorObject resets held_ before this method ends.
    const std::shared_ptr<CMinigameObject> ring = held_;
    const vec2 touch = ring->GetDragPosition();
    const vec2& centre = ring->GetPositionAbsolute();
    const vec2 a{previousTouch_.x - centre.x, previousTouch_.y - centre.y};
    const vec2 b{touch.x - centre.x, touch.y - centre.y};
    previousTouch_ = touch;
    // Screen y points down, so a positive rotation is clockwise: the ring follows the
    // pointer's sweep, and the branch at ±π never yields a near-full turn.
    const float d = WrapPackAngle(std::atan2(b.y, b.x) - std::atan2(a.y, a.x));
    const std::int32_t index = IndexOfRing(ring);
    if (index >= 0)
        RotateRing(static_cast<std::size_t>(index), d, 0.0f);
    soundCountdown_ -= seconds;
    // The countdown runs on while the ring is held still, but a sound needs an actual turn. During
    // steady turning it repeats once per interval.
    if (soundCountdown_ <= 0.0f && d != 0.0f) {
        soundCountdown_ = soundInterval_;
        if (!rotateSound_.empty())
            PlaySound(rotateSound_);
    }
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    // The button is polled here in addition to the touch-end trigger connected in InitMinigame.
    if (input && input->WasKeyReleased(kLeftButtonKey))
        ReleaseCursorObject();
}

void CRingsMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (!IsActive() || IsInEditHierarchy() || IsFinished())
        return;
    // Each state returns before the solved test, so a board that passes through the solution while
    // spinning, held or being randomized does not finish.
    if (currentReshuffle_ > 0.0f) {
        SpinReshuffle(seconds);
        return;
    }
    if (held_) {
        DragHeldRing(seconds);
        return;
    }
    if (randomizationTimeout_ > 0.0f) {
        randomizationTimeout_ -= seconds;
        return;
    }
    if (performSkip_) {
        // Cleared before snapping, so one request made during the randomization leads to one snap.
        performSkip_ = false;
        SnapToSolution();
    }
    // Reached when no ring is held, so the next drag sounds at its first movement.
    soundCountdown_ = 0.0f;
    // The strict test ends the game; the looser one below only starts the snap. While snapping_ is
    // set the snap is not started again, since further turns would be added to the ones under way.
    if (IsSolved(kSolvedDegrees)) {
        Finish();
        return;
    }
    if (!snapping_ && IsSolved(angleTolerance_))
        SnapToSolution();
}

// Compares each ring's rotation with its target along the shorter way round. A rotation of 359
// degrees against a target of 1 differs by 358, which becomes 2. With no rings the result is true.
bool CRingsMinigame::IsSolved(float toleranceDegrees) const {
    const float tolerance = toleranceDegrees * kPackPi / 180.0f;
    for (std::size_t i = 0; i < rings_.size(); ++i) {
        const float target = NormalizePackAngle(TargetOf(i));
        const float rotation = NormalizePackAngle(rings_[i]->GetRotation());
        float error = std::fabs(rotation - target);
        if (error > kPackPi)
            error = kPackTwoPi - error;
        // A rotation that is not a number fails.
        if (!(tolerance >= error))
            return false;
    }
    return true;
}

// Turns each ring the shorter way to its target. At 350 degrees with target 10 the distance is
// 340, so the turn is +20; at 30 with target 10 it is -20. RotateObject is used instead of
// RotateRing because partner turns would push the other rings off the targets computed for them.
void CRingsMinigame::SnapToSolution() {
    snapping_ = true;
    for (std::size_t i = 0; i < rings_.size(); ++i) {
        const float target = NormalizePackAngle(TargetOf(i));
        // Measured against the parent, as the solved test measures: a rotated parent adds
        // the same angle to both.
        const float rotation = NormalizePackAngle(rings_[i]->GetRotation());
        // One full turn is added because fmod keeps the sign of its first argument, and a negative
        // difference would give a negative distance.
        const float distance = std::fmod(rotation - target + kPackTwoPi, kPackTwoPi);
        const float turn = distance > kPackPi ? kPackTwoPi - distance : -distance;
        RotateObject(rings_[i], turn, kSnapSeconds, 0.0f);
    }
}

// While the randomization still runs the request is only noted, and Update carries it out after
// the timeout. Turns computed now would be measured from rotations that are still changing.
void CRingsMinigame::Solve() {
    if (randomizationTimeout_ > 0.0f)
        performSkip_ = true;
    else
        SnapToSolution();
}

// True when the chosen rings and their direct partners reach each ring exactly once. A ring
// reached twice would get two spins at the same time, and a ring not reached would stand still.
// The indexes in chosen must be below the ring count.
bool CRingsMinigame::IsCoveringSelection(const std::vector<std::size_t>& chosen) {
    marks_.assign(rings_.size(), 0);
    for (const std::size_t index : chosen) {
        if (marks_[index] != 0)
            return false;
        marks_[index] = 1;
        for (const SRingPartner& partner : partners_) {
            if (static_cast<std::size_t>(partner.ring) != index)
                continue;
            char& mark = marks_[static_cast<std::size_t>(partner.partner)];
            if (mark != 0)
                return false;
            mark = 1;
        }
    }
    return std::all_of(marks_.begin(), marks_.end(), [](char mark) { return mark != 0; });
}

namespace {

// The first selection, fewest rings first and then in index order, whose rings and partners
// cover every ring once: a depth-first walk in that order, giving up a branch as soon as it
// overlaps, as soon as a ring left uncovered is held by no ring still to come, and as soon
// as the rings still to pick cannot cover what is left.
class CRingCoverSearch {
public:
    CRingCoverSearch(std::size_t n, const std::vector<SRingPartner>& partners) : n_(n), masks_(n), lastCover_(n, -1) {
        for (std::size_t i = 0; i < n; ++i) {
            // Bit b stands for ring b, so ring 0 with partner 2 has the mask 101 in binary. This
            // limits the class to 64 rings, and Reshuffle checks that before using it.
            std::uint64_t mask = std::uint64_t{1} << i;
            bool repeats = false;
            for (const SRingPartner& partner : partners) {
                if (static_cast<std::size_t>(partner.ring) != i)
                    continue;
                const auto other = static_cast<std::size_t>(partner.partner);
                // The range test comes first, because a shift by 64 or more is undefined.
                repeats = repeats || other >= n || (mask >> other & 1) != 0;
                if (repeats)
                    break;
                mask |= std::uint64_t{1} << other;
            }
            // A ring whose own cover holds a ring twice is in no selection.
            masks_[i] = repeats ? 0 : mask;
            // The rings are visited in rising order, so the last write leaves the highest ring
            // that covers b.
            for (std::size_t b = 0; b < n && !repeats; ++b)
                if ((mask >> b & 1) != 0)
                    lastCover_[b] = static_cast<std::int64_t>(i);
            widest_ = std::max(widest_, std::popcount(masks_[i]));
        }
        // With 64 rings the shift would be as wide as the type, which is undefined, so the full
        // mask is written out.
        all_ = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    }

    // Looks for a cover made of exactly k rings. The contents of chosen mean something only when
    // the result is true.
    bool Find(std::size_t k, std::vector<std::size_t>& chosen) {
        k_ = k;
        chosen.resize(k);
        return Walk(0, 0, 0, chosen);
    }

private:
    bool Walk(std::size_t depth, std::size_t from, std::uint64_t covered, std::vector<std::size_t>& chosen) const {
        if (depth == k_)
            return covered == all_;
        const std::size_t left = k_ - depth;
        // With 3 of 8 rings covered, 2 picks left and a widest cover of 2, at most 7 can be
        // reached, so the branch ends here.
        if (static_cast<std::size_t>(std::popcount(covered)) + left * static_cast<std::size_t>(widest_) < n_)
            return false;
        // Picks are made in rising order, so a ring whose last cover lies before from can no
        // longer be reached. The value -1 for no cover fails at once.
        for (std::size_t b = 0; b < n_; ++b)
            if ((covered >> b & 1) == 0 && lastCover_[b] < static_cast<std::int64_t>(from))
                return false;
        // The bound leaves enough rings after i for the remaining picks.
        for (std::size_t i = from; i + left <= n_; ++i) {
            if (masks_[i] == 0 || (masks_[i] & covered) != 0)
                continue;
            chosen[depth] = i;
            if (Walk(depth + 1, i + 1, covered | masks_[i], chosen))
                return true;
        }
        return false;
    }

    std::size_t n_;
    std::vector<std::uint64_t> masks_;
    // The last ring whose cover holds each ring, -1 for none.
    std::vector<std::int64_t> lastCover_;
    std::uint64_t all_ = 0;
    int widest_ = 0;
    std::size_t k_ = 0;
};

} // namespace

// Starts a spin of the first selection that covers the board exactly. Sizes run from 2 to n - 1,
// so neither a single ring nor all rings together are chosen. If no selection fits, or there are
// two rings or fewer, nothing starts. A call during a running reshuffle is ignored.
void CRingsMinigame::Reshuffle() {
    if (currentReshuffle_ > 0.0f)
        return;
    spins_.clear();
    const std::size_t n = rings_.size();
    if (n <= 2)
        return;
    std::vector<std::size_t> chosen;
    const auto spin = [&] {
        // Each chosen ring gets its own speed in radians per second; a draw of 0.5 gives 2.5π. The
        // added π keeps a small draw from leaving a ring almost still.
        for (const std::size_t index : chosen)
            spins_.emplace_back(index, RandomUnitFloat() * 3.0f * kPackPi + kPackPi);
        currentReshuffle_ = reshuffleTime_;
    };
    if (n <= 64) {
        CRingCoverSearch search(n, partners_);
        for (std::size_t k = 2; k < n; ++k)
            if (search.Find(k, chosen)) {
                spin();
                return;
            }
        return;
    }
    // Past one word of rings: every combination in turn.
    for (std::size_t k = 2; k < n; ++k) {
        chosen.resize(k);
        for (std::size_t i = 0; i < k; ++i)
            chosen[i] = i;
        while (true) {
            if (IsCoveringSelection(chosen)) {
                spin();
                return;
            }
            // The next combination in lexicographic order.
            std::size_t i = k;
            // Finds the rightmost place that can still grow. For n = 5 and k = 3, {0, 3, 4} has
            // its last two places at their limits, so the first becomes 1 and the rest follow it:
            // {1, 2, 3}. When no place can grow, this size is exhausted.
            while (i > 0 && chosen[i - 1] == n - k + (i - 1))
                --i;
            if (i == 0)
                break;
            ++chosen[i - 1];
            for (std::size_t j = i; j < k; ++j)
                chosen[j] = chosen[j - 1] + 1;
        }
    }
}

// Spins the rings only during active play, so a finished board or one being snapped into place is
// not disturbed.
void CRingsMinigame::Reset() {
    if (IsActive() && !IsFinished() && !snapping_)
        Reshuffle();
}

// Undoes the cursor reaction that BuildBoard switched on, so the rings stop answering the pointer
// once the puzzle is done.
void CRingsMinigame::Finish() {
    for (const std::shared_ptr<CMinigameObject>& ring : rings_)
        ring->DisableOverCursor();
    CBaseMinigame::Finish();
}

// Drops the shared pointers to the rings before the base class is torn down, so this object no
// longer keeps them alive.
void CRingsMinigame::Destroy() {
    rings_.clear();
    partners_.clear();
    spins_.clear();
    held_.reset();
    CBaseMinigame::Destroy();
}

} // namespace Velto
