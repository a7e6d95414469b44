/*
 * Runs a board puzzle in which the player exchanges two tiles that lie close enough and share a
 * feature value at the same index, until the tiles are back at their skip positions. A tile turns
 * clicks and drags into requests to the board, which keeps the accepted pair in swapA_ and swapB_
 * and takes it through a before-swap scenario, the move and an after-swap scenario. Input stays
 * off from TrySwap() to OnAfterSwapAnimEnd(). Arriving tiles report back, and the board then
 * checks for the solved layout. PrepareBoard() must come before play, because it collects the
 * tiles and makes the board their owner.
 */
#include "minigames/pack_b/swap_similar_minigame.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/framework/shuffle_steps.h"
#include "minigames/framework/template_copy_scope.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CSwapSimilarMGElement, CPanel, "CSwapSimilarMGElement", 0);
VELTO_RTTI_CLASS(CSwapSimilarMinigame, CBaseMinigame, "CSwapSimilarMinigame", 0);

namespace {

constexpr const char* kSwapSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kFlightFinished = "OnFlightFinished";
constexpr const char* kSwapScenarioEnd = "OnEnd";
// MouseClick() acts on these two button codes and ignores others.
constexpr std::int32_t kSwapLeftButton = 0;
constexpr std::int32_t kSwapTouch = 3;
constexpr float kFeatureInset = 5.0f;
constexpr int kEllipseSegments = 20;

// An object that belongs to no hierarchy counts as not being in the editor.
bool IsSwapEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// A field's name may carry its group in front, "group.name".
std::string_view BareFieldName(const std::shared_ptr<CClassField>& field) {
    if (!field)
        return {};
    const std::string& name = field->GetName();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
}

// Walks depth first and adds a tile before its descendants. The resulting order matters:
// RebuildGrid() reads the collected list as rows laid end to end, so the tiles must be met in that
// order.
void CollectSwapTiles(CHierarchyObject& object, std::vector<std::shared_ptr<CSwapSimilarMGElement>>& out) {
    if (std::shared_ptr<CSwapSimilarMGElement> tile = DynamicCast<CSwapSimilarMGElement>(object.GetSelf()))
        out.push_back(std::move(tile));
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectSwapTiles(*child, out);
}

// The effect may be a particle effect or a panel, and each needs its own calls to start. An object
// of another type is left alone.
void ShowEffect(const std::shared_ptr<CHierarchyObject2D>& fx) {
    if (const std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(fx)) {
        effect->StartEmitters();
        effect->Play();
    } else if (const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(fx)) {
        panel->ShowNow();
        panel->Play();
    }
}

void HideEffect(const std::shared_ptr<CHierarchyObject2D>& fx) {
    if (const std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(fx)) {
        effect->StopEmitters();
    } else if (const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(fx)) {
        panel->Stop();
        panel->Hide();
    }
}

// Zero stands both for a missing scenario and for one without length. The swap stages treat the
// two alike and skip the wait.
float ScenarioDuration(const reference_ptr<CScenario>& reference) {
    const std::shared_ptr<CScenario> scenario = reference.Lock();
    return scenario ? scenario->ComputeDuration() : 0.0f;
}

} // namespace

// CSwapSimilarMGElement

bool CSwapSimilarMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwapSimilarMGElement;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands to the left of &&, so the remaining fields are still added after one has
        // failed. With the operands turned round, the first failure would stop the registration of
        // the rest.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    // OnNotification() compares with this exact name, so a rename here has to be made there too.
    add(CreateIntVectorField("", "Features", VELTO_FIELD_OFFSET(C, features_)), 0);
    add(CreateReferenceField<CScenario>("Highlights", "Selected", VELTO_FIELD_OFFSET(C, selectedScenario_)), 0);
    add(CreateReferenceField<CScenario>("Highlights", "Similar", VELTO_FIELD_OFFSET(C, similarScenario_)), 0);
    add(CreateReferenceField<CScenario>("Animations", "Before Swap", VELTO_FIELD_OFFSET(C, beforeSwap_)), 0);
    add(CreateReferenceField<CScenario>("Animations", "After Swap", VELTO_FIELD_OFFSET(C, afterSwap_)), 0);
    add(CreateBoolField("", "Show Neighbour Distance", VELTO_FIELD_OFFSET(C, showNeighbourDistance_)), 0);
    add(CreateReferenceField<CHierarchyObject2D>("", "SelectedFX", VELTO_FIELD_OFFSET(C, selectedFX_)),
        kFieldFlagReported);
    add(CreateReferenceField<CHierarchyObject2D>("", "SimilarFX", VELTO_FIELD_OFFSET(C, similarFX_)),
        kFieldFlagReported);
    add(CreateVec2Field("", "Start Pos", VELTO_FIELD_OFFSET(C, startPos_)), kFieldFlagReported);
    add(CreateVec2Field("", "Skip Position", VELTO_FIELD_OFFSET(C, skipPosition_)), kFieldFlagReported);
    add(CreateIntField("", "Over cursor", VELTO_FIELD_OFFSET(C, overCursor_)), 0);
    return ok;
}

CSwapSimilarMGElement::CSwapSimilarMGElement() = default;
CSwapSimilarMGElement::~CSwapSimilarMGElement() = default;

// Takes the tile's current position as its slot and as its move target, so the tile must already
// be placed when this is called. RebuildGrid() therefore calls it after SetPosition().
void CSwapSimilarMGElement::SetOwner(const std::shared_ptr<CSwapSimilarMinigame>& owner) {
    owner_ = owner;
    slot_ = GetPosition();
    moveTarget_ = slot_;
}

// Replaces a running flight with one of zero time that starts and ends at the move target. A tile
// at rest is not touched.
void CSwapSimilarMGElement::DropFlight() {
    if (IsFlightActive())
        FlyTo(moveTarget_, moveTarget_, 0.0f, false, CObject2DFlight::kFixedTime);
}

// Both ways of arriving end in OnFlightFinishedHook(): a flight gets there when it ends, while a
// move without a flight calls it directly. slot_ therefore keeps its old value during a flight and
// changes at once otherwise, so a caller exchanging two tiles must copy the first slot beforehand.
void CSwapSimilarMGElement::MoveToSlot(const vec2& position, float speed, bool animate) {
    // Dropped rather than completed: a completed flight would run a stale arrival.
    DropFlight();
    // Must follow DropFlight(), which still needs the old target, and precede the arrival, which
    // copies this value into slot_.
    moveTarget_ = position;
    SetNoInput(true);
    if (animate && FlyTo(GetPosition(), position, speed, false, CObject2DFlight::kFixedSpeed))
        return;
    // No flight: the tile arrives now, so its slot follows and its input comes back.
    SetPosition(position);
    OnFlightFinishedHook();
}

void CSwapSimilarMGElement::OnFlightFinishedHook() {
    CPanel::OnFlightFinishedHook();
    const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner();
    // After the finish an arrival changes nothing here, so the lock that Finish() put on the tiles
    // stays in place.
    if (!owner || owner->IsFinished())
        return;
    // During a swap the tile stays locked even though it has arrived, because the after-swap stage
    // is still to come. OnAfterSwapAnimEnd() unlocks the whole board instead.
    if (!owner->IsSwapPending())
        SetNoInput(false);
    slot_ = moveTarget_;
    // Has to be the last step. The report may finish the minigame, which locks the tiles, and
    // unlocking this tile afterwards would undo that for it.
    owner->OnTileArrived();
}

// A scenario takes the place of the effect unless the board uses all highlights, in which case
// both run. A tile without a scenario shows its effect whatever that setting is. HideHighlight()
// repeats the same choice, so the two conditions must stay equal or an effect could be left
// showing.
void CSwapSimilarMGElement::ShowHighlight(const reference_ptr<CScenario>& scenario,
                                          const reference_ptr<CHierarchyObject2D>& fx) {
    const std::shared_ptr<CScenario> played = scenario.Lock();
    const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner();
    if (played)
        played->Play();
    if (!played || (owner && owner->GetUseAllHighlights()))
        ShowEffect(fx.Lock());
}

void CSwapSimilarMGElement::HideHighlight(const reference_ptr<CScenario>& scenario,
                                          const reference_ptr<CHierarchyObject2D>& fx) {
    const std::shared_ptr<CScenario> played = scenario.Lock();
    const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner();
    if (played) {
        played->Stop();
        // Stopping alone would leave the tile as the scenario last drew it. Rewinding and applying
        // the tracks at time zero brings back the look of the first frame.
        played->SetTime(0.0f);
        played->ApplyTracksAt(0.0f);
    }
    if (!played || (owner && owner->GetUseAllHighlights()))
        HideEffect(fx.Lock());
}

void CSwapSimilarMGElement::ShowSelectedHighlight() { ShowHighlight(selectedScenario_, selectedFX_); }
void CSwapSimilarMGElement::HideSelectedHighlight() { HideHighlight(selectedScenario_, selectedFX_); }
void CSwapSimilarMGElement::ShowSimilarHighlight() { ShowHighlight(similarScenario_, similarFX_); }
void CSwapSimilarMGElement::HideSimilarHighlight() { HideHighlight(similarScenario_, similarFX_); }
float CSwapSimilarMGElement::GetBeforeSwapDuration() const { return ScenarioDuration(beforeSwap_); }
float CSwapSimilarMGElement::GetAfterSwapDuration() const { return ScenarioDuration(afterSwap_); }

// Plays the scenario and, if a target and a function name are given, has that function called once
// at the end. Without a scenario it returns and the function is not called, so a caller that waits
// for the call must pick a tile that has one.
void CSwapSimilarMGElement::PlayConnected(const reference_ptr<CScenario>& reference,
                                          const std::shared_ptr<CRttiClass>& target, const std::string& function) {
    const std::shared_ptr<CScenario> scenario = reference.Lock();
    if (!scenario)
        return;
    // Clears the connection of an earlier play, which could otherwise call its function at the end
    // of this one. The new connection is made before Play(), so even a very short scenario cannot
    // end unheard.
    scenario->RemoveTrigger(kSwapScenarioEnd);
    if (target && !function.empty())
        scenario->ConnectTriggerOnce(kSwapScenarioEnd, target, function, false);
    scenario->Play();
}

void CSwapSimilarMGElement::PlayBeforeSwap(const std::shared_ptr<CRttiClass>& target, const std::string& function) {
    PlayConnected(beforeSwap_, target, function);
}

void CSwapSimilarMGElement::PlayAfterSwap(const std::shared_ptr<CRttiClass>& target, const std::string& function) {
    PlayConnected(afterSwap_, target, function);
}

void CSwapSimilarMGElement::RaiseAboveSiblings() {
    // Moves one place forward at a time until MoveForward() reports that it can go no further.
    while (MoveForward()) {
    }
}

// Outside interactive play no kinds are added. Tap is offered whenever the board is interactive,
// drag only if the board allows it.
void CSwapSimilarMGElement::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner();
    if (!owner || !owner->IsInteractive())
        return;
    if (owner->GetDragAllowed())
        kinds.insert(kGestureDrag);
    kinds.insert(kGestureTap);
}

// A click on the selected tile clears the selection. A click on another tile swaps the two if
// CanSwap() agrees; if not, the clicked tile becomes the new selection and its possible partners
// light up. A player can thus change the choice without clearing it first.
void CSwapSimilarMGElement::MouseClick(std::int32_t button, const vec2& position) {
    // Holds a reference until the handler returns, since the base class and the board run code in
    // between that could release the tile.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner();
    if (!owner || !owner->IsInteractive() || (button != kSwapLeftButton && button != kSwapTouch))
        return;
    const std::shared_ptr<CSwapSimilarMGElement> self = DynamicCast<CSwapSimilarMGElement>(GetSelf());
    const std::shared_ptr<CSwapSimilarMGElement> selected = owner->GetSelectedElement();
    if (selected == self) {
        // Similar highlights belong to the selection that is ending, so they are hidden before the
        // next one is shown. Hiding them after ShowSimilarElements() would wipe out the new ones.
        owner->HideSimilarHighlights();
        owner->SetSelectedElement(nullptr);
        return;
    }
    RaiseAboveSiblings();
    owner->HideSimilarHighlights();
    if (selected && owner->CanSwap(self, selected)) {
        owner->TrySwap(self, selected);
        // The pair is already held in swapA_ and swapB_, so dropping the selection here only
        // removes its highlight and does not disturb the swap.
        owner->SetSelectedElement(nullptr);
        return;
    }
    owner->SetSelectedElement(self);
    owner->ShowSimilarElements(self);
}

// Adds the drag offset to the pointer position. With the pointer at (300, 200) and an offset of
// (0, -40), the tile goes to (300, 160).
void CSwapSimilarMGElement::FollowDrag(const SDragGestureEventInfo& info) {
    SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
}

// The offset comes from the porting manager; if there is none, the value already in the event is
// kept. A drag replaces a selection made by clicking, and the board lights up the partners of the
// dragged tile instead.
void CSwapSimilarMGElement::DragStart(SDragGestureEventInfo& info) {
    if (IKyve* core = GetMinigamesOrEngineCore())
        if (const std::shared_ptr<IPortingManager> porting = core->GetPortingManager())
            info.offset = porting->GetDragOffset();
    const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner();
    if (!owner)
        return;
    owner->HideSimilarHighlights();
    owner->SetSelectedElement(nullptr);
    owner->ShowSimilarElements(DynamicCast<CSwapSimilarMGElement>(GetSelf()));
    RaiseAboveSiblings();
}

void CSwapSimilarMGElement::DragUpdate(SDragGestureEventInfo& info) { FollowDrag(info); }

void CSwapSimilarMGElement::DragEnd(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FollowDrag(info);
    // The target is found from the pointer position without the drag offset, converted to the
    // parent's space to be compared with the slots.
    const vec2 drop = WorldToParent(info.position, false);
    const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner();
    if (!owner)
        return;
    owner->HideSimilarHighlights();
    const std::shared_ptr<CSwapSimilarMGElement> target = owner->FindElementAt(drop);
    if (target)
        target->RaiseAboveSiblings();
    // A failed swap sends the tile home without a flight. This also covers a drop on no tile and a
    // drop on the tile's own slot, where FindElementAt() can return the dragged tile itself and
    // CanSwap() refuses the pair. slot_ still holds the place the drag began, because dragging
    // changes only the position.
    if (!owner->TrySwap(DynamicCast<CSwapSimilarMGElement>(GetSelf()), target))
        MoveToSlot(slot_, 0.0f, false);
}

void CSwapSimilarMGElement::DragCancel(SDragGestureEventInfo&) {
    // Sets the position directly instead of using MoveToSlot(), so no arrival is reported and the
    // input state is not touched.
    SetPosition(slot_);
    // The partners DragStart showed go with the drag.
    if (const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner())
        owner->HideSimilarHighlights();
}

void CSwapSimilarMGElement::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    // Zero means that the tile has no cursor of its own. MouseLeave() makes the same test, so a
    // tile that set nothing on the layer clears nothing from it.
    if (overCursor_ == 0)
        return;
    if (IKyve* core = GetMinigamesOrEngineCore())
        if (const std::shared_ptr<ICursor> cursor = core->GetCursor())
            cursor->SetCursorType(kOverCursorLayer, overCursor_);
}

void CSwapSimilarMGElement::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    if (overCursor_ == 0)
        return;
    if (IKyve* core = GetMinigamesOrEngineCore())
        if (const std::shared_ptr<ICursor> cursor = core->GetCursor())
            cursor->SetCursor(kOverCursorLayer, "");
}

void CSwapSimilarMGElement::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    // After an edit the list is brought back to the board's feature count: extra values are cut
    // from the end and missing ones are filled with 0.
    if (BareFieldName(field) != "Features")
        return;
    if (const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner())
        features_.resize(owner->GetElementFeatures(), 0);
}

void CSwapSimilarMGElement::Render() {
    CPanel::Render();
    // The rest is a drawing aid for the editor: the first four feature values in the corners and,
    // if asked for, the swap reach around the tile.
    if (!IsSwapEditor(*this))
        return;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const float w = GetWidth();
    const float h = GetHeight();
    // For a tile of 200 by 100 the texts sit at (5, 5), (195, 5), (5, 95) and (195, 95), in the
    // order of the feature indexes.
    const vec2 corners[4] = {{kFeatureInset, kFeatureInset},
                             {w - kFeatureInset, kFeatureInset},
                             {kFeatureInset, h - kFeatureInset},
                             {w - kFeatureInset, h - kFeatureInset}};
    const color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t index = 0; index < 4 && index < features_.size(); ++index)
        renderer->AddDebugTextCentered(LocalToWorld(corners[index], true), std::to_string(features_[index]),
                                       textColor);
    if (!showNeighbourDistance_)
        return;
    const std::shared_ptr<CSwapSimilarMinigame> owner = GetOwner();
    // GetTileDistance() measures in tiles, so the reach is scaled by this tile's width and height.
    // The ellipse matches the board's rule as long as the tile has the size set as Element Tile
    // Size. A tile without an owner shows a reach of one tile.
    const float reach = owner ? owner->GetMaxDistance() : 1.0f;
    const float rx = w * reach;
    const float ry = h * reach;
    const color lineColor{0.0f, 1.0f, 0.0f, 1.0f};
    vec2 previous = LocalToWorld({rx, 0.0f}, false);
    // Joins 20 points, 18 degrees apart. The last point lies at the full turn and closes the curve
    // on the starting point.
    for (int k = 1; k <= kEllipseSegments; ++k) {
        const float angle = static_cast<float>(k) * 2.0f * std::numbers::pi_v<float> / kEllipseSegments;
        const vec2 next = LocalToWorld({rx * std::cos(angle), ry * std::sin(angle)}, false);
        renderer->AddDebugLine(previous, next, lineColor);
        previous = next;
    }
}

// CSwapSimilarMinigame

bool CSwapSimilarMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwapSimilarMinigame;
    bool ok = true;
    // The swap stages hand these functions to triggers by name, so each must be registered under
    // the same constant that BeginSwap(), StartSwapMove() or RunAfterSwapStage() passes on.
    for (const auto& [name, function] : {std::pair{kBeforeSwapEnd, &C::OnBeforeSwapAnimEnd},
                                         std::pair{kSwapMoveEnd, &C::OnSwapElementsAnimEnd},
                                         std::pair{kAfterSwapEnd, &C::OnAfterSwapAnimEnd}})
        ok = classInfo->AddFunction(MakeFunctionDef(name, function)) != nullptr && ok;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateUIntField("", "Element features", VELTO_FIELD_OFFSET(C, elementFeatures_)),
                            "Values each tile holds; at most 64."),
        0);
    add(CreateVec2Field("", "Element Tile Size", VELTO_FIELD_OFFSET(C, tileSize_)), 0);
    // The board's OnNotification() matches the names of the feature count, tile size, columns and
    // rows. Renaming one of them here alone would stop the tiles from following its edits.
    add(CreateUIntField("", "Board Columns", VELTO_FIELD_OFFSET(C, boardColumns_)), 0);
    add(CreateUIntField("", "Board Rows", VELTO_FIELD_OFFSET(C, boardRows_)), 0);
    add(CreateFloatField("", "Max Dist to Neighbour", VELTO_FIELD_OFFSET(C, maxDistance_)), 0);
    add(SetFieldDescription(CreateUIntField("", "Shuffle steps", VELTO_FIELD_OFFSET(C, shuffleSteps_)),
                            kShuffleStepsDescription),
        0);
    add(CreateBoolField("", "Animate Move", VELTO_FIELD_OFFSET(C, animateMove_)), 0);
    add(CreateFloatField("", "Move Speed", VELTO_FIELD_OFFSET(C, moveSpeed_)), 0);
    add(SetFieldDescription(CreateBoolField("", "Drag Allowed", VELTO_FIELD_OFFSET(C, dragAllowed_)),
                            "If set, tiles can also be swapped by dragging one onto another."),
        0);
    add(SetFieldDescription(CreateBoolField("", "Use all highlights", VELTO_FIELD_OFFSET(C, useAllHighlights_)),
                            "If set, a tile with a highlight scenario also shows its highlight effect; otherwise the "
                            "scenario replaces the effect."),
        0);
    add(SetFieldDescription(CreateBoolField("", "Randomize On Reset", VELTO_FIELD_OFFSET(C, randomizeOnReset_)),
                            "If set, Reset makes a new random layout instead of restoring the start layout."),
        0);
    add(SetFieldDescription(CreateReferenceField<CHierarchyObject2D>("", "Selected FX", VELTO_FIELD_OFFSET(C, selectedFX_)),
                            "Use Panel or ParticleEfect2D here"),
        0);
    add(SetFieldDescription(CreateReferenceField<CHierarchyObject2D>("", "Is Similar FX", VELTO_FIELD_OFFSET(C, similarFX_)),
                            "Use Panel or ParticleEfect2D here"),
        0);
    add(SetFieldSecondText(CreateStringField("", "Select Sound", VELTO_FIELD_OFFSET(C, selectSound_)), kSwapSoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Swap Sound", VELTO_FIELD_OFFSET(C, swapSound_)), kSwapSoundFilter),
        kFieldFlagFileName);
    add(CreateBoolField("", "Randomized", VELTO_FIELD_OFFSET(C, randomized_)), kFieldFlagReported);
    return ok;
}

CSwapSimilarMinigame::CSwapSimilarMinigame() = default;
CSwapSimilarMinigame::~CSwapSimilarMinigame() = default;

// Limits the value on reading and leaves the stored field as entered. Code that sizes or walks the
// feature lists should use this and not elementFeatures_.
std::uint32_t CSwapSimilarMinigame::GetElementFeatures() const {
    return std::min(elementFeatures_, kMaxElementFeatures);
}

bool CSwapSimilarMinigame::InEditor() const { return IsSwapEditor(*this); }

void CSwapSimilarMinigame::CollectSwapElements() {
    elements_.clear();
    CollectSwapTiles(*this, elements_);
}

// The null test is needed because RebuildGrid() can leave empty cells in the list when a tile
// cannot be created. CollectSwapElements() adds no null entries, which the play methods that skip
// this test rely on.
void CSwapSimilarMinigame::ResizeFeatures() {
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_)
        if (tile)
            tile->Features().resize(GetElementFeatures(), 0);
}

void CSwapSimilarMinigame::SetAllNoInput(bool noInput) {
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_)
        if (tile)
            tile->SetNoInput(noInput);
}

std::shared_ptr<CHierarchyObject2D> CSwapSimilarMinigame::CloneObject2DInto(
    const std::shared_ptr<CHierarchyObject2D>& source, const std::shared_ptr<CHierarchyObject>& parent) {
    if (!source || !parent)
        return nullptr;
    CHierarchy* hierarchy = source->GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    // A damaged scene's template may hold the tile (the board, or a scene around it), or
    // another board, which prepares its tiles as its copy enters.
    if (!MayCopyTemplate(*source, *parent))
        return nullptr;
    // Needs a name so that it lives until CloneObject() has returned. An unnamed temporary would
    // be gone before the copy began.
    const CTemplateCopyScope copying;
    return DynamicCast<CHierarchyObject2D>(hierarchy->CloneObject(source, parent));
}

void CSwapSimilarMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    PrepareBoard();
}

// Runs from InitMinigame(), and from OnLoaded() in the editor. The first part, owners, feature
// lists and grid size, is done every time. The second part clones the highlight templates, records
// the solution and shuffles, and is done only outside the editor on a board not yet randomized.
void CSwapSimilarMinigame::PrepareBoard() {
    const std::shared_ptr<CSwapSimilarMinigame> self = DynamicCast<CSwapSimilarMinigame>(GetSelf());
    CollectSwapElements();
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_) {
        tile->SetOwner(self);
        tile->Features().resize(GetElementFeatures(), 0);
    }
    // Notes the grid size that the collected list is taken to have. RebuildGrid() works out from
    // it which cells to drop or add.
    builtRows_ = boardRows_;
    builtColumns_ = boardColumns_;
    // On a board already marked as randomized the current positions are a game in progress. Going
    // on would shuffle that game again.
    if (GetOwningHierarchy() == nullptr || InEditor() || randomized_)
        return;
    const std::shared_ptr<CHierarchyObject2D> selectedTemplate = selectedFX_.Lock();
    const std::shared_ptr<CHierarchyObject2D> similarTemplate = similarFX_.Lock();
    const vec2 unset{-1.0f, -1.0f};
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_) {
        // A board prepared before keeps its clones and its solution.
        if (selectedTemplate && !tile->GetSelectedFX())
            if (const std::shared_ptr<CHierarchyObject2D> clone = CloneObject2DInto(selectedTemplate, tile)) {
                clone->SetPosition({0.0f, 0.0f});
                clone->Rename("SelectedFX");
                tile->SetSelectedFX(clone);
            }
        if (similarTemplate && !tile->GetSimilarFX())
            if (const std::shared_ptr<CHierarchyObject2D> clone = CloneObject2DInto(similarTemplate, tile)) {
                clone->SetPosition({0.0f, 0.0f});
                clone->Rename("IsSimilarFX");
                tile->SetSimilarFX(clone);
            }
        // A skip position of exactly (-1, -1) counts as unset and takes the tile's present
        // position. This must happen before the shuffle, while the tiles still stand in the solved
        // layout.
        if (tile->GetSkipPosition().x == unset.x && tile->GetSkipPosition().y == unset.y)
            tile->SetSkipPosition(tile->GetPosition());
    }
    // A shuffle can end where it began: with two tiles, two effective exchanges cancel out. The
    // board is then shuffled again, up to kMaxShuffles times. The limit also ends the loop for a
    // board with no tiles or no steps, which stays solved however often it is tried.
    std::uint32_t shuffles = 0;
    do {
        ShuffleBoard();
        ++shuffles;
    } while (IsSolved() && shuffles < kMaxShuffles);
    randomized_ = true;
    // Records the shuffled layout, which Reset() restores, so it must come after the loop.
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_)
        tile->SetStartPos(tile->GetSlotPosition());
}

void CSwapSimilarMinigame::ShuffleBoard() {
    const std::size_t n = elements_.size();
    // An empty board has to leave here, because the random indexes below are taken modulo n.
    if (n == 0 || shuffleSteps_ == 0)
        return;
    // Passing through the solved layout here neither finishes nor locks the tiles.
    shuffling_ = true;
    const std::uint32_t steps = BoundShuffleSteps(shuffleSteps_, n);
    for (std::uint32_t step = 0; step < steps; ++step) {
        const std::size_t i = static_cast<std::size_t>(EngineRand()) % n;
        const std::size_t j = static_cast<std::size_t>(EngineRand()) % n;
        // Drawing the same tile twice uses up the step without an exchange, so fewer exchanges
        // than steps may take place.
        if (i == j)
            continue;
        // Copied because the first move lands at once and overwrites this tile's slot. Without the
        // copy the second tile would be sent to its own place.
        const vec2 slotI = elements_[i]->GetSlotPosition();
        elements_[i]->MoveToSlot(elements_[j]->GetSlotPosition(), 0.0f, false);
        elements_[j]->MoveToSlot(slotI, 0.0f, false);
    }
    shuffling_ = false;
}

// Compares live positions with the skip positions exactly, without a tolerance. That fits because
// shuffles and swaps pass slot positions from tile to tile unchanged. During an exchange without
// flights the first tile to arrive shares a place with its partner, so the layout is judged
// complete only after the second. An empty board counts as solved.
bool CSwapSimilarMinigame::IsSolved() const {
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_) {
        const vec2& at = tile->GetPosition();
        const vec2& home = tile->GetSkipPosition();
        if (at.x != home.x || at.y != home.y)
            return false;
    }
    return true;
}

void CSwapSimilarMinigame::OnTileArrived() {
    if (!shuffling_ && IsSolved())
        Finish();
}

void CSwapSimilarMinigame::PlaceAtSkipPositions() {
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_)
        tile->SetPosition(tile->GetSkipPosition());
}

// The old highlight goes off before the new one comes on, so at most one tile shows it. Null
// clears the selection silently, as the sound belongs to picking a tile.
void CSwapSimilarMinigame::SetSelectedElement(const std::shared_ptr<CSwapSimilarMGElement>& element) {
    if (selected_)
        selected_->HideSelectedHighlight();
    if (element) {
        element->ShowSelectedHighlight();
        if (!selectSound_.empty())
            PlaySound(selectSound_);
    }
    selected_ = element;
}

void CSwapSimilarMinigame::ShowSimilarElements(const std::shared_ptr<CSwapSimilarMGElement>& element) {
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_)
        if (CanSwap(element, tile))
            tile->ShowSimilarHighlight();
}

void CSwapSimilarMinigame::HideSimilarHighlights() {
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_)
        tile->HideSimilarHighlight();
}

// Measures from slot to slot in units of tiles, so a tile being dragged still counts from its
// home. With tiles of 80 by 60, slots at (0, 0) and (80, 60) are one column and one row apart,
// which gives about 1.41. A tile size below 1 on either axis returns kFarAway instead of dividing
// by it.
float CSwapSimilarMinigame::GetTileDistance(const CSwapSimilarMGElement& a, const CSwapSimilarMGElement& b) const {
    if (tileSize_.x < 1.0f || tileSize_.y < 1.0f)
        return kFarAway;
    const float dx = (b.GetSlotPosition().x - a.GetSlotPosition().x) / tileSize_.x;
    const float dy = (b.GetSlotPosition().y - a.GetSlotPosition().y) / tileSize_.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool CSwapSimilarMinigame::CanSwap(const std::shared_ptr<CSwapSimilarMGElement>& a,
                                   const std::shared_ptr<CSwapSimilarMGElement>& b) const {
    if (!a || !b || a == b || a->IsFlightActive() || b->IsFlightActive())
        return false;
    // With a maximum of 1, side neighbours pass and diagonal ones, at about 1.41, do not; 1.5
    // admits both. Written as a negated >=, the test also refuses a distance that is not a number.
    if (!(maxDistance_ >= GetTileDistance(*a, *b)))
        return false;
    // One equal value at the same index is enough: {3, 7} and {5, 7} match at index 1, while {3,
    // 7} and {7, 3} do not match. An index beyond a tile's list reads as -1, so two tiles that
    // both lack it match there. With a feature count of 0 no pair can be swapped.
    for (std::uint32_t i = 0, features = GetElementFeatures(); i < features; ++i) {
        const std::int32_t fa = i < a->Features().size() ? a->Features()[i] : -1;
        const std::int32_t fb = i < b->Features().size() ? b->Features()[i] : -1;
        if (fa == fb)
            return true;
    }
    return false;
}

// Tests against slots, not live positions, so a dragged tile does not hide the one beneath it. The
// limits are exclusive: for a slot at x = 100 and a width of 80, x = 139 hits and x = 140 misses.
// If several tiles fit, the first in the list wins.
std::shared_ptr<CSwapSimilarMGElement> CSwapSimilarMinigame::FindElementAt(const vec2& point) const {
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_) {
        const vec2& slot = tile->GetSlotPosition();
        if (std::fabs(slot.x - point.x) < tile->GetWidth() * 0.5f &&
            std::fabs(slot.y - point.y) < tile->GetHeight() * 0.5f && !tile->IsFlightActive())
            return tile;
    }
    return nullptr;
}

bool CSwapSimilarMinigame::TrySwap(const std::shared_ptr<CSwapSimilarMGElement>& first,
                                   const std::shared_ptr<CSwapSimilarMGElement>& second) {
    // Returns false with nothing changed, which lets DragEnd() send the tile back. A true result
    // means the swap has begun; it may already be over if neither scenarios nor flights are
    // involved.
    if (!first || !second || IsSwapPending() || !CanSwap(first, second))
        return false;
    first->DropFlight();
    second->DropFlight();
    SetAllNoInput(true);
    // Set before BeginSwap(), because the later stages are reached through triggers that carry no
    // arguments and find the pair in these members.
    swapA_ = first;
    swapB_ = second;
    BeginSwap();
    return true;
}

void CSwapSimilarMinigame::BeginSwap() {
    const std::shared_ptr<CSwapSimilarMGElement> a = swapA_;
    const std::shared_ptr<CSwapSimilarMGElement> b = swapB_;
    if (!a || !b)
        return;
    const float dA = a->GetBeforeSwapDuration();
    const float dB = b->GetBeforeSwapDuration();
    if (dA == 0.0f && dB == 0.0f) {
        StartSwapMove();
        return;
    }
    const std::shared_ptr<CRttiClass> self = LockSelf();
    // Both tiles play, but only the longer scenario reports its end, so the next stage starts
    // once, after both. With 0.5 s for a and 1.2 s for b, b reports; on a tie a does. The longer
    // duration is not zero here, so its tile has a scenario and PlayConnected() will not drop the
    // call.
    const bool aDrives = dA >= dB;
    (aDrives ? b : a)->PlayBeforeSwap(nullptr, "");
    (aDrives ? a : b)->PlayBeforeSwap(self, kBeforeSwapEnd);
}

void CSwapSimilarMinigame::StartSwapMove() {
    const std::shared_ptr<CSwapSimilarMGElement> a = swapA_;
    const std::shared_ptr<CSwapSimilarMGElement> b = swapB_;
    if (!a || !b)
        return;
    // Kept before a moves: without a flight, a takes over b's slot at once and its own would be
    // lost.
    const vec2 slotA = a->GetSlotPosition();
    a->MoveToSlot(b->GetSlotPosition(), moveSpeed_, animateMove_);
    b->MoveToSlot(slotA, moveSpeed_, animateMove_);
    // Only b's flight end continues the swap. After a drag, a starts from where it was dropped,
    // while b has the whole way between the slots to go.
    const bool flying = b->IsFlightActive();
    if (flying)
        b->ConnectTriggerOnce(kFlightFinished, LockSelf(), kSwapMoveEnd, false);
    if (!swapSound_.empty())
        PlaySound(swapSound_);
    // B arrived at once: no flight end will continue the swap.
    if (!flying)
        OnSwapElementsAnimEnd();
}

// Reached from b's flight end, directly when b did not fly, and from Reset(). Both tiles are
// cleared of flight triggers so that a late flight end cannot start the after-swap stage again.
void CSwapSimilarMinigame::OnSwapElementsAnimEnd() {
    if (swapA_)
        swapA_->RemoveTrigger(kFlightFinished);
    if (swapB_)
        swapB_->RemoveTrigger(kFlightFinished);
    RunAfterSwapStage();
}

// Works like BeginSwap(): the tile with the longer after-swap scenario reports the end, and with
// no scenario on either side the swap is closed at once.
void CSwapSimilarMinigame::RunAfterSwapStage() {
    const std::shared_ptr<CSwapSimilarMGElement> a = swapA_;
    const std::shared_ptr<CSwapSimilarMGElement> b = swapB_;
    if (!a || !b)
        return;
    a->SetNoInput(true);
    b->SetNoInput(true);
    const float dA = a->GetAfterSwapDuration();
    const float dB = b->GetAfterSwapDuration();
    if (dA == 0.0f && dB == 0.0f) {
        OnAfterSwapAnimEnd();
        return;
    }
    const std::shared_ptr<CRttiClass> self = LockSelf();
    const bool aDrives = dA >= dB;
    (aDrives ? b : a)->PlayAfterSwap(nullptr, "");
    (aDrives ? a : b)->PlayAfterSwap(self, kAfterSwapEnd);
}

void CSwapSimilarMinigame::OnAfterSwapAnimEnd() {
    // The pair is let go before the input returns, so an unlocked tile can start a new swap. If
    // this swap solved the board, the tiles stay locked.
    swapA_.reset();
    swapB_.reset();
    if (!IsFinished())
        SetAllNoInput(false);
}

void CSwapSimilarMinigame::Finish() {
    // The tiles lock only when the finish takes effect.
    if (IsActive() && !IsFinished()) {
        SetAllNoInput(true);
        HideSimilarHighlights();
    }
    CBaseMinigame::Finish();
}

// Puts the tiles in place without reporting arrivals, so the finish has to be called here.
void CSwapSimilarMinigame::Solve() {
    PlaceAtSkipPositions();
    Finish();
}

void CSwapSimilarMinigame::Reset() {
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_)
        if (tile->IsFlightActive()) {
            // The trigger goes before the flight is dropped, so that ending the flight cannot
            // continue the swap from inside this loop.
            tile->RemoveTrigger(kFlightFinished);
            tile->DropFlight();
        }
    // Takes a swap that was under way on to its after-swap stage, whose end releases the pair and
    // unlocks the board.
    if (IsSwapPending())
        OnSwapElementsAnimEnd();
    SetSelectedElement(nullptr);
    HideSimilarHighlights();
    if (randomizeOnReset_) {
        // "Randomized" stays: a load must not take the new layout for the solution.
        std::uint32_t shuffles = 0;
        do {
            ShuffleBoard();
            ++shuffles;
        } while (IsSolved() && shuffles < kMaxShuffles);
        // A random reset does not touch the recorded start positions and ends here, before the
        // loop that would restore them.
        return;
    }
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_)
        tile->MoveToSlot(tile->GetStartPos(), 0.0f, false);
}

// A selected tile counts as an animation, and remainingSeconds is then left as the caller passed
// it. StopAnimations() clears the selection, after which the base class alone decides.
bool CSwapSimilarMinigame::IsAnimating(float& remainingSeconds) const {
    if (selected_)
        return true;
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CSwapSimilarMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    if (selected_) {
        SetSelectedElement(nullptr);
        HideSimilarHighlights();
    }
}

void CSwapSimilarMinigame::OnCreated(bool createdWhileLoading) {
    CBaseMinigame::OnCreated(createdWhileLoading);
    // An object created by loading brings its tiles along as children, so a grid is built only for
    // a new board.
    if (!createdWhileLoading)
        RebuildGrid();
}

void CSwapSimilarMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // In the editor the board needs its tile list and grid size for later edits. PrepareBoard()
    // stops there before cloning or shuffling.
    if (InEditor())
        PrepareBoard();
}

void CSwapSimilarMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    const std::string_view name = BareFieldName(field);
    if (name == "Element features")
        ResizeFeatures();
    else if (name == "Board Columns" || name == "Board Rows")
        RebuildGrid();
    else if (name == "Element Tile Size")
        RelayoutTiles();
}

// Fits the tile list to the edited row and column counts, then creates tiles for empty cells.
// Cells are stored row by row, at index r * columns + c. Tiles inside both the old and the new
// size are kept along with their feature values. Shrinking comes before growing, and builtRows_
// and builtColumns_ are updated after each step because the next one calculates its indexes from
// them.
void CSwapSimilarMinigame::RebuildGrid() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    const auto remove = [&](const std::shared_ptr<CSwapSimilarMGElement>& tile) {
        if (tile && hierarchy != nullptr)
            hierarchy->DeleteObject(tile);
    };
    const std::uint32_t rows = boardRows_;
    const std::uint32_t columns = boardColumns_;
    // Entries a stored list lacks count as empty cells.
    elements_.resize(static_cast<std::size_t>(builtRows_) * builtColumns_);
    if (rows < builtRows_) {
        for (std::size_t index = static_cast<std::size_t>(rows) * builtColumns_; index < elements_.size(); ++index)
            remove(elements_[index]);
        elements_.resize(static_cast<std::size_t>(rows) * builtColumns_);
        builtRows_ = rows;
    }
    if (columns < builtColumns_) {
        // Goes from the last row to the first so that an erase does not shift the rows still to be
        // cut. Going from 3 columns to 2 with 2 rows removes index 5, then index 2.
        for (std::uint32_t n = builtRows_; n-- > 0;) {
            const std::size_t first = static_cast<std::size_t>(n) * builtColumns_ + columns;
            const std::size_t last = static_cast<std::size_t>(n) * builtColumns_ + builtColumns_;
            for (std::size_t index = first; index < last; ++index)
                remove(elements_[index]);
            elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(first),
                            elements_.begin() + static_cast<std::ptrdiff_t>(last));
        }
        builtColumns_ = columns;
    }
    if (rows > builtRows_) {
        elements_.resize(static_cast<std::size_t>(rows) * builtColumns_);
        builtRows_ = rows;
    }
    if (columns > builtColumns_) {
        // Again from the last row, for the same reason. Going from 2 columns to 3 with 2 rows
        // inserts an empty cell at index 4, then one at index 2, which leaves two rows of three.
        for (std::uint32_t n = builtRows_; n-- > 0;)
            elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>((n + 1) * builtColumns_),
                             columns - builtColumns_, nullptr);
        builtColumns_ = columns;
    }
    // Without a hierarchy no tiles can be created, but the list already has its new size, with
    // empty cells where tiles are due.
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CSwapSimilarMinigame> self = DynamicCast<CSwapSimilarMinigame>(GetSelf());
    IKyve* core = GetMinigamesOrEngineCore();
    // Read once before the first tile, since the loop switches the flag on while it sets up a tile
    // and then puts this value back.
    const bool flag = core != nullptr && core->GetCoreFlag();
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < columns; ++c) {
            std::shared_ptr<CSwapSimilarMGElement>& entry = elements_[static_cast<std::size_t>(r) * columns + c];
            if (entry)
                continue;
            const std::string name = "SwapSimilarElement_" + std::to_string(c) + " " + std::to_string(r);
            const std::shared_ptr<CSwapSimilarMGElement> tile =
                DynamicCast<CSwapSimilarMGElement>(hierarchy->NewObject(name, "CSwapSimilarMGElement", GetSelf()));
            if (!tile)
                continue;
            if (core != nullptr)
                core->SetCoreFlag(true);
            tile->SetWidth(tileSize_.x);
            tile->SetHeight(tileSize_.y);
            // With tiles of 80 by 60, column 2 of row 1 is placed at (160, 60).
            tile->SetPosition({static_cast<float>(c) * tileSize_.x, static_cast<float>(r) * tileSize_.y});
            tile->SetPivotInCenter(true);
            tile->Features().assign(GetElementFeatures(), 0);
            tile->SetOwner(self);
            if (core != nullptr)
                core->SetCoreFlag(flag);
            entry = tile;
        }
}

// Finds each tile's cell from its old size and puts it in the same cell at the new size, so the
// old position and pivot must be read before the width changes. With a centred pivot, a tile 80
// wide at x = 200 is in column (200 - 40) / 80 = 2; at a width of 100 it moves to 2 * 100 + 50 =
// 250.
void CSwapSimilarMinigame::RelayoutTiles() {
    for (const std::shared_ptr<CSwapSimilarMGElement>& tile : elements_) {
        // Besides empty cells this skips tiles without a positive size, by which the column and
        // row could not be divided.
        if (!tile || tile->GetWidth() <= 0.0f || tile->GetHeight() <= 0.0f)
            continue;
        const vec2 at = tile->GetPosition();
        const vec2 pivot = tile->GetPivot();
        const float column = std::floor((at.x - pivot.x) / tile->GetWidth());
        const float row = std::floor((at.y - pivot.y) / tile->GetHeight());
        tile->SetWidth(tileSize_.x);
        tile->SetHeight(tileSize_.y);
        // Read again because the pivot can change with the size.
        const vec2 after = tile->GetPivot();
        tile->SetPosition({column * tileSize_.x + after.x, row * tileSize_.y + after.y});
    }
}

} // namespace Velto
