/*
 * Builds a board of block rows, balls and shift buttons from a text and plays it: a row is shifted
 * by a button or dragged, then balls fall through the gaps. Button shifts and falls are flights; a
 * piece keeps its old cell or shift until its landing hook commits the new one, and once nothing
 * flies the hook calls CheckResult, then DropBalls, until no ball can fall. A listed piece points
 * back to its board, which counts the flights under way. Places are compared by column, the row's
 * shift plus the cell's index, so a shifted row carries its balls without changing their cells.
 */
#include "minigames/pack_a/ball_drop_minigame.h"

#include "core/log.h"
#include "core/saturating_cast.h"
#include "core/string_utils.h"
#include "hierarchy/matrix4.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/gesture_event_info.h"
#include "minigames/pack_a/ball_drop_board.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/group.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CBDBlocksRow, CPanel, "CBDBlocksRow", 0);
VELTO_RTTI_CLASS(CBDBall, CPanel, "CBDBall", 0);
VELTO_RTTI_CLASS(CBDControllButton, CButton, "CBDControllButton", 0);
VELTO_RTTI_CLASS(CBallDropMinigame, CBaseMinigame, "CBallDropMinigame", 0);

namespace {

// Used both to register the field and to recognise it in OnNotification; the rebuild after a new
// text depends on the two names being equal.
constexpr const char* kBoardDescriptionField = "Board description";
constexpr const char* kBoardDescriptionHelp =
    "Description of the board. Your board will be generated automatically after changing this field.\n"
    "Legend:\n# - wall\n@ - ball\n_ - empty field";
constexpr const char* kBlockTextureHelp = "Name of the image file to be used as a texture for blocks in row.";
constexpr const char* kEdgeTextureHelp = "Name of the image file to be used as a texture for blocks in the edge in row.";
constexpr const char* kNotProperEvent = "OnNotProperBallReachedBottomRow";
// Shared by the shift of a row and by the moves of its balls, so a row and the balls it carries
// cover the same block in the same time.
constexpr float kBallDropFlightSeconds = 0.5f;
// The shift of a row number no row has: every column falls off its far end.
constexpr std::int64_t kNoFallRow = std::numeric_limits<std::int64_t>::min() / 4;

// Every object of the class at or below root, depth first, an object before its children.
template <class T>
void CollectBallDropObjects(CHierarchyObject& root, std::vector<CBallDropEntry<T>>& out) {
    if (std::shared_ptr<T> typed = DynamicCast<T>(root.GetSelf()))
        out.push_back(typed);
    for (CHierarchyObject* child : root.GetChildren())
        if (child != nullptr)
            CollectBallDropObjects(*child, out);
}

// The lister when the piece's "Connected Minigame" names it: what the reference's lock would
// answer then (the cached object, alive and in a hierarchy), read without a counted copy.
CBallDropMinigame* NamedLister(const reference_ptr<CBallDropMinigame>& reference,
                               const CBallDropEntry<CBallDropMinigame>& lister) {
    CBallDropMinigame* game = lister.Peek();
    return game != nullptr && reference.CachesSameObjectAs(lister.Weak()) && game->IsInHierarchy() ? game : nullptr;
}

// The minigame the reference gives; locked into keep only when it is not the lister.
CBallDropMinigame* ReferencedMinigame(const reference_ptr<CBallDropMinigame>& reference,
                                      const CBallDropEntry<CBallDropMinigame>& lister,
                                      std::shared_ptr<CBallDropMinigame>& keep) {
    if (CBallDropMinigame* game = NamedLister(reference, lister))
        return game;
    keep = reference.Lock();
    return keep.get();
}

// Gives counted references in a list of its own: callers move balls while they walk it, and a move
// that ends at once runs landing hooks that may change the board's own list.
template <class T>
std::vector<std::shared_ptr<T>> LiveBallDropEntries(const std::vector<CBallDropEntry<T>>& list) {
    std::vector<std::shared_ptr<T>> alive;
    alive.reserve(list.size());
    for (const CBallDropEntry<T>& entry : list)
        if (std::shared_ptr<T> object = entry.lock())
            alive.push_back(std::move(object));
    return alive;
}

bool AddTextureField(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name, std::uint16_t offset,
                     const char* help) {
    return ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(
                               SetFieldDescription(CreateStringField("", name, offset), help), kImageFileFilter)),
                           kFieldFlagFileName) != nullptr;
}

bool AddReported(const std::shared_ptr<CClassTypeInfo>& classInfo, const std::shared_ptr<CClassField>& field) {
    return ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr;
}

} // namespace

// CBDBlocksRow

bool CBDBlocksRow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBDBlocksRow;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddTextureField(classInfo, "Block Texture", VELTO_FIELD_OFFSET(C, blockTexture_), kBlockTextureHelp);
    // The call stands before "&& ok" so that it runs even after an earlier failure: the remaining
    // fields are still added and only the result turns false.
    ok = AddTextureField(classInfo, "Edge Block Texture", VELTO_FIELD_OFFSET(C, edgeBlockTexture_), kEdgeTextureHelp) &&
         ok;
    ok = AddReported(classInfo, CreateIntVectorField("", "Blocks In Row", VELTO_FIELD_OFFSET(C, blocks_))) && ok;
    ok = AddReported(classInfo, CreateIntField("", "Current Shift", VELTO_FIELD_OFFSET(C, currentShift_))) && ok;
    ok = AddReported(classInfo, CreateIntField("", "Row Number", VELTO_FIELD_OFFSET(C, rowNumber_))) && ok;
    ok = AddReported(classInfo, CreateReferenceField<CBallDropMinigame>("", "Connected Minigame",
                                                                        VELTO_FIELD_OFFSET(C, minigame_))) &&
         ok;
    return ok;
}

CBDBlocksRow::CBDBlocksRow() = default;
CBDBlocksRow::~CBDBlocksRow() = default;

// A row destroyed in mid-flight gets no landing to take it off the board's count, so it is taken
// off here; otherwise the count would stay one too high. The flag is cleared even when no board
// lists the row.
void CBDBlocksRow::Destroy() {
    if (CBallDropMinigame* game = lister_.Peek())
        game->CountFlight(flightCounted_, false);
    flightCounted_ = false;
    blocks_.clear();
    ClearBlocks();
    CPanel::Destroy();
}

void CBDBlocksRow::OnLoaded() {
    CPanel::OnLoaded();
    BuildBlocks();
}

void CBDBlocksRow::ClearBlocks() {
    for (const std::shared_ptr<IGfxImage2D>& image : blockImages_)
        RemoveGfxObject(image);
    blockImages_.clear();
}

// Makes one picture for each wall cell, spread evenly over the row's width; empty cells get none.
// With 4 cells and a width of 200 a block is 50 wide and cell 3 starts at 150. The size, cells,
// textures and layer are read now, so they have to be set before the call, and a later change of
// them shows only after another call.
void CBDBlocksRow::BuildBlocks() {
    ClearBlocks();
    const std::size_t count = blocks_.size();
    if (count == 0)
        return;
    const float width = GetWidth();
    const float blockWidth = width / static_cast<float>(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (blocks_[i] == 0)
            continue;
        const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
        const auto image = std::dynamic_pointer_cast<IGfxImage2D>(made);
        // An object that is not an image is taken out again, as blockImages_ would not hold it and
        // ClearBlocks could not remove it later. The pictures made so far stay.
        if (!image) {
            if (made)
                RemoveGfxObject(made);
            return;
        }
        const bool edge = i == 0 || i + 1 == count;
        image->SetImage(edge ? edgeBlockTexture_ : blockTexture_);
        image->SetBlendMode(static_cast<std::int32_t>(GetAlphaBlendMode()));
        image->SetMatrix(Matrix4::MakeTranslation({width * static_cast<float>(i) / static_cast<float>(count), 0.0f, 0.0f}));
        image->SetSize(blockWidth, GetHeight());
        image->SetOrder(static_cast<std::uint32_t>(GetLayer() + 1));
        image->SetVisible(IsVisible());
        blockImages_.push_back(image);
    }
}

// Moves the row sideways by one block. Only targetShift_ changes here; currentShift_ keeps the old
// value until the landing, so the column arithmetic goes on seeing the row where it started. A row
// without cells is left alone, which also avoids dividing by zero.
void CBDBlocksRow::ShiftOneBlock(bool left) {
    if (blocks_.empty())
        return;
    const float w = GetWidth() / static_cast<float>(blocks_.size());
    targetShift_ = currentShift_ + (left ? -1 : 1);
    const vec2 from = GetPosition();
    const vec2 to{from.x + (left ? -w : w), from.y};
    // When no flight starts, no landing will follow, so the row is put in place and the hook is
    // called by hand. That path is not counted as a flight; the hook's own uncounting then does
    // nothing.
    if (!FlyTo(from, to, kBallDropFlightSeconds, false, CObject2DFlight::kFixedTime)) {
        SetPosition(to);
        OnFlightFinishedHook();
    } else if (CBallDropMinigame* game = lister_.Peek()) {
        game->CountFlight(flightCounted_, true);
    }
}

// Commits the shift and, when this was the last piece in the air, lets the board go on. The row
// leaves the flight count before the busy test, and the shift is committed before the busy return,
// so a row that lands while balls still fly has its new shift ready for whichever piece lands
// last.
void CBDBlocksRow::OnFlightFinishedHook() {
    CPanel::OnFlightFinishedHook();
    if (CBallDropMinigame* game = lister_.Peek())
        game->CountFlight(flightCounted_, false);
    std::shared_ptr<CBallDropMinigame> keep;
    CBallDropMinigame* minigame = ReferencedMinigame(minigame_, lister_, keep);
    if (minigame == nullptr)
        return;
    currentShift_ = targetShift_;
    // Both calls below return at once while anything flies.
    if (minigame->IsBusy())
        return;
    // The board may so far be held by a plain pointer only. Finishing or an event can run actions
    // that delete it, so a counted reference is taken for the two calls.
    if (!keep)
        keep = lister_.lock();
    minigame->CheckResult();
    minigame->DropBalls();
}

void CBDBlocksRow::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGestureDrag); }

void CBDBlocksRow::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = kDragRenderGroup;
    const std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    // The board's dragging flag lets one row be dragged at a time, while dragged_ remembers that
    // it is this row. A refused start leaves both untouched, so the updates and the end that
    // follow it do nothing here.
    if (!minigame || minigame->IsDragging() || !minigame->AllowsDrag() || !minigame->IsInteractive() ||
        minigame->IsBusy())
        return;
    minigame->SetDragging(true);
    dragged_ = true;
    lastDrag_ = info.position;
}

void CBDBlocksRow::DragUpdate(SDragGestureEventInfo& info) {
    const std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    if (!minigame || !dragged_ || !minigame->IsDragging() || !minigame->AllowsDrag())
        return;
    // The row follows the pointer but stops at the shift limit, and its balls move by the distance
    // the row really went, not by dx. With 2 blocks of 50 the limit is 100: a row at 90 dragged by
    // 30 stops at 100 and its balls move 10. currentShift_ waits for DragEnd.
    const float dx = info.position.x - lastDrag_.x;
    lastDrag_ = info.position;
    const float limit = std::fabs(static_cast<float>(minigame->GetMaxRowShift()) * minigame->GetBlockSize());
    const vec2 old = GetPosition();
    float x = old.x + dx;
    x = x < -limit ? -limit : (x > limit ? limit : x);
    minigame->MoveBallsOfRow(x - old.x, rowNumber_);
    SetPosition({x, old.y});
}

void CBDBlocksRow::DragEnd(SDragGestureEventInfo&) {
    const std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    // Only the row whose drag start was taken ends the drag: another finger's row would
    // otherwise clear the guard and snap a shift it never made.
    if (!minigame || !dragged_)
        return;
    // The guard is released before the block size is looked at, so that a board with a useless
    // size cannot stay locked in a drag.
    dragged_ = false;
    minigame->SetDragging(false);
    const float b = minigame->GetBlockSize();
    // Written as a negation so that a NaN size is turned away along with zero and negative ones,
    // before the division below.
    if (!(b > 0.0f))
        return;
    const std::int32_t maxShift = minigame->GetMaxRowShift();
    const float limit = static_cast<float>(maxShift) * b;
    const vec2 old = GetPosition();
    // A stored position past the limit snaps as if dragged there; with a limit at the int
    // range the block and the limit differ by more than an int holds.
    const float reach = std::fabs(limit);
    const float x = std::clamp(old.x, -reach, reach);
    // Counts whole blocks from the left limit, rounded to the nearest. With blocks of 50, a
    // maximum of 2 and x at 30: (30 + 100) / 50 + 0.5 is 3.1, so k is 3, the shift 3 - 2 = 1 and
    // the snapped position 3 * 50 - 100 = 50. With a maximum of -2 the same x gives k = -1 and
    // again shift 1 and position 50.
    const auto k = SaturatingFloatToInt(std::floor((x + limit) / b + 0.5f));
    currentShift_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(k) - maxShift,
                                                                       std::numeric_limits<std::int32_t>::min(),
                                                                       std::numeric_limits<std::int32_t>::max()));
    const float snapped = static_cast<float>(k) * b - limit;
    minigame->MoveBallsOfRow(snapped - old.x, rowNumber_);
    SetPosition({snapped, old.y});
    // A drag makes no flight and so has no landing hook; the two steps a landing would take are
    // made here. The result comes first because a board it finishes must not drop its balls any
    // more.
    minigame->CheckResult();
    minigame->DropBalls();
}

// A cancelled drag snaps and counts like a finished one; the row does not go back to where it was
// picked up.
void CBDBlocksRow::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

// CBDBall

bool CBDBall::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBDBall;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(SetFieldDescription(CreateBoolField("", "Proper Ball", VELTO_FIELD_OFFSET(C, proper_)),
                                                      "Proper balls must reach the bottom row in order to finish the "
                                                      "game.")) != nullptr;
    ok = AddReported(classInfo, CreateIntField("", "Position In Row", VELTO_FIELD_OFFSET(C, positionInRow_))) && ok;
    ok = AddReported(classInfo, CreateIntField("", "Current Row", VELTO_FIELD_OFFSET(C, currentRow_))) && ok;
    ok = AddReported(classInfo, CreateReferenceField<CBallDropMinigame>("", "Connected Minigame",
                                                                        VELTO_FIELD_OFFSET(C, minigame_))) &&
         ok;
    ok = AddReported(classInfo, CreateIntField("", "Start Position In Row", VELTO_FIELD_OFFSET(C, startPositionInRow_))) &&
         ok;
    ok = AddReported(classInfo, CreateIntField("", "Start Current Row", VELTO_FIELD_OFFSET(C, startRow_))) && ok;
    ok = AddReported(classInfo, CreateVec2Field("", "Start Position", VELTO_FIELD_OFFSET(C, startPosition_))) && ok;
    return ok;
}

CBDBall::CBDBall() {
    // A pointer to an inherited method has the type of the class that declares it, so this holds
    // only while the ball has no OnNotification of its own. Adding one stops the build, and the
    // mark below must then be reconsidered.
    static_assert(std::is_same_v<decltype(&CBDBall::OnNotification), void (CPanel::*)(const std::shared_ptr<CClassField>&)>,
                  "a ball hears fields as a panel does");
    MarkPositionUnheard<CBDBall>();
}
CBDBall::~CBDBall() = default;

void CBDBall::Destroy() {
    if (CBallDropMinigame* game = lister_.Peek())
        game->CountFlight(flightCounted_, false);
    flightCounted_ = false;
    CPanel::Destroy();
}

// The ball rides along by one block while its row flies. Its cell counts within the row, so the
// pending place is simply the present one; the column changes through the row's shift. Both
// pending fields must still be set, as the landing would otherwise commit those of an earlier
// move.
void CBDBall::ShiftWithRow(bool left) {
    pendingRow_ = currentRow_;
    pendingCell_ = positionInRow_;
    const vec2 from = GetPosition();
    const float w = GetWidth();
    Fly({from.x + (left ? -w : w), from.y});
}

void CBDBall::Fly(const vec2& to) {
    // The flight object is made at the first move and handed over again at each later one, which
    // saves an allocation for each fall.
    if (!moveFlight_)
        moveFlight_ = std::make_shared<CObject2DFlight>();
    if (!FlyTo(GetPosition(), to, kBallDropFlightSeconds, false, CObject2DFlight::kFixedTime, moveFlight_)) {
        SetPosition(to);
        OnFlightFinishedHook();
    } else if (CBallDropMinigame* game = lister_.Peek()) {
        game->CountFlight(flightCounted_, true);
    }
}

// Takes the target's row and the cell within that row, not the column. The ball drops straight
// down, as its column stays the same: with a height of 50, going from row 1 to row 4 adds 150 to
// y. The distance is measured from currentRow_, which keeps the old row until the landing.
void CBDBall::FallTo(std::int32_t row, std::int32_t cell) {
    pendingRow_ = row;
    pendingCell_ = cell;
    const vec2 from = GetPosition();
    Fly({from.x, from.y + GetHeight() * static_cast<float>(row - currentRow_)});
}

bool CBDBall::IsInBottomRow(bool& proper) const {
    proper = proper_;
    const std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    if (!minigame)
        return false;
    // The sign test is needed as well: a row of -1, turned into an unsigned number and raised by
    // one, becomes 0 and would match a board with no rows.
    return static_cast<std::size_t>(currentRow_) + 1 == minigame->GetRowCount() && currentRow_ >= 0;
}

// The fall rule without the grid, used for a pass inside another pass and for boards the grid
// cannot hold. It walks down the ball's column to the first wall, then goes back up one row for
// each ball met, leaving room for those below. From row 0 with rows 1 to 3 open and a ball in row
// 3, last is 3, stacked is 1 and the target is row 2.
void CBDBall::TryFall() {
    const std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    const std::shared_ptr<CBDBlocksRow> row = minigame->FindRow(currentRow_);
    if (!row)
        return;
    const std::int32_t column = row->GetCurrentShift() + positionInRow_;
    const auto count = static_cast<std::int32_t>(minigame->GetRowCount());
    std::int32_t last = currentRow_;
    std::int32_t stacked = 0;
    for (std::int32_t i = currentRow_ + 1; i < count; ++i) {
        bool ballThere = false;
        const bool free = minigame->IsCellFree(i, column, ballThere);
        if (!free && !ballThere)
            break;
        if (ballThere)
            ++stacked;
        last = i;
    }
    const std::int32_t target = last - stacked;
    if (target <= currentRow_)
        return;
    const std::shared_ptr<CBDBlocksRow> targetRow = minigame->FindRow(target);
    if (!targetRow)
        return;
    // The column is turned back into a cell of the target row: cell 3 in a row shifted by 1 is
    // column 4, which is cell 5 in a row shifted by -1.
    FallTo(target, column - targetRow->GetCurrentShift());
}

void CBDBall::OnFlightFinishedHook() {
    CPanel::OnFlightFinishedHook();
    // Taken off the count before the busy test, so the last ball to land no longer counts itself
    // as flying and the pass can go on.
    if (CBallDropMinigame* game = lister_.Peek())
        game->CountFlight(flightCounted_, false);
    std::shared_ptr<CBallDropMinigame> keep;
    CBallDropMinigame* minigame = ReferencedMinigame(minigame_, lister_, keep);
    if (minigame == nullptr)
        return;
    // From here on the board sees the ball in its new place. This comes before the busy return,
    // since every landing has to commit its cell, not just the last one.
    positionInRow_ = pendingCell_;
    currentRow_ = pendingRow_;
    // Both calls below return at once while anything flies: all but a pass's last landing.
    if (minigame->IsBusy())
        return;
    if (!keep)
        keep = lister_.lock();
    minigame->CheckResult();
    minigame->DropBalls();
}

// CBDControllButton

bool CBDControllButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBDControllButton;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(
                  CreateReferenceField<CBDBlocksRow>("", "Connected Row", VELTO_FIELD_OFFSET(C, row_))) != nullptr;
    ok = AddReported(classInfo, CreateReferenceField<CBallDropMinigame>("", "Connected Minigame",
                                                                        VELTO_FIELD_OFFSET(C, minigame_))) &&
         ok;
    ok = AddReported(classInfo, CreateBoolField("", "Is Left", VELTO_FIELD_OFFSET(C, left_))) && ok;
    return ok;
}

CBDControllButton::CBDControllButton() = default;
CBDControllButton::~CBDControllButton() = default;

// Row may be null when the board could not make it; the button is then still shown, but MouseClick
// does nothing.
void CBDControllButton::Init(const std::shared_ptr<CBDBlocksRow>& row,
                             const std::shared_ptr<CBallDropMinigame>& minigame, bool left) {
    row_ = row;
    minigame_ = minigame;
    left_ = left;
}

void CBDControllButton::SetButtonTexture(const std::string& name) {
    // Through the properties, so each state's image is made again.
    for (const char* field : {"Texture Name (up)", "Texture Name (down)", "Texture Name (over)"})
        if (const auto property = FindProperty(field, ""))
            property->SetText(name);
}

void CBDControllButton::MouseClick(std::int32_t button, const vec2& position) {
    // Actions run by the base click may delete this button, and row_, minigame_ and left_ are
    // still read after it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CButton::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    // Locked after the base click, so a row or board that the click removed is found missing here
    // rather than used.
    const std::shared_ptr<CBDBlocksRow> row = row_.Lock();
    const std::shared_ptr<CBallDropMinigame> minigame = minigame_.Lock();
    if (!row || !minigame)
        return;
    if (minigame->IsInteractive() && !minigame->IsBusy())
        minigame->ShiftRow(row, left_);
}

// CBallDropMinigame

bool CBallDropMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBallDropMinigame;
    bool ok = classInfo->AddFunction(MakeFunctionDef("Reset", &C::ResetBoard)) != nullptr;
    CClassTypeInfo::BeginGroup("");
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    add(SetFieldDescription(CreateFloatField("", "Block Size", VELTO_FIELD_OFFSET(C, blockSize_)), "Description"));
    add(SetFieldDescription(CreateStringField("", kBoardDescriptionField, VELTO_FIELD_OFFSET(C, boardDescription_)),
                            kBoardDescriptionHelp));
    ok = AddTextureField(classInfo, "Block Texture", VELTO_FIELD_OFFSET(C, blockTexture_), kBlockTextureHelp) && ok;
    ok = AddTextureField(classInfo, "Edge Block Texture", VELTO_FIELD_OFFSET(C, edgeBlockTexture_), kEdgeTextureHelp) &&
         ok;
    ok = AddTextureField(classInfo, "Ball Texture", VELTO_FIELD_OFFSET(C, ballTexture_),
                         "Name of the image file to be used as a texture for balls.") &&
         ok;
    ok = AddTextureField(classInfo, "Button Texture", VELTO_FIELD_OFFSET(C, buttonTexture_),
                         "Name of the image file to be used as a texture for buttons.") &&
         ok;
    add(SetFieldDescription(CreateIntField("", "Max Row Shift", VELTO_FIELD_OFFSET(C, maxRowShift_)),
                            "The maximum shift of blocks in a row (number of blocks)."));
    add(SetFieldDescription(CreateBoolField("", "Allow Drag Controll", VELTO_FIELD_OFFSET(C, allowDrag_)),
                            "Set to false if you want to disable the drag mechanism."));
    ok = AddActionGroupField(classInfo, "Events", kNotProperEvent) != nullptr && ok;
    return ok;
}

CBallDropMinigame::CBallDropMinigame() = default;
CBallDropMinigame::~CBallDropMinigame() = default;

std::vector<std::shared_ptr<CBDBlocksRow>> CBallDropMinigame::GetRows() const { return LiveBallDropEntries(rows_); }
std::vector<std::shared_ptr<CBDBall>> CBallDropMinigame::GetBalls() const { return LiveBallDropEntries(balls_); }

void CBallDropMinigame::Destroy() {
    UnlistPieces();
    rows_.clear();
    balls_.clear();
    CBaseMinigame::Destroy();
}

// Only a new board text rebuilds the pieces here. They were given copies of the block size,
// textures and cells, so other changes reach them with the next GenerateBoard.
void CBallDropMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (field && field->GetName() == kBoardDescriptionField)
        GenerateBoard();
}

void CBallDropMinigame::OnEnter() {
    CBaseMinigame::OnEnter();
    DropBalls();
}

// Replaces the pieces with those of the board text. Outside a hierarchy nothing can be made and
// the call does nothing. The text is read in full before the old board is touched, which is why a
// refused text leaves that board in play. The balls stay where the text puts them: nothing is
// dropped until the board is entered or collected, or a move ends.
void CBallDropMinigame::GenerateBoard() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    BallDropBoard board;
    if (!ReadBallDropBoard(boardDescription_, board)) {
        VELTO_LOG(LogWarning, "Board of %s refused: more than %zu rows or cells in a row; the old board stays",
                  Quoted(GetName()).c_str(), kBallDropMaxRows);
        return;
    }
    const std::shared_ptr<CBallDropMinigame> self = DynamicCast<CBallDropMinigame>(GetSelf());
    // The old pieces are unlisted while the lists still lead to them; after the clearing below
    // they could no longer be reached, and their landings would still find this board.
    UnlistPieces();
    for (const char* name : {"Balls", "Rows", "Buttons"})
        if (const std::shared_ptr<CHierarchyObject> old = FindChild(name))
            hierarchy->DeleteObject(old);
    rows_.clear();
    balls_.clear();

    const std::shared_ptr<CClassTypeInfo>& groupClass = CGroup::StaticClassInfo();
    const std::shared_ptr<CHierarchyObject> ballGroup = hierarchy->NewObjectOfClass("Balls", groupClass, self);
    const std::shared_ptr<CHierarchyObject> rowGroup = hierarchy->NewObjectOfClass("Rows", groupClass, self);
    const std::shared_ptr<CHierarchyObject> buttonGroup = hierarchy->NewObjectOfClass("Buttons", groupClass, self);
    if (!ballGroup || !rowGroup || !buttonGroup)
        return;

    const float b = blockSize_;
    std::size_t nextBall = 0;
    for (std::size_t r = 0; r < board.rows.size(); ++r) {
        const auto rowNumber = static_cast<std::int32_t>(r);
        const float y = static_cast<float>(r) * b;
        // The balls come in reading order, so one index running on through the rows visits each of
        // them once. It advances past a ball that could not be made, too, so the names keep
        // matching the text.
        for (; nextBall < board.balls.size() && board.balls[nextBall].row == rowNumber; ++nextBall) {
            const BallDropBall& at = board.balls[nextBall];
            const auto ball = DynamicCast<CBDBall>(
                hierarchy->NewObjectOfClass("Ball" + std::to_string(nextBall), CBDBall::StaticClassInfo(), ballGroup));
            if (!ball)
                continue;
            const vec2 position{static_cast<float>(at.cell) * b, y};
            ball->SetWidth(b);
            ball->SetHeight(b);
            ball->SetPosition(position);
            ball->SetTexture(ballTexture_);
            ball->SetCell(rowNumber, at.cell);
            ball->SetStart(rowNumber, at.cell, position);
            ball->SetMinigame(self);
            balls_.push_back(ball);
        }
        const std::vector<std::int32_t>& cells = board.rows[r];
        const float width = static_cast<float>(cells.size()) * b;
        const auto row = DynamicCast<CBDBlocksRow>(
            hierarchy->NewObjectOfClass("Row" + std::to_string(r), CBDBlocksRow::StaticClassInfo(), rowGroup));
        if (row) {
            row->SetBlocks(cells);
            row->SetWidth(width);
            row->SetHeight(b);
            row->SetPosition({0.0f, y});
            row->SetBlockTextures(blockTexture_, edgeBlockTexture_);
            // Comes after the cells, size and textures, all of which BuildBlocks reads when it
            // makes the pictures.
            row->BuildBlocks();
            row->SetRowNumber(rowNumber);
            row->SetMinigame(self);
            rows_.push_back(row);
        }
        for (const bool left : {true, false}) {
            const auto button = DynamicCast<CBDControllButton>(hierarchy->NewObjectOfClass(
                (left ? "ControllButtonL" : "ControllButtonR") + std::to_string(r), CBDControllButton::StaticClassInfo(),
                buttonGroup));
            if (!button)
                continue;
            button->SetWidth(b);
            button->SetHeight(b);
            // The buttons stand just outside the row's ends: for 5 cells of 50 they are at x = -50
            // and x = 250. They are not moved when the row shifts.
            button->SetPosition({left ? -b : width, y});
            button->SetButtonTexture(buttonTexture_);
            button->Init(row, self, left);
        }
    }
    ListPieces();
}

void CBallDropMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CollectBoard();
}

void CBallDropMinigame::CollectBoard() {
    // Refilled, not appended: a board generated in this session is listed already.
    UnlistPieces();
    balls_.clear();
    rows_.clear();
    CollectBallDropObjects(*this, balls_);
    CollectBallDropObjects(*this, rows_);
    ListPieces();
    DropBalls();
}

// The flag belongs to the piece and tells whether it is in the count already, so starting a new
// flight before the old one landed, or uncounting twice, changes flying_ only once.
void CBallDropMinigame::CountFlight(bool& counted, bool flying) {
    if (counted == flying)
        return;
    counted = flying;
    flying_ += flying ? 1 : -1;
}

void CBallDropMinigame::Unlist(CBallDropEntry<CBallDropMinigame>& lister, bool& counted) {
    if (CBallDropMinigame* game = lister.Peek())
        game->CountFlight(counted, false);
    counted = false;
    lister = CBallDropEntry<CBallDropMinigame>{};
}

template <class Visit>
void CBallDropMinigame::ForEachListedPiece(const Visit& visit) const {
    for (const CBallDropEntry<CBDBall>& entry : balls_)
        if (CBDBall* ball = entry.Peek())
            visit(*ball);
    for (const CBallDropEntry<CBDBlocksRow>& entry : rows_)
        if (CBDBlocksRow* row = entry.Peek())
            visit(*row);
}

// Points each piece at this board and starts the flight count afresh. The first walk releases the
// pieces from whichever board listed them, so that board's count stays right as well. Pieces
// already in flight are counted at once, because their landings will uncount them. When the board
// cannot lock itself the pieces stay unlisted, and their hooks reach it through "Connected
// Minigame" instead.
void CBallDropMinigame::ListPieces() {
    ForEachListedPiece([](auto& piece) { Unlist(piece.lister_, piece.flightCounted_); });
    flying_ = 0;
    const std::shared_ptr<CBallDropMinigame> self = DynamicCast<CBallDropMinigame>(LockSelf());
    if (!self)
        return;
    ForEachListedPiece([&](auto& piece) {
        piece.lister_ = CBallDropEntry<CBallDropMinigame>(self);
        CountFlight(piece.flightCounted_, piece.IsFlightActive());
    });
}

// Lets go only of pieces that still point here; one that another board has listed since keeps that
// link and its place in that board's count.
void CBallDropMinigame::UnlistPieces() {
    ForEachListedPiece([this](auto& piece) {
        if (piece.lister_.Peek() == this)
            Unlist(piece.lister_, piece.flightCounted_);
    });
    flying_ = 0;
}

std::shared_ptr<CBDBlocksRow> CBallDropMinigame::FindRow(std::int32_t number) const {
    for (const CBallDropEntry<CBDBlocksRow>& entry : rows_)
        if (const std::shared_ptr<CBDBlocksRow> row = entry.lock(); row && row->GetRowNumber() == number)
            return row;
    return nullptr;
}

// Tells whether the column is open in the given row; ballThere separates a cell taken by a ball
// from a wall, as falling balls pass the first and stop at the second. Columns beyond the row's
// ends count as walls: 5 cells shifted by 1 cover columns 1 to 5, so column 0 is closed.
bool CBallDropMinigame::IsCellFree(std::int32_t rowNumber, std::int32_t column, bool& ballThere) const {
    ballThere = false;
    const std::shared_ptr<CBDBlocksRow> row = FindRow(rowNumber);
    if (!row)
        return false;
    const std::int64_t i = static_cast<std::int64_t>(column) - row->GetCurrentShift();
    const std::vector<std::int32_t>& blocks = row->GetBlocks();
    if (i < 0 || i >= static_cast<std::int64_t>(blocks.size()) || blocks[static_cast<std::size_t>(i)] != 0)
        return false;
    for (const CBallDropEntry<CBDBall>& entry : balls_) {
        const std::shared_ptr<CBDBall> ball = entry.lock();
        if (!ball)
            continue;
        // A ball whose row does not exist has no column to compare, and the answer is then the
        // same as for a wall.
        const std::shared_ptr<CBDBlocksRow> ballRow = FindRow(ball->GetCurrentRow());
        if (!ballRow)
            return false;
        if (ball->GetCurrentRow() == rowNumber && column == ball->GetPositionInRow() + ballRow->GetCurrentShift()) {
            ballThere = true;
            return false;
        }
    }
    return true;
}

// A shift beyond the limit is refused before anything moves: with a maximum of 2, a row at 2 can
// go left to 1 but not right to 3. The numbers are widened first because the absolute value of the
// smallest int does not fit in an int.
void CBallDropMinigame::ShiftRow(const std::shared_ptr<CBDBlocksRow>& row, bool left) {
    if (!row)
        return;
    const std::int32_t shift = row->GetCurrentShift() + (left ? -1 : 1);
    if (std::abs(static_cast<std::int64_t>(shift)) > std::abs(static_cast<std::int64_t>(maxRowShift_)))
        return;
    row->ShiftOneBlock(left);
    for (const std::shared_ptr<CBDBall>& ball : GetBalls())
        if (ball->GetCurrentRow() == row->GetRowNumber())
            ball->ShiftWithRow(left);
}

// Moves pictures only. The cells stay as they are, since they count within the row and the row
// moves by the same distance.
void CBallDropMinigame::MoveBallsOfRow(float dx, std::int32_t rowNumber) {
    for (const std::shared_ptr<CBDBall>& ball : GetBalls())
        if (ball->GetCurrentRow() == rowNumber) {
            const vec2 at = ball->GetPosition();
            ball->SetPosition({at.x + dx, at.y});
        }
}

// Starts the fall of each ball with room below it. Flying balls keep their old row and cell until
// they land, so one grid serves the whole pass and the order of the balls does not matter: with
// balls in rows 1 and 2 over an open row 3, the lower goes to 3 and the upper to 2, whichever is
// taken first.
void CBallDropMinigame::DropBalls() {
    // A finished board stays as it was left, also when a skip placed its balls.
    if (IsFinished() || IsBusy())
        return;
    // A move that ends at once (no flight) drops again from its hook: that inner call, and a
    // board the grid cannot hold, walk the balls one by one.
    if (dropping_ || !BuildFallGrid()) {
        for (const std::shared_ptr<CBDBall>& ball : GetBalls())
            ball->TryFall();
        return;
    }
    dropping_ = true;
    bool gridHolds = true;
    // By index, each entry read at its turn: starting a flight runs nothing else, and only a
    // move that ended at once runs a landing's hooks, which may change the list.
    for (std::size_t i = 0; i < balls_.size(); ++i) {
        CBDBall* ball = balls_[i].Peek();
        if (ball == nullptr)
            continue;
        if (!gridHolds) {
            // TryFall may end at once and run hooks that delete the ball, so it is held by a
            // counted reference during the call.
            const std::shared_ptr<CBDBall> held = balls_[i].lock();
            held->TryFall();
            continue;
        }
        const std::int32_t target = FallTarget(*ball);
        if (target < 0)
            continue;
        const std::int64_t column = fallShifts_[static_cast<std::size_t>(ball->GetCurrentRow())] + ball->GetPositionInRow();
        ball->FallTo(target, static_cast<std::int32_t>(column - fallShifts_[static_cast<std::size_t>(target)]));
        // The entry is read again because hooks may have removed the ball or shortened the list.
        // No flight means the ball has landed already and its cell has changed, so the grid is out
        // of date and is built anew for the rest of the pass.
        const CBDBall* still = i < balls_.size() ? balls_[i].Peek() : nullptr;
        if (still == nullptr || !still->IsFlightActive())
            gridHolds = BuildFallGrid();
    }
    // These are plain pointers, valid only during the pass, as rows may be deleted after it.
    fallRows_.clear();
    dropping_ = false;
}

// Lays the board out as bytes, one line per row number and as wide as the widest row: 0 open, 1 a
// wall, 2 a ball. The lines are indexed by cell, with the shifts kept beside them, so FallTarget
// can look up a column without searching rows and balls each time. False means the grid cannot
// stand for this board and the caller has to use TryFall.
bool CBallDropMinigame::BuildFallGrid() {
    const std::size_t count = rows_.size();
    fallRows_.assign(count, nullptr);
    std::size_t width = 0;
    for (const CBallDropEntry<CBDBlocksRow>& entry : rows_) {
        CBDBlocksRow* row = entry.Peek();
        if (row == nullptr)
            continue;
        const std::int32_t number = row->GetRowNumber();
        // Row numbers index the arrays here, so one outside 0 to count - 1 cannot be stored.
        // TryFall finds rows by number and has no such limit.
        if (number < 0 || static_cast<std::size_t>(number) >= count)
            return false;
        // The first row of a number is the one FindRow gives.
        if (fallRows_[static_cast<std::size_t>(number)] != nullptr)
            continue;
        width = std::max(width, row->GetBlocks().size());
        fallRows_[static_cast<std::size_t>(number)] = row;
    }
    fallWidth_ = width;
    fallGrid_.resize(count * width);
    fallShifts_.resize(count);
    for (std::size_t r = 0; r < count; ++r) {
        std::uint8_t* cells = fallGrid_.data() + r * width;
        const CBDBlocksRow* row = fallRows_[r];
        if (row == nullptr) {
            std::fill(cells, cells + width, std::uint8_t{1});
            // Subtracting this shift from a column gives an index far past the grid's width, which
            // FallTarget takes for a wall; the value is small enough in size that the subtraction
            // cannot overflow.
            fallShifts_[r] = kNoFallRow;
            continue;
        }
        fallShifts_[r] = row->GetCurrentShift();
        const std::vector<std::int32_t>& blocks = row->GetBlocks();
        const std::size_t size = blocks.size();
        std::size_t i = 0;
        // Eight cells to a step, read into a local first: the compiler makes vector compares of
        // it, which a loop writing bytes that may alias the row's numbers never gets.
        for (; i + 8 <= size; i += 8) {
            std::uint8_t eight[8];
            for (std::size_t k = 0; k < 8; ++k)
                eight[k] = blocks[i + k] != 0 ? 1 : 0;
            std::memcpy(cells + i, eight, sizeof eight);
        }
        for (; i < size; ++i)
            cells[i] = blocks[i] != 0 ? 1 : 0;
        // A row shorter than the widest is closed beyond its end: with a width of 6 and 4 cells,
        // bytes 4 and 5 become walls. It also overwrites what an earlier pass left there.
        std::fill(cells + size, cells + width, std::uint8_t{1});
    }
    for (const CBallDropEntry<CBDBall>& entry : balls_) {
        const CBDBall* ball = entry.Peek();
        if (ball == nullptr)
            continue;
        // A ball off every row leaves no cell free below anyone.
        const std::int32_t r = ball->GetCurrentRow();
        if (r < 0 || static_cast<std::size_t>(r) >= count || fallRows_[static_cast<std::size_t>(r)] == nullptr)
            return false;
        const std::int32_t i = ball->GetPositionInRow();
        if (i >= 0 && static_cast<std::size_t>(i) < width) {
            std::uint8_t& cell = fallGrid_[static_cast<std::size_t>(r) * width + static_cast<std::size_t>(i)];
            // A ball standing on a wall cell leaves the wall in place, in line with IsCellFree,
            // which tests the wall before it looks for balls.
            if (cell == 0)
                cell = 2;
        }
    }
    return true;
}

// TryFall's walk made on the grid; gives the row to fall to, or -1 when the ball stays. It needs
// the grid of the current pass and a ball on an existing row, which BuildFallGrid has checked.
std::int32_t CBallDropMinigame::FallTarget(const CBDBall& ball) const {
    const auto own = static_cast<std::size_t>(ball.GetCurrentRow());
    const std::int64_t column = fallShifts_[own] + ball.GetPositionInRow();
    std::size_t last = own;
    std::size_t stacked = 0;
    for (std::size_t r = own + 1; r < fallRows_.size(); ++r) {
        const std::int64_t i = column - fallShifts_[r];
        const std::uint8_t cell = i < 0 || i >= static_cast<std::int64_t>(fallWidth_)
                                      ? 1
                                      : fallGrid_[r * fallWidth_ + static_cast<std::size_t>(i)];
        if (cell == 1)
            break;
        if (cell == 2)
            ++stacked;
        last = r;
    }
    // This cannot go below the ball's own row: each ball counted in stacked has also moved last
    // down by one.
    const std::size_t target = last - stacked;
    if (target <= own || fallRows_[target] == nullptr)
        return -1;
    return static_cast<std::int32_t>(target);
}

// Judges the board only at rest. One improper ball in the bottom row outweighs all else: the event
// runs and the board is not finished, even with all proper balls down. Otherwise it finishes once
// no proper ball is left above the bottom row.
void CBallDropMinigame::CheckResult() {
    if (IsBusy())
        return;
    bool anyBall = false;
    bool allProperDown = true;
    bool improperDown = false;
    // NamedLister's test of this board, whose place in the hierarchy the loop's reads keep.
    const bool listed = IsInHierarchy();
    for (const CBallDropEntry<CBDBall>& entry : balls_) {
        const CBDBall* ball = entry.Peek();
        if (ball == nullptr)
            continue;
        anyBall = true;
        bool proper = ball->IsProper();
        // A ball naming this board answers from the board's own rows, as IsInBottomRow would.
        const bool named =
            listed && ball->lister_.Peek() == this && ball->minigame_.CachesSameObjectAs(ball->lister_.Weak());
        const bool down = named ? ball->currentRow_ >= 0 && static_cast<std::size_t>(ball->currentRow_) + 1 == rows_.size()
                                : ball->IsInBottomRow(proper);
        if (down && !proper)
            improperDown = true;
        if (proper && !down)
            allProperDown = false;
    }
    if (!anyBall) {
        Finish();
        return;
    }
    if (improperDown) {
        RunEventActions(kNotProperEvent);
        return;
    }
    if (allProperDown)
        Finish();
}

// Puts rows and balls back to their start without dropping anything. Each piece is stopped before
// its values are set, because a landing commits the pending cell or shift and would overwrite them
// if it came afterwards.
void CBallDropMinigame::ResetBoard() {
    for (const std::shared_ptr<CBDBlocksRow>& row : GetRows()) {
        row->StopAnimations();
        row->SetCurrentShift(0);
        row->SetPosition({0.0f, row->GetPosition().y});
    }
    for (const std::shared_ptr<CBDBall>& ball : GetBalls()) {
        ball->StopAnimations();
        ball->SetCell(ball->GetStartCurrentRow(), ball->GetStartPositionInRow());
        ball->SetPosition(ball->GetStartPosition());
    }
}

// Shows the solution by placing the proper balls in open cells of the bottom row, from left to
// right. The reset comes first, so the rows are unshifted and a column equals a cell. Improper
// balls keep their start places, as do proper ones for which no cell is left.
void CBallDropMinigame::Solve() {
    CBaseMinigame::Solve();
    ResetBoard();
    const auto bottom = static_cast<std::int32_t>(rows_.size()) - 1;
    const std::shared_ptr<CBDBlocksRow> row = FindRow(bottom);
    if (!row)
        return;
    const auto cells = static_cast<std::int32_t>(row->GetBlocks().size());
    std::int32_t k = 0;
    for (const std::shared_ptr<CBDBall>& ball : GetBalls()) {
        if (!ball->IsProper())
            continue;
        // k runs on from ball to ball, so a cell is tried once. For a bottom row "#__#" the first
        // ball passes the wall at 0 and takes 1, the next takes 2.
        while (k < cells) {
            bool ballThere = false;
            const bool free = IsCellFree(bottom, k, ballThere);
            ++k;
            if (!free)
                continue;
            // k has already moved past the cell that was tested, hence k - 1: for cell 1 in row 4
            // with blocks of 50 the ball goes to (50, 200).
            ball->SetPosition({static_cast<float>(k - 1) * blockSize_, static_cast<float>(bottom) * blockSize_});
            // The fields follow the picture, so a save and a re-entry keep the board solved.
            ball->SetCell(bottom, k - 1 - row->GetCurrentShift());
            break;
        }
    }
}

} // namespace Velto
