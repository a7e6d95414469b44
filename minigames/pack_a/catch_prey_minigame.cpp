/*
 * Plays a turn-based chase on a board of offset rows: the player locks a free block, then the prey
 * steps towards the nearest border block it can reach. A click goes from
 * CCatchPreyBlock::MouseClick to SelectBlock, which holds the choice in selection_ until
 * OnSelectObjectScenarioEnd locks the block, asks FindEscapePath for the prey's step and decides
 * between a win, a game over and another turn. Blocks store their own cell and type, and grid_ is
 * an index of weak references that IndexBlocks rebuilds from them. The search works on a cache of
 * plain addresses, so changes to grid_ must clear cellsValid_.
 */
#include "minigames/pack_a/catch_prey_minigame.h"

#include "core/log.h"
#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CCatchPreyBlock, CPanel, "CCatchPreyBlock", 0);
VELTO_RTTI_CLASS(CCatchPreyMinigame, CBaseMinigame, "CCatchPreyMinigame", 0);

namespace {

constexpr std::int32_t kLeftButtonIndex = 0;
constexpr std::int32_t kTouchIndex = 3;
constexpr const char* kSelectEnd = "OnSelectObjectScenarioEnd";
constexpr const char* kGameOverEnd = "OnGameOverScenarioEnd";
// These have to match the field names given in RegisterMembers, since OnNotification deals a new
// board when one of them changes. Blocks Locked At Start isn't among them, so changing it takes
// effect at the next deal.
constexpr const char* kLayoutFields[] = {"Board Width", "Board Height", "Block size", "Row Horizontal Shift",
                                         "Row Vertical Shift"};

// A field's name may carry its group in front, "group.name".
bool IsLayoutField(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::string_view bare = dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
    for (const char* layout : kLayoutFields)
        if (bare == layout)
            return true;
    return false;
}

// Offset rows: an odd row stands half a block to the right, so its upper and lower
// neighbours lie one column further right than an even row's.
struct HexStep {
    std::int32_t evenColumn;
    std::int32_t oddColumn;
    std::int32_t row;
};
// The six steps go round the block, so consecutive directions are adjacent cells. Direction 0
// leads from column 2, row 2 to column 1, row 1, but from column 2, row 3 to column 2, row 2. The
// order also settles ties in FindEscapePath, so reordering the entries changes the prey's moves.
constexpr HexStep kHexSteps[6] = {{-1, 0, -1}, {0, 1, -1}, {1, 1, 0}, {0, 1, 1}, {-1, 0, 1}, {-1, -1, 0}};

// Goes through the whole subtree, parents before children, so blocks are found even outside the
// elements group. The strong references in out keep them alive while the caller deletes some.
void CollectPreyBlocks(CHierarchyObject& object, std::vector<std::shared_ptr<CCatchPreyBlock>>& out) {
    if (std::shared_ptr<CCatchPreyBlock> block = DynamicCast<CCatchPreyBlock>(object.GetSelf()))
        out.push_back(std::move(block));
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectPreyBlocks(*child, out);
}

} // namespace

// CCatchPreyBlock

bool CCatchPreyBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCatchPreyBlock;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // The field is added before ok is tested, so one failure doesn't stop the later fields
        // from being registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateUIntField("", "BoardPositionX", VELTO_FIELD_OFFSET(C, column_)));
    add(CreateUIntField("", "BoardPositionY", VELTO_FIELD_OFFSET(C, row_)));
    add(CreateIntField("", "BlockType", VELTO_FIELD_OFFSET(C, blockType_)));
    return ok;
}

CCatchPreyBlock::CCatchPreyBlock() = default;
CCatchPreyBlock::~CCatchPreyBlock() = default;

// Finds the nearest minigame above the block and remembers it weakly, so the block doesn't keep
// its minigame alive. A failed search stores an empty reference and is repeated at the next call.
std::shared_ptr<CCatchPreyMinigame> CCatchPreyBlock::GetMinigame() {
    if (std::shared_ptr<CCatchPreyMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CCatchPreyMinigame> found;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up && !found; up = up->GetParent())
        found = DynamicCast<CCatchPreyMinigame>(up);
    minigame_ = found;
    return found;
}

void CCatchPreyBlock::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    if (button != kLeftButtonIndex && button != kTouchIndex)
        return;
    const std::shared_ptr<CCatchPreyMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsActive() || minigame->IsFinished() || blockType_ != kFree)
        return;
    minigame->SelectBlock(DynamicCast<CCatchPreyBlock>(GetSelf()));
}

// CCatchPreyMinigame

bool CCatchPreyMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCatchPreyMinigame;
    bool ok = classInfo->AddFunction(MakeFunctionDef(kSelectEnd, &C::OnSelectObjectScenarioEnd)) != nullptr;
    ok = classInfo->AddFunction(MakeFunctionDef(kGameOverEnd, &C::OnGameOverScenarioEnd)) != nullptr && ok;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(SetFieldDescription(field, description)), flags) != nullptr && ok;
    };
    const auto texture = [&](const char* name, std::uint16_t offset, const char* description) {
        add(SetFieldSecondText(CreateStringField("Textures", name, offset), kImageFileFilter), description,
            kFieldFlagFileName);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateVec2Field("", "Block size", VELTO_FIELD_OFFSET(C, blockSize_)), "Size of a single block.", 0);
    add(CreateFloatField("Row Shift", "Row Horizontal Shift", VELTO_FIELD_OFFSET(C, rowShiftX_)),
        "Horizontal shift between first and second row.", 0);
    add(CreateFloatField("Row Shift", "Row Vertical Shift", VELTO_FIELD_OFFSET(C, rowShiftY_)),
        "Additional vertical shift between rows.", 0);
    add(CreateUIntField("", "Board Width", VELTO_FIELD_OFFSET(C, boardWidth_)), "Number of blocks in a row.", 0);
    add(CreateUIntField("", "Board Height", VELTO_FIELD_OFFSET(C, boardHeight_)), "Number of rows on board.", 0);
    texture("Normal Block Texture", VELTO_FIELD_OFFSET(C, normalTexture_),
            "Name of the image file to be used as a texture for normal blocks.");
    texture("Locked Block Texture", VELTO_FIELD_OFFSET(C, lockedTexture_),
            "Name of the image file to be used as a texture for locked blocks.");
    texture("Runaway Block Texture", VELTO_FIELD_OFFSET(C, preyTexture_),
            "Name of the image file to be used as a texture for runaway block.");
    add(CreateUIntField("", "Blocks Locked At Start", VELTO_FIELD_OFFSET(C, lockedAtStart_)),
        "Number of random blocks that should be locked at start (at most one draw for each block).", 0);
    add(CreateReferenceField<CScenario>("", "Select Object Scenario", VELTO_FIELD_OFFSET(C, selectScenario_)),
        "Scenario that should be played when player presses a normal block", 0);
    add(CreateReferenceField<CWidget>("", "Select Object Group", VELTO_FIELD_OFFSET(C, selectGroup_)),
        "A widget which should be moved to the position of block pressed by player before playing the Select "
        "Object Scenario.",
        0);
    add(CreateReferenceField<CScenario>("", "Game Over Scenario", VELTO_FIELD_OFFSET(C, gameOverScenario_)),
        "Scenario that should be played when player fails to catch the prey", 0);
    return ok;
}

CCatchPreyMinigame::CCatchPreyMinigame() = default;
CCatchPreyMinigame::~CCatchPreyMinigame() = default;

void CCatchPreyMinigame::Destroy() {
    for (auto& column : grid_)
        column.clear();
    grid_.clear();
    queue_.clear();
    CBaseMinigame::Destroy();
}

// Writes the limit back into the fields, so later loops, products and index checks work with the
// reduced size. A side equal to the limit is kept, and zero is left to the callers.
void CCatchPreyMinigame::ClampBoardSize() {
    for (std::uint32_t* side : {&boardWidth_, &boardHeight_}) {
        if (*side <= kMaxBoardSide)
            continue;
        LogMessage(LogWarning, __FILE__, __LINE__, __func__, "%s: a board side of %u is taken as %u",
                   GetName().c_str(), *side, kMaxBoardSide);
        *side = kMaxBoardSide;
    }
}

void CCatchPreyMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    ClampBoardSize();
}

void CCatchPreyMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    // A new size or spacing deals the whole board again, so locked blocks and the prey's position
    // are not kept.
    if (field && IsLayoutField(field->GetName()))
        GenerateBoard();
}

void CCatchPreyMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (const std::shared_ptr<CScenario> scenario = selectScenario_.Lock())
        scenario->ConnectTriggerOnce("OnEnd", self, kSelectEnd, false);
    if (const std::shared_ptr<CScenario> scenario = gameOverScenario_.Lock())
        scenario->ConnectTriggerOnce("OnEnd", self, kGameOverEnd, false);
    CollectBoard();
}

// Looks among direct children only and creates the group when none has the name. GenerateBoard
// still allows for a null result and then adds no blocks.
std::shared_ptr<CHierarchyObject> CCatchPreyMinigame::ElementsGroup() {
    for (CHierarchyObject* child : GetChildren())
        if (child != nullptr && child->GetName() == kElementsGroup)
            return child->GetSelf();
    return CreateChild("CGroup", kElementsGroup);
}

// Rebuilds grid_ from the cells stored in the blocks, column first and then row. With deleteStray,
// blocks outside the board are removed: after a change from 8 to 6 columns, those in columns 6 and
// 7 go. Without it they stay in the hierarchy but out of the grid.
void CCatchPreyMinigame::IndexBlocks(bool deleteStray) {
    ClampBoardSize();
    std::vector<std::shared_ptr<CCatchPreyBlock>> blocks;
    CollectPreyBlocks(*this, blocks);
    grid_.assign(boardWidth_, std::vector<std::weak_ptr<CCatchPreyBlock>>(boardHeight_));
    cellsValid_ = false;
    CHierarchy* hierarchy = GetOwningHierarchy();
    for (const std::shared_ptr<CCatchPreyBlock>& block : blocks) {
        if (block->column_ < boardWidth_ && block->row_ < boardHeight_)
            grid_[block->column_][block->row_] = block;
        else if (deleteStray && hierarchy != nullptr)
            hierarchy->DeleteObject(block);
    }
    // A search queues a block at most once, so this capacity keeps it from allocating. The cast
    // widens the product before the multiplication.
    queue_.reserve(static_cast<std::size_t>(boardWidth_) * boardHeight_);
}

void CCatchPreyMinigame::CollectBoard() {
    ElementsGroup();
    IndexBlocks(false);
    prey_.reset();
    selection_.reset();
    for (const auto& column : grid_)
        for (const std::weak_ptr<CCatchPreyBlock>& cell : column)
            if (const std::shared_ptr<CCatchPreyBlock> block = cell.lock(); block && block->blockType_ == CCatchPreyBlock::kPrey)
                prey_ = block;
    // The emptiness tests also guard the grid_[0] access below: a board with a zero side has no
    // middle block.
    if (prey_.lock() || grid_.empty() || grid_[0].empty())
        return;
    // A board stored without blocks (a scene written by hand) is dealt as the editor deals one.
    bool anyBlock = false;
    for (const auto& column : grid_)
        for (const std::weak_ptr<CCatchPreyBlock>& cell : column)
            anyBlock = anyBlock || !cell.expired();
    if (!anyBlock) {
        GenerateBoard();
        return;
    }
    // A stored board without its prey (a damaged save or scene) could never be won: the prey
    // goes where a deal puts it, on the middle block.
    if (const std::shared_ptr<CCatchPreyBlock> middle = grid_[grid_.size() / 2][grid_[0].size() / 2].lock()) {
        LogMessage(LogWarning, __FILE__, __LINE__, __func__, "%s: the board holds no prey; it starts on the middle block",
                   GetName().c_str());
        Show(*middle, CCatchPreyBlock::kPrey);
        prey_ = middle;
    }
}

// Type and texture change together, so what the player sees agrees with what the search reads. A
// type other than locked or prey gets the normal texture.
void CCatchPreyMinigame::Show(CCatchPreyBlock& block, std::int32_t type) {
    block.blockType_ = type;
    block.SetTexture(type == CCatchPreyBlock::kLocked ? lockedTexture_
                     : type == CCatchPreyBlock::kPrey ? preyTexture_
                                                       : normalTexture_);
}

// Deals a fresh board in passes: index the blocks and drop stray ones, fill empty cells, place
// everything as free, lock random blocks, then set the prey. Existing blocks are reused.
void CCatchPreyMinigame::GenerateBoard() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::shared_ptr<CHierarchyObject> group = ElementsGroup();
    IndexBlocks(true);
    prey_.reset();
    selection_.reset();
    for (std::uint32_t x = 0; x < boardWidth_; ++x) {
        for (std::uint32_t y = 0; y < boardHeight_; ++y) {
            if (grid_[x][y].lock() || !group)
                continue;
            const std::string name = "Element_" + std::to_string(x) + "_" + std::to_string(y);
            grid_[x][y] = DynamicCast<CCatchPreyBlock>(group->CreateChild("CCatchPreyBlock", name));
            cellsValid_ = false;
        }
    }
    // A zero side would make freeBlocks wrap around and the random column or row divide by zero.
    if (boardWidth_ == 0 || boardHeight_ == 0)
        return;
    const float shift = std::fabs(rowShiftX_);
    for (std::uint32_t x = 0; x < boardWidth_; ++x) {
        for (std::uint32_t y = 0; y < boardHeight_; ++y) {
            const std::shared_ptr<CCatchPreyBlock> block = grid_[x][y].lock();
            if (!block)
                continue;
            block->SetBoardPosition(x, y);
            block->SetWidth(blockSize_.x);
            block->SetHeight(blockSize_.y);
            block->SetPivotInCenter(true);
            // Odd rows move right by the size of the shift, whatever its sign. With blocks of 40
            // by 40, a horizontal shift of 20 and a vertical one of -5, column 2, row 3 lands at x
            // 20 + 80 = 100 and y 35 * 3 = 105.
            block->SetPosition(vec2{((y & 1u) != 0 ? shift : 0.0f) + static_cast<float>(x) * blockSize_.x,
                                    (blockSize_.y + rowShiftY_) * static_cast<float>(y)});
            Show(*block, CCatchPreyBlock::kFree);
        }
    }
    // A stored count is unbounded: more draws than blocks beside the prey lock nothing more.
    const std::uint64_t freeBlocks = static_cast<std::uint64_t>(boardWidth_) * boardHeight_ - 1;
    const std::uint64_t draws = std::min<std::uint64_t>(lockedAtStart_, freeBlocks);
    // Draws may hit the same cell twice, or the middle one, which becomes the prey afterwards, so
    // fewer blocks than draws can end up locked.
    for (std::uint64_t draw = 0; draw < draws; ++draw) {
        const std::uint32_t column = static_cast<std::uint32_t>(EngineRand()) % boardWidth_;
        const std::uint32_t row = static_cast<std::uint32_t>(EngineRand()) % boardHeight_;
        if (const std::shared_ptr<CCatchPreyBlock> block = grid_[column][row].lock())
            Show(*block, CCatchPreyBlock::kLocked);
    }
    // The prey is set last so that it replaces a lock drawn on the middle block. On an 8 by 8
    // board that is column 4, row 4.
    if (const std::shared_ptr<CCatchPreyBlock> middle = grid_[boardWidth_ / 2][boardHeight_ / 2].lock()) {
        Show(*middle, CCatchPreyBlock::kPrey);
        prey_ = middle;
    }
}

std::shared_ptr<CCatchPreyBlock> CCatchPreyMinigame::GetBlock(std::uint32_t column, std::uint32_t row) const {
    if (column >= grid_.size() || row >= grid_[column].size())
        return nullptr;
    return grid_[column][row].lock();
}

std::shared_ptr<CCatchPreyBlock> CCatchPreyMinigame::GetNeighbour(const std::shared_ptr<CCatchPreyBlock>& block,
                                                                  std::int32_t direction) const {
    return block ? NeighbourOf(*block, direction) : nullptr;
}

// Signed 64-bit arithmetic lets a step off the board at column or row 0 show as a negative number.
// The far edges aren't checked here, so callers compare the result with the grid size. On false
// both outputs stay unchanged.
bool CCatchPreyMinigame::NeighbourCell(const CCatchPreyBlock& block, std::int32_t direction, std::size_t& column,
                                       std::size_t& row) {
    if (direction < 0 || direction > 5)
        return false;
    const HexStep& step = kHexSteps[direction];
    const std::int64_t x =
        static_cast<std::int64_t>(block.column_) + ((block.row_ & 1u) != 0 ? step.oddColumn : step.evenColumn);
    const std::int64_t y = static_cast<std::int64_t>(block.row_) + step.row;
    if (x < 0 || y < 0)
        return false;
    column = static_cast<std::size_t>(x);
    row = static_cast<std::size_t>(y);
    return true;
}

std::shared_ptr<CCatchPreyBlock> CCatchPreyMinigame::NeighbourOf(const CCatchPreyBlock& block,
                                                                 std::int32_t direction) const {
    std::size_t column = 0, row = 0;
    if (!NeighbourCell(block, direction, column, row))
        return nullptr;
    return GetBlock(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
}

bool CCatchPreyMinigame::IsOnBorder(const std::shared_ptr<CCatchPreyBlock>& block) const {
    return block && IsOnBorder(*block);
}

bool CCatchPreyMinigame::IsOnBorder(const CCatchPreyBlock& block) const {
    // The comparison is written as a 64-bit addition so that neither a zero side nor a huge index
    // wraps. With a width of 8, columns 0 and 7 are border columns.
    return block.column_ == 0 || block.row_ == 0 || static_cast<std::uint64_t>(block.column_) + 1 >= boardWidth_ ||
           static_cast<std::uint64_t>(block.row_) + 1 >= boardHeight_;
}

void CCatchPreyMinigame::SelectBlock(const std::shared_ptr<CCatchPreyBlock>& block) {
    // A choice that hasn't been carried out blocks further ones, so a second click while the
    // select scenario plays is ignored.
    if (!block || selection_.lock())
        return;
    if (const std::shared_ptr<CScenario> gameOver = gameOverScenario_.Lock(); gameOver && gameOver->IsPlaying())
        return;
    // Set before playing, because the scenario's end handler finds its block here.
    selection_ = block;
    const std::shared_ptr<CWidget> marker = selectGroup_.Lock();
    const std::shared_ptr<CScenario> scenario = selectScenario_.Lock();
    if (marker && scenario) {
        marker->SetPosition(block->GetPosition());
        scenario->Play();
        return;
    }
    OnSelectObjectScenarioEnd();
}

void CCatchPreyMinigame::OnSelectObjectScenarioEnd() {
    const std::shared_ptr<CCatchPreyBlock> selected = selection_.lock();
    if (!selected)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Locking comes before the search, so the prey already has to go round the new obstacle.
    // Clearing the selection lets SelectBlock accept the next click.
    Show(*selected, CCatchPreyBlock::kLocked);
    selection_.reset();
    if (const std::shared_ptr<CWidget> marker = selectGroup_.Lock())
        marker->SetVisible(false);
    const std::shared_ptr<CCatchPreyBlock> prey = prey_.lock();
    if (!prey)
        return;
    // The result tells the outcome: the prey itself means that no free neighbour is left, another
    // block is the step to take.
    const std::shared_ptr<CCatchPreyBlock> next = FindEscapePath(prey);
    if (!next)
        return;
    if (next == prey) {
        Finish();
        return;
    }
    Show(*prey, CCatchPreyBlock::kFree);
    Show(*next, CCatchPreyBlock::kPrey);
    prey_ = next;
    // The prey has got away once it stands on the border. With a game over scenario the board
    // stays as it is while that plays; without one a new board is dealt at once.
    if (!IsOnBorder(next))
        return;
    if (const std::shared_ptr<CScenario> gameOver = gameOverScenario_.Lock())
        gameOver->Play();
    else
        GenerateBoard();
}

// Copies grid_ into plain addresses so that a search doesn't lock a weak pointer for each step.
// The copy is redone when grid_ was changed or the link epoch moved; a cell whose block is gone
// becomes null. The addresses own nothing and must not be kept beyond the search.
const std::vector<std::vector<CCatchPreyBlock*>>& CCatchPreyMinigame::Cells() {
    const std::uint64_t epoch = GetLinkEpoch();
    if (!cellsValid_ || cellsEpoch_ != epoch) {
        cells_.resize(grid_.size());
        for (std::size_t column = 0; column < grid_.size(); ++column) {
            cells_[column].resize(grid_[column].size());
            for (std::size_t row = 0; row < grid_[column].size(); ++row)
                cells_[column][row] = grid_[column][row].lock().get();
        }
        cellsEpoch_ = epoch;
        cellsValid_ = true;
    }
    return cells_;
}

// Searches breadth first from the prey over free blocks, so the first border block met is one of
// the nearest. Returns the first step of that way, a free neighbour when the border can't be
// reached, the prey itself when it is shut in, and null for a null prey.
std::shared_ptr<CCatchPreyBlock> CCatchPreyMinigame::FindEscapePath(const std::shared_ptr<CCatchPreyBlock>& prey) {
    if (!prey)
        return nullptr;
    // Only once in four billion searches is every mark cleared.
    if (++search_ == 0) {
        for (const auto& column : grid_)
            for (const std::weak_ptr<CCatchPreyBlock>& cell : column)
                if (const std::shared_ptr<CCatchPreyBlock> block = cell.lock())
                    block->visitedIn_ = 0;
        search_ = 1;
    }
    // The search calls nothing that could destroy or relink a block: plain addresses hold.
    const std::vector<std::vector<CCatchPreyBlock*>>& cells = Cells();
    const auto neighbourOf = [&cells](const CCatchPreyBlock& block, std::int32_t direction) -> CCatchPreyBlock* {
        std::size_t column = 0, row = 0;
        if (!NeighbourCell(block, direction, column, row) || column >= cells.size() || row >= cells[column].size())
            return nullptr;
        return cells[column][row];
    };
    queue_.clear();
    // A block counts as visited when its mark equals the number of this search, so marks left by
    // earlier searches need no clearing.
    prey->visitedIn_ = search_;
    prey->from_ = nullptr;
    queue_.push_back(prey.get());
    CCatchPreyBlock* goal = nullptr;
    // The goal is taken when it is queued, so the first border block found by queue order
    // and then direction order decides among equally near ones.
    for (std::size_t head = 0; head < queue_.size() && goal == nullptr; ++head) {
        CCatchPreyBlock* const current = queue_[head];
        for (std::int32_t direction = 0; direction < 6; ++direction) {
            CCatchPreyBlock* const neighbour = neighbourOf(*current, direction);
            if (neighbour == nullptr || neighbour->blockType_ != CCatchPreyBlock::kFree || neighbour->visitedIn_ == search_)
                continue;
            neighbour->visitedIn_ = search_;
            neighbour->from_ = current;
            queue_.push_back(neighbour);
            if (IsOnBorder(*neighbour)) {
                goal = neighbour;
                break;
            }
        }
    }
    std::shared_ptr<CCatchPreyBlock> step;
    if (goal != nullptr) {
        CCatchPreyBlock* walk = goal;
        // Walks back until the block before is the prey. For a way prey, A, B, C with C on the
        // border, it goes from C over B to A, and A is returned.
        while (walk->from_ != nullptr && walk->from_ != prey.get())
            walk = walk->from_;
        step = DynamicCast<CCatchPreyBlock>(walk->GetSelf());
    }
    queue_.clear();
    if (step)
        return step;
    // From here on there is no way to the border; the prey is caught only when none of its
    // neighbours is free.
    bool anyFree = false;
    for (std::int32_t direction = 0; direction < 6 && !anyFree; ++direction)
        if (const std::shared_ptr<CCatchPreyBlock> neighbour = GetNeighbour(prey, direction))
            anyFree = neighbour->blockType_ == CCatchPreyBlock::kFree;
    if (!anyFree)
        return prey;
    // The random start varies the move, and the wrap still covers all six directions: a start of 4
    // tries 4, 5, 0, 1, 2, 3.
    const std::int32_t start = EngineRand() % 6;
    for (std::int32_t offset = 0; offset < 6; ++offset)
        if (const std::shared_ptr<CCatchPreyBlock> neighbour = GetNeighbour(prey, (start + offset) % 6);
            neighbour && neighbour->blockType_ == CCatchPreyBlock::kFree)
            return neighbour;
    return prey;
}

void CCatchPreyMinigame::Solve() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The pending turn is carried out first, then a game over it may have started.
    if (const std::shared_ptr<CScenario> scenario = selectScenario_.Lock(); scenario && scenario->IsPlaying())
        scenario->StopAnimations();
    if (const std::shared_ptr<CScenario> scenario = gameOverScenario_.Lock(); scenario && scenario->IsPlaying())
        scenario->StopAnimations();
    // Only the textures around the prey change, so it looks shut in; the blocks' types stay as
    // they were.
    if (const std::shared_ptr<CCatchPreyBlock> prey = prey_.lock())
        for (std::int32_t direction = 0; direction < 6; ++direction)
            if (const std::shared_ptr<CCatchPreyBlock> neighbour = GetNeighbour(prey, direction))
                neighbour->SetTexture(lockedTexture_);
    CBaseMinigame::Solve();
}

} // namespace Velto
