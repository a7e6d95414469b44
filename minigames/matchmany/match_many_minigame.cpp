/*
 * Generates the board's tiles in the editor, reads their positions back into a grid, and prepares
 * the board for a new or restored game. A new game goes through BuildBoard to InitBoard, which
 * fills the lists, creates the ghost pool and deals the starting pick items; a restored one has
 * its lists rebuilt in OnLoaded, with nothing dealt. grid_ and tiles_ describe the same cells and
 * must be refilled together, as RebuildLists does. Both paths end by setting boardReady_, which
 * keeps a later InitBoard from dealing again.
 */
#include "minigames/matchmany/match_many_minigame.h"

#include "hierarchy/hierarchy.h"
#include "minigames/matchmany/mm_common.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_object.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CMatchManyMinigame, CHOMinigame, "CMatchManyMinigame", 0);

namespace {

constexpr const char* kTilesGroup = "Tiles generation";
// Measured in the minigame's local units. Tiles in neighbouring columns or rows must stand at
// least this far apart, or they merge into one.
constexpr float kGridTolerance = 10.0f;

// The subtree's objects of the named class, the root included, depth first.
std::vector<std::shared_ptr<CHierarchyObject>> CollectOfClass(const std::shared_ptr<CHierarchyObject>& root,
                                                             const char* className) {
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    // An unknown class name or a missing root gives an empty list.
    if (const std::shared_ptr<CClassTypeInfo> info = FindClass(className); info && root)
        CollectChildrenOfType(root, info, found);
    return found;
}

// Values closer than the tolerance to one already listed are the same; sorted.
std::vector<float> DistinctValues(const std::vector<float>& values, float tolerance) {
    std::vector<float> distinct;
    // The first value met stands for its group and is not averaged with the others: 0, 4, 25, 27
    // with tolerance 10 give 0 and 25.
    for (const float value : values)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](float known) { return std::fabs(known - value) < tolerance; }))
            distinct.push_back(value);
    std::sort(distinct.begin(), distinct.end());
    return distinct;
}

float SmallestStep(const std::vector<float>& sorted) {
    // With fewer than two values the result stays at the largest float. The thresholds derived
    // from it are then never compared, because FillGaps has no pair to visit.
    float step = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k + 1 < sorted.size(); ++k)
        step = std::min(step, sorted[k + 1] - sorted[k]);
    return step;
}

// One value into each gap wider than the threshold; stored levels rely on x and y taking
// different thresholds.
void FillGaps(std::vector<float>& sorted, float step, float threshold) {
    // The pair count is fixed before the loop because new values are appended behind the sorted
    // ones and must not be visited. For 0, 25, 75 with step 25 and threshold 30, the gap of 50
    // gains a value at 50. A wider gap still gains just one.
    const std::size_t pairs = sorted.size() < 2 ? 0 : sorted.size() - 1;
    for (std::size_t k = 0; k < pairs; ++k)
        if (sorted[k + 1] - sorted[k] > threshold)
            sorted.push_back(sorted[k] + step);
    std::sort(sorted.begin(), sorted.end());
}

std::size_t FirstNear(const std::vector<float>& values, float value, float tolerance) {
    for (std::size_t k = 0; k < values.size(); ++k)
        if (std::fabs(values[k] - value) < tolerance)
            return k;
    // The size stands for "none near", so callers must compare the result with it before indexing.
    return values.size();
}

} // namespace

bool CMatchManyMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMatchManyMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags, const char* filter) {
        // Flags and filter are applied only to a field that was added; a null at any stage makes
        // the registration report false, while later fields are still tried.
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        if (added && filter != nullptr)
            added = SetFieldSecondText(added, filter);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField(kTilesGroup, "Columns count", VELTO_FIELD_OFFSET(C, columnsCount_)), 0, nullptr);
    add(CreateIntField(kTilesGroup, "Rows count", VELTO_FIELD_OFFSET(C, rowsCount_)), 0, nullptr);
    add(CreateFloatField(kTilesGroup, "Tile size", VELTO_FIELD_OFFSET(C, tileSize_)), 0, nullptr);
    add(CreateBoolField(kTilesGroup, "Generate tiles", VELTO_FIELD_OFFSET(C, generateTiles_)), 0, nullptr);
    add(CreateStringField(kTilesGroup, "Generation texture", VELTO_FIELD_OFFSET(C, generationTexture_)),
        kFieldFlagFileName, kMMImageFilter);
    add(CreateReferenceField<CHierarchyObject>("", "Gem templates", VELTO_FIELD_OFFSET(C, gemTemplatesRoot_)), 0,
        nullptr);
    add(CreateReferenceField<CHierarchyObject>("", "Garbage", VELTO_FIELD_OFFSET(C, garbage_)), 0, nullptr);
    add(CreateReferenceField<CHierarchyObject>("", "Obstacles", VELTO_FIELD_OFFSET(C, obstacles_)), 0, nullptr);
    add(CreateReferenceField<CMMObject>("", "HO item template", VELTO_FIELD_OFFSET(C, hoItemTemplate_)), 0, nullptr);
    add(CreateReferenceField<CScenario>("", "HOitem create scenario", VELTO_FIELD_OFFSET(C, hoItemCreateScenario_)), 0,
        nullptr);
    // "Activate scenario" and "Deactivate scenario" are the hidden-object base's.
    add(CreateReferenceField<CScenario>("", "Win scenario", VELTO_FIELD_OFFSET(C, winGameScenario_)), 0, nullptr);
    add(CreateBoolField("", "Disable barricades", VELTO_FIELD_OFFSET(C, disableBarricades_)), 0, nullptr);
    add(CreateStringField("", "Ghost texture", VELTO_FIELD_OFFSET(C, ghostTexture_)), kFieldFlagFileName,
        kMMImageFilter);
    // "loaded_from_save" and "is_paused" are the base's.
    add(CreateFloatField("", "Destroy sound interval", VELTO_FIELD_OFFSET(C, destroySoundInterval_)), 0, nullptr);
    add(CreateFloatField("", "Minigame destroy time", VELTO_FIELD_OFFSET(C, minigameDestroyTime_)), 0, nullptr);
    add(CreateBoolField("", "Destroy gems at end", VELTO_FIELD_OFFSET(C, destroyGemsAtEnd_)), 0, nullptr);
    // "Hint screen" is the base's.
    add(CreateIntField("", "Max HO pick items", VELTO_FIELD_OFFSET(C, maxHOPickItems_)), 0, nullptr);
    ok = classInfo->AddFunction(MakeFunctionDef("PerformTransformation", &C::PerformTransformation)) != nullptr && ok;
    return ok;
}

CMatchManyMinigame::CMatchManyMinigame() = default;
CMatchManyMinigame::~CMatchManyMinigame() = default;

std::shared_ptr<CHierarchyObject> CMatchManyMinigame::GetGarbage() const { return garbage_.Lock(); }
std::shared_ptr<CMMObject> CMatchManyMinigame::GetHOItemTemplate() const { return hoItemTemplate_.Lock(); }

bool CMatchManyMinigame::IsWinScenarioPlaying() const { return IsScenarioPlaying(winGameScenario_); }

// Generation.

void CMatchManyMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHOMinigame::OnNotification(field);
    if (IsInInspectionHierarchy(*this) || !field || field->GetName() != "Generate tiles" || !generateTiles_)
        return;
    GenerateTiles();
    // Cleared through the property once the tiles exist. Should this write notify again, the test
    // above finds the flag false and returns, so no second set is generated.
    if (const std::shared_ptr<IProperty> property = FindProperty("Generate tiles", kTilesGroup))
        property->SetBool(false);
}

void CMatchManyMinigame::GenerateTiles() {
    std::shared_ptr<CHierarchyObject> tiles = FindChild("Tiles");
    if (!tiles)
        tiles = CreateChild("CWidget", "Tiles");
    if (!tiles)
        return;
    // A count of zero or less makes no tiles. The defaults give 15 rows of 30, with tile_14_29
    // last at (725, 350).
    for (std::int32_t row = 0; row < rowsCount_; ++row)
        for (std::int32_t column = 0; column < columnsCount_; ++column) {
            const std::shared_ptr<CPanel> tile = DynamicCast<CPanel>(
                tiles->CreateChild("CMMTile", "tile_" + std::to_string(row) + "_" + std::to_string(column)));
            if (!tile)
                continue;
            tile->SetPosition({static_cast<float>(column) * tileSize_, static_cast<float>(row) * tileSize_});
            tile->SetWidth(tileSize_);
            tile->SetHeight(tileSize_);
            tile->SetTexture(generationTexture_);
        }
}

// The grid.

void CMatchManyMinigame::BuildTileGrid(ObjectGrid& grid, const std::shared_ptr<CHierarchyObject>& root,
                                       const std::string& className, float tolerance) {
    // Returns before the grid is cleared, so a missing root leaves the caller's grid as it was.
    if (!root)
        return;
    const std::vector<std::shared_ptr<CHierarchyObject>> objects = CollectOfClass(root, className.c_str());
    grid.clear();
    const std::shared_ptr<CHierarchyObject2D> frame = DynamicCast<CHierarchyObject2D>(root);
    std::vector<vec2> places;
    std::vector<float> xs, ys;
    places.reserve(objects.size());
    for (const std::shared_ptr<CHierarchyObject>& object : objects) {
        const std::shared_ptr<CHierarchyObject2D> placed = DynamicCast<CHierarchyObject2D>(object);
        const vec2 absolute = placed ? placed->GetPositionAbsolute() : vec2{0.0f, 0.0f};
        // Positions are taken in the root's own frame, so the grid does not depend on where the
        // minigame stands in the scene. An object without a 2D position counts as standing at the
        // world origin.
        const vec2 p = frame ? frame->WorldToLocal(absolute, false) : absolute;
        // Kept parallel to objects: the placing loop below pairs both by the same index.
        places.push_back(p);
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    std::vector<float> columns = DistinctValues(xs, tolerance);
    std::vector<float> rows = DistinctValues(ys, tolerance);
    const float dx = SmallestStep(columns);
    const float dy = SmallestStep(rows);
    // With a step of 25 and tolerance 10 the column threshold is 30 and the row threshold 70. One
    // missing column, a gap of 50, is therefore filled, while one missing row is not.
    FillGaps(columns, dx, 2.0f * dx - 2.0f * tolerance);
    FillGaps(rows, dy, 2.0f * dy + 2.0f * tolerance);
    grid.assign(rows.size(), std::vector<std::shared_ptr<CHierarchyObject>>(columns.size()));
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const std::size_t column = FirstNear(columns, places[k].x, tolerance);
        const std::size_t row = FirstNear(rows, places[k].y, tolerance);
        if (column >= columns.size() || row >= rows.size())
            continue;
        // When two objects fall into the same cell the later one replaces the earlier, though both
        // tiles store that cell. FindTileCell therefore checks who really holds it.
        grid[row][column] = objects[k];
        if (const std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(objects[k]))
            tile->SetGridCell(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
    }
}

std::shared_ptr<CMMTile> CMatchManyMinigame::TileAt(std::int32_t column, std::int32_t row) const {
    // Before the board is built tiles_ is empty, so every cell gives null, just as indexes off the
    // grid do.
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= tiles_.size() ||
        static_cast<std::size_t>(column) >= tiles_[static_cast<std::size_t>(row)].size())
        return nullptr;
    return tiles_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

vec2 CMatchManyMinigame::FindTileCell(const std::shared_ptr<CMMTile>& tile) const {
    if (!tile)
        return {-1.0f, -1.0f};
    const std::shared_ptr<CMMTile> there = TileAt(tile->GetGridColumn(), tile->GetGridRow());
    // The stored cell is trusted only while the tile found there has the same GUID; a replaced
    // tile or an outdated cell falls through to the scan of the whole grid.
    if (there && GuidEquals(there->GetGuid(), tile->GetGuid()))
        return {static_cast<float>(tile->GetGridColumn()), static_cast<float>(tile->GetGridRow())};
    return FindObjectCellInGrid(tile, grid_);
}

// The board.

void CMatchManyMinigame::RebuildLists() {
    BuildTileGrid(grid_, GetSelf(), "CMMTile", kGridTolerance);
    hoGenerationTiles_.clear();
    tiles_.assign(grid_.size(), {});
    for (std::size_t row = 0; row < grid_.size(); ++row)
        for (const std::shared_ptr<CHierarchyObject>& cell : grid_[row]) {
            std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(cell);
            // Tested before the move below, which leaves this pointer empty.
            if (tile && tile->IsHOGenerationPoint())
                hoGenerationTiles_.push_back(tile);
            // Null entries are added too, so that an empty cell keeps its place and column indexes
            // agree with grid_.
            tiles_[row].push_back(std::move(tile));
        }
    powerExplosions_ = CollectOfClass(GetSelf(), "CMMPowerExplosion");
    const std::vector<std::shared_ptr<CHierarchyObject>> generators = CollectOfClass(GetSelf(), "CMMHOItemGenerator");
    if (!generators.empty())
        hoItemGenerator_ = generators.front();
}

void CMatchManyMinigame::InitBoard() {
    // Built once: a second activation would register the explosions twice and deal the start
    // pick items again.
    if (boardReady_)
        return;
    // Must come first: it fills hoGenerationTiles_, which the dealing loop walks.
    RebuildLists();
    CreateGhostPool();
    const std::shared_ptr<CMMObject> pickItem = hoItemTemplate_.Lock();
    for (const std::shared_ptr<CMMTile>& tile : hoGenerationTiles_)
        if (tile->GeneratesPickItemAtStart()) {
            // Whatever the tile held is cleared before the pick item takes its place.
            tile->ClearTile();
            tile->PlacePickItem(pickItem, true);
        }
    // Set last, so IsActive reports the board as active only after the starting items are dealt.
    boardReady_ = true;
}

void CMatchManyMinigame::BuildBoard() {
    CHOMinigame::BuildBoard();
    InitBoard();
}

void CMatchManyMinigame::CollectGemTemplates() {
    // Templates are held weakly, so this list does not keep them alive and users must lock each
    // entry. Without a template root the list ends up empty.
    gemTemplates_.clear();
    if (const std::shared_ptr<CHierarchyObject> root = gemTemplatesRoot_.Lock())
        for (const std::shared_ptr<CHierarchyObject>& gem : CollectOfClass(root, "CMMGem"))
            gemTemplates_.push_back(DynamicCast<CMMGem>(gem));
}

void CMatchManyMinigame::OnLoaded() {
    // The base marks a first load as loaded; which load this is must be read before.
    const bool fromSave = IsLoadedFromSave();
    CHOMinigame::OnLoaded();
    if (IsInInspectionHierarchy(*this))
        return;
    CollectGemTemplates();
    // A first load stops here, paused and without a board, which BuildBoard makes later. The flag
    // is set so that a game saved from now on is recognised as a restored one.
    if (!fromSave) {
        loadedFromSave_ = true;
        paused_ = true;
        return;
    }
    // InitBoard is avoided here because it would clear tiles and deal the starting items over the
    // restored state. Setting the flag by hand also makes a later BuildBoard leave the board
    // alone, and the ghost pool is collected from existing ghosts instead of being created.
    RebuildLists();
    boardReady_ = true;
    CollectGhostPool();
}

void CMatchManyMinigame::Destroy() {
    CHOMinigame::Destroy();
    // Both the grid and the tile lists own their tiles through shared pointers, so clearing only
    // some of them would keep the tiles alive after the minigame is destroyed.
    grid_.clear();
    tiles_.clear();
    hoGenerationTiles_.clear();
    powerExplosions_.clear();
    hoItemGenerator_.reset();
}

} // namespace Velto
