/*
 * Builds a nonogram board out of objects already placed in the scene and runs it. Setting up goes
 * one way: scene objects become tiles, the stage text gives each tile its solution, and the
 * solutions give the clue labels their numbers. In play a click is turned into a tile, the tile is
 * flipped with a cloned scenario, and only the row and column through it are tested; a correct
 * line is locked, tinted and has its digits switched off. Each update looks for a tile that is
 * wrong or still animating, and the game finishes when there is none.
 */
#include "minigames/pack_b/picross_minigame.h"

#include "core/random.h"
#include "game/effects/label_collector.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/framework/forwarder.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/grid_helpers.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CPicrossMinigame, CBaseMinigame, "CPicrossMinigame", 0);

namespace {

constexpr const char* kPicrossSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// Labels whose y lies this close to a label row's first label join that row.
constexpr float kPicrossLabelRowTolerance = 20.0f;
constexpr float kCrossFadeSeconds = 0.5f;
constexpr float kCrossHoldSeconds = 1.0f;

// Stage 0 keeps the bare name and later ones get a number, so "Help Image" gives "Help Image",
// "Help Image 1" and "Help Image 2".
std::string StageFieldName(const char* base, std::int32_t stage) {
    return stage == 0 ? std::string(base) : std::string(base) + " " + std::to_string(stage);
}

// Works for any vector of vectors, including rows of unequal length. The row is tested first, so
// rows[row] is not read when it doesn't exist.
template <class Rows>
bool HasCell(const Rows& rows, std::size_t row, std::size_t column) {
    return row < rows.size() && column < rows[row].size();
}

} // namespace

// CPicrossTile

CPicrossTile::CPicrossTile(const std::shared_ptr<CMinigameObject>& object, bool reset)
    : CBaseMinigameElement(object), tileObject_(object), tileObjectRaw_(object.get()) {
    // On the first start the object's two states are wiped. Otherwise they are left as they are,
    // so a tile made for a game already under way picks up what its object holds.
    if (reset) {
        WriteState(0, false);
        WriteState(1, false);
    }
}

std::shared_ptr<CMinigameObject> CPicrossTile::GetTileObject() const { return tileObject_.lock(); }

// The weak pointer is tested before the raw one is used, so the raw pointer is followed only while
// the object lives. A tile whose object is gone reads as false for either state.
bool CPicrossTile::ReadState(std::int32_t index) const {
    bool state = false;
    if (!tileObject_.expired())
        tileObjectRaw_->GetState(index, state);
    return state;
}

void CPicrossTile::WriteState(std::int32_t index, bool value) {
    if (const std::shared_ptr<CMinigameObject> object = GetTileObject())
        object->SetState(index, value);
}

// The expiry test has to come first, because runningRaw_ dangles once the clone is destroyed. A
// tile that never had a scenario is not busy.
bool CPicrossTile::IsBusy() const {
    // An auto-deleting clone leaves its hierarchy when it ends.
    return !running_.expired() && runningRaw_->GetOwningHierarchy() != nullptr && runningRaw_->IsPlaying();
}

void CPicrossTile::SetTileColor(const color& value) {
    if (const std::shared_ptr<CHierarchyObject2D> object = GetObject())
        object->SetColor(value);
}

// Can run twice on one tile, once for its row and once for its column. The running scenario is
// stopped before the tile is shown and tinted, so that it doesn't go on animating a tile that is
// already settled.
void CPicrossTile::MarkSolved(const color& solved, const color& disabled) {
    SetLocked(true);
    if (const std::shared_ptr<CScenario> scenario = running_.lock())
        scenario->StopAnimations();
    if (const std::shared_ptr<CMinigameObject> object = GetTileObject())
        object->ShowNow();
    SetTileColor(IsFilled() ? solved : disabled);
}

// CPicrossMinigame

bool CPicrossMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPicrossMinigame;
    bool ok = true;
    // The registration stands to the left of "&& ok", so a field is still added after an earlier
    // one has failed; the failure is only remembered. The lines for the event and the function
    // below follow the same pattern.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateUIntField("", "Board Width", VELTO_FIELD_OFFSET(C, boardWidth_)),
                            "The number of tiles horizontally on the board; at most 256."),
        0);
    add(SetFieldDescription(CreateUIntField("", "Board Height", VELTO_FIELD_OFFSET(C, boardHeight_)),
                            "The number of tiles vertically on the board; at most 256."),
        0);
    add(SetFieldDescription(CreateReferenceField<CHierarchyObject>("", "Board", VELTO_FIELD_OFFSET(C, board_)),
                            "Select a container for the game board."),
        0);
    add(SetFieldDescription(CreateReferenceField<CPanel>("", "Cover button", VELTO_FIELD_OFFSET(C, coverButton_)),
                            "Cover button (obsolete)"),
        0);
    add(CreateReferenceField<CScenario>("", "Show tile scenario", VELTO_FIELD_OFFSET(C, showTile_)), 0);
    add(CreateReferenceField<CScenario>("", "Hide tile scenario", VELTO_FIELD_OFFSET(C, hideTile_)), 0);
    add(CreateReferenceField<CScenario>("", "Digit deactivate scenario", VELTO_FIELD_OFFSET(C, digitDeactivate_)), 0);
    add(CreateReferenceField<CScenario>("", "Digit activate scenario", VELTO_FIELD_OFFSET(C, digitActivate_)), 0);
    add(SetFieldDescription(CreateReferenceField<CWidget>("", "Cross object", VELTO_FIELD_OFFSET(C, cross_)),
                            "Select a template corss object to be shown in an unclickable field."),
        0);
    // Entry n holds the offsets for stages_[n], and the loop below pairs them with the field names
    // by index, so a new stage needs a row here too.
    const std::uint16_t offsets[kStageCount][2] = {
        {VELTO_FIELD_OFFSET(C, stages_[0].definition), VELTO_FIELD_OFFSET(C, stages_[0].helpImage)},
        {VELTO_FIELD_OFFSET(C, stages_[1].definition), VELTO_FIELD_OFFSET(C, stages_[1].helpImage)},
        {VELTO_FIELD_OFFSET(C, stages_[2].definition), VELTO_FIELD_OFFSET(C, stages_[2].helpImage)},
    };
    for (std::int32_t stage = 0; stage < kStageCount; ++stage) {
        add(SetFieldDescription(CreateStringField("", StageFieldName("Stage definition", stage), offsets[stage][0]),
                                "Provide a definition of the stage using the template."),
            0);
        add(SetFieldDescription(CreateReferenceField<CWidget>("", StageFieldName("Help Image", stage), offsets[stage][1]),
                                "Select an image with a helpful image."),
            0);
    }
    add(SetFieldDescription(CreateBoolField("", "Init Board On Loc Enter", VELTO_FIELD_OFFSET(C, initBoardOnLocEnter_)),
                            "Initialize Board On Location Enter"),
        0);
    add(CreateColorField("", "Solved tile color", VELTO_FIELD_OFFSET(C, solvedColor_)), 0);
    add(CreateColorField("", "Solved Disabled tile color", VELTO_FIELD_OFFSET(C, solvedDisabledColor_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Error sound", VELTO_FIELD_OFFSET(C, errorSound_)), kPicrossSoundFilter),
        0);
    add(CreateIntField("", "Active Stage No", VELTO_FIELD_OFFSET(C, activeStage_)), kFieldFlagReported);
    // This name must match the one TilePressed passes to RunEventActions, and the function name
    // below must match the one BuildTiles connects to "OnClick".
    ok = AddActionGroupField(classInfo, "Events", "OnTilePressed") != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("TilePressed", &C::TilePressed)) != nullptr && ok;
    return ok;
}

CPicrossMinigame::CPicrossMinigame() = default;
CPicrossMinigame::~CPicrossMinigame() = default;

// The pure parts.

void CPicrossMinigame::ParseStage(const std::string& text, Grid& grid) {
    // Writes into a grid the caller has already sized and filled; cells the text doesn't reach
    // keep their value. "X.#.X" gives row 0 as filled, empty and row 1 as empty, filled. Any
    // character that is not a row break takes up a column, even a space, and those beyond the grid
    // are counted but dropped.
    std::size_t row = 0;
    std::size_t column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A row ends at '#', at a real newline, or at a backslash followed by the letter n. The
        // last is two characters long, so the extra step skips the 'n', which would otherwise
        // count as the first cell of the new row.
        if (c == '#' || c == '\n' || (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n')) {
            if (c == '\\')
                ++i;
            ++row;
            column = 0;
            continue;
        }
        if (HasCell(grid, row, column))
            grid[row][column] = c == 'X' || c == 'x';
        ++column;
    }
}

std::vector<std::string> CPicrossMinigame::ClueTexts(const std::vector<bool>& line, std::size_t labels) {
    // Returns exactly one text per label, with the numbers packed against the end and blanks in
    // front. The line is read backwards for this: filled, filled, empty, filled with three labels
    // first puts "1" in slot 2, then "2" in slot 1, and leaves slot 0 blank.
    std::vector<std::string> texts(labels);
    if (labels == 0)
        return texts;
    std::size_t slot = labels;
    std::size_t run = 0;
    bool shown = false;
    for (std::size_t c = line.size(); c-- > 0;) {
        // With more runs than labels, the runs nearest the start of the line get no number.
        if (slot == 0)
            continue;
        if (line[c])
            ++run;
        // A run is written when an empty cell ends it or when the first cell is reached. Without
        // the test for c == 0, a run touching the start of the line would be lost.
        if ((!line[c] || c == 0) && run > 0) {
            texts[--slot] = std::to_string(run);
            run = 0;
            shown = true;
        }
    }
    // A line with no filled cell shows a single "0" in the label nearest the board, not a blank.
    if (!shown)
        texts.back() = "0";
    return texts;
}

// Properties.

std::int32_t CPicrossMinigame::GetActiveStage() const { return std::clamp(activeStage_, 0, kStageCount - 1); }

// The index is clamped, so an out-of-range stage gives the first or last definition and not a read
// past the array.
const std::string& CPicrossMinigame::GetStageText(std::int32_t stage) const {
    return stages_[std::clamp(stage, 0, kStageCount - 1)].definition;
}

std::shared_ptr<CWidget> CPicrossMinigame::GetHelpImage(std::int32_t stage) const {
    return stages_[std::clamp(stage, 0, kStageCount - 1)].helpImage.Lock();
}

// With no container set, the minigame's own subtree serves as the board, both for tiles and for
// clue labels.
std::shared_ptr<CHierarchyObject> CPicrossMinigame::BoardRoot() const {
    if (std::shared_ptr<CHierarchyObject> board = board_.Lock())
        return board;
    return GetSelf();
}

std::shared_ptr<CPicrossTile> CPicrossMinigame::GetTile(std::int32_t row, std::int32_t column) const {
    // Negative indices are turned away before the casts, which would make them huge. The result is
    // also null for a hole in the board, so callers test it even when the indices are in range.
    if (row < 0 || column < 0)
        return nullptr;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    return HasCell(tiles_, r, c) ? tiles_[r][c] : nullptr;
}

// Start-up.

void CPicrossMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    if (IsFirstTimeInitialized()) {
        if (const std::shared_ptr<CPanel> cover = coverButton_.Lock())
            cover->SetVisible(false);
        // Must come before the images are handled and before InitBoard, since both go by which
        // stage sits in the active slot.
        ShuffleStages();
        for (std::int32_t stage = 0; stage < kStageCount; ++stage) {
            const std::shared_ptr<CWidget> image = stages_[stage].helpImage.Lock();
            if (!image)
                continue;
            if (stage == GetActiveStage())
                image->ShowNow();
            else
                image->SetVisible(false);
        }
    }
    if (initBoardOnLocEnter_)
        InitBoard();
}

void CPicrossMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    InitBoard();
    // From now on InitMinigame sets the board up by itself. Calling InitBoard from both places is
    // harmless, because it returns at once when the board is already initialised.
    initBoardOnLocEnter_ = true;
}

void CPicrossMinigame::ShuffleStages() {
    // A Fisher-Yates shuffle: slot k is swapped with one of the slots 0 to k, possibly itself.
    // Whole entries are swapped, so a definition and its help image stay together.
    for (std::int32_t k = 1; k < kStageCount; ++k) {
        const std::int32_t r = EngineRand() % (k + 1);
        std::swap(stages_[k], stages_[r]);
    }
}

void CPicrossMinigame::InitBoard() {
    if (boardInitialised_)
        return;
    // The order matters. ApplyStage needs the tiles, BuildClueGrids needs the position of tile (0,
    // 0) to sort the labels, and the two fill steps need both the solutions and the label grids.
    // If no tile rows come out, the flag stays unset and a later call tries again.
    BuildTiles();
    if (tiles_.empty())
        return;
    ApplyStage();
    BuildClueGrids();
    FillRowClues();
    FillColumnClues();
    // Only a first start empties the tiles; a game already under way keeps the state its objects
    // hold.
    if (IsFirstTimeStarted()) {
        for (auto& row : tiles_)
            for (const std::shared_ptr<CPicrossTile>& tile : row)
                if (tile)
                    SetTileState(*tile, false, true);
        ActivateAllDigits();
    }
    // Comes after the digits are activated, or their activation would undo what is switched off
    // here. Lines that are correct before any click, such as one with no filled cell in its
    // solution, are completed at this point.
    CheckAllLines();
    boardInitialised_ = true;
}

void CPicrossMinigame::BuildTiles() {
    tiles_.clear();
    // A stored size drives the loops below and the clues: at most what a board can be.
    boardWidth_ = std::min(boardWidth_, kMaxBoardSide);
    boardHeight_ = std::min(boardHeight_, kMaxBoardSide);
    GridRows rows;
    GroupObjectsIntoRows(rows, BoardRoot(), false);
    // Everything found is hidden first and only the objects used as tiles are shown again, so
    // objects beyond the board's size stay out of sight.
    for (const GridRow& row : rows)
        for (const std::shared_ptr<CHierarchyObject2D>& object : row)
            if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object))
                widget->SetVisible(false);
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (std::uint32_t r = 0; r < boardHeight_; ++r) {
        auto& tileRow = tiles_.emplace_back();
        for (std::uint32_t c = 0; c < boardWidth_; ++c) {
            // A board with fewer objects than its size has holes where they are missing.
            const std::shared_ptr<CMinigameObject> object =
                HasCell(rows, r, c) ? DynamicCast<CMinigameObject>(rows[r][c]) : nullptr;
            if (!object) {
                tileRow.push_back(nullptr);
                continue;
            }
            object->ShowNow();
            // Once: the run-time binding is saved with the scene and comes back after a load.
            if (self)
                object->ConnectTriggerOnce("OnClick", self, "TilePressed", false);
            object->SetNoInput(false);
            tileRow.push_back(std::make_shared<CPicrossTile>(object, IsFirstTimeStarted()));
        }
    }
}

void CPicrossMinigame::ApplyStage() {
    // Cells start as filled, and the text overwrites those it covers. On a 3 by 3 board the text
    // "X." gives filled, empty, filled in row 0, and rows 1 and 2 are filled throughout.
    Grid grid(tiles_.size());
    for (std::size_t r = 0; r < tiles_.size(); ++r)
        grid[r].assign(tiles_[r].size(), true);
    ParseStage(GetStageText(GetActiveStage()), grid);
    for (std::size_t r = 0; r < tiles_.size(); ++r)
        for (std::size_t c = 0; c < tiles_[r].size(); ++c)
            if (tiles_[r][c])
                tiles_[r][c]->SetSolution(grid[r][c]);
}

void CPicrossMinigame::BuildClueGrids() {
    rowClues_.clear();
    columnClues_.clear();
    std::vector<std::shared_ptr<CLabel>> labels;
    CollectLabelsInSubtree(BoardRoot(), labels);
    const std::shared_ptr<CPicrossTile> first = GetTile(0, 0);
    // The dividing line between the two kinds of clue: labels left of tile (0, 0) belong to rows,
    // the others to columns. If that tile is a hole or its object is gone, the line is at x = 0.
    const float referenceX = first && !first->IsObjectGone() ? first->GetPosition().x : 0.0f;
    GridRows rowGrid;
    GridRows columnGrid;
    for (const std::shared_ptr<CLabel>& label : labels) {
        // Clears whatever text the label had, so a label that the fill steps don't reach shows
        // nothing.
        label->SetText(std::string());
        GridRows& grid = label->GetPositionAbsolute().x < referenceX ? rowGrid : columnGrid;
        const float y = WorldToLocal(label->GetPositionAbsolute(), true).y;
        GridRow* target = nullptr;
        // Each label is compared with the first label of a row, not the latest, so a row can't
        // drift. With labels arriving at y 100, 115 and 125, the second joins the first, being 15
        // away, but the third is 25 from the first and opens a new row.
        for (GridRow& row : grid)
            if (!row.empty() && std::fabs(WorldToLocal(row.front()->GetPositionAbsolute(), true).y - y) <
                                    kPicrossLabelRowTolerance) {
                target = &row;
                break;
            }
        if (target == nullptr)
            target = &grid.emplace_back();
        target->push_back(label);
    }
    SortGridRows(rowGrid, true);
    SortGridRows(columnGrid, true);
    const auto toLabels = [](const GridRows& grid, LabelRows& out) {
        for (const GridRow& row : grid) {
            auto& labelRow = out.emplace_back();
            // The static cast holds because only labels were put into these grids.
            for (const std::shared_ptr<CHierarchyObject2D>& object : row)
                labelRow.push_back(std::static_pointer_cast<CLabel>(object));
        }
    };
    toLabels(rowGrid, rowClues_);
    toLabels(columnGrid, columnClues_);
}

void CPicrossMinigame::FillRowClues() {
    // Label rows and tile rows are matched by index after sorting, and the surplus on either side
    // is ignored. A hole counts as an empty cell, so it ends a run.
    for (std::size_t r = 0; r < tiles_.size() && r < rowClues_.size(); ++r) {
        std::vector<bool> line;
        for (const std::shared_ptr<CPicrossTile>& tile : tiles_[r])
            line.push_back(tile && tile->GetSolution());
        const std::vector<std::string> texts = ClueTexts(line, rowClues_[r].size());
        for (std::size_t j = 0; j < texts.size(); ++j)
            rowClues_[r][j]->SetText(texts[j]);
    }
}

void CPicrossMinigame::FillColumnClues() {
    // BuildTiles gives every row the same number of entries, holes included, so the first row
    // stands for the width.
    const std::size_t width = tiles_.empty() ? 0 : tiles_.front().size();
    for (std::size_t c = 0; c < width; ++c) {
        // The column's labels, top to bottom; a label row too short for the column has none.
        std::vector<std::shared_ptr<CLabel>> labels;
        for (const auto& row : columnClues_)
            if (c < row.size())
                labels.push_back(row[c]);
        std::vector<bool> line;
        for (const auto& row : tiles_)
            line.push_back(c < row.size() && row[c] && row[c]->GetSolution());
        const std::vector<std::string> texts = ClueTexts(line, labels.size());
        for (std::size_t j = 0; j < texts.size(); ++j)
            labels[j]->SetText(texts[j]);
    }
}

// Play.

bool PlayScenarioOn(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CHierarchyObject>& object) {
    // Points all tracks of the scenario at the object before playing. This changes the scenario
    // itself, which is why PlayClone hands over a copy and not the template. False means that
    // nothing was played.
    if (!scenario || !object || !scenario->GetTrack(0))
        return false;
    for (std::uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
        if (const std::shared_ptr<CTrack> track = scenario->GetTrack(i))
            track->SetTargetObject(object);
    scenario->Play();
    return true;
}

std::shared_ptr<CScenario> CPicrossMinigame::PlayClone(const reference_ptr<CScenario>& scenarioTemplate,
                                                       const std::shared_ptr<CHierarchyObject>& target) {
    // Each use gets its own copy, so several tiles and digits can animate at once. The copy
    // removes itself when it ends. Null means that nothing plays, either for want of a template or
    // because it has no track, and callers then do without the animation.
    const std::shared_ptr<CScenario> source = scenarioTemplate.Lock();
    if (!source)
        return nullptr;
    const std::shared_ptr<CScenario> clone = CloneScenarioInto(source, GetSelf());
    if (!clone)
        return nullptr;
    clone->SetAutoDelete(true);
    if (PlayScenarioOn(clone, target))
        return clone;
    // Never played, it would stay behind.
    if (CHierarchy* hierarchy = clone->GetOwningHierarchy())
        hierarchy->DeleteObject(clone);
    return nullptr;
}

bool CPicrossMinigame::SetTileState(CPicrossTile& tile, bool filled, bool instant) {
    // The filled flag is set whether or not a scenario can be played, so the game's logic doesn't
    // depend on the animation.
    tile.SetFilled(filled);
    const std::shared_ptr<CScenario> clone = PlayClone(filled ? showTile_ : hideTile_, tile.GetTileObject());
    if (!clone)
        return false;
    // An instant change is not recorded as running, so the tile is ready for input at once. A
    // recorded clone makes the tile busy, which blocks clicks on it and holds back the finish
    // until the clone ends.
    if (instant)
        clone->StopAnimations();
    else
        tile.SetRunningScenario(clone);
    return true;
}

std::shared_ptr<CPicrossTile> CPicrossMinigame::TileAt(const vec2& point, std::int32_t& outRow,
                                                       std::int32_t& outColumn) const {
    // The tile is worked out from the spacing of three tiles, so the board must be at least 2 by 2
    // and evenly spaced. With tile (0, 0) at (100, 50), its right neighbour at x 164 and the one
    // below at y 114, the steps are 64 by 64; the point (230, 120) is 130 and 70 away, which gives
    // column 2, row 1.
    const std::shared_ptr<CPicrossTile> origin = GetTile(0, 0);
    const std::shared_ptr<CPicrossTile> right = GetTile(0, 1);
    const std::shared_ptr<CPicrossTile> below = GetTile(1, 0);
    if (!origin || !right || !below || origin->IsObjectGone() || right->IsObjectGone() || below->IsObjectGone())
        return nullptr;
    const vec2 o = origin->GetPosition();
    const float x00 = std::trunc(o.x);
    const float y00 = std::trunc(o.y);
    const float w = std::trunc(right->GetPosition().x) - x00;
    const float h = std::trunc(below->GetPosition().y) - y00;
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps,
    // before the divisions below.
    if (!(w > 0.0f) || !(h > 0.0f))
        return nullptr;
    const float dx = point.x - o.x;
    const float dy = point.y - o.y;
    if (!(dx >= 0.0f) || !(dy >= 0.0f))
        return nullptr;
    const float column = std::trunc(dx / w);
    const float row = std::trunc(dy / h);
    // Compared as floats, before the casts, because converting a float too large for the integer
    // type is undefined.
    if (column >= static_cast<float>(boardWidth_) || row >= static_cast<float>(boardHeight_))
        return nullptr;
    outRow = static_cast<std::int32_t>(row);
    outColumn = static_cast<std::int32_t>(column);
    return GetTile(outRow, outColumn);
}

void CPicrossMinigame::TilePressed(vec2 point) {
    if (!CanInteract() || tiles_.empty())
        return;
    std::int32_t row = -1;
    std::int32_t column = -1;
    const std::shared_ptr<CPicrossTile> tile = TileAt(point, row, column);
    if (!tile)
        return;
    // A locked tile belongs to a completed line. Clicking it brings up the cross and then leaves
    // through the next test without changing anything.
    if (tile->IsLocked())
        ShowErrorCross(*tile);
    if (tile->IsObjectGone() || tile->IsLocked() || tile->IsBusy())
        return;
    SetTileState(*tile, !tile->IsFilled(), false);
    // Runs after the flip, so the line is judged with the new value. If the click completes a
    // line, MarkSolved cuts short the animation just started. The event comes last, when its
    // actions can see the completed lines.
    CheckLine(row, column);
    RunEventActions("OnTilePressed");
}

void CPicrossMinigame::ShowErrorCross(const CPicrossTile& tile) {
    const std::shared_ptr<CWidget> cross = cross_.Lock();
    if (!cross)
        return;
    if (!tile.IsObjectGone())
        cross->SetPositionAbsolute(tile.GetPosition());
    // Fades left from an earlier click are completed before new ones start, so two sets don't work
    // on the same cross. Each member is emptied before Complete is called on the old fade.
    for (std::shared_ptr<CSimpleFader>* fade : {&crossFadeIn_, &crossFadeOut_})
        if (const std::shared_ptr<CSimpleFader> previous = std::exchange(*fade, nullptr); previous && !previous->IsDone())
            previous->Complete();
    crossFadeIn_ = FadeObject(cross, true, kCrossFadeSeconds, 0.0f);
    crossFadeOut_ = FadeObject(cross, false, kCrossFadeSeconds, kCrossHoldSeconds);
    cross->ShowNow();
    PlaySound(errorSound_);
}

bool CPicrossMinigame::IsRowCorrect(std::size_t row) const {
    if (row >= tiles_.size())
        return false;
    // Holes count as correct; otherwise a line with a missing object could not be completed.
    return std::all_of(tiles_[row].begin(), tiles_[row].end(),
                       [](const std::shared_ptr<CPicrossTile>& tile) { return !tile || tile->IsCorrect(); });
}

bool CPicrossMinigame::IsColumnCorrect(std::size_t column) const {
    if (tiles_.empty() || column >= tiles_.front().size())
        return false;
    return std::all_of(tiles_.begin(), tiles_.end(), [column](const auto& row) {
        return column >= row.size() || !row[column] || row[column]->IsCorrect();
    });
}

void CPicrossMinigame::CompleteRow(std::int32_t row) {
    if (row < 0)
        return;
    // Doesn't test whether the row is correct; that is up to the caller. CheckLine and
    // CheckAllLines test it first, while Solve completes rows outright.
    const auto r = static_cast<std::size_t>(row);
    if (r < rowClues_.size())
        for (const std::shared_ptr<CLabel>& label : rowClues_[r])
            DeactivateDigit(label);
    if (r < tiles_.size())
        for (const std::shared_ptr<CPicrossTile>& tile : tiles_[r])
            if (tile)
                tile->MarkSolved(solvedColor_, solvedDisabledColor_);
}

void CPicrossMinigame::CompleteColumn(std::int32_t column) {
    if (column < 0)
        return;
    const auto c = static_cast<std::size_t>(column);
    for (const auto& labels : columnClues_)
        if (c < labels.size())
            DeactivateDigit(labels[c]);
    for (const auto& row : tiles_)
        if (c < row.size() && row[c])
            row[c]->MarkSolved(solvedColor_, solvedDisabledColor_);
}

// Only these two lines can have changed with a single click, and one click may complete both.
void CPicrossMinigame::CheckLine(std::int32_t row, std::int32_t column) {
    if (row >= 0 && IsRowCorrect(static_cast<std::size_t>(row)))
        CompleteRow(row);
    if (column >= 0 && IsColumnCorrect(static_cast<std::size_t>(column)))
        CompleteColumn(column);
}

void CPicrossMinigame::CheckAllLines() {
    const std::size_t width = tiles_.empty() ? 0 : tiles_.front().size();
    // One counter serves rows and columns, so it runs to the longer side. On a board of 5 rows and
    // 8 columns, i goes from 0 to 7 and rows are tested only up to 4.
    for (std::size_t i = 0; i < std::max(tiles_.size(), width); ++i) {
        if (i < tiles_.size() && IsRowCorrect(i))
            CompleteRow(static_cast<std::int32_t>(i));
        if (i < width && IsColumnCorrect(i))
            CompleteColumn(static_cast<std::int32_t>(i));
    }
}

bool CPicrossMinigame::IsStageSolved() const {
    // A busy tile counts as unsolved even when its value is right, so the last animation plays out
    // before the game finishes.
    const auto keepsUnsolved = [](const std::shared_ptr<CPicrossTile>& tile) {
        return tile && (!tile->IsCorrect() || tile->IsBusy());
    };
    // Called from Update, so the tile that failed last time is tried first, and the full scan runs
    // only once that tile has settled. HasCell guards against a remembered position that no longer
    // fits the board.
    if (HasCell(tiles_, unsolvedRow_, unsolvedColumn_) && keepsUnsolved(tiles_[unsolvedRow_][unsolvedColumn_]))
        return false;
    for (std::size_t r = 0; r < tiles_.size(); ++r)
        for (std::size_t c = 0; c < tiles_[r].size(); ++c)
            if (keepsUnsolved(tiles_[r][c])) {
                unsolvedRow_ = r;
                unsolvedColumn_ = c;
                return false;
            }
    return true;
}

void CPicrossMinigame::DeactivateDigit(const std::shared_ptr<CLabel>& label) {
    // If no scenario can be played, the label is hidden outright; ActivateDigit shows it in the
    // same way.
    if (label && !PlayClone(digitDeactivate_, label))
        label->SetVisible(false);
}

void CPicrossMinigame::ActivateDigit(const std::shared_ptr<CLabel>& label) {
    if (label && !PlayClone(digitActivate_, label))
        label->ShowNow();
}

void CPicrossMinigame::ActivateAllDigits() {
    for (const LabelRows* grid : {&rowClues_, &columnClues_})
        for (const auto& row : *grid)
            for (const std::shared_ptr<CLabel>& label : row)
                ActivateDigit(label);
}

void CPicrossMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (CanInteract() && !IsFinished() && IsStageSolved())
        Finish();
}

void CPicrossMinigame::Finish() {
    // Only a finish that happens moves the stage on.
    if (!IsActive() || IsFinished())
        return;
    // The stored number is clamped before it is moved on, so a stored -1 counts as 0 and becomes
    // 1. The last stage wraps round to 0.
    activeStage_ = GetActiveStage() + 1 >= kStageCount ? 0 : GetActiveStage() + 1;
    CBaseMinigame::Finish();
}

void CPicrossMinigame::Solve() {
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        CompleteRow(static_cast<std::int32_t>(i));
        for (std::size_t j = 0; j < tiles_[i].size(); ++j) {
            // Columns are completed once each, during the first row. For each tile this puts every
            // MarkSolved before its SetTileState; the other way round, MarkSolved would stop the
            // scenario just started.
            if (i == 0)
                CompleteColumn(static_cast<std::int32_t>(j));
            if (const std::shared_ptr<CPicrossTile>& tile = tiles_[i][j])
                SetTileState(*tile, tile->GetSolution(), false);
        }
    }
}

void CPicrossMinigame::Reset() {
    if (!CanInteract())
        return;
    for (const auto& row : tiles_)
        for (const std::shared_ptr<CPicrossTile>& tile : row)
            if (tile) {
                SetTileState(*tile, false, false);
                tile->SetLocked(false);
            }
    ActivateAllDigits();
}

void CPicrossMinigame::Destroy() {
    tiles_.clear();
    rowClues_.clear();
    columnClues_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
