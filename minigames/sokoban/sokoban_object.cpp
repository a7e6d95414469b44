/*
 * Holds the behaviour shared by sokoban pieces and cells: reading the layout, joining and leaving
 * a board, and switching between active and inactive. SetUp runs after creation or loading; it
 * parses the layout, takes the initial coordinates and registers with the nearest board above.
 * From then on a change of parent or ancestor detaches from the board remembered in joinedBoard_
 * and attaches to the one found by FindBoard. Changes of state reach the game through FireEvent.
 */
#include "minigames/sokoban/sokoban_object.h"

#include "core/log.h"
#include "minigames/sokoban/sokoban_board.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

// Hidden from the editor's list of classes: only its kinds are placed.
VELTO_RTTI_CLASS(CSokobanObject, CGameObject, "CSokobanObject", kClassHiddenFromDropDown);
VELTO_RTTI_CLASS(CSokobanBlock, CSokobanObject, "CSokobanBlock", 0);
VELTO_RTTI_CLASS(CSokobanPlayer, CSokobanObject, "CSokobanPlayer", 0);

// Registers each name twice, as an action group and as a trigger. FireEvent uses one name for
// both, so the strings in these lists must match the ones passed to it exactly.
bool AddSokobanEvents(const std::shared_ptr<CClassTypeInfo>& classInfo, std::initializer_list<const char*> events) {
    bool ok = true;
    for (const char* event : events)
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    for (const char* event : events)
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(event)) != nullptr && ok;
    return ok;
}

bool CSokobanObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSokobanObject;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added)
            SetFieldDescription(added, description);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Initial coordinate (X)", VELTO_FIELD_OFFSET(C, initialColumn_)),
        "Initial X position on the grid.");
    add(CreateIntField("", "Initial coordinate (Y)", VELTO_FIELD_OFFSET(C, initialRow_)),
        "Initial Y position on the grid.");
    add(CreateStringField("", "Object Layout", VELTO_FIELD_OFFSET(C, objectLayout_)), "Layout of the object.");
    add(CreateBoolField("", "Is Initially Active", VELTO_FIELD_OFFSET(C, initiallyActive_)),
        "If checked, object is active by default.");
    add(CreateBoolField("", "Is Movable", VELTO_FIELD_OFFSET(C, movable_)), "If checked, block can be moved.");
    add(CreateBoolField("", "Is Immune", VELTO_FIELD_OFFSET(C, immune_)),
        "If checked, block should be immune to attacks.");
    add(CreateBoolField("", "Is Blocker", VELTO_FIELD_OFFSET(C, blocker_)),
        "If checked, block does not block attacks.");
    add(CreateBoolField("", "Show While Activating", VELTO_FIELD_OFFSET(C, showWhileActivating_)),
        "If checked, object will be shown while activating.");
    add(CreateFloatField("", "Show Duration", VELTO_FIELD_OFFSET(C, showDuration_)), "Time duration for show action.");
    add(CreateBoolField("", "Hide While Deactivating", VELTO_FIELD_OFFSET(C, hideWhileDeactivating_)),
        "If checked, object will be hidden while deactivating.");
    add(CreateFloatField("", "Hide Duration", VELTO_FIELD_OFFSET(C, hideDuration_)), "Time duration for hide action.");
    // The name on the left is the registered one and differs from the method it calls.
    ok = classInfo->AddFunction(MakeFunctionDef("Activate", &C::EnableInput)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Deactivate", &C::DisableInput)) != nullptr && ok;
    // The call stands before ok, so the events are registered even if a field above failed.
    return AddSokobanEvents(classInfo, {"OnPushBegin", "OnPushEnd", "OnActivate", "OnDeactivate", "OnAttacked"}) && ok;
}

// Adds only the player's own events; the coordinates, layout and other shared fields are
// registered by CSokobanObject.
bool CSokobanPlayer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return AddSokobanEvents(classInfo, {"OnMoveBegin", "OnMoveEnd", "OnEscape"});
}

CSokobanObject::CSokobanObject() : objectLayout_(kDefaultObjectLayout) {}
CSokobanObject::~CSokobanObject() = default;

// Starts at the parent and climbs, so with nested boards the nearest one wins. Returns null for a
// piece outside a board.
std::shared_ptr<CSokobanBoard> CSokobanObject::FindBoard() const {
    for (std::shared_ptr<CHierarchyObject> ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        if (std::shared_ptr<CSokobanBoard> board = DynamicCast<CSokobanBoard>(ancestor))
            return board;
    return nullptr;
}

void CSokobanObject::AttachToBoard() {
    const std::shared_ptr<CSokobanBoard> board = FindBoard();
    const std::shared_ptr<CSokobanBoard> joined = joinedBoard_.lock();
    // Leaves the old board before joining another, so the piece is never registered with both.
    if (joined && joined != board)
        DetachFromBoard();
    if (!board)
        return;
    joinedBoard_ = board;
    board->RegisterObject(std::static_pointer_cast<CSokobanObject>(GetSelf()));
}

void CSokobanObject::DetachFromBoard() {
    // The board this piece joined, not the one above it now: after an ancestor moved the two
    // differ, and the old one would otherwise keep placing a piece that left.
    const std::shared_ptr<CSokobanBoard> board = joinedBoard_.lock();
    // Cleared even if the object can no longer supply its own pointer. A second call finds no
    // board and does nothing, so Destroy may follow an earlier detach.
    joinedBoard_.reset();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (board && self)
        board->UnregisterObject(std::static_pointer_cast<CSokobanObject>(self));
}

void CSokobanObject::ResetOwnBoard() {
    if (const std::shared_ptr<CSokobanBoard> board = FindBoard())
        board->ResetBoard();
}

void CSokobanObject::SetCoordinates(std::int32_t column, std::int32_t row) {
    if (column == column_ && row == row_)
        return;
    const std::int32_t oldColumn = column_;
    const std::int32_t oldRow = row_;
    column_ = column;
    row_ = row;
    // Only cells report a move, together with their old coordinates, because the board cannot read
    // those from the cell any more. A cell that has not joined a board yet reports nothing.
    if (GetKind() != kCell)
        return;
    if (const std::shared_ptr<CSokobanBoard> board = joinedBoard_.lock())
        board->NoteCellMoved(*this, oldColumn, oldRow);
}

void CSokobanObject::ReportLayout(const SLayoutReport& report) const {
    for (const SLayoutIssue& issue : report)
        VELTO_LOG(LogWarning, "%s: \"Object Layout\" %s", GetFullPath().c_str(), issue.Text().c_str());
}

// Reached from OnCreated for a new piece and from OnLoaded for a loaded one. setUp_ makes
// SetParent leave the board alone until this has run.
void CSokobanObject::SetUp() {
    setUp_ = true;
    // A piece takes no input: clicks and drags on it reach the board behind it.
    if (!IsNoInput())
        SetNoInput(true);
    SLayoutReport report;
    // A refused layout is only logged; layoutCells_ keeps what it held, because the parser writes
    // nothing on failure.
    if (!ParseObjectLayout(objectLayout_, layoutCells_, &report))
        ReportLayout(report);
    // Set before joining, so the board receives the piece with its coordinates in place and a cell
    // does not report this as a move.
    SetCoordinates(initialColumn_, initialRow_);
    AttachToBoard();
}

void CSokobanObject::ReloadLayout() {
    SLayoutReport report;
    if (!ParseObjectLayout(objectLayout_, layoutCells_, &report)) {
        ReportLayout(report);
        // The parser leaves the old offsets in place on failure, so they are cleared here;
        // otherwise the piece would keep a shape its text no longer describes.
        layoutCells_.clear();
    }
    ResetOwnBoard();
}

void CSokobanObject::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) {
    // Must come first: the board to leave is the remembered one, while AttachToBoard needs the new
    // ancestors in place.
    DetachFromBoard();
    CGameObject::OnAncestorChanged(movedObject, depth);
    AttachToBoard();
}

void CSokobanObject::Destroy() {
    DetachFromBoard();
    CGameObject::Destroy();
}

void CSokobanObject::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetUp();
}

void CSokobanObject::OnLoaded() {
    CGameObject::OnLoaded();
    // By now the loaded field values are in place; OnCreated skips SetUp while loading for that
    // reason.
    SetUp();
}

void CSokobanObject::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    const bool wasSetUp = setUp_;
    if (wasSetUp)
        DetachFromBoard();
    CGameObject::SetParent(parent);
    if (wasSetUp)
        AttachToBoard();
}

void CSokobanObject::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field)
        return;
    // Compared with the names given in RegisterMembers; a field renamed there but not here would
    // no longer trigger its update.
    const std::string& name = field->GetName();
    if (name == "Object Layout")
        ReloadLayout();
    else if (name == "Is Initially Active")
        active_ = initiallyActive_;
    else if (name == "Initial coordinate (X)" || name == "Initial coordinate (Y)")
        ResetOwnBoard();
}

void CSokobanObject::FireEvent(const char* name) {
    // A trigger or an action may release the last outside reference to this object; this one keeps
    // it alive until both have run.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger(name);
    RunEventActions(name);
}

// Does nothing when the state stays the same, so the events mark real changes only. The flag is
// stored before the board refresh and the event, so both see the new state.
void CSokobanObject::SetActive(bool on) {
    if (on == active_)
        return;
    // FireEvent holds its own reference only until it returns; this one also covers the show and
    // hide steps after it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    active_ = on;
    if (const std::shared_ptr<CSokobanBoard> board = FindBoard())
        board->RefreshObjectCell(std::static_pointer_cast<CSokobanObject>(GetSelf()));
    FireEvent(on ? "OnActivate" : "OnDeactivate");
    if (on && showWhileActivating_) {
        StopFade();
        // A duration of zero or less shows the piece at once; the hide branch below treats its
        // duration the same way.
        if (showDuration_ > 0.0f)
            FadeIn(showDuration_);
        else
            ShowNow();
    } else if (!on && hideWhileDeactivating_) {
        StopFade();
        if (hideDuration_ > 0.0f)
            FadeOut(hideDuration_);
        else
            Hide();
    }
}

void CSokobanBlock::OnCreated(bool createdWhileLoading) {
    // The base call has already set the piece up and joined it to its board when the flag is
    // cleared. A loaded block is left with its saved flag.
    CSokobanObject::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetMovable(false);
}

} // namespace Velto
