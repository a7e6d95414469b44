/*
 * Carries out a node's part in each token move. The token calls NotifyTokenLeft when it sets off,
 * and on arrival SetVisited followed by NotifyTokenPlaced. That order counts: SetVisited gives the
 * board the chance to open its closed slot before NotifyTokenPlaced looks for a way on. Clicks
 * travel the other way, from MouseClick to the board. Contact with the board goes through the weak
 * minigame_ pointer, which SetMinigame has to fill first; without it a slot still keeps its own
 * state and runs its own events.
 */
#include "minigames/visit_once/visit_once_slot.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/visit_once/visit_once_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CVisitOnceMGSlot, CPanel, "CVisitOnceMGSlot", 0);

bool CVisitOnceMGSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CVisitOnceMGSlot;
    bool ok = true;
    // AddField is called before ok is tested, so one failed field does not keep the later ones
    // from being registered, yet the result stays false.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CVisitOnceMGSlot>("", "Links", VELTO_FIELD_OFFSET(C, links_)));
    add(CreateBoolField("", "Slot has been visited", VELTO_FIELD_OFFSET(C, visited_)));
    add(CreateBoolField("", "Slot is inactive", VELTO_FIELD_OFFSET(C, inactive_)));
    add(CreateStringField("", "Visited Texture", VELTO_FIELD_OFFSET(C, visitedTexture_)));
    add(CreateUIntField("", "Visited Texture Mode", VELTO_FIELD_OFFSET(C, visitedTextureMode_)));
    for (const char* event : {"OnTokenPlaced", "OnTokenMoved"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CVisitOnceMGSlot::CVisitOnceMGSlot() = default;
CVisitOnceMGSlot::~CVisitOnceMGSlot() = default;

// Only a freshly made slot gets its pivot centred; one created while loading is not touched here.
void CVisitOnceMGSlot::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CVisitOnceMGSlot::SetVisitedLook(const std::string& texture, std::uint32_t mode) {
    visitedTexture_ = texture;
    visitedTextureMode_ = mode;
}

bool CVisitOnceMGSlot::IsOverlayShown() const { return overlay_ && overlay_->IsVisible(); }

// The picture is made on the first call and reused afterwards. Size, texture, blend mode and order
// are brought up to date on each call, so a new SetVisitedLook takes effect the next time the
// overlay is shown, not at once.
void CVisitOnceMGSlot::ShowOverlay() {
    if (!overlay_) {
        const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
        overlay_ = std::dynamic_pointer_cast<IGfxImage2D>(made);
        // An object of another kind is taken off again, or each later call would leave one more
        // behind. overlay_ stays null, so the next call tries afresh.
        if (!overlay_) {
            if (made)
                RemoveGfxObject(made);
            return;
        }
    }
    overlay_->SetSize(GetWidth(), GetHeight());
    if (overlay_->GetImageName() != visitedTexture_)
        overlay_->SetImage(visitedTexture_);
    overlay_->SetBlendMode(static_cast<std::int32_t>(visitedTextureMode_));
    overlay_->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    // Over the slot's own picture.
    overlay_->SetOrder(static_cast<std::uint32_t>(GetLayer() + 1));
    // Relative to the slot's own world matrix, so it lies where the slot is drawn.
    overlay_->SetMatrix(Matrix4::Identity());
    overlay_->SetVisible(true);
}

// Only the change to visited reaches the board; clearing just hides the picture. A repeated
// SetVisited(true) returns at once and cannot run the checks twice. visited_ is set before the
// checks so that they already count this slot.
void CVisitOnceMGSlot::SetVisited(bool visited) {
    if (visited && visited_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    visited_ = visited;
    if (!visited) {
        if (overlay_)
            overlay_->SetVisible(false);
        return;
    }
    ShowOverlay();
    if (const std::shared_ptr<CVisitOnceMinigame> minigame = GetMinigame()) {
        minigame->CheckFinalSlot();
        minigame->CheckWin();
    }
}

// Calls nothing on the board, so it can be run over slot after slot without a check seeing a
// half-cleared board.
void CVisitOnceMGSlot::ClearVisited() {
    visited_ = false;
    if (overlay_)
        overlay_->SetVisible(false);
}

void CVisitOnceMGSlot::NotifyTokenLeft() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RunEventActions("OnTokenMoved");
    // The board is looked up after the slot's own actions have run, so one that is gone by then is
    // simply skipped.
    if (const std::shared_ptr<CVisitOnceMinigame> minigame = GetMinigame()) {
        minigame->RunEventActions("OnTokenMoved");
        minigame->PlayTokenStartMoveSound();
    }
}

void CVisitOnceMGSlot::NotifyTokenPlaced() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RunEventActions("OnTokenPlaced");
    const std::shared_ptr<CVisitOnceMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    minigame->RunEventActions("OnTokenPlaced");
    minigame->PlayTokenEndMoveSound();
    // A copy: the reset below may change the board.
    const std::vector<reference_ptr<CVisitOnceMGSlot>> links = links_;
    // One open, unvisited neighbour is enough to go on. With links to a visited slot and an
    // inactive one, or with no links at all, the loop finds nothing and the board is reset; a link
    // that no longer resolves does not count as a way out.
    for (const reference_ptr<CVisitOnceMGSlot>& link : links)
        if (const std::shared_ptr<CVisitOnceMGSlot> slot = link.Lock(); slot && !slot->IsInactive() && !slot->IsVisited())
            return;
    minigame->Reset();
}

// Looks only at this slot's own list, so a link is one-way unless the other slot holds one back.
// Null is turned away first because an unresolved link also locks to null and would match it.
bool CVisitOnceMGSlot::IsLinkedTo(const std::shared_ptr<CVisitOnceMGSlot>& slot) const {
    if (!slot)
        return false;
    for (const reference_ptr<CVisitOnceMGSlot>& link : links_)
        if (link.Lock() == slot)
            return true;
    return false;
}

// Null and duplicates are dropped, so adding the same slot twice leaves one link.
void CVisitOnceMGSlot::AddLink(const std::shared_ptr<CVisitOnceMGSlot>& slot) {
    if (!slot || IsLinkedTo(slot))
        return;
    reference_ptr<CVisitOnceMGSlot> link;
    link = slot;
    links_.push_back(link);
}

// Brings back the overlay of a slot that is already visited, without going through SetVisited,
// which would return early. Nothing is shown once the game is finished.
void CVisitOnceMGSlot::OnEnter() {
    CPanel::OnEnter();
    const std::shared_ptr<CVisitOnceMinigame> minigame = GetMinigame();
    if (visited_ && minigame && !minigame->IsFinished())
        ShowOverlay();
}

// The slot does not judge the move itself; it hands itself to the board, which gets the click
// after CPanel has handled it.
void CVisitOnceMGSlot::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    const std::shared_ptr<CVisitOnceMinigame> minigame = GetMinigame();
    if (minigame && (button == 0 || button == 3))
        minigame->OnSlotClicked(DynamicCast<CVisitOnceMGSlot>(GetSelf()));
}

void CVisitOnceMGSlot::Render() {
    CPanel::Render();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || !hierarchy->IsEditorMode())
        return;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const vec2 at = GetPositionAbsolute();
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    renderer->AddDebugLine({at.x - 5.0f, at.y + 5.0f}, {at.x + 5.0f, at.y - 5.0f}, blue);
    renderer->AddDebugLine({at.x - 5.0f, at.y - 5.0f}, {at.x + 5.0f, at.y + 5.0f}, blue);
    // Each link is drawn from its owner, so a pair linked both ways gets two lines on top of each
    // other.
    for (const reference_ptr<CVisitOnceMGSlot>& link : links_)
        if (const std::shared_ptr<CVisitOnceMGSlot> other = link.Lock())
            renderer->AddDebugLine(at, other->GetPositionAbsolute(), color{0.0f, 1.0f, 0.0f, 1.0f});
}

} // namespace Velto
