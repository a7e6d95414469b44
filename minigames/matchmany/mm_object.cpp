/*
 * Carries a board object through its life: it moves in, rests, counts down, leaves its tile and
 * shows a destruction effect until it is deleted. UpdateState drives this as a state machine,
 * which StartDestruction enters with a delay and DestroyNow enters past the countdown. The
 * object's tile is simply its parent, so LeaveTile ends that tie by moving it elsewhere in the
 * tree. Placed objects take their textures from a template, and templates themselves do not run
 * the states. PoseForSave and StopAnimations bring an unfinished movement to a definite end, for a
 * moment or for good.
 */
#include "minigames/matchmany/mm_object.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "core/value_text.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_common.h"
#include "minigames/matchmany/mm_explosive_item.h"
#include "minigames/matchmany/mm_obstacle.h"
#include "minigames/matchmany/mm_shield.h"
#include "minigames/matchmany/mm_texture.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CMMObject, CPhysicsObject2D, "CMMObject", 0);

namespace {

// A template's template's ... is followed this far; a loop of templates ends there.
constexpr std::int32_t kTemplateDepth = 8;
// The one-shot push and the steady pull of the physics effect.
constexpr float kPushForce = 22000.0f;
constexpr float kPullForce = 2000.0f;

// Gives the origin when there is no core or no input, so callers need no check of their own.
vec2 PointerPosition() {
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
}

// The game's resolution; 1280 × 768 without a project.
vec2 ScreenSize() {
    if (!CProject::GetProject())
        return {1280.0f, 768.0f};
    const SIntSize size = CProject::GetGameResolution();
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

} // namespace

// The GUID makes the name unique, which matters when LeaveTile gathers objects from many tiles
// under one parent.
void RenameWithGuid(CHierarchyObject& object) { object.Rename(object.GetName() + FormatGuid(object.GetGuid())); }

const char* CMMObject::DestructionTypeName(std::int32_t type) {
    switch (type) {
    case kPhysics1: return "PHYSICS1";
    case kPhysics2: return "PHYSICS2";
    case kCustomScenario: return "CUSTOM_SCENARIO";
    case kImageAnimation: return "IMAGE_ANIMATION";
    default: return "Unknown";
    }
}

bool CMMObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMMObject;
    bool ok = true;
    // Flags and filter are applied to the field that AddField returned, each step skipped once one
    // has failed. The result stays false after a failure, but later fields are still added.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags, const char* filter) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        if (added && filter != nullptr)
            added = SetFieldSecondText(added, filter);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    // A bare entry with the body drop-down, as the base's "PhysicsBody".
    ok = SetFieldExtra(classInfo->AddField(ApplyFieldFlags(CreateValuelessField("", "Texture Stages"),
                                                           kFieldFlagEditorKind1)),
                       FindClassListProvider("CPhysicsBody2D")) != nullptr &&
         ok;
    add(CreateIntField("", "current tex stage", VELTO_FIELD_OFFSET(C, currentTexStage_)), kFieldFlagReported, nullptr);
    add(CreateIntField("", "Destruction type", VELTO_FIELD_OFFSET(C, destructionType_)), kFieldFlag40, nullptr);
    add(CreateReferenceField<CScenario>("", "Destroy scenario", VELTO_FIELD_OFFSET(C, destroyScenario_)), 0, nullptr);
    add(CreateReferenceField<CScenario>("", "Idle scenario", VELTO_FIELD_OFFSET(C, idleScenario_)), 0, nullptr);
    add(CreateStringField("", "Destruction texture", VELTO_FIELD_OFFSET(C, destructionTexture_)), kFieldFlagFileName,
        kMMAnimationFilter);
    add(CreateReferenceField<CHierarchyObject2D>("", "Ghost target", VELTO_FIELD_OFFSET(C, ghostTarget_)), 0, nullptr);
    add(CreateReferenceField<CMMObject>("", "template_object", VELTO_FIELD_OFFSET(C, templateObject_)),
        kFieldFlagReported, nullptr);
    add(CreateStringField("", "Ghost texture", VELTO_FIELD_OFFSET(C, ghostTexture_)), kFieldFlagFileName,
        kMMImageFilter);
    add(CreateStringField("", "Destroy sound", VELTO_FIELD_OFFSET(C, destroySound_)), kFieldFlagFileName,
        kMMSoundFilter);
    add(CreateStringField("", "Texture stage 0", VELTO_FIELD_OFFSET(C, textureStage_[0])), kFieldFlagFileName,
        kMMImageFilter);
    add(CreateStringField("", "Texture stage 1", VELTO_FIELD_OFFSET(C, textureStage_[1])), kFieldFlagFileName,
        kMMImageFilter);
    add(CreateStringField("", "Texture stage 2", VELTO_FIELD_OFFSET(C, textureStage_[2])), kFieldFlagFileName,
        kMMImageFilter);
    add(CreateStringField("", "Texture stage 3", VELTO_FIELD_OFFSET(C, textureStage_[3])), kFieldFlagFileName,
        kMMImageFilter);
    add(CreateIntField("", "state", VELTO_FIELD_OFFSET(C, state_)), kFieldFlagReported, nullptr);
    return ok;
}

CMMObject::CMMObject() = default;
CMMObject::~CMMObject() = default;

std::shared_ptr<CScenario> CMMObject::GetDestroyScenario() const { return destroyScenario_.Lock(); }
std::shared_ptr<CScenario> CMMObject::GetIdleScenario() const { return idleScenario_.Lock(); }
std::shared_ptr<CHierarchyObject2D> CMMObject::GetGhostTarget() const { return ghostTarget_.Lock(); }

const std::string& CMMObject::GetTextureStageField(std::int32_t stage) const {
    // The return is a reference, so an index outside 0 to 3 needs an empty string that outlives
    // the call.
    static const std::string none;
    return stage >= 0 && stage < 4 ? textureStage_[stage] : none;
}

void CMMObject::SetTextureStageField(std::int32_t stage, const std::string& name) {
    if (stage >= 0 && stage < 4)
        textureStage_[stage] = name;
}

// Texture stages.

std::int32_t CMMObject::GetTextureStageCount() const { return StageCountFollowing(0); }

// Asks the template for its count if that template has none of its own; in the other cases the
// object counts its own stages.
std::int32_t CMMObject::StageCountFollowing(std::int32_t depth) const {
    if (const std::shared_ptr<CMMObject> source = GetTemplateObject();
        source && depth < kTemplateDepth && source.get() != this && !source->GetTemplateObject())
        return source->StageCountFollowing(depth + 1);
    // The text fields have priority over the linked records. Without a stage 0 text the records
    // are counted, including those whose object is gone.
    if (textureStage_[0].empty())
        return static_cast<std::int32_t>(stages_.size());
    std::int32_t count = 1;
    // Counting stops at the first gap: with stages 0, 1 and 3 filled the count is 2.
    while (count < 4 && !textureStage_[count].empty())
        ++count;
    return count;
}

std::string CMMObject::GetTextureStageName(std::int32_t stage) const { return StageNameFollowing(stage, 0); }

// Follows the templates to the last one and reads the name there. An object that is its own
// template, or a chain beyond the depth limit, gives an empty name.
std::string CMMObject::StageNameFollowing(std::int32_t stage, std::int32_t depth) const {
    if (const std::shared_ptr<CMMObject> source = GetTemplateObject()) {
        if (depth >= kTemplateDepth || source.get() == this)
            return {};
        return source->StageNameFollowing(stage, depth + 1);
    }
    // With text fields, a stage outside 1 to 3 falls back to stage 0, so stage 7 gives the first
    // texture. With records, an unknown stage gives an empty name instead.
    if (!textureStage_[0].empty())
        return stage >= 1 && stage <= 3 ? textureStage_[stage] : textureStage_[0];
    if (stage >= 0 && static_cast<std::size_t>(stage) < stages_.size())
        if (const std::shared_ptr<CMMTexture> record = stages_[static_cast<std::size_t>(stage)].lock())
            return record->GetTexture();
    return {};
}

void CMMObject::AddTextureStage(const std::shared_ptr<CMMTexture>& record) {
    if (!record)
        return;
    // A record with the same GUID is added once. Entries whose object is gone are passed over, and
    // the new record goes to the end, so the order of adding is the order of stages.
    for (const std::weak_ptr<CMMTexture>& entry : stages_)
        if (const std::shared_ptr<CMMTexture> live = entry.lock();
            live && GuidEquals(live->GetGuid(), record->GetGuid()))
            return;
    stages_.push_back(record);
}

void CMMObject::OnTextureStageChanged(const std::shared_ptr<CMMTexture>& record) {
    if (!record || stages_.empty())
        return;
    // Whichever record changed, the object shows the first one again.
    if (const std::shared_ptr<CMMTexture> first = stages_.front().lock())
        SetTexture(first->GetTexture());
}

std::shared_ptr<CMMObject> CMMObject::GetTemplateObject() const { return templateObject_.Lock(); }

void CMMObject::SetTemplateObject(const std::shared_ptr<CMMObject>& object) { templateObject_ = object; }

// The tile is not stored: reparenting the object changes the answer at once, and an object whose
// parent is no tile has none.
std::shared_ptr<CMMTile> CMMObject::GetTile() const {
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    return DynamicCast<CMMTile>(parent);
}

std::shared_ptr<CMatchManyMinigame> CMMObject::GetMinigame() const {
    if (std::shared_ptr<CMatchManyMinigame> known = minigame_.lock())
        return known;
    std::shared_ptr<CMatchManyMinigame> found;
    for (std::shared_ptr<CHierarchyObject> at = GetParent(); at && !found; at = at->GetParent())
        found = DynamicCast<CMatchManyMinigame>(at);
    // The weak hold and the plain pointer are set together. MinigameInPlace trusts the pointer
    // only while the weak hold has not expired.
    minigame_ = found;
    minigameInPlace_ = found.get();
    return found;
}

CMatchManyMinigame* CMMObject::MinigameInPlace() const {
    if (minigameInPlace_ != nullptr && !minigame_.expired())
        return minigameInPlace_;
    // Its hierarchy owns what it finds: the board outlives the returned hold.
    return GetMinigame().get();
}

// Life.

void CMMObject::OnCreated(bool createdWhileLoading) {
    CPhysicsObject2D::OnCreated(createdWhileLoading);
    SetAlphaBlendMode(1);
}

void CMMObject::OnLoaded() {
    CPhysicsObject2D::OnLoaded();
    // In an inspection hierarchy the object gets neither a body nor a texture from here.
    if (IsInInspectionHierarchy(*this))
        return;
    // Only the two physics destructions need a body, for the forces that fling the object.
    if (!GetBody() && (destructionType_ == kPhysics1 || destructionType_ == kPhysics2))
        LinkOrCreateBody();
    // A flung object restored from a save has lost its forces and would hang where it was: it
    // falls off the screen instead. Nothing is drawn, so a load stays free of random numbers.
    if (state_ == kEffectRunning && (destructionType_ == kPhysics1 || destructionType_ == kPhysics2))
        AddConstantForce({0.0f, kPullForce});
    if (GetTextureStageCount() != 0)
        SetTexture(GetTextureStageName(0));
    // Comes after the template's texture, so the object's own stage 0 wins when it has one.
    if (!textureStage_[0].empty())
        SetTexture(textureStage_[0]);
}

void CMMObject::LinkOrCreateBody() {
    // Group and body are looked up by name before they are created, so a loaded object that
    // already has them gets no second set.
    std::shared_ptr<CHierarchyObject> group = FindChild("bodies_dynamic");
    if (!group)
        group = CreateChild("CGroup", "bodies_dynamic");
    if (!group)
        return;
    std::shared_ptr<CPhysicsBody2D> body = DynamicCast<CPhysicsBody2D>(group->FindChild("body"));
    if (!body) {
        body = DynamicCast<CPhysicsBody2D>(group->CreateChild("CPhysicsBodyPoint2D", "body"));
        // A new body learns its object as a loaded one does.
        if (body)
            body->OnLoaded();
    }
    if (body)
        SetBody(body);
}

void CMMObject::SetVisible(bool visible) {
    CPhysicsObject2D::SetVisible(visible);
    UpdateGfxVisibility();
}

bool CMMObject::IsAnimating() const {
    // A countdown alone does not count as animating; the object is still standing on its tile
    // then.
    if (state_ == kLeaving || state_ == kEffectRunning || state_ == kMovingIn)
        return true;
    return CPhysicsObject2D::IsAnimating();
}

void CMMObject::SetState(std::int32_t state) {
    if (state == state_)
        return;
    state_ = state;
    // UpdateHeld may have marked a resting object idle, so a new state has to wake it or it would
    // not be acted on.
    WakeUpdate();
    // The slide heads for x = 0, the middle of the movement's target: an object at -40 gets a
    // positive speed, one at 40 a negative speed. Assigning the same state again does not reset
    // the speed.
    if (state == kMovingIn)
        moveSpeed_.x = GetPosition().x < 0.0f ? kSlideSpeed : -kSlideSpeed;
}

void CMMObject::StartDestruction(float delay) {
    // A second hit during the countdown neither restarts the timer nor replaces the pointer
    // position.
    if (state_ == kCountdown || state_ == kLeaving || state_ == kTransforming)
        return;
    state_ = kCountdown;
    timer_ = delay;
    // Taken now and not when the effect begins, because the pointer may have moved on by the end
    // of the delay.
    pointerPosition_ = PointerPosition();
    SetNoInput(true);
    WakeUpdate();
}

void CMMObject::DestroyNow() {
    // Keeps the object alive through the reparenting and the possible deletion below.
    const std::shared_ptr<CHierarchyObject> keep = GetSelf();
    timer_ = 0.0f;
    state_ = kEffectRunning;
    pointerPosition_ = PointerPosition();
    SetNoInput(true);
    WakeUpdate();
    // The whole way of a countdown in one call: the effect starts, then the tile is left, and the
    // object is deleted at once if it has no effect to show.
    StartDestructionEffect();
    LeaveTile();
    if (HasNothingToShow())
        DeleteSelf();
}

// A physics destruction is never without something to show, since the object itself flies away.
bool CMMObject::HasNothingToShow() const {
    return (destructionType_ == kCustomScenario && !destroyScenario_.Lock()) ||
           (destructionType_ == kImageAnimation && destructionTexture_.empty());
}

void CMMObject::DeleteSelf() {
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        hierarchy->DeleteObjectByGuid(GetGuid());
}

void CMMObject::StartDestructionEffect() {
    if (destructionType_ == kCustomScenario) {
        if (const std::shared_ptr<CScenario> scenario = destroyScenario_.Lock())
            scenario->Play();
        return;
    }
    if (destructionType_ == kImageAnimation) {
        if (destructionTexture_.empty())
            return;
        // The destruction texture changes size and pivot, so the absolute position is kept and put
        // back to hold the image in place.
        const vec2 at = GetPositionAbsolute();
        SetTexture(destructionTexture_);
        FitSizeToTexture();
        SetPivot({GetWidth() * 0.5f, GetHeight() * 0.5f});
        SetPositionAbsolute(at);
        // Must not loop: the object is deleted when playing ends.
        SetLooped(false);
        Play();
        return;
    }
    AddConstantForce({0.0f, kPullForce});
    const float r1 = RandomUnitFloat();
    const float r2 = RandomUnitFloat();
    // The negative y sends the object upwards first, before the steady pull brings it down. Draws
    // of 0.6 and 0.8 give the direction (0.8, -0.6).
    vec2 direction{r2, -r1};
    // Away from where the player clicked.
    if (GetPositionAbsolute().x - pointerPosition_.x < 0.0f)
        direction.x = -direction.x;
    // With length 1 the push has the same strength in each direction: (0.8, -0.6) becomes a force
    // of (17600, -13200).
    direction.Normalize();
    AddForce({direction.x * kPushForce, direction.y * kPushForce});
}

void CMMObject::LeaveTile() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    // The tile has to hear of it before the reparenting, because GetTile reads the parent.
    if (const std::shared_ptr<CMMTile> tile = GetTile())
        tile->OnObjectDestroyed(DynamicCast<CMMObject>(self));
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    std::shared_ptr<CHierarchyObject> parent = minigame ? minigame->GetGarbage() : nullptr;
    // Without "Garbage" the minigame keeps it, so that it never lands outside the board.
    if (!parent)
        parent = minigame;
    // Without a board, the object goes three levels up from itself. If there are not that many
    // levels, or no hierarchy, it stays where it is.
    if (!parent) {
        const std::shared_ptr<CHierarchyObject> up = GetParent();
        const std::shared_ptr<CHierarchyObject> upper = up ? up->GetParent() : nullptr;
        parent = upper ? upper->GetParent() : nullptr;
    }
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!parent || hierarchy == nullptr)
        return;
    RenameWithGuid(*this);
    // Its position is relative to the parent, so the absolute one is read before the move and set
    // after it; the object does not jump on the screen.
    const vec2 at = GetPositionAbsolute();
    hierarchy->ReparentObject(self, parent, false);
    SetPositionAbsolute(at);
}

bool CMMObject::IsOffScreen() const {
    const vec2 screen = ScreenSize();
    const vec2& at = GetPositionAbsolute();
    const vec2& pivot = GetPivot();
    // The position marks the pivot, so the pivot is subtracted to get the corner. With width 64,
    // pivot 32 and x = -33, the left edge is -65 and the right edge -1, which is off the screen.
    // An object that just touches an edge still counts as on it.
    const float left = at.x - pivot.x;
    const float top = at.y - pivot.y;
    return left + GetWidth() < 0.0f || left > screen.x || top + GetHeight() < 0.0f || top > screen.y;
}

void CMMObject::Update(float seconds) {
    // UpdateState may delete the object, and UpdateHeld still uses it afterwards.
    const std::shared_ptr<CHierarchyObject> keep = GetSelf();
    UpdateHeld(seconds);
}

void CMMObject::UpdateHeld(float seconds) {
    CPhysicsObject2D::Update(seconds);
    UpdateState(seconds);
    // The classes whose update is this one.
    const auto nothingToDo = [this] { return HasNothingToUpdateAsObject(); };
    // The idle mark comes after the state step, so an object that has just landed or been hit is
    // judged by its new state. CMMHOPickItem is not listed, as its update has a timer of its own
    // to count.
    MarkUpdateIdleIf<CMMObject>(nothingToDo);
    MarkUpdateIdleIf<CMMObstacle>(nothingToDo);
    MarkUpdateIdleIf<CMMShield>(nothingToDo);
    MarkUpdateIdleIf<CMMExplosiveItem>(nothingToDo);
}

bool CMMObject::HasNothingToUpdateAsObject() const {
    // A speed of -0 is still cleared to +0.
    return state_ == kResting && moveSpeed_.x == 0.0f && moveSpeed_.y == 0.0f && !std::signbit(moveSpeed_.x) &&
           !std::signbit(moveSpeed_.y) && idleScenario_.IsNull() && !(idleDelay_ > 0.0f) &&
           HasNothingToUpdateAsPanel() && HasNothingToStep();
}

void CMMObject::OnNotification(const std::shared_ptr<CClassField>& field) {
    // A changed field may give an idle object something to do again, such as a newly set idle
    // scenario.
    WakeUpdate();
    CPhysicsObject2D::OnNotification(field);
}

void CMMObject::UpdateState(float seconds) {
    // An update without time changes no state.
    if (seconds == 0.0f)
        return;
    // Asked of every object every frame: no counted holds. The board is not read past these
    // checks but for a landing's refresh, which holds it.
    if (const CMatchManyMinigame* minigame = MinigameInPlace();
        !minigame || !minigame->IsBoardReady() || (minigame->IsTimeFrozen() && !minigame->IsWinScenarioPlaying()))
        return;
    // Without a template object this is itself a template, which does not age, fall or get
    // destroyed.
    if (!HasTemplateObject())
        return;
    switch (state_) {
    case kCountdown:
        timer_ -= seconds;
        // The timer has to pass below 0: a delay of 0.5 at 0.25 a step ends on the third update,
        // and a delay of 0 on the first.
        if (timer_ < 0.0f) {
            StartDestructionEffect();
            // The tile is left on the next update, so the object still occupies it while its
            // effect begins.
            state_ = kLeaving;
        }
        break;
    case kLeaving:
        LeaveTile();
        if (HasNothingToShow())
            DeleteSelf();
        else
            state_ = kEffectRunning;
        break;
    case kEffectRunning:
        // Each kind of effect has its own end: the scenario stops, the animation stops, or the
        // flung object is off the screen. A scenario that has gone missing counts as finished, so
        // the object does not linger.
        if (destructionType_ == kCustomScenario) {
            const std::shared_ptr<CScenario> scenario = destroyScenario_.Lock();
            if (!scenario || !scenario->IsPlaying())
                DeleteSelf();
        } else if (destructionType_ == kImageAnimation) {
            if (!IsPlaying())
                DeleteSelf();
        } else if (IsOffScreen()) {
            DeleteSelf();
        }
        break;
    case kMovingIn: {
        // The position is relative to the tile, so the way in ends at (0, 0) whatever tile it is.
        vec2 p = GetPosition();
        vec2 v = moveSpeed_;
        IntegrateEuler(kFallAcceleration, seconds, p.y, v.y);
        IntegrateEuler(0.0f, seconds, p.x, v.x);
        moveSpeed_ = v;
        int arrivals = 0;
        // The fall speed is not cleared on arrival, so an object that waits at y = 0 for its slide
        // passes 0 again on the next step and is counted again.
        if (p.y > 0.0f) {
            p.y = 0.0f;
            ++arrivals;
        }
        // Which side of 0 means arrival depends on the slide's direction: moving right, x has to
        // reach 0; moving left, it has to go below it.
        if ((v.x >= 0.0f && p.x >= 0.0f) || (v.x < 0.0f && p.x < 0.0f)) {
            p.x = 0.0f;
            ++arrivals;
        }
        SetPosition(p);
        // Both axes have to be home in the same update before the object rests.
        if (arrivals == 2) {
            state_ = kResting;
            // A random wait keeps objects that land together from starting their idle scenarios
            // together.
            idleDelay_ = RandomUnitFloat();
            idleDelayDrawn_ = true;
            if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame())
                minigame->RefreshGemHighlights();
        }
        break;
    }
    case kResting: {
        moveSpeed_ = {0.0f, 0.0f};
        const std::shared_ptr<CScenario> idle = idleScenario_.Lock();
        // Covers objects that came to rest without landing here; the flag makes sure the wait is
        // drawn once.
        if (idle && !idleDelayDrawn_) {
            idleDelay_ = RandomUnitFloat();
            idleDelayDrawn_ = true;
        }
        if (idleDelay_ > 0.0f)
            idleDelay_ -= seconds;
        // The delay stays below 0 once it has run out, so the idle scenario starts again each time
        // it ends.
        if (idle && !idle->IsPlaying() && idleDelay_ < 0.0f)
            idle->Play();
        break;
    }
    default:
        break;
    }
}

void CMMObject::PoseForSave(bool atMoveEnd) {
    CPhysicsObject2D::PoseForSave(atMoveEnd);
    // Called with true it moves the object to the end of its way, called with false it puts it
    // back; the flag makes an unmatched call do nothing.
    if (!atMoveEnd) {
        if (posedAtRest_) {
            // Only an object that was moving in was posed as resting. A flung one kept its state
            // and needs just its position back.
            if (state_ == kResting)
                state_ = kMovingIn;
            SetPosition(posedPosition_);
            posedAtRest_ = false;
        }
        return;
    }
    // Leaving, or counting down to it: flung out of sight once loaded, whatever the physics.
    const bool flung = (state_ == kCountdown || state_ == kLeaving || state_ == kEffectRunning) &&
                       (destructionType_ == kPhysics1 || destructionType_ == kPhysics2);
    if ((state_ != kMovingIn && !flung) || posedAtRest_)
        return;
    // The position is kept before it is overwritten: an object caught at (-40, -120) is posed at
    // (0, 0) and later returns to (-40, -120).
    posedAtRest_ = true;
    posedPosition_ = GetPosition();
    // On a screen 768 high with a pivot of 32, y becomes 801 and the top edge 769, just past what
    // IsOffScreen requires.
    if (flung) {
        // A flung object's way ends below the screen, where an update deletes it.
        SetPositionAbsolute({GetPositionAbsolute().x, ScreenSize().y + GetPivot().y + 1.0f});
        return;
    }
    state_ = kResting;
    SetPosition({0.0f, 0.0f});
}

void CMMObject::StopAnimations() {
    const std::shared_ptr<CHierarchyObject> keep = GetSelf();
    CPhysicsObject2D::StopAnimations();
    // An effect that is cut short has nothing left to show, so the object goes at once, and a tile
    // that still has it is told to forget it first.
    if (state_ == kLeaving || state_ == kEffectRunning) {
        if (const std::shared_ptr<CMMTile> tile = GetTile())
            tile->ForgetObjects();
        DeleteSelf();
    } else if (state_ == kMovingIn) {
        // A movement that is cut short ends as a landing would, at the tile's origin and at rest,
        // with the highlights refreshed for the new arrangement.
        SetPosition({0.0f, 0.0f});
        state_ = kResting;
        if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame())
            minigame->RefreshGemHighlights();
    }
}

} // namespace Velto
