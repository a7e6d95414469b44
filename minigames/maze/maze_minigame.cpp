/*
 * Runs the maze as a state machine of Idle, Walking and Returning, driven by Update. StartBoard
 * clears the old board, parses the text and builds wall images and keys; clicks then reach
 * GoButtonPressed and BoardPressed, which act only while Idle. A step starts a timed move, and the
 * weak handle moveForwarder_ holds back the next step until it expires. currentBlock_, direction_
 * and moveHistory_ have to change together, since the way back is worked out from them alone.
 * Cells hold their widgets weakly, so a widget that has gone simply reads as absent.
 */
#include "minigames/maze/maze_minigame.h"

#include "game/effects/particle_effect_2d.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "minigames/framework/forwarder.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Velto {

// The name here, the one in the class table row and the class itself belong together.
VELTO_RTTI_CLASS(CMazeMinigame, CBaseMinigame, "CMazeMinigame", 0);

namespace {

constexpr const char* kGoFunction = "GoButtonPressed";
constexpr const char* kBoardFunction = "BoardPressed";
constexpr std::size_t kTextureRoom = 16;

// x truncated toward zero, false when it is no number or lies beyond the int range.
bool TruncateToIndex(float x, std::int32_t& out) {
    // Converting a float outside the int range is undefined, so the limits are tested first.
    // 2147483648 is exactly representable as a float, while the largest int is not.
    if (!std::isfinite(x) || x <= -2147483648.0f || x >= 2147483648.0f)
        return false;
    out = static_cast<std::int32_t>(x);
    return true;
}

// Exact comparison works because steps are made only of 0, 1 and -1; a negated zero also equals
// zero.
bool SameStep(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }

// Made once: a walk fires one of these every step and should not build its name each time.
const std::string& EventName(int which) {
    // The order has to match the enum below, whose values are used as indices without a range
    // check.
    static const std::string names[] = {"OnCharacterMoveRight", "OnCharacterMoveDown", "OnCharacterMoveLeft",
                                        "OnCharacterMoveUp",    "OnCharacterStop",     "OnCharacterStartMove",
                                        "OnCharacterReturn"};
    return names[which];
}
// The registration loop runs from kMoveRight to kReturn, so these two have to stay first and last
// for every event to get its field.
enum : int { kMoveRight, kMoveDown, kMoveLeft, kMoveUp, kStop, kStartMove, kReturn };

} // namespace

bool CMazeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMazeMinigame;
    bool ok = true;
    // AddField stands on the left of the &&, so it still runs after an earlier failure: the
    // remaining fields are registered and only the result turns false.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringField("", "Board", VELTO_FIELD_OFFSET(C, board_)));
    add(CreateReferenceField<CWidget>("", "Key Pattern Object", VELTO_FIELD_OFFSET(C, keyPattern_)));
    add(CreateReferenceField<CWidget>("", "Arrow Pattern Object", VELTO_FIELD_OFFSET(C, arrowPattern_)));
    add(CreateReferenceField<CWidget>("", "Character", VELTO_FIELD_OFFSET(C, character_)));
    add(CreateReferenceField<CWidget>("", "GO button", VELTO_FIELD_OFFSET(C, goButton_)));
    add(CreateFloatField("", "Character move time", VELTO_FIELD_OFFSET(C, moveTime_)));
    add(MarkSoundNameField(CreateStringField("", "Key collected sound", VELTO_FIELD_OFFSET(C, keyCollectedSound_))));
    add(CreateReferenceField<CParticleEffect2D>("", "Key collected particle", VELTO_FIELD_OFFSET(C, keyCollectedParticle_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Arrow collected particle",
                                                VELTO_FIELD_OFFSET(C, arrowCollectedParticle_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Key spawn particle", VELTO_FIELD_OFFSET(C, keySpawnParticle_)));
    add(CreateStringListField("", "Texture files", VELTO_FIELD_OFFSET(C, textureFiles_)));
    add(MarkSoundNameField(CreateStringField("", "Arrow collected sound", VELTO_FIELD_OFFSET(C, arrowCollectedSound_))));
    add(MarkSoundNameField(CreateStringField("", "Arrow placed sound", VELTO_FIELD_OFFSET(C, arrowPlacedSound_))));
    add(MarkSoundNameField(CreateStringField("", "Arrow rotated sound", VELTO_FIELD_OFFSET(C, arrowRotatedSound_))));
    add(MarkSoundNameField(CreateStringField("", "Bad move sound", VELTO_FIELD_OFFSET(C, badMoveSound_))));
    add(MarkSoundNameField(CreateStringField("", "Key spawn sound", VELTO_FIELD_OFFSET(C, keySpawnSound_))));
    for (int event = kMoveRight; event <= kReturn; ++event)
        ok = AddActionGroupField(classInfo, "Events", EventName(event)) != nullptr && ok;
    // StartBoard connects the clicks by these same names, so a function that is not registered
    // under its constant could not be found by its trigger.
    ok = classInfo->AddFunction(MakeFunctionDef(kGoFunction, &C::GoButtonPressed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kBoardFunction, &C::BoardPressed)) != nullptr && ok;
    return ok;
}

// Wall patterns run from 0 to 15, so this room holds one texture name for each.
CMazeMinigame::CMazeMinigame() { textureFiles_.reserve(kTextureRoom); }
CMazeMinigame::~CMazeMinigame() = default;

// The life cycle.

void CMazeMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    if (blocks_.empty())
        StartBoard();
}

void CMazeMinigame::OnEnter() {
    // Entering starts afresh even when InitMinigame has already built the board, so arrows and
    // keys from before do not carry over.
    StartBoard();
    CBaseMinigame::OnEnter();
}

void CMazeMinigame::OnLeave() {
    Reset();
    CBaseMinigame::OnLeave();
}

void CMazeMinigame::OnLoaded() {
    // The board starts as the game plays it; a tree opened to inspect or pack the scene
    // leaves the hero and the pieces where the file has them.
    CBaseMinigame::OnLoaded();
}

void CMazeMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // A new width or height changes the cell size, and the images, keys and character were all
    // placed by the old one. The rebuild also ends a walk in progress.
    if (name == "Board" || name == "Width" || name == "Height")
        StartBoard();
}

void CMazeMinigame::StartBoard() {
    // Scripts run by the sounds and effects may delete the minigame.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Has to come before the parse: it finds the arrow and key widgets through the old cells, and
    // once blocks_ is replaced nothing would lead to them. On the first call there are no cells
    // and it has little to do.
    Reset();
    ParseBoard();
    // Needs the parsed walls, as each image is chosen by the wall pattern of its group.
    BuildPieces();
    ShowKeys();
    // An edit hierarchy still gets the board and its wall images, but no click connections.
    if (IsInEditHierarchy() || !keepAlive)
        return;
    if (const std::shared_ptr<CWidget> go = goButton_.Lock())
        go->ConnectTriggerOnce("OnClick", keepAlive, kGoFunction, false);
    ConnectTriggerOnce("OnClick", keepAlive, kBoardFunction, false);
}

void CMazeMinigame::Reset() {
    RemoveAllArrows();
    RemoveAllKeys();
    state_ = MazeState::Idle;
    // A reset during a walk must not leave the history of that walk for the next way back.
    moveHistory_.clear();
    // The move has to stop before the character is placed, or the running forwarder would carry it
    // away from the start again.
    StopMove();
    if (startBlock_) {
        currentBlock_ = startBlock_;
        PlaceCharacter(*startBlock_);
    }
}

// Clearing the handle as well as removing the forwarder lets the next walk begin at once;
// StepForward and StepBack wait for as long as the handle is alive.
void CMazeMinigame::StopMove() {
    const std::shared_ptr<CForwarder> move = moveForwarder_.lock();
    moveForwarder_.reset();
    if (move)
        forwarders_.remove(move);
}

void CMazeMinigame::PlaceCharacter(const CMazeBlock& cell) {
    if (const std::shared_ptr<CWidget> character = character_.Lock())
        character->SetPosition(GetCellCenter(cell.column, cell.row));
}

// The board.

void CMazeMinigame::ParseBoard() {
    // A board without a start cell must not walk from a cell of the board it replaces.
    currentBlock_.reset();
    SMazeBoardText read = ReadMazeBoardText(board_);
    // The old cells go with the old rows, unless someone still holds one, as StepForward does
    // during its sounds and events.
    blocks_ = std::move(read.rows);
    startBlock_ = std::move(read.start);
    currentBlock_ = startBlock_;
    if (currentBlock_)
        PlaceCharacter(*currentBlock_);
}

// Images that have already gone are skipped, because pieces_ holds only weak handles.
void CMazeMinigame::ClearPieces() {
    // Taken out together: one at a time, each removal shifts the rest of the list.
    std::vector<const IGfxObject2D*> alive;
    alive.reserve(pieces_.size());
    for (const std::weak_ptr<IGfxImage2D>& piece : pieces_)
        if (const std::shared_ptr<IGfxImage2D> image = piece.lock())
            alive.push_back(image.get());
    RemoveGfxObjects(std::move(alive));
    pieces_.clear();
}

void CMazeMinigame::BuildPieces() {
    ClearPieces();
    if (blocks_.empty())
        return;
    const vec2 cell = MazeCellSize(blocks_, GetWidth(), GetHeight());
    // One image per 2 x 2 group: a board of 6 rows and 4 columns needs 3 * 2 = 6.
    pieces_.reserve(blocks_.size() / 2 * (blocks_.front().size() / 2));
    for (std::size_t r = 0; r < blocks_.size(); r += 2) {
        const std::int32_t row = static_cast<std::int32_t>(r);
        // The width is even, so starting at width - 2 reaches column 0 exactly: a width of 6 gives
        // columns 4, 2 and 0. The signed counter is needed for the loop to end below zero.
        for (std::int32_t c = static_cast<std::int32_t>(blocks_[r].size()) - 2; c >= 0; c -= 2) {
            const std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
            // Stops the build; images made so far stay listed in pieces_, so ClearPieces can still
            // remove them.
            if (!image)
                return;
            // GetCellPosition's sums, the cell size taken once.
            const vec2 corner{static_cast<float>(c) * cell.x, static_cast<float>(row) * cell.y};
            image->SetMatrix(Matrix4::MakeTranslation(vec3{corner.x, corner.y, 0.0f}));
            image->SetVisible(true);
            // Images stand 2 cells apart but are 2.5 cells in size, so each reaches half a cell
            // into its neighbours to the right and below.
            image->SetSize(2.5f * cell.x, 2.5f * cell.y);
            image->SetBlendMode(1);
            image->SetImage(PieceTextureName(c, row));
            pieces_.push_back(image);
        }
    }
}

std::vector<std::shared_ptr<IGfxImage2D>> CMazeMinigame::GetPieces() const {
    std::vector<std::shared_ptr<IGfxImage2D>> alive;
    for (const std::weak_ptr<IGfxImage2D>& piece : pieces_)
        if (std::shared_ptr<IGfxImage2D> image = piece.lock())
            alive.push_back(std::move(image));
    return alive;
}

std::string CMazeMinigame::GetPieceTexture(std::int32_t column, std::int32_t row) const {
    return PieceTextureName(column, row);
}

// Returns a reference into textureFiles_ or to a static empty string, so it stays valid only until
// the list changes. With 10 names, pattern 9 gives the last one and pattern 12 gives the empty
// string.
const std::string& CMazeMinigame::PieceTextureName(std::int32_t column, std::int32_t row) const {
    static const std::string none;
    const std::size_t index = static_cast<std::size_t>(MazePieceIndex(blocks_, column, row));
    return index < textureFiles_.size() ? textureFiles_[index] : none;
}

vec2 CMazeMinigame::GetCellPosition(std::int32_t column, std::int32_t row) const {
    const vec2 cell = MazeCellSize(blocks_, GetWidth(), GetHeight());
    return {static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y};
}

vec2 CMazeMinigame::GetCellCenter(std::int32_t column, std::int32_t row) const {
    const vec2 cell = MazeCellSize(blocks_, GetWidth(), GetHeight());
    // GetCellPosition's sums on the same cell size: every step asks.
    const vec2 corner{static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y};
    // The point used for the character, keys, arrows and effects is three quarters into the cell,
    // not half. With cells of 100 x 50, column 2 and row 1 have their corner at (200, 50) and this
    // point at (275, 87.5), which BoardPressed still maps back to column 2, row 1.
    return {corner.x + 0.75f * cell.x, corner.y + 0.75f * cell.y};
}

// Collecting a key leaves hasKey set, so this is the board's total and not the number still lying
// there. EndWalk relies on that.
std::int32_t CMazeMinigame::CountKeys() const {
    std::int32_t count = 0;
    for (const auto& line : blocks_)
        for (const std::shared_ptr<CMazeBlock>& cell : line)
            count += cell->hasKey ? 1 : 0;
    return count;
}

// Keys, arrows, clones and effects.

void CMazeMinigame::ShowKeys() {
    if (IsInEditHierarchy())
        return;
    // Without a pattern no key widgets are made here, while CountKeys still counts the cells;
    // CollectKey counts only a cell whose widget exists and is visible.
    const std::shared_ptr<CWidget> pattern = keyPattern_.Lock();
    if (!pattern)
        return;
    for (const auto& line : blocks_)
        for (const std::shared_ptr<CMazeBlock>& cell : line) {
            if (!cell->hasKey)
                continue;
            // Three cases: a visible key is left alone without effect or sound, a hidden one from
            // an earlier walk is faded in again, and a cell without a widget gets a new clone.
            if (const std::shared_ptr<CWidget> key = cell->keyObject.lock()) {
                if (key->IsVisible())
                    continue;
                key->FadeIn(kKeyFadeSeconds);
            } else {
                const std::shared_ptr<CWidget> made = SpawnPatternAt(pattern, *cell);
                cell->keyObject = made;
                if (made)
                    made->FadeIn(kKeyFadeSeconds);
            }
            SpawnParticleAt(keySpawnParticle_, *cell);
            PlaySound(keySpawnSound_);
        }
}

void CMazeMinigame::CollectKey(CMazeBlock& cell) {
    const std::shared_ptr<CWidget> key = cell.keyObject.lock();
    // The visibility test keeps a way that crosses the cell again from counting a key that is
    // already hidden.
    if (!key || !key->IsVisible())
        return;
    // The widget is only faded out, not deleted, so that ShowKeys can bring the same one back
    // after a failed walk.
    key->FadeOut(kKeyFadeSeconds);
    ++keysCollected_;
    SpawnParticleAt(keyCollectedParticle_, cell);
    PlaySound(keyCollectedSound_);
}

void CMazeMinigame::DeleteFromHierarchy(const std::shared_ptr<CWidget>& object) {
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        hierarchy->DeleteObject(object);
}

// Clearing the cell's arrow also sets its direction back to 0, so whoever needs the direction has
// to read it before calling this.
void CMazeMinigame::RemoveArrow(CMazeBlock& cell, bool withSound) {
    const std::shared_ptr<CWidget> arrow = cell.GetArrowObject();
    if (!arrow)
        return;
    // A deletion during an update waits for its end: the cell lets go now, so a second
    // removal finds nothing.
    cell.ClearArrowObject();
    DeleteFromHierarchy(arrow);
    SpawnParticleAt(arrowCollectedParticle_, cell);
    if (withSound)
        PlaySound(arrowCollectedSound_);
}

void CMazeMinigame::RemoveAllArrows() {
    for (const auto& line : blocks_)
        for (const std::shared_ptr<CMazeBlock>& cell : line)
            RemoveArrow(*cell, false);
}

void CMazeMinigame::RemoveAllKeys() {
    for (const auto& line : blocks_)
        for (const std::shared_ptr<CMazeBlock>& cell : line) {
            const std::shared_ptr<CWidget> key = cell->keyObject.lock();
            if (!key)
                continue;
            // With the handle gone, the next ShowKeys makes a fresh clone instead of fading in a
            // widget that is being deleted.
            cell->keyObject.reset();
            DeleteFromHierarchy(key);
            SpawnParticleAt(arrowCollectedParticle_, *cell);
        }
}

// The clone becomes a child of the minigame. The result is empty without a pattern, a hierarchy or
// a self pointer, or when cloning fails, and callers have to check it.
std::shared_ptr<CWidget> CMazeMinigame::SpawnPatternAt(const std::shared_ptr<CWidget>& pattern, const CMazeBlock& cell) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (!pattern || hierarchy == nullptr || !self)
        return nullptr;
    const std::shared_ptr<CWidget> clone = DynamicCast<CWidget>(hierarchy->CloneObject(pattern, self));
    if (!clone)
        return nullptr;
    // Moves the clone to the first place among its siblings; the loop ends when MoveBackward
    // reports that it can go no further.
    while (clone->MoveBackward()) {
    }
    clone->SetPivotInCenter(true);
    clone->SetPosition(GetCellCenter(cell.column, cell.row));
    // The pattern may itself be hidden in the scene, so the clone is shown explicitly.
    clone->SetVisible(true);
    return clone;
}

void CMazeMinigame::SpawnParticleAt(const reference_ptr<CParticleEffect2D>& effect, const CMazeBlock& cell) {
    const std::shared_ptr<CParticleEffect2D> pattern = effect.Lock();
    if (!pattern)
        return;
    const std::shared_ptr<CParticleEffect2D> clone = CloneParticleEffect2D(GetSelf(), pattern);
    if (!clone)
        return;
    while (clone->MoveBackward()) {
    }
    clone->SetPosition(GetCellCenter(cell.column, cell.row));
    clone->SetLoopedHint(false);
    // No handle to the clone is kept, so playing once and deleting itself is what gets rid of it.
    // An unset effect has already returned above.
    clone->SetAutoDelete(true);
    clone->Play();
}

// Handles a click on a cell: an empty one gets an arrow, an existing arrow turns on. Walls and
// finishes take none; start and key cells do.
void CMazeMinigame::PlaceOrRotateArrow(const std::shared_ptr<CMazeBlock>& cell) {
    if (!cell || cell->isWall || cell->isFinish)
        return;
    const std::shared_ptr<CWidget> pattern = arrowPattern_.Lock();
    if (!pattern)
        return;
    std::shared_ptr<CWidget> arrow = cell->GetArrowObject();
    if (!arrow) {
        arrow = SpawnPatternAt(pattern, *cell);
        if (!arrow)
            return;
        // Spawned first among the children, it would be drawn under its cell's key.
        if (const std::shared_ptr<CWidget> key = cell->keyObject.lock(); key && GetChildIndex(key.get()) != kNotAChild)
            while (GetChildIndex(arrow.get()) < GetChildIndex(key.get()) && arrow->MoveForward()) {
            }
        // Stored only after the spawn succeeded; this also sets the direction to 0, from which the
        // loop below counts.
        cell->SetArrowObject(arrow);
        PlaySound(arrowPlacedSound_);
    } else {
        PlaySound(arrowRotatedSound_);
    }
    // Turns at least once and stops at the first direction that leads to an open cell. With a new
    // arrow, a wall below and an open cell to the left, direction 1 is passed over and 2 is kept
    // after two quarter turns. If all four sides are blocked, the fourth turn brings the arrow
    // back to where it began.
    for (int turn = 0; turn < 4; ++turn) {
        arrow->Rotate(kQuarterTurn);
        // The widget and the code turn together, one quarter per step; changing one without the
        // other would make the picture disagree with the walk.
        cell->arrowDirection = (cell->arrowDirection + 1) % 4;
        const std::shared_ptr<CMazeBlock> next =
            StepFrom(cell->column, cell->row, MazeDirectionStep(cell->arrowDirection));
        if (next && !next->isWall)
            break;
    }
}

// Play.

void CMazeMinigame::GoButtonPressed() {
    // Without a start cell there is nowhere to walk from.
    if (!IsInteractive() || state_ != MazeState::Idle || !currentBlock_)
        return;
    // Only the state is set here; the first step is taken by Update.
    state_ = MazeState::Walking;
    direction_ = {1.0f, 0.0f};
    // Reset here and not when a walk ends, so the count of the last walk can be read until the
    // next GO.
    keysCollected_ = 0;
    RunEventActions(EventName(kStartMove));
}

// Clicks count only while Idle, so the arrows cannot be changed under a walking or returning
// character.
void CMazeMinigame::BoardPressed(vec2 point) {
    if (!IsInteractive() || state_ != MazeState::Idle)
        return;
    const vec2 local = WorldToLocal(point, true);
    const vec2 cell = MazeCellSize(blocks_, GetWidth(), GetHeight());
    std::int32_t column = 0;
    std::int32_t row = 0;
    // A board without size divides by zero, and the infinite or undefined result is refused here.
    if (!TruncateToIndex(local.x / cell.x, column) || !TruncateToIndex(local.y / cell.y, row))
        return;
    // A negative index becomes a huge unsigned one, GetBlock returns nothing and the click is
    // ignored.
    PlaceOrRotateArrow(GetBlock(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)));
}

void CMazeMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (!IsInteractive() || IsInEditHierarchy())
        return;
    // Held to the end of the function, since scripts run by a step may delete the minigame while
    // its members are still in use.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (state_ == MazeState::Walking)
        StepForward();
    // Not an else: a walk that has just failed starts its way back in the same update.
    if (state_ == MazeState::Returning)
        StepBack();
}

std::shared_ptr<CMazeBlock> CMazeMinigame::StepFrom(std::int32_t column, std::int32_t row, const vec2& step) const {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // From column 0 a step left gives -1, which as an unsigned index lies past the row's end and
    // yields no cell.
    if (!TruncateToIndex(static_cast<float>(column) + step.x, x) || !TruncateToIndex(static_cast<float>(row) + step.y, y))
        return nullptr;
    return GetBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// Without an arrow the direction stays as it was, so the character keeps going straight on.
void CMazeMinigame::ApplyArrow(const CMazeBlock* cell, vec2& direction) const {
    if (cell != nullptr && cell->GetArrowObject())
        direction = MazeDirectionStep(cell->arrowDirection);
}

std::shared_ptr<CMazeBlock> CMazeMinigame::GetNextBlock() const {
    if (!currentBlock_)
        return nullptr;
    return StepFrom(currentBlock_->column, currentBlock_->row, direction_);
}

void CMazeMinigame::StepForward() {
    // The last move is still running.
    if (!moveForwarder_.expired())
        return;
    const std::shared_ptr<CWidget> character = character_.Lock();
    if (!character || !currentBlock_)
        return;
    // Tested before anything else on the cell, so the walk ends on the finish whatever direction
    // it arrived in.
    if (currentBlock_->isFinish) {
        EndWalk();
        return;
    }
    // The cell is held: the sounds' scripts may rebuild the board.
    const std::shared_ptr<CMazeBlock> here = currentBlock_;
    // The order matters: removing the arrow first would lose its direction, and GetNextBlock below
    // needs the new direction_.
    ApplyArrow(here.get(), direction_);
    RemoveArrow(*here, true);
    CollectKey(*here);
    std::shared_ptr<CMazeBlock> next = GetNextBlock();
    // The edge of the board and a wall are treated alike. currentBlock_ and the history stay
    // untouched, so the way back begins from the cell the character really stands on.
    if (!next || next->isWall) {
        state_ = MazeState::Returning;
        RunEventActions(EventName(kReturn));
        PlaySound(badMoveSound_);
        return;
    }
    moveForwarder_ = MoveObjectRelative(character, GetCellCenter(next->column, next->row), moveTime_);
    // The target becomes the current cell as soon as the move starts, so during the move
    // currentBlock_ is ahead of the character on screen. next is empty after this, which is why
    // its centre is read above.
    currentBlock_ = std::move(next);
    moveHistory_.push_back(direction_);
    FireMoveEvent();
}

void CMazeMinigame::EndWalk() {
    // With 3 keys on the board and 2 collected the character goes back; a board without keys
    // passes with 0 against 0.
    if (keysCollected_ < CountKeys()) {
        state_ = MazeState::Returning;
        RunEventActions(EventName(kReturn));
        return;
    }
    state_ = MazeState::Idle;
    Finish();
}

void CMazeMinigame::StepBack() {
    if (!moveForwarder_.expired())
        return;
    // All steps are undone, so the character is back where it started.
    if (moveHistory_.empty()) {
        EndReturn();
        return;
    }
    const std::shared_ptr<CWidget> character = character_.Lock();
    if (!character)
        return;
    const vec2& last = moveHistory_.back();
    // The opposite of the step last taken: after a step right (1, 0) this is one to the left. It
    // has to be copied before pop_back, as last refers into the vector.
    direction_ = {-last.x, -last.y};
    std::shared_ptr<CMazeBlock> next = GetNextBlock();
    if (!next) {
        EndReturn();
        return;
    }
    moveForwarder_ = MoveObjectRelative(character, GetCellCenter(next->column, next->row), 0.5f * moveTime_);
    currentBlock_ = std::move(next);
    // Taken off only once the move has begun, so the early returns above lose no step.
    moveHistory_.pop_back();
    FireMoveEvent();
}

// Makes the board ready for another try. Arrows the character crossed have already gone, so this
// removes the remaining ones, and the state is Idle before the stop event's scripts run.
void CMazeMinigame::EndReturn() {
    RemoveAllArrows();
    ShowKeys();
    state_ = MazeState::Idle;
    RunEventActions(EventName(kStop));
}

// Reports the direction actually moved, so undoing a step right fires the left event on the way
// back.
void CMazeMinigame::FireMoveEvent() {
    if (SameStep(direction_, {1.0f, 0.0f}))
        RunEventActions(EventName(kMoveRight));
    else if (SameStep(direction_, {-1.0f, 0.0f}))
        RunEventActions(EventName(kMoveLeft));
    else if (SameStep(direction_, {0.0f, 1.0f}))
        RunEventActions(EventName(kMoveDown));
    else if (SameStep(direction_, {0.0f, -1.0f}))
        RunEventActions(EventName(kMoveUp));
}

} // namespace Velto
