/*
 * Runs a gem's idle animation, its change into another kind, its group highlight and its clicks.
 * Update picks the work by state: a resting gem steps its idle timer, a transforming one shrinks,
 * swaps its look at the midpoint and grows back, and both then go through the base update. The new
 * kind waits in pendingTemplate_ until the midpoint, the end or StopAnimations applies it,
 * whichever comes first. Pointer events only scale the group or hand it to the board, which does
 * the removing.
 */
#include "minigames/matchmany/mm_gem.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "gfx/image_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_common.h"
#include "minigames/matchmany/mm_shield.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scene_math.h"
#include "scene/track.h"

namespace Velto {

VELTO_RTTI_CLASS(CMMGem, CMMObject, "CMMGem", 0);

namespace {

constexpr float kGemFullTurn = 6.2831855f;

// The ease of the shrinking and growing: a little past its ends.
float GemEase(float t) { return CatmullRom(-0.1f, 0.0f, 1.0f, 1.1f, t); }

// Only a cursor that exists and is hidden blocks clicks; without a core or a cursor they are
// allowed.
bool GemCursorAllowsClicks() {
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr;
    return !cursor || cursor->GetCurrentCursor().visible;
}

bool GemTileHasShield(const std::shared_ptr<CMMTile>& tile) { return tile && tile->GetCurrentShield(); }

// A null target writes an empty GUID, which clears a reference left by the old kind. An object
// without the named property is left as it is.
void SetGemReference(CHierarchyObject& object, const char* name, const std::shared_ptr<CHierarchyObject>& target) {
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
}

void PointGemTracksAt(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CHierarchyObject>& target) {
    if (!scenario)
        return;
    // Only tracks that are direct children of the scenario are retargeted.
    for (CHierarchyObject* child : scenario->GetChildren())
        if (const std::shared_ptr<CTrack> track = DynamicCast<CTrack>(child->GetSelf()))
            track->SetTargetObject(target);
}

} // namespace

bool CMMGem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMMGem;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateFloatField("", "Idle random interval", VELTO_FIELD_OFFSET(C, idleRandomInterval_))) !=
             nullptr &&
         ok;
    for (const auto& [name, offset] : {std::pair{"Idle animation", VELTO_FIELD_OFFSET(C, idleAnimation_)},
                                       std::pair{"Idle special animation", VELTO_FIELD_OFFSET(C, idleSpecialAnimation_)}}) {
        std::shared_ptr<CClassField> added = classInfo->AddField(CreateStringField("", name, offset));
        // Each step may return null, so the next one is guarded, and a failure at any of them
        // makes the final result false while the other field is still registered.
        if (added)
            added = ApplyFieldFlags(added, kFieldFlagFileName);
        if (added)
            added = SetFieldSecondText(added, kMMAnimationFilter);
        ok = added != nullptr && ok;
    }
    return ok;
}

CMMGem::CMMGem() = default;
// A gem destroyed under the pointer must give back its share of hoveredGems_, or IsAnyGemHovered
// would stay true with no gem hovered.
CMMGem::~CMMGem() { SetHovered(false); }

void CMMGem::SetHovered(bool hovered) {
    // The shared counter moves only on a real change, so repeated enters or leaves cannot
    // unbalance it or take it below zero. Relaxed order is enough, as the counter guards no other
    // data.
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    if (hovered)
        hoveredGems_.fetch_add(1, std::memory_order_relaxed);
    else
        hoveredGems_.fetch_sub(1, std::memory_order_relaxed);
}

// Idle.

void CMMGem::RestartAnimation(const std::string& name) {
    SetTexture(name);
    SetLooped(true);
    Play();
}

// Only marks the random part as not drawn; the next UpdateIdle draws it. The wake is needed
// because Update may have put the gem to sleep, and the draw would then not happen.
void CMMGem::StartIdle() {
    idleTimer_ = 0.0f;
    idleTimerDrawn_ = false;
    WakeUpdate();
    if (!idleAnimation_.empty())
        RestartAnimation(idleAnimation_);
}

void CMMGem::UpdateIdle(float seconds) {
    // Without a positive interval the random part can never decide a switch: nothing drawn.
    if (!idleTimerDrawn_ && idleRandomInterval_ > 0.0f)
        idleTimer_ = idleRandomInterval_ * RandomUnitFloat();
    // Set even when nothing was drawn, as Update lets the gem sleep only once this is true.
    idleTimerDrawn_ = true;
    if (idleRandomInterval_ > 0.0f)
        idleTimer_ += seconds;
    // Switches wait for the picture to wrap, so a loop is not cut off halfway. With an interval of
    // 10 and a random part of 0.3 the timer starts at 3, and the special animation comes at the
    // first wrap after 7 more seconds; later rounds start from 0 and wait the full 10.
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (!image || !image->HasWrapped())
        return;
    if (idleRandomInterval_ < idleTimer_) {
        // With the default interval of -1 a timer at 0 already counts as past it, so a gem that
        // has a special animation moves to it at the first wrap and stays with it.
        if (!idleSpecialAnimation_.empty()) {
            idleTimer_ = 0.0f;
            RestartAnimation(idleSpecialAnimation_);
        }
    } else if (!idleAnimation_.empty() && GetTextureName() == idleSpecialAnimation_) {
        // The special animation has wrapped with the interval not yet passed, so the gem returns
        // to its normal loop and the wait begins again.
        idleTimer_ = 0.0f;
        RestartAnimation(idleAnimation_);
    }
}

void CMMGem::OnLoaded() {
    CMMObject::OnLoaded();
    // In an inspection hierarchy the gem stays as loaded: no animation is started.
    if (IsInInspectionHierarchy(*this))
        return;
    StartIdle();
    ClearHighlight();
}

// Transformation.

bool CMMGem::StartTransformation(const std::shared_ptr<CMMObject>& source) {
    if (!source)
        return false;
    // Held weakly: if the template is gone by the midpoint, the gem still finishes its turn but
    // keeps its old kind.
    pendingTemplate_ = source;
    transformationTime_ = 0.0f;
    SetState(kTransforming);
    return true;
}

void CMMGem::ApplyPendingTemplate() {
    if (const std::shared_ptr<CMMObject> source = pendingTemplate_.lock())
        ApplyTemplate(source);
    // Cleared whether or not it was applied, so the calls made on every frame after the midpoint
    // do nothing more.
    pendingTemplate_.reset();
}

void CMMGem::UpdateTransformation(float seconds) {
    const float t = transformationTime_ + seconds;
    transformationTime_ = t;
    if (t > kTransformationSeconds) {
        transformationTime_ = kTransformationSeconds;
        SetScale({1.0f, 1.0f});
        SetRotation(0.0f);
        SetState(kResting);
        // A long frame past the midpoint must not lose the new kind.
        ApplyPendingTemplate();
        return;
    }
    // The transformation lasts one second, so t serves both as time and as share. The scale falls
    // to 0 at t = 0.5 and rises again, which hides the change of look. At t = 0.25 the ease is
    // taken at 0.5 on the way down and the gem has made a quarter turn; at 0.75 it is again taken
    // at 0.5, on the way up.
    const float s = t >= 0.5f ? GemEase((t - 0.5f) * 2.0f) : 1.0f - GemEase(t * 2.0f);
    SetScale({s, s});
    SetRotation(t * kGemFullTurn);
    if (t >= 0.5f)
        ApplyPendingTemplate();
}

void CMMGem::ApplyTemplate(const std::shared_ptr<CMMObject>& source) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!source || hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    SetTexture(source->GetTextureStageName(0));
    SetTemplateObject(source);
    SetDestructionType(source->GetDestructionType());
    // The old children go before the template's are cloned, or the clones would be deleted too.
    // Counting down keeps the remaining indices valid as the list shrinks.
    for (std::size_t index = GetChildCount(); index > 0; --index)
        if (const std::shared_ptr<CHierarchyObject> child = GetChild(index - 1))
            hierarchy->DeleteObject(child);
    // The old body went with the children.
    SetBody(nullptr);
    for (CHierarchyObject* child : source->GetChildren())
        hierarchy->CloneObject(child->GetSelf(), self);
    // The scenarios' tracks must move this gem, not the object they were set up for.
    if (source->GetDestructionType() == kCustomScenario && source->GetDestroyScenario())
        PointGemTracksAt(GetDestroyScenario(), self);
    if (source->GetIdleScenario())
        PointGemTracksAt(GetIdleScenario(), self);
    for (std::int32_t stage = 0; stage < 4; ++stage)
        SetTextureStageField(stage, source->GetTextureStageName(stage));
    SetDestructionTexture(source->GetDestructionTexture());
    SetGemReference(*this, "Ghost target", source->GetGhostTarget());
    // These are copied as text through the properties, and a name that either object lacks is
    // skipped.
    for (const char* name : {"Ghost texture", "Destroy sound"})
        if (const std::shared_ptr<IProperty> from = source->FindProperty(name, ""))
            if (const std::shared_ptr<IProperty> to = FindProperty(name, ""))
                to->SetText(from->GetText());
    // A template that is not a gem has no idle animations, so the names are emptied; otherwise the
    // old kind's animation would come back over the new texture.
    if (const std::shared_ptr<CMMGem> gem = DynamicCast<CMMGem>(source))
        SetIdleAnimations(gem->GetIdleAnimation(), gem->GetIdleSpecialAnimation());
    else
        SetIdleAnimations({}, {});
    // A new look must still fly off the screen: the body is linked, or made, as at load.
    if (GetDestructionType() == kPhysics1 || GetDestructionType() == kPhysics2) {
        LinkOrCreateBody();
        if (const std::shared_ptr<CPhysicsBody2D> body = GetBody())
            body->OnLoaded();
    }
    // Last, because it plays the idle animation set just above over the texture set at the start.
    StartIdle();
}

// Life.

bool CMMGem::IsAnimating() const { return GetState() == kTransforming || CMMObject::IsAnimating(); }

void CMMGem::StopAnimations() {
    // Keeps the gem alive to the end of the method, even if the calls below drop the last other
    // reference to it.
    const std::shared_ptr<CHierarchyObject> keep = GetSelf();
    CMMObject::StopAnimations();
    if (GetState() != kTransforming)
        return;
    SetScale({1.0f, 1.0f});
    SetRotation(0.0f);
    SetState(kResting);
    ApplyPendingTemplate();
}

void CMMGem::Update(float seconds) {
    const std::shared_ptr<CHierarchyObject> keep = GetSelf();
    // The state is read once for one branch, so a transformation that ends in this step leaves the
    // first idle step to the next update.
    if (GetState() == kResting)
        UpdateIdle(seconds);
    else if (GetState() == kTransforming)
        UpdateTransformation(seconds);
    CMMObject::UpdateHeld(seconds);
    // Resting with an idle timer that does not run: only a wrap of its picture, which the panel
    // hears, gives the idle step work.
    MarkUpdateIdleIf<CMMGem>(
        [this] { return idleTimerDrawn_ && !(idleRandomInterval_ > 0.0f) && HasNothingToUpdateAsObject(); });
}

void CMMGem::StartDestruction(float delay) {
    CMMObject::StartDestruction(delay);
    if (const std::shared_ptr<CMMTile> tile = GetTile(); GemTileHasShield(tile))
        tile->DestroyShield(delay);
}

// Input.

void CMMGem::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CMMObject::MouseEnter(previous, position);
    // A gem that is moving, transforming or under a shield does not light up its group.
    if (GetState() == kResting)
        if (const std::shared_ptr<CMMTile> tile = GetTile(); tile && !tile->GetCurrentShield())
            HighlightGroup();
}

void CMMGem::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CMMObject::MouseLeave(next);
    ClearHighlight();
}

void CMMGem::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CHierarchyObject> keep = GetSelf();
    CMMObject::MouseClick(button, position);
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsBoardReady() || minigame->IsTimeFrozen() || minigame->IsHintScreenVisible())
        return;
    // Only button codes 0 and 3 count, and a gem under a shield cannot start a removal.
    if ((button != 0 && button != 3) || !GemCursorAllowsClicks() || GemTileHasShield(GetTile()))
        return;
    minigame->RemoveGroupAt(DynamicCast<CMMObject>(keep));
}

// The highlight.

void CMMGem::ResetHighlightedScale() {
    // Gems destroyed since they were highlighted have expired entries and are passed over.
    for (const std::weak_ptr<CMMGem>& entry : highlighted_)
        if (const std::shared_ptr<CMMGem> gem = entry.lock())
            gem->SetScale({1.0f, 1.0f});
    highlighted_.clear();
}

void CMMGem::HighlightGroup() {
    // Set before the group is known and kept even if it proves too small, so that RefreshHighlight
    // searches again when the board changes under a resting pointer.
    SetHovered(true);
    std::vector<std::shared_ptr<CMMObject>> group = std::move(groupRoom_);
    group.clear();
    if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame())
        minigame->CollectGroupOf(DynamicCast<CMMObject>(GetSelf()), group);
    // The old group returns to normal size before the new one grows, so gems that no longer belong
    // do not stay enlarged.
    ResetHighlightedScale();
    for (const std::shared_ptr<CMMObject>& member : group)
        if (member->GetClassName() == "CMMGem")
            highlighted_.push_back(DynamicCast<CMMGem>(member));
    // Emptied before it is stored again: the vector keeps its capacity but no shared pointers,
    // which would keep removed objects alive.
    group.clear();
    groupRoom_ = std::move(group);
    // Only members of the exact class CMMGem were counted, so two gems and one other object make 2
    // and nothing is enlarged. The list can simply be cleared, as none of these has been scaled
    // yet.
    if (highlighted_.size() < 3) {
        highlighted_.clear();
        return;
    }
    for (const std::weak_ptr<CMMGem>& entry : highlighted_)
        if (const std::shared_ptr<CMMGem> gem = entry.lock())
            gem->SetScale({kHighlightScale, kHighlightScale});
}

void CMMGem::ClearHighlight() {
    SetHovered(false);
    ResetHighlightedScale();
}

void CMMGem::RefreshHighlight() {
    if (hovered_)
        HighlightGroup();
}

} // namespace Velto
