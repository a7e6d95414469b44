/*
 * Implements a sliding block that holds its own shape and grid numbers but leaves movement and
 * cell occupancy to the board above it. Creation or loading parses the layout text into piece
 * offsets and then registers with the board, in that order, because the board places a block as
 * soon as it is added. A change of parent or ancestor takes the block off the old board before it
 * joins the new one. When a flight ends, the events go out first and the board's solved test
 * follows.
 */
#include "minigames/slider/slider_block.h"

#include "minigames/slider/slider_board.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/panel.h"

namespace Velto {

VELTO_RTTI_CLASS(CSliderBlock, CGameObject, "CSliderBlock", 0);

namespace {

constexpr const char* kBlockSlideBegin = "OnSlideBegin";
constexpr const char* kBlockSlideEnd = "OnSlideEnd";

} // namespace

bool CSliderBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSliderBlock;
    bool ok = true;
    // A refused field turns ok false for good but does not stop the rest from being registered.
    // Flags go only onto a field that was accepted.
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    SetFieldDescription(add(CreateStringField("", "Block Layout", VELTO_FIELD_OFFSET(C, layout_))),
                        "Layout of the block.");
    SetFieldDescription(add(CreateIntField("", "Initial grid position (X)", VELTO_FIELD_OFFSET(C, initialX_))),
                        "Initial X position on the grid.");
    SetFieldDescription(add(CreateIntField("", "Initial grid position (Y)", VELTO_FIELD_OFFSET(C, initialY_))),
                        "Initial Y position on the grid.");
    SetFieldDescription(add(CreateIntField("", "Target grid position (X)", VELTO_FIELD_OFFSET(C, targetX_))),
                        "Target X position on the grid. Leave -1 if block does not have target position.");
    SetFieldDescription(add(CreateIntField("", "Target grid position (Y)", VELTO_FIELD_OFFSET(C, targetY_))),
                        "Target Y position on the grid. Leave -1 if block does not have target position.");
    add(CreateIntField("", "Current grid position X", VELTO_FIELD_OFFSET(C, currentX_)), kFieldFlagReported);
    add(CreateIntField("", "Current grid position Y", VELTO_FIELD_OFFSET(C, currentY_)), kFieldFlagReported);
    SetFieldDescription(add(CreateIntField("", "Block Type", VELTO_FIELD_OFFSET(C, blockType_)), kFieldFlag40),
                        "Type of the block.");
    CClassTypeInfo::BeginGroup("Arrows");
    add(CreateReferenceField<CPanel>("", "Left", VELTO_FIELD_OFFSET(C, left_)));
    add(CreateReferenceField<CPanel>("", "Right", VELTO_FIELD_OFFSET(C, right_)));
    add(CreateReferenceField<CPanel>("", "Top", VELTO_FIELD_OFFSET(C, top_)));
    add(CreateReferenceField<CPanel>("", "Bottom", VELTO_FIELD_OFFSET(C, bottom_)));
    CClassTypeInfo::BeginGroup("");
    // The call stands before "&& ok", so a failure with one name still lets the next be
    // registered. FireEvent uses one name for both the trigger and the action group, hence two
    // loops over the same names.
    for (const char* event : {kBlockSlideBegin, kBlockSlideEnd})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    for (const char* event : {kBlockSlideBegin, kBlockSlideEnd})
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(event)) != nullptr && ok;
    return ok;
}

// OnNotification reacts to the layout and grid fields only.
CSliderBlock::CSliderBlock() : layout_(kDefaultSliderBlockLayout) { MarkPositionUnheard<CSliderBlock>(); }
CSliderBlock::~CSliderBlock() = default;

void CSliderBlock::FireEvent(const char* name) {
    // A handler of the trigger may let go of the block; the lock keeps it alive until the event
    // actions have run too.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger(name);
    RunEventActions(name);
}

std::shared_ptr<CSliderBoard> CSliderBlock::FindBoard() const {
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up; up = up->GetParent())
        if (std::shared_ptr<CSliderBoard> board = DynamicCast<CSliderBoard>(up))
            return board;
    return nullptr;
}

// Needs parsed pieces and no earlier registration: AddBlock appends without looking for a
// duplicate and places the blocks at once.
void CSliderBlock::AttachToBoard() {
    const std::shared_ptr<CSliderBoard> board = FindBoard();
    registeredBoard_ = board;
    if (board)
        board->AddBlock(std::static_pointer_cast<CSliderBlock>(GetSelf()));
}

void CSliderBlock::DetachFromBoard() {
    // The board it registered with: after a move of an ancestor the board above may be another.
    std::shared_ptr<CSliderBoard> board = registeredBoard_.lock();
    if (!board)
        board = FindBoard();
    registeredBoard_.reset();
    if (board)
        board->RemoveBlock(this);
}

void CSliderBlock::NotifyBoard() {
    if (const std::shared_ptr<CSliderBoard> board = FindBoard())
        board->ReplaceBlocks();
}

void CSliderBlock::ParseLayout() {
    // A block without pieces covers no cell, so the pointer cannot find it until a valid layout
    // arrives.
    if (!ParseSliderBlock(layout_, pieces_))
        pieces_.clear();
}

void CSliderBlock::RebuildBlock() {
    ParseLayout();
    NotifyBoard();
}

std::int32_t CSliderBlock::SideAt(const vec2& worldPoint) const {
    const vec2 local = WorldToLocal(worldPoint, true);
    // u and v are the point's shares of the width and height; a zero size gives 0 instead of a
    // division by zero.
    const float u = GetWidth() != 0.0f ? local.x / GetWidth() : 0.0f;
    const float v = GetHeight() != 0.0f ? local.y / GetHeight() : 0.0f;
    switch (blockType_) {
    case 1: return u > 0.5f ? CSliderBoard::kRight : CSliderBoard::kLeft;
    case 2: return v > 0.5f ? CSliderBoard::kDown : CSliderBoard::kUp;
    case 3:
        // The two diagonals cut the block into four triangles. At u 0.5, v 0.1, v < u and 0.5 <
        // 0.9 give up; at u 0.9, v 0.5, v < u holds but 0.9 < 0.5 does not, which gives right.
        if (v < u)
            return u < 1.0f - v ? CSliderBoard::kUp : CSliderBoard::kRight;
        return u < 1.0f - v ? CSliderBoard::kLeft : CSliderBoard::kDown;
    default: return 0;
    }
}

// Leaves the other arrows as they are; the board hides them all before it calls this.
void CSliderBlock::ShowArrowAt(const vec2& worldPoint) {
    const reference_ptr<CPanel>* arrow = nullptr;
    switch (SideAt(worldPoint)) {
    case CSliderBoard::kLeft: arrow = &left_; break;
    case CSliderBoard::kRight: arrow = &right_; break;
    case CSliderBoard::kUp: arrow = &top_; break;
    case CSliderBoard::kDown: arrow = &bottom_; break;
    default: return;
    }
    if (const std::shared_ptr<CPanel> panel = arrow->Lock())
        panel->ShowNow();
}

void CSliderBlock::HideArrows() {
    for (const reference_ptr<CPanel>* arrow : {&right_, &left_, &bottom_, &top_})
        if (const std::shared_ptr<CPanel> panel = arrow->Lock())
            panel->Hide();
}

void CSliderBlock::OnFlightEnded() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetGfxParam(kRestLayer);
    FireEvent(kBlockSlideEnd);
    // Looked up only after the block's own event, since a handler may have moved the block to
    // another board or to none.
    if (const std::shared_ptr<CSliderBoard> board = FindBoard()) {
        board->FireEvent(kBlockSlideEnd);
        board->CheckSolved();
    }
}

void CSliderBlock::OnFlightFinishedHook() {
    CGameObject::OnFlightFinishedHook();
    OnFlightEnded();
}

void CSliderBlock::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    // While loading, OnLoaded does this work; doing it in both places would enter the block twice
    // in the board's list.
    if (createdWhileLoading)
        return;
    attached_ = true;
    ParseLayout();
    AttachToBoard();
}

void CSliderBlock::OnLoaded() {
    CGameObject::OnLoaded();
    attached_ = true;
    ParseLayout();
    AttachToBoard();
}

void CSliderBlock::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field)
        return;
    // These names must match the ones given in RegisterMembers, or an edit would pass unnoticed.
    const std::string& name = field->GetName();
    if (name == "Block Layout") {
        RebuildBlock();
        NotifyBoard();
    } else if (name == "Initial grid position (X)" || name == "Initial grid position (Y)" ||
               name == "Target grid position (X)" || name == "Target grid position (Y)" || name == "Block Type") {
        NotifyBoard();
    }
}

void CSliderBlock::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    // Keeps the block alive while it is out of every list.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Detaches while the old parents are still in place and attaches only after the base has set
    // the new one, because FindBoard climbs from the current parent.
    if (attached_)
        DetachFromBoard();
    CGameObject::SetParent(parent);
    if (attached_)
        AttachToBoard();
}

void CSliderBlock::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) {
    DetachFromBoard();
    CGameObject::OnAncestorChanged(movedObject, depth);
    AttachToBoard();
}

void CSliderBlock::Destroy() {
    // Goes before the base call so that the board first drops its list entry, its cells and a
    // running drag of this block.
    DetachFromBoard();
    CGameObject::Destroy();
}

} // namespace Velto
