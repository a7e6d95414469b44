/*
 * Plays a puzzle in which two groups of blocks trade cells by way of one empty cell. While the
 * scene is being designed, GenerateBoard turns the layout fields into child blocks; at play,
 * InitMinigame has each board index those children into a grid of weak pointers. A click on a
 * block goes to its board, where TryMoveBlock swaps it with the empty block, updates the grid and
 * finishes the minigame if IsSolved agrees. The grid must be indexed before the first click,
 * because the empty block and the solved test are both read from it.
 */
#include "minigames/pack_a/jumping_blocks_minigame.h"

#include "core/log.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>
#include <cstdlib>

namespace Velto {

VELTO_RTTI_CLASS(CJumpingBlocksMinigame, CBaseMinigame, "CJumpingBlocksMinigame", 0);
VELTO_RTTI_CLASS(CJumpingBlocksBoard, CWidget, "CJumpingBlocksBoard", 0);
VELTO_RTTI_CLASS(CJumpingBlock, CPanel, "CJumpingBlock", 0);

namespace {

// Used both to register the field and to recognise it in OnNotification, so renaming it in one
// place alone would stop the generation.
constexpr const char* kGenerateBoardField = "Generate Board";
// Stored data cannot ask for a grid of millions of cells.
constexpr std::uint32_t kJumpingMaxSide = 64;

// Walks depth first with the parent ahead of its children, and tests the root itself too. Results
// are appended in tree order, which is the order in which ShowSolution hands out blocks and
// IndexBlocks settles rival claims to a cell.
template <class T>
void CollectJumpingObjects(CHierarchyObject& root, std::vector<std::shared_ptr<T>>& out) {
    if (std::shared_ptr<T> typed = DynamicCast<T>(root.GetSelf()))
        out.push_back(std::move(typed));
    for (CHierarchyObject* child : root.GetChildren())
        if (child != nullptr)
            CollectJumpingObjects(*child, out);
}

// Starts at the parent, so the object itself is never the answer. The nearest match wins, and the
// result is null when the chain ends without one.
template <class T>
std::shared_ptr<T> FindJumpingAncestor(const CHierarchyObject& object) {
    for (std::shared_ptr<CHierarchyObject> up = object.GetParent(); up; up = up->GetParent())
        if (std::shared_ptr<T> found = DynamicCast<T>(up))
            return found;
    return nullptr;
}

// Brings a stored side into 0..64: 7.6 gives 8, -3 gives 0 and 1000 gives 64.
std::uint32_t JumpingSide(float value) {
    const std::int32_t side = JumpingBlocksCell(value);
    // Tested before the cast: a negative side turned unsigned would be huge and come out as the
    // maximum instead of none.
    if (side <= 0)
        return 0;
    return static_cast<std::uint32_t>(side) > kJumpingMaxSide ? kJumpingMaxSide : static_cast<std::uint32_t>(side);
}

} // namespace

// Rounds half up by taking the floor of value + 0.5, so 2.5 gives 3, -0.5 gives 0 and -0.6 gives
// -1.
std::int32_t JumpingBlocksCell(float value) {
    // NaN stays NaN here. The negated comparison that follows is true for it as well, so it
    // becomes -1, which Inside rejects.
    const double rounded = std::floor(static_cast<double>(value) + 0.5);
    // Far outside any board either way, and no overflow in the conversion.
    if (!(rounded > -2147483648.0))
        return -1;
    if (rounded > 2147483647.0)
        return 2147483647;
    return static_cast<std::int32_t>(rounded);
}

// CJumpingBlocksMinigame

bool CJumpingBlocksMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

CJumpingBlocksMinigame::CJumpingBlocksMinigame() = default;
CJumpingBlocksMinigame::~CJumpingBlocksMinigame() = default;

void CJumpingBlocksMinigame::CollectBoards(std::vector<std::shared_ptr<CJumpingBlocksBoard>>& out) {
    CollectJumpingObjects(*this, out);
}

// The blocks come with the scene but the grid does not, so it is rebuilt here before a click can
// need it.
void CJumpingBlocksMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    std::vector<std::shared_ptr<CJumpingBlocksBoard>> boards;
    CollectBoards(boards);
    for (const std::shared_ptr<CJumpingBlocksBoard>& board : boards)
        board->IndexBlocks();
}

void CJumpingBlocksMinigame::Solve() {
    // Keeps the minigame alive through Finish and whatever it sets off, since the tree below is
    // still walked afterwards.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    Finish();
    std::vector<std::shared_ptr<CJumpingBlocksBoard>> boards;
    CollectBoards(boards);
    for (const std::shared_ptr<CJumpingBlocksBoard>& board : boards)
        board->ShowSolution();
}

// CJumpingBlocksBoard

bool CJumpingBlocksBoard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CJumpingBlocksBoard;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        // The registration stands to the left of "&& ok", so one failed field does not keep the
        // later ones from being added, while the result stays false.
        ok = ApplyFieldFlags(classInfo->AddField(SetFieldDescription(field, description)), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateVec2Field("", "Board Size", VELTO_FIELD_OFFSET(C, boardSize_)), "Size of the board", 0);
    add(CreateFloatField("", "Block Size", VELTO_FIELD_OFFSET(C, blockSize_)), "Size of a single block", 0);
    add(CreateVectorField<vec2>("", "First Group Fields", VELTO_FIELD_OFFSET(C, firstGroup_)),
        "Positions of blocks from the first group", 0);
    add(CreateVectorField<vec2>("", "Second Group Fields", VELTO_FIELD_OFFSET(C, secondGroup_)),
        "Positions of blocks from the second group", 0);
    add(CreateVec2Field("", "Empty Field", VELTO_FIELD_OFFSET(C, emptyField_)), "Positions of excluded Fields", 0);
    add(CreateFloatField("", "Padding", VELTO_FIELD_OFFSET(C, padding_)), "Free space between blocks", 0);
    add(SetFieldSecondText(CreateStringField("", "First Group Texture", VELTO_FIELD_OFFSET(C, firstTexture_)),
                           kImageFileFilter),
        "Name of the image files to be used as a textures for elements in first group.", kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Second Group Texture", VELTO_FIELD_OFFSET(C, secondTexture_)),
                           kImageFileFilter),
        "Name of the image files to be used as a textures for elements in second group.", kFieldFlagFileName);
    // Works as a button: setting it to true makes OnNotification generate the blocks and set it
    // back to false.
    add(CreateBoolField("", kGenerateBoardField, VELTO_FIELD_OFFSET(C, generate_)),
        "Change this value to regenerate board.", 0);
    return ok;
}

CJumpingBlocksBoard::CJumpingBlocksBoard() = default;
CJumpingBlocksBoard::~CJumpingBlocksBoard() = default;

std::uint32_t CJumpingBlocksBoard::GetColumns() const { return JumpingSide(boardSize_.x); }
std::uint32_t CJumpingBlocksBoard::GetRows() const { return JumpingSide(boardSize_.y); }

// The casts let one comparison reject both ends: -1 becomes 4294967295, far above the largest side
// of 64.
bool CJumpingBlocksBoard::Inside(std::int32_t column, std::int32_t row) const {
    return static_cast<std::uint32_t>(column) < GetColumns() && static_cast<std::uint32_t>(row) < GetRows();
}

// Offset of a cell from the board's origin. With blocks of 50 and a padding of 4 the pitch is 54,
// so column 3 starts at 162. The arguments are floats, which lets ShowSolution pass a stored field
// as it is.
vec2 CJumpingBlocksBoard::Pitch(float column, float row) const {
    const float pitch = padding_ + blockSize_;
    return vec2{pitch * column, pitch * row};
}

// Checks the grid's real size and not the board size, so a grid that has not been indexed yet
// gives null. A block that has since been destroyed also gives null, through the expired weak
// pointer.
std::shared_ptr<CJumpingBlock> CJumpingBlocksBoard::GetBlock(std::uint32_t column, std::uint32_t row) const {
    if (column >= grid_.size() || row >= grid_[column].size())
        return nullptr;
    return grid_[column][row].lock();
}

// The grid is addressed column first, as grid_[column][row]. Cells that remain within the new size
// keep their entries, so a caller that wants an empty grid clears it beforehand.
void CJumpingBlocksBoard::ResizeGrid() {
    grid_.resize(GetColumns());
    for (auto& column : grid_)
        column.resize(GetRows());
}

void CJumpingBlocksBoard::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field || field->GetName() != kGenerateBoardField || !generate_)
        return;
    // The board must outlive the generation, because its flag is written and a notification is
    // posted afterwards.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    GenerateBoard();
    // Cleared before the post, so that if the notification arrives here again, the test above ends
    // it without a second generation.
    generate_ = false;
    PostNotification(field);
}

void CJumpingBlocksBoard::Destroy() {
    for (auto& column : grid_)
        column.clear();
    grid_.clear();
    firstGroup_.clear();
    secondGroup_.clear();
    CWidget::Destroy();
}

void CJumpingBlocksBoard::CollectBlocks(std::vector<std::shared_ptr<CJumpingBlock>>& out) {
    CollectJumpingObjects(*this, out);
}

// Searches the ancestors on first use and keeps the result weakly, so the child does not hold its
// ancestor alive. A search that finds nothing leaves the pointer empty, and the next call searches
// again.
std::shared_ptr<CJumpingBlocksMinigame> CJumpingBlocksBoard::GetMinigame() {
    if (std::shared_ptr<CJumpingBlocksMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CJumpingBlocksMinigame> found = FindJumpingAncestor<CJumpingBlocksMinigame>(*this);
    minigame_ = found;
    return found;
}

// The cached block stays right through play, since a move changes the empty block's cell but not
// which object it is. The scan does not stop at a match: if there were several empty blocks, the
// last one in column order would be kept.
std::shared_ptr<CJumpingBlock> CJumpingBlocksBoard::GetEmptyBlock() {
    if (std::shared_ptr<CJumpingBlock> cached = emptyBlock_.lock())
        return cached;
    for (const auto& column : grid_)
        for (const std::weak_ptr<CJumpingBlock>& cell : column)
            if (const std::shared_ptr<CJumpingBlock> block = cell.lock(); block && block->GetBlockType() == CJumpingBlock::kEmpty)
                emptyBlock_ = block;
    return emptyBlock_.lock();
}

// Writes to the grid without a bounds check, so the caller must have sized the grid and tested the
// cell with Inside. The number advances even when the creation fails, so a name is not tried
// twice.
std::shared_ptr<CJumpingBlock> CJumpingBlocksBoard::MakeBlock(std::uint32_t& number, std::int32_t column,
                                                              std::int32_t row, std::int32_t type,
                                                              const std::string& texture) {
    const std::shared_ptr<CJumpingBlock> block =
        DynamicCast<CJumpingBlock>(CreateChild("CJumpingBlock", "JumpingBlock" + std::to_string(number)));
    ++number;
    if (!block)
        return nullptr;
    if (type != CJumpingBlock::kEmpty)
        block->SetTexture(texture);
    block->SetWidth(blockSize_);
    block->SetHeight(blockSize_);
    block->SetPosition(Pitch(static_cast<float>(column), static_cast<float>(row)));
    // The empty cell is a real block that is merely hidden. It needs a position and a cell of its
    // own, because a move is a swap with it.
    if (type == CJumpingBlock::kEmpty)
        block->SetVisible(false);
    block->SetCell(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    block->SetBlockType(type);
    grid_[static_cast<std::uint32_t>(column)][static_cast<std::uint32_t>(row)] = block;
    return block;
}

// Replaces the blocks under the board with new ones made from the layout. The old blocks and the
// references to them go first, then the grid is sized, since MakeBlock stores straight into it.
void CJumpingBlocksBoard::GenerateBoard() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Gathered into a list first, so that the deletions do not change the tree while it is being
    // walked.
    std::vector<std::shared_ptr<CJumpingBlock>> old;
    CollectBlocks(old);
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        for (const std::shared_ptr<CJumpingBlock>& block : old)
            hierarchy->DeleteObject(block);
    old.clear();
    for (auto& column : grid_)
        column.clear();
    grid_.clear();
    // Without this, an old empty block that something else still holds would go on being returned
    // by GetEmptyBlock.
    emptyBlock_.reset();
    ResizeGrid();
    // Counts on through both groups and the empty block, so the names differ. With three blocks in
    // each group, all inside the board, the empty one is JumpingBlock6.
    std::uint32_t number = 0;
    const auto group = [&](const std::vector<vec2>& fields, std::int32_t type, const std::string& texture) {
        for (const vec2& field : fields) {
            const std::int32_t x = JumpingBlocksCell(field.x);
            const std::int32_t y = JumpingBlocksCell(field.y);
            if (Inside(x, y))
                MakeBlock(number, x, y, type, texture);
        }
    };
    group(firstGroup_, CJumpingBlock::kFirstGroup, firstTexture_);
    group(secondGroup_, CJumpingBlock::kSecondGroup, secondTexture_);
    const std::int32_t ex = JumpingBlocksCell(emptyField_.x);
    const std::int32_t ey = JumpingBlocksCell(emptyField_.y);
    if (Inside(ex, ey))
        MakeBlock(number, ex, ey, CJumpingBlock::kEmpty, std::string());
}

// Rebuilds the grid from the cell stored in each block. When two blocks claim one cell, the first
// in tree order keeps it. Blocks whose cell lies outside the board are left out, and entries that
// are still alive survive a second call.
void CJumpingBlocksBoard::IndexBlocks() {
    std::vector<std::shared_ptr<CJumpingBlock>> blocks;
    CollectBlocks(blocks);
    ResizeGrid();
    for (const std::shared_ptr<CJumpingBlock>& block : blocks) {
        const std::uint32_t x = block->GetColumn();
        const std::uint32_t y = block->GetRow();
        if (x < GetColumns() && y < GetRows() && !grid_[x][y].lock())
            grid_[x][y] = block;
    }
}

// Does nothing unless the minigame is active and unfinished and an empty block exists. A move
// swaps the two blocks in three places that must agree: position, stored cell and grid.
void CJumpingBlocksBoard::TryMoveBlock(const std::shared_ptr<CJumpingBlock>& block) {
    const std::shared_ptr<CJumpingBlocksMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsActive() || minigame->IsFinished() || !block)
        return;
    const std::shared_ptr<CJumpingBlock> empty = GetEmptyBlock();
    if (!empty)
        return;
    // Both cells are copied before the swap, because the grid update below needs the old values
    // after SetCell has overwritten them.
    const auto ex = static_cast<std::int32_t>(empty->GetColumn());
    const auto ey = static_cast<std::int32_t>(empty->GetRow());
    const auto bx = static_cast<std::int32_t>(block->GetColumn());
    const auto by = static_cast<std::int32_t>(block->GetRow());
    // With the empty cell at column 3, a block in the same row moves from column 1, at distance 2,
    // but not from column 0. What lies between is not looked at. The subtraction is done in 64
    // bits because the stored cells can hold any 32-bit value.
    const bool alongRow = ey == by && std::abs(static_cast<std::int64_t>(ex) - bx) <= 2;
    const bool alongColumn = ex == bx && std::abs(static_cast<std::int64_t>(ey) - by) <= 2;
    if (!alongRow && !alongColumn)
        return;
    // Saved before the empty block takes over the clicked block's position, which would otherwise
    // be lost to the swap.
    const vec2 emptyAt = empty->GetPosition();
    empty->SetPosition(block->GetPosition());
    empty->SetCell(block->GetColumn(), block->GetRow());
    block->SetPosition(emptyAt);
    block->SetCell(static_cast<std::uint32_t>(ex), static_cast<std::uint32_t>(ey));
    // Cells outside the grid (a block moved by hand) stay out of it.
    if (static_cast<std::uint32_t>(ex) < grid_.size() && static_cast<std::uint32_t>(ey) < grid_[ex].size())
        grid_[ex][ey] = block;
    if (static_cast<std::uint32_t>(bx) < grid_.size() && static_cast<std::uint32_t>(by) < grid_[bx].size())
        grid_[bx][by] = empty;
    // Asked last, because IsSolved reads the grid and must see both updated entries.
    if (IsSolved())
        minigame->Finish();
}

// Each listed cell of one group must hold a block of the other. With the first group at columns 0
// and 1, the empty cell at 2 and the second group at 3 and 4, the solved row reads 2 2 0 1 1 in
// block types.
bool CJumpingBlocksBoard::IsSolved() const {
    const auto holds = [&](const std::vector<vec2>& fields, std::int32_t wanted) {
        for (const vec2& field : fields) {
            const std::int32_t x = JumpingBlocksCell(field.x);
            const std::int32_t y = JumpingBlocksCell(field.y);
            // GenerateBoard makes no block for such a field, so requiring one here would leave the
            // puzzle without a solution.
            if (!Inside(x, y))
                continue;
            const std::shared_ptr<CJumpingBlock> block = GetBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            if (!block || block->GetBlockType() != wanted)
                return false;
        }
        return true;
    };
    return holds(firstGroup_, CJumpingBlock::kSecondGroup) && holds(secondGroup_, CJumpingBlock::kFirstGroup);
}

// Moves the widgets only: the blocks' stored cells and the grid keep the state in which play
// ended.
void CJumpingBlocksBoard::ShowSolution() {
    std::vector<std::shared_ptr<CJumpingBlock>> blocks;
    CollectBlocks(blocks);
    const auto place = [&](const std::vector<vec2>& fields, std::int32_t type) {
        // Runs through the blocks once for each group and steps past a block once it is placed, so
        // no block is used for two fields. If the blocks run out, the remaining fields are
        // skipped.
        std::size_t cursor = 0;
        for (const vec2& field : fields) {
            while (cursor < blocks.size() && blocks[cursor]->GetBlockType() != type)
                ++cursor;
            if (cursor == blocks.size())
                return;
            blocks[cursor]->SetPosition(Pitch(field.x, field.y));
            ++cursor;
        }
    };
    place(firstGroup_, CJumpingBlock::kSecondGroup);
    place(secondGroup_, CJumpingBlock::kFirstGroup);
}

// CJumpingBlock

bool CJumpingBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CJumpingBlock;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    // These three carry a block's type and cell from the generation to IndexBlocks. The cached
    // board pointer is not registered and is found again when needed.
    add(CreateIntField("", "Block type", VELTO_FIELD_OFFSET(C, blockType_)));
    add(CreateUIntField("", "Board position X", VELTO_FIELD_OFFSET(C, column_)));
    add(CreateUIntField("", "Board position Y", VELTO_FIELD_OFFSET(C, row_)));
    return ok;
}

CJumpingBlock::CJumpingBlock() = default;
CJumpingBlock::~CJumpingBlock() = default;

// Caches the nearest board above the block in the same way as the board caches its minigame.
std::shared_ptr<CJumpingBlocksBoard> CJumpingBlock::GetBoard() {
    if (std::shared_ptr<CJumpingBlocksBoard> cached = board_.lock())
        return cached;
    std::shared_ptr<CJumpingBlocksBoard> found = FindJumpingAncestor<CJumpingBlocksBoard>(*this);
    board_ = found;
    return found;
}

void CJumpingBlock::MouseClick(std::int32_t button, const vec2& position) {
    // The click may set off the finish of the minigame, so the block holds itself until the call
    // returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    if (const std::shared_ptr<CJumpingBlocksBoard> board = GetBoard())
        board->TryMoveBlock(DynamicCast<CJumpingBlock>(GetSelf()));
}

} // namespace Velto
