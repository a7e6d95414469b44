/*
 * Runs a puzzle in which floating pieces drift toward attractors and the player drags them apart.
 * BuildBoard attaches the pieces to the minigame, without which their Update does nothing. Each
 * piece then moves itself, is kept inside the area, is tested for contact and crossfades between
 * two child panels. When its fade to the separated picture ends, the piece reports itself; once
 * all pieces have done so, the scenario runs forward and its end finishes the game. A contact
 * after that report turns the scenario backward.
 */
#include "minigames/pack_b/separate_minigame.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CSeparateMGGameArea, CPanel, "CSeparateMGGameArea", 0);
VELTO_RTTI_CLASS(CSeparateMGGroupingObject, CPanel, "CSeparateMGGroupingObject", 0);
VELTO_RTTI_CLASS(CSeparateMGFloatingObject, CPanel, "CSeparateMGFloatingObject", 0);
VELTO_RTTI_CLASS(CSeparateMinigame, CBaseMinigame, "CSeparateMinigame", 0);

namespace {

constexpr int kSeparateCircleSegments = 20;

vec2 SeparateMinus(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
float SeparateLength(const vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// A zero vector stays zero instead of being divided by its length, so a piece already at its goal
// gets no step.
vec2 SeparateUnit(const vec2& v) {
    const float length = SeparateLength(v);
    return length > 0.0f ? vec2{v.x / length, v.y / length} : vec2{};
}

// Editor guide: a circle of 20 segments about the object's pivot.
void DrawSeparateCircle(const CHierarchyObject2D& object, float radius, const color& colour) {
    // Drawn in editor mode only; without a hierarchy or a renderer nothing is drawn.
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    if (hierarchy == nullptr || !hierarchy->IsEditorMode())
        return;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    constexpr float kTwoPi = 6.2831855f;
    vec2 previous = object.LocalToWorld({radius, 0.0f}, false);
    // The first point lies at angle 0 and step 20 is a full turn, so the last line closes the
    // circle. Each line spans 18 degrees.
    for (int i = 1; i <= kSeparateCircleSegments; ++i) {
        const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(kSeparateCircleSegments);
        const vec2 point = object.LocalToWorld({radius * std::cos(angle), radius * std::sin(angle)}, false);
        renderer->AddDebugLine(previous, point, colour);
        previous = point;
    }
}

float SeparateAlpha(const std::shared_ptr<CPanel>& panel) { return panel ? panel->GetColor().a : 0.0f; }

} // namespace

// CSeparateMGGameArea

bool CSeparateMGGameArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateFloatField("", "Radius", VELTO_FIELD_OFFSET(CSeparateMGGameArea, radius_))) != nullptr;
}

CSeparateMGGameArea::CSeparateMGGameArea() = default;
CSeparateMGGameArea::~CSeparateMGGameArea() = default;

void CSeparateMGGameArea::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    // Distances are measured from object positions, so a new object gets its pivot in the centre.
    // A loaded one keeps the pivot it was loaded with.
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CSeparateMGGameArea::Render() {
    CPanel::Render();
    DrawSeparateCircle(*this, radius_, color{0.0f, 1.0f, 0.0f, 1.0f});
}

bool CSeparateMGGameArea::ContainsCircle(const vec2& centre, float radius) const {
    // The whole circle must fit, not just its centre: with an area radius of 100 and a piece
    // radius of 10, the centre may be up to 90 away. A piece larger than the area never fits.
    return radius_ - radius >= SeparateLength(SeparateMinus(centre, GetPositionAbsolute()));
}

// CSeparateMGGroupingObject

bool CSeparateMGGroupingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateFloatField("", "Attraction Strength",
                                                VELTO_FIELD_OFFSET(CSeparateMGGroupingObject, strength_))) != nullptr;
}

CSeparateMGGroupingObject::CSeparateMGGroupingObject() = default;
CSeparateMGGroupingObject::~CSeparateMGGroupingObject() = default;

void CSeparateMGGroupingObject::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CSeparateMGGroupingObject::Render() {
    CPanel::Render();
    // The circle only pictures the strength, 10 units for each point of it, so strength 3 draws a
    // radius of 30. The pull itself has no such limit.
    DrawSeparateCircle(*this, 10.0f * strength_, color{1.0f, 0.0f, 0.0f, 1.0f});
}

// CSeparateMGFloatingObject

bool CSeparateMGFloatingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSeparateMGFloatingObject;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    // The fader's trigger calls this function by name, so the name must match the string used in
    // Update.
    ok = classInfo->AddFunction(MakeFunctionDef("Separated", &C::Separated)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    add(CreateFloatField("", "Radius", VELTO_FIELD_OFFSET(C, radius_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Separated Texture", VELTO_FIELD_OFFSET(C, separatedTexture_)),
                           kImageFileFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Grouped Texture", VELTO_FIELD_OFFSET(C, groupedTexture_)),
                           kImageFileFilter),
        kFieldFlagFileName);
    return ok;
}

CSeparateMGFloatingObject::CSeparateMGFloatingObject() {
    // OnNotification below adds to the panel's only the separated texture: a move marks as a
    // panel's does, and the matrix waits until read.
    MarkPositionUnheard<CSeparateMGFloatingObject>();
}
CSeparateMGFloatingObject::~CSeparateMGFloatingObject() = default;

void CSeparateMGFloatingObject::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

// A newly chosen separated picture is put on the piece itself at once; the grouped one is first
// used when Attach builds the faders.
void CSeparateMGFloatingObject::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (field && field->GetName() == "Separated Texture")
        SetTexture(separatedTexture_);
}

void CSeparateMGFloatingObject::Render() {
    CPanel::Render();
    DrawSeparateCircle(*this, radius_, color{0.0f, 1.0f, 0.0f, 1.0f});
}

// Returns the child panel that shows one of the two pictures, or null if the piece has no
// hierarchy or the panel can't be made. Callers must expect null.
std::shared_ptr<CPanel> CSeparateMGFloatingObject::MakeFader(const char* name, const std::string& texture,
                                                            float separateTime) {
    // A later activation takes the pair it built before, so faders do not pile up.
    std::shared_ptr<CPanel> fader = DynamicCast<CPanel>(FindChild(name));
    if (!fader) {
        CHierarchy* hierarchy = GetOwningHierarchy();
        if (hierarchy == nullptr)
            return nullptr;
        fader = DynamicCast<CPanel>(hierarchy->NewObject(name, "CPanel", DynamicCast<CHierarchyObject>(GetSelf())));
        if (!fader)
            return nullptr;
    }
    // The settings from here on are applied to a reused fader too, so a changed texture, size or
    // separate time takes effect at the next Attach.
    fader->SetTexture(texture);
    // An animated picture shows the frame it has at that time.
    fader->SetFrameAtTime(separateTime);
    fader->SetAlphaBlendMode(1);
    fader->SetPivotInCenter(true);
    fader->SetWidth(GetWidth());
    fader->SetHeight(GetHeight());
    // With both pivots centred, this puts the fader exactly over the piece.
    fader->SetPosition({0.0f, 0.0f});
    // The fader covers the piece, so it must not take the input meant for dragging it.
    fader->SetNoInput(true);
    return fader;
}

void CSeparateMGFloatingObject::Attach(const std::shared_ptr<CSeparateMinigame>& owner, float dragSpeed,
                                       float separateTime) {
    SetTexture("");
    SetAlphaBlendMode(1);
    owner_ = owner;
    // A plain copy of the pointer for the per-frame path. It may be used only after owner_ has
    // been found unexpired.
    ownerObject_ = owner.get();
    // Copied, so a later change of the minigame's drag speed reaches the pieces only when the
    // board is built again.
    dragSpeed_ = dragSpeed;
    // Must be found out before MakeFader runs, since that call creates the missing children and
    // the answer would then be yes each time.
    const bool rebuilt = separatedFader_ != nullptr || FindChild(kSeparatedFaderName) != nullptr;
    separatedFader_ = MakeFader(kSeparatedFaderName, separatedTexture_, separateTime);
    groupedFader_ = MakeFader(kGroupedFaderName, groupedTexture_, separateTime);
    // A fresh pair starts grouped; a reused one keeps what the flags show.
    if (!rebuilt) {
        if (separatedFader_)
            separatedFader_->SetAlpha(0.0f);
    }
}

// Called when the fade-in of the separated picture ends, so a piece counts as separated only after
// staying free of contact for the whole fade. The flag is set before the owner is told, because
// the owner checks the flags of all pieces.
void CSeparateMGFloatingObject::Separated() {
    separated_ = true;
    if (const std::shared_ptr<CSeparateMinigame> owner = owner_.lock())
        owner->OnObjectSeparated();
}

void CSeparateMGFloatingObject::Update(float seconds) {
    CPanel::Update(seconds);
    // The step, the area and the contact test fire nothing that could drop the owner or this
    // piece: plain reads until the piece changes state, where the holds are taken.
    if (owner_.expired())
        return;
    CSeparateMinigame* const owner = ownerObject_;
    if (!owner->CanInteract())
        return;
    // Where the piece stands before this step; both ways of moving start from it.
    const vec2 position = GetPositionAbsolute();
    if (dragging_) {
        const vec2 unit = SeparateUnit(dragDirection_);
        // The drag speed limits how fast a piece follows the pointer. At speed 100 and 0.05
        // seconds the step is 5; a target 3 away is nearer than that, so the piece is set right on
        // it instead of overshooting.
        const float stepLength = seconds * dragSpeed_;
        const vec2 step{unit.x * stepLength, unit.y * stepLength};
        if (SeparateLength(SeparateMinus(dragTarget_, position)) < SeparateLength(step))
            SetPositionAbsolute(dragTarget_);
        else
            SetPositionAbsolute({position.x + step.x, position.y + step.y});
    } else {
        // A piece that isn't held drifts toward an attractor.
        SetPositionAbsolute(owner->ComputeFloatStep(position, seconds));
    }
    // Comes before the contact test, because being pushed back into the area can bring the piece
    // against another one.
    owner->ConstrainToArea(*this);
    const bool apart = owner->IsApartFromOthers(*this);
    // Goes on only when something changes: a piece free of contact that doesn't show it yet, or a
    // touching piece that still has either flag set. Otherwise the fades would be restarted on
    // every frame.
    if (apart ? shownSeparated_ : (!separated_ && !shownSeparated_))
        return;
    const std::shared_ptr<CSeparateMinigame> held = owner_.lock();
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (apart) {
        shownSeparated_ = true;
        // The alpha is read before the fades start and written back after, so a fade turned round
        // midway goes on from what is on screen. With the grouped picture at 0.3 the separated one
        // is set to 0.7, and the two always start at a sum of 1. A missing grouped fader reads as
        // 0.
        const float a = SeparateAlpha(groupedFader_);
        if (groupedFader_) {
            groupedFader_->FadeOut(fadeTime_);
            groupedFader_->SetAlpha(a);
        }
        if (separatedFader_) {
            separatedFader_->FadeIn(fadeTime_);
            separatedFader_->SetAlpha(1.0f - a);
            separatedFader_->ConnectTriggerOnce("OnFadeInFinished", keepAlive, "Separated", false);
        }
        return;
    }
    // Only a piece that had already reported itself turns the scenario back. If contact comes
    // during the fade-in, separated_ is still false and only the pictures are reversed.
    if (separated_) {
        separated_ = false;
        held->PlayScenarioBackward();
    }
    if (shownSeparated_) {
        // Cleared so that the next time the piece comes free the fade to the separated picture
        // starts anew.
        shownSeparated_ = false;
        // The same exchange of alphas as above, with the fades the other way round.
        const float a = SeparateAlpha(groupedFader_);
        if (separatedFader_)
            // A fade back must not report the piece separated when it ends.
            separatedFader_->DisconnectTrigger("OnFadeInFinished", keepAlive, "Separated");
        if (groupedFader_) {
            groupedFader_->FadeIn(fadeTime_);
            groupedFader_->SetAlpha(a);
        }
        if (separatedFader_) {
            separatedFader_->FadeOut(fadeTime_);
            separatedFader_->SetAlpha(1.0f - a);
        }
    }
}

void CSeparateMGFloatingObject::DragStart(SDragGestureEventInfo&) { dragging_ = true; }

void CSeparateMGFloatingObject::DragUpdate(SDragGestureEventInfo& info) {
    // Direction and target are taken when the pointer reports, and Update moves along them until
    // the next report. The vector's length doesn't matter, since Update reduces it to a unit
    // vector.
    dragDirection_ = SeparateMinus(info.position, GetPositionAbsolute());
    dragTarget_ = info.position;
}

// Only the flag is dropped; the piece starts to drift again from where it was let go, in its next
// Update.
void CSeparateMGFloatingObject::DragEnd(SDragGestureEventInfo&) { dragging_ = false; }

void CSeparateMGFloatingObject::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

// Dragging is offered only while the owner allows interaction, the same condition under which
// Update moves the piece.
void CSeparateMGFloatingObject::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CSeparateMinigame> owner = owner_.lock();
    if (owner && owner->CanInteract())
        kinds.insert(kGestureDrag);
}

// CSeparateMinigame

bool CSeparateMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSeparateMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    // The scenario's end trigger calls this function by name, so the name must match the one in
    // BuildBoard.
    ok = classInfo->AddFunction(MakeFunctionDef("ScenarioFinished", &C::ScenarioFinished)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CSeparateMGGroupingObject>("", "Grouping Objects", VELTO_FIELD_OFFSET(C, grouping_)));
    add(CreateReferenceVectorField<CSeparateMGFloatingObject>("", "Floating Objects", VELTO_FIELD_OFFSET(C, floating_)));
    add(CreateReferenceField<CSeparateMGGameArea>("", "Area Object", VELTO_FIELD_OFFSET(C, area_)));
    add(CreateReferenceField<CScenario>("", "Separated Scenario", VELTO_FIELD_OFFSET(C, scenario_)));
    add(CreateFloatField("", "Separate Time", VELTO_FIELD_OFFSET(C, separateTime_)));
    add(CreateFloatField("", "Float Speed", VELTO_FIELD_OFFSET(C, floatSpeed_)));
    add(CreateFloatField("", "User Drag Speed", VELTO_FIELD_OFFSET(C, dragSpeed_)));
    return ok;
}

CSeparateMinigame::CSeparateMinigame() = default;
CSeparateMinigame::~CSeparateMinigame() = default;

void CSeparateMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    const std::shared_ptr<CSeparateMinigame> self = DynamicCast<CSeparateMinigame>(GetSelf());
    // The end of the scenario is what finishes a played game, so it is connected before any piece
    // can report itself.
    if (const std::shared_ptr<CScenario> scenario = scenario_.Lock())
        if (self)
            scenario->ConnectTriggerOnce("OnEnd", self, "ScenarioFinished", false);
    // References that don't resolve are passed over; the remaining pieces are still attached.
    for (const reference_ptr<CSeparateMGFloatingObject>& entry : floating_)
        if (const std::shared_ptr<CSeparateMGFloatingObject> piece = entry.Lock())
            piece->Attach(self, dragSpeed_, separateTime_);
    ScatterFloatingObjects();
}

void CSeparateMinigame::Reset() {
    CBaseMinigame::Reset();
    // The pieces get new random places, not their earlier ones. Their flags and fades aren't
    // touched here: a piece that now overlaps another goes back to grouped in its own Update.
    ScatterFloatingObjects();
}

void CSeparateMinigame::Solve() {
    CBaseMinigame::Solve();
    // The scenario is brought to its end so that the board shows the solved state, whatever the
    // pieces' flags say.
    JumpScenarioToEnd();
    Finish();
}

void CSeparateMinigame::ScenarioFinished(const SEventCallInfo&) {
    // Asked again at the end, because a piece may have been touched while the scenario was
    // running.
    if (AreAllSeparated())
        Finish();
}

void CSeparateMinigame::ScatterFloatingObjects() {
    for (const reference_ptr<CSeparateMGFloatingObject>& entry : floating_) {
        const std::shared_ptr<CSeparateMGFloatingObject> piece = entry.Lock();
        if (!piece)
            continue;
        // Without attractors there is nothing to scatter around: the piece stays.
        if (!grouping_.empty()) {
            // Each piece draws its own attractor, so several pieces may share one. The test for an
            // empty list above also keeps this from dividing by zero. If the drawn reference
            // doesn't resolve, the piece stays where it is.
            const std::size_t index = static_cast<std::size_t>(EngineRand()) % grouping_.size();
            const float ox = static_cast<float>(EngineRand() % 20);
            const float oy = static_cast<float>(EngineRand() % 20);
            const float k = static_cast<float>(EngineRand() % 2 - 1);
            if (const std::shared_ptr<CSeparateMGGroupingObject> group = grouping_[index].Lock()) {
                const vec2 g = group->GetPositionAbsolute();
                piece->SetPositionAbsolute({g.x + k * ox, g.y + k * oy});
            }
        }
        // Applies to the pieces left in place as well, so each one starts inside the area if there
        // is one.
        ConstrainToArea(*piece);
    }
}

void CSeparateMinigame::RecheckLiveEntries() const {
    // Entries added since start empty and resolve on first use.
    liveFloating_.resize(floating_.size());
    liveGrouping_.resize(grouping_.size());
    const std::uint64_t epoch = GetLinkEpoch();
    if (liveEpoch_ == epoch)
        return;
    for (std::size_t i = 0; i < floating_.size(); ++i)
        liveFloating_[i].Get(floating_[i]);
    for (std::size_t i = 0; i < grouping_.size(); ++i)
        liveGrouping_[i].Get(grouping_[i]);
    liveArea_.Get(area_);
    // Stored last, after all entries were resolved; until the link epoch changes again, later
    // calls stop at the test above.
    liveEpoch_ = epoch;
}

// Picks the single strongest attractor instead of adding up the pulls. The result is the whole way
// to it, or zero if none pulls.
vec2 CSeparateMinigame::GetAttraction(const vec2& point) const {
    // GetKnownLive below relies on the entries having been checked first; the other methods that
    // read the live lists begin in the same way.
    CheckLiveEntries();
    vec2 result{};
    float best = 0.0f;
    for (std::size_t i = 0; i < grouping_.size(); ++i) {
        const CSeparateMGGroupingObject* const group = liveGrouping_[i].GetKnownLive(grouping_[i]);
        if (group == nullptr)
            continue;
        const vec2 toward = SeparateMinus(group->GetPositionAbsolute(), point);
        const float distance = SeparateLength(toward);
        const float strength = group->GetStrength();
        // On the attractor itself a positive strength wins outright, and the step stays zero.
        const float s = distance > 0.0f ? strength / distance : (strength > 0.0f ? INFINITY : 0.0f);
        // Strength 2 at distance 10 gives 0.2 and beats strength 5 at distance 50, which gives
        // 0.1. Since best starts at 0, a zero or negative strength never wins, and on a tie the
        // earlier entry stays.
        if (s > best) {
            best = s;
            result = toward;
        }
    }
    return result;
}

vec2 CSeparateMinigame::ComputeFloatStep(const vec2& point, float seconds) const {
    // Only the direction of the pull is used: a piece drifts at floatSpeed_ however strong or near
    // the attractor is. At speed 20 and 0.05 seconds it moves 1 unit.
    const vec2 unit = SeparateUnit(GetAttraction(point));
    const float length = seconds * floatSpeed_;
    return {point.x + unit.x * length, point.y + unit.y * length};
}

void CSeparateMinigame::ConstrainToArea(CSeparateMGFloatingObject& piece) const {
    CheckLiveEntries();
    // Without an area object the pieces are not limited.
    const CSeparateMGGameArea* const area = liveArea_.GetKnownLive(area_);
    if (area == nullptr)
        return;
    const vec2 p = piece.GetPositionAbsolute();
    if (area->ContainsCircle(p, piece.GetRadius()))
        return;
    const vec2 d = SeparateMinus(area->GetPositionAbsolute(), p);
    // How far the piece sticks out of the area. With an area radius of 100, a piece radius of 10
    // and the centre 95 away, this is 5, and moving 5 inward leaves the piece just touching the
    // edge at 90.
    const float r = SeparateLength(d) - area->GetRadius() + piece.GetRadius();
    const vec2 unit = SeparateUnit(d);
    piece.SetPositionAbsolute({p.x + r * unit.x, p.y + r * unit.y});
}

bool CSeparateMinigame::IsApartFromOthers(const CSeparateMGFloatingObject& piece) const {
    CheckLiveEntries();
    const vec2 p = piece.GetPositionAbsolute();
    for (std::size_t i = 0; i < floating_.size(); ++i) {
        const CSeparateMGFloatingObject* const other = liveFloating_[i].GetKnownLive(floating_[i]);
        // The piece itself is in the list and at distance zero, so without this test it would
        // never be apart.
        if (other == nullptr || other == &piece)
            continue;
        // Touching edges count as apart: with radii 10 and 15, a distance of 25 is free and 24.9
        // is a contact.
        if (SeparateLength(SeparateMinus(other->GetPositionAbsolute(), p)) < piece.GetRadius() + other->GetRadius())
            return false;
    }
    return true;
}

// Looks at the flag set when a fade has ended, so a piece still fading in holds the result back.
// Unresolved references don't count.
bool CSeparateMinigame::AreAllSeparated() const {
    for (const reference_ptr<CSeparateMGFloatingObject>& entry : floating_)
        if (const std::shared_ptr<CSeparateMGFloatingObject> piece = entry.Lock())
            if (!piece->IsSeparated())
                return false;
    return true;
}

// Used for both directions, so a contact or a new separation can turn the scenario round midway.
// Without a scenario it does nothing.
void CSeparateMinigame::RunScenario(bool forward) {
    const std::shared_ptr<CScenario> scenario = scenario_.Lock();
    if (!scenario)
        return;
    // Continues from where it stands, in the new direction.
    const float t = scenario->GetTime();
    scenario->SetDirection(forward);
    if (!scenario->IsPlaying())
        scenario->Play();
    // Written back after Play, which would rewind a stopped scenario: one standing at 1.5 seconds
    // goes on from 1.5 in the new direction.
    scenario->SetTime(t);
}

void CSeparateMinigame::OnObjectSeparated() {
    // Each piece reports for itself, so only the report that completes the set gets past this
    // line.
    if (!AreAllSeparated())
        return;
    // With a scenario the game isn't finished here but in ScenarioFinished, after the scenario has
    // ended.
    if (scenario_.Lock())
        RunScenario(true);
    else
        Finish();
}

void CSeparateMinigame::PlayScenarioBackward() { RunScenario(false); }

void CSeparateMinigame::JumpScenarioToEnd() {
    const std::shared_ptr<CScenario> scenario = scenario_.Lock();
    if (!scenario) {
        // There is no scenario whose end could finish the game, so it is finished directly.
        Finish();
        return;
    }
    // An earlier contact may have left the scenario running backward, so it is turned forward
    // before it is moved to its end.
    scenario->SetDirection(true);
    if (!scenario->IsPlaying())
        scenario->Play();
    // After the start, which refreshes the length and would rewind a stopped scenario.
    scenario->SetTime(scenario->GetDuration());
}

} // namespace Velto
