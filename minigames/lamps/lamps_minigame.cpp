/*
 * Runs a puzzle in which lanterns light a grid of tiles along rows and columns, and which is won
 * when each tile that is not disabled has light. BuildBoard makes the lanterns from a template, or
 * rebuilds the board from the temp1_ and temp2_ lists once these are filled. A gesture start lifts
 * a lantern into held_, and its end or cancel puts the lantern down or back. Lifting and placing
 * both go through SetLanternLight, which keeps a light count per tile and tests for the win. Solve
 * moves the misplaced lanterns, and Update then places them and finishes.
 */
#include "minigames/lamps/lamps_minigame.h"

#include "core/saturating_cast.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/lamps/lamps_lantern.h"
#include "minigames/lamps/lamps_tile.h"
#include "minigames/pack_a/grid_helpers.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CLampsMinigame, CBaseMinigame, "CLampsMinigame", 0);

namespace {

// Name "Lamp", letter "A" and index 3 give "LampA3". The buffer has room for the ten digits of the
// largest 32-bit value and the closing zero.
std::string Numbered(const std::string& name, const char* letter, std::uint32_t index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", index);
    return name + letter + digits;
}

} // namespace

bool CLampsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLampsMinigame;
    bool ok = true;
    // A field that fails turns the result false but does not stop the ones after it. Empty
    // descriptions and zero flags are skipped.
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && *description != '\0')
            added = SetFieldDescription(added, description);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Tiles Parent", VELTO_FIELD_OFFSET(C, tilesParent_)),
        "Select Parent Container for Light Tiles", 0);
    add(CreateReferenceField<CHierarchyObject>("", "Lanterns Parent", VELTO_FIELD_OFFSET(C, lanternsParent_)),
        "Select Parent Container for Lanterns on map (for layout)", 0);
    add(CreateReferenceField<CHierarchyObject>("", "Lanterns Template", VELTO_FIELD_OFFSET(C, lanternsTemplate_)),
        "Select Template for Lanterns on map", 0);
    add(CreateReferenceField<CHierarchyObject>("", "Lantern Compartment", VELTO_FIELD_OFFSET(C, compartmentParent_)),
        "Select Parent Container for Lanterns Compartment(s)", 0);
    // Width and height are also the spacing of the cells: column c stands at c times the width,
    // measured in the lanterns' parent. CreateLantern, CellOf and Solve all count on this.
    add(CreateUIntField("", "Tile Width", VELTO_FIELD_OFFSET(C, tileWidth_)), "Width of Tiles / Lanterns", 0);
    add(CreateUIntField("", "Tile Height", VELTO_FIELD_OFFSET(C, tileHeight_)), "Height of Tiles / Lanterns", 0);
    add(CreateFloatField("", "Solve animation duration", VELTO_FIELD_OFFSET(C, solveDuration_)),
        "Duration of solve animation. Defaults to 1.", 0);
    add(CreateBoolField("", "Use grab", VELTO_FIELD_OFFSET(C, useGrab_)),
        "When selected, the lamps will be controlled by the grab gesture instead of drag.", 0);
    // temp1 and temp2 are parallel lists: entry k of the first is a compartment and entry k of the
    // second its lantern. A filled temp1 also tells BuildBoard that the lanterns already exist.
    add(CreateReferenceVectorField<CHierarchyObject2D>("", "temp1", VELTO_FIELD_OFFSET(C, temp1_)), "",
        kFieldFlagReported);
    add(CreateReferenceVectorField<CHierarchyObject2D>("", "temp2", VELTO_FIELD_OFFSET(C, temp2_)), "",
        kFieldFlagReported);
    return ok;
}

CLampsMinigame::CLampsMinigame() = default;
CLampsMinigame::~CLampsMinigame() = default;

void CLampsMinigame::Destroy() {
    // A compartment around the minigame puts the minigame itself (or another one holding it)
    // into the compartment's list: a cycle that no teardown of the tree ends. The lists are
    // emptied through locals, as the last counted copy of this object may be among them.
    std::vector<TileRow> grid;
    std::vector<std::shared_ptr<CLampsLantern>> lanterns;
    std::vector<std::shared_ptr<CWidget>> compartment;
    // The locals let go of their contents when the function returns, which is after the base
    // Destroy has run.
    grid.swap(grid_);
    lanterns.swap(lanterns_);
    compartment.swap(compartment_);
    held_.reset();
    heldPoses_.clear();
    CBaseMinigame::Destroy();
}

void CLampsMinigame::SetParents(const std::shared_ptr<CHierarchyObject>& tiles,
                                const std::shared_ptr<CHierarchyObject>& lanterns,
                                const std::shared_ptr<CHierarchyObject>& lanternTemplate,
                                const std::shared_ptr<CHierarchyObject>& compartment) {
    tilesParent_ = tiles;
    lanternsParent_ = lanterns;
    lanternsTemplate_ = lanternTemplate;
    compartmentParent_ = compartment;
}

// BuildBoard and OnLoaded leave the board alone unless all four references resolve.
bool CLampsMinigame::ReferencesResolve() const {
    return compartmentParent_.Lock() && lanternsParent_.Lock() && tilesParent_.Lock() && lanternsTemplate_.Lock();
}

// Builds grid_ so that grid_[row][column] is a tile. CellOf works out a cell from a position
// alone, so a tile's place in its row must match its real column. A hole in a row therefore needs
// a disabled tile, or the tiles after it would answer for the wrong cell.
void CLampsMinigame::GroupTilesIntoRows() {
    grid_.clear();
    std::vector<std::shared_ptr<CHierarchyObject>> tiles;
    CollectChildrenOfType(tilesParent_.Lock(), CLampsTile::StaticClassInfo(), tiles);
    GridRows rows;
    for (const std::shared_ptr<CHierarchyObject>& object : tiles)
        if (std::shared_ptr<CHierarchyObject2D> tile = DynamicCast<CHierarchyObject2D>(object))
            AddObjectToRow(tile, rows, false).push_back(tile);
    SortGridRows(rows, false);
    for (const GridRow& row : rows) {
        // The row is added before its tiles are cast, so a row that yields none still keeps the
        // later row numbers right.
        TileRow& out = grid_.emplace_back();
        for (const std::shared_ptr<CHierarchyObject2D>& object : row)
            if (std::shared_ptr<CLampsTile> tile = DynamicCast<CLampsTile>(object))
                out.push_back(std::move(tile));
    }
}

// Collects what is already in the tree and creates nothing. The order of compartment_ matters,
// because entry k in entries_ belongs to widget k.
void CLampsMinigame::FillLists() {
    compartment_.clear();
    CollectChildrenOfType(compartment_, compartmentParent_.Lock());
    lanterns_.clear();
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    CollectChildrenOfType(lanternsParent_.Lock(), CLampsLantern::StaticClassInfo(), found);
    for (const std::shared_ptr<CHierarchyObject>& object : found)
        if (std::shared_ptr<CLampsLantern> lantern = DynamicCast<CLampsLantern>(object))
            lanterns_.push_back(std::move(lantern));
}

// Disabled tiles are passed over: they keep their visibility and count neither as solutions nor as
// occupied. The pairs in occupied are column first, then row. A null list is for a restore, where
// the lanterns themselves tell which tiles are taken.
std::uint32_t CLampsMinigame::HideTiles(std::vector<std::pair<std::int32_t, std::int32_t>>* occupied) {
    std::uint32_t solutions = 0;
    for (std::size_t r = 0; r < grid_.size(); ++r)
        for (std::size_t c = 0; c < grid_[r].size(); ++c) {
            CLampsTile& tile = *grid_[r][c];
            if (!tile.IsEnabled())
                continue;
            tile.SetVisible(false);
            if (tile.IsSolution())
                ++solutions;
            if (occupied != nullptr && tile.IsInitiallyOccupied())
                occupied->emplace_back(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
        }
    return solutions;
}

// Rows may differ in length, so the column is checked against its own row. The null for a cell off
// the board is also what ends a walk of light at the edge.
std::shared_ptr<CLampsTile> CLampsMinigame::TileAt(std::int32_t column, std::int32_t row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= grid_.size())
        return nullptr;
    const TileRow& cells = grid_[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size())
        return nullptr;
    return cells[static_cast<std::size_t>(column)];
}

// The added half picks the nearest cell instead of the one the corner lies in: with width 64, x =
// 100 gives 1.56 + 0.5 = 2.06, so column 2. A width or height of 0 is taken as 1 to avoid dividing
// by zero.
void CLampsMinigame::CellOf(const CHierarchyObject2D& lantern, std::int32_t& column, std::int32_t& row) const {
    const vec2& position = lantern.GetPosition();
    const float width = tileWidth_ != 0 ? static_cast<float>(tileWidth_) : 1.0f;
    const float height = tileHeight_ != 0 ? static_cast<float>(tileHeight_) : 1.0f;
    // A stored position far off saturates to no cell, and one that is no number is none.
    const auto cell = [](float value) { return std::isfinite(value) ? SaturatingFloatToInt(value) : -1; };
    column = cell(position.x / width + 0.5f);
    row = cell(position.y / height + 0.5f);
}

// Takes the -1 of FindLanternEntry as it comes and answers null, so callers can chain the two.
std::shared_ptr<CWidget> CLampsMinigame::CompartmentWidget(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= compartment_.size())
        return nullptr;
    return compartment_[static_cast<std::size_t>(index)];
}

// count_ and lanterns_ are filled separately and can differ, so the smaller one bounds loops that
// index lanterns_.
std::size_t CLampsMinigame::LanternLoopSize() const { return std::min<std::size_t>(count_, lanterns_.size()); }

// The first activation creates the lanterns and ends by filling temp1_ and temp2_. Later ones find
// temp1_ filled and restore instead, otherwise each activation would clone a second set.
void CLampsMinigame::BuildBoard() {
    if (!ReferencesResolve())
        return;
    if (!temp1_.empty()) {
        RestoreBoard();
        solveTimer_ = -1.0f;
        return;
    }
    GroupTilesIntoRows();
    std::vector<std::pair<std::int32_t, std::int32_t>> occupied;
    HideTiles(&occupied);
    solveTimer_ = -1.0f;
    // The compartment list and count_ have to be ready before the first CreateLantern, which looks
    // up its widget by index and may search the entries.
    compartment_.clear();
    CollectChildrenOfType(compartment_, compartmentParent_.Lock());
    count_ = static_cast<std::uint32_t>(compartment_.size());
    if (count_ == 0)
        return;
    // The key is the current size, so keys run 0, 1, 2 and so on. A lantern that could not be
    // created still gets an entry with an unset id, which keeps entry k in step with compartment
    // widget k.
    const auto addEntry = [this](const KYVE_GUID& compartment, const std::shared_ptr<CLampsLantern>& lantern) {
        SLanternEntry entry;
        entry.compartment = compartment;
        if (lantern)
            entry.lantern = lantern->GetGuid();
        entries_[static_cast<std::uint32_t>(entries_.size())] = entry;
    };
    for (std::uint32_t i = 0; i < count_; ++i) {
        const KYVE_GUID widget = compartment_[i]->GetGuid();
        addEntry(widget, CreateLantern(i, -1, -1));
    }
    // Lanterns of occupied tiles come after those of the compartment and have no widget. With 3
    // widgets and 2 occupied tiles, entries 0 to 2 belong to the compartment, 3 and 4 to the
    // board, and count_ becomes 5.
    for (std::size_t j = 0; j < occupied.size(); ++j)
        addEntry(KYVE_GUID{}, CreateLantern(static_cast<std::uint32_t>(j), occupied[j].first, occupied[j].second));
    count_ += static_cast<std::uint32_t>(occupied.size());
    lanterns_.clear();
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    CollectChildrenOfType(lanternsParent_.Lock(), CLampsLantern::StaticClassInfo(), found);
    for (const std::shared_ptr<CHierarchyObject>& object : found)
        if (std::shared_ptr<CLampsLantern> lantern = DynamicCast<CLampsLantern>(object))
            lanterns_.push_back(std::move(lantern));
    // Lanterns of occupied tiles may have lit the whole board and finished it before the
    // list knew them all.
    if (IsFinished())
        Finish();
    // Both loops walk the unchanged entries_ in the same order, so equal indexes in temp1_ and
    // temp2_ describe the same entry.
    for (const auto& [key, entry] : entries_)
        temp1_.emplace_back(entry.compartment);
    for (const auto& [key, entry] : entries_)
        temp2_.emplace_back(entry.lantern);
}

// Column and row both -1 ask for a compartment lantern, hidden and waiting at its widget; other
// values ask for one standing on that cell. Null comes back when the template, its hierarchy or
// the parent is missing, or when the template is no lantern.
std::shared_ptr<CLampsLantern> CLampsMinigame::CreateLantern(std::uint32_t index, std::int32_t column,
                                                             std::int32_t row) {
    const std::shared_ptr<CHierarchyObject> source = lanternsTemplate_.Lock();
    const std::shared_ptr<CHierarchyObject> parent = lanternsParent_.Lock();
    CHierarchy* hierarchy = source ? source->GetOwningHierarchy() : nullptr;
    if (hierarchy == nullptr || !parent)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> clone = hierarchy->CloneObject(source, parent);
    const std::shared_ptr<CLampsLantern> lantern = DynamicCast<CLampsLantern>(clone);
    if (!lantern) {
        // A template of another class leaves nothing behind.
        if (clone)
            if (CHierarchy* owner = clone->GetOwningHierarchy())
                owner->DeleteObject(clone);
        return nullptr;
    }
    if (column == -1 && row == -1) {
        lantern->Rename(Numbered(lantern->GetName(), "A", index));
        lantern->SetLit(false);
        lantern->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        lantern->SetOnMap(false);
        if (const std::shared_ptr<CWidget> widget = CompartmentWidget(static_cast<std::int32_t>(index)))
            lantern->SetPositionAbsolute(widget->GetPositionAbsolute());
        // Read back after the absolute placement, so the return position is in the parent's
        // coordinates, as SetPosition needs it later.
        lantern->SetReturnPosition(lantern->GetPosition().x, lantern->GetPosition().y);
    } else {
        lantern->Rename(Numbered(lantern->GetName(), "I", index));
        // PlaceLantern works out the cell from the lantern's position, so the position has to be
        // set first.
        lantern->SetPosition({static_cast<float>(column) * static_cast<float>(tileWidth_),
                              static_cast<float>(row) * static_cast<float>(tileHeight_)});
        PlaceLantern(lantern);
        if (const std::shared_ptr<CLampsTile> tile = TileAt(column, row))
            tile->SetOccupied(true);
    }
    lantern->SetVisible(true);
    lantern->SetForceColor(true);
    // One gesture is switched on and the other off. The start handlers test the same useGrab_, so
    // the two must agree.
    lantern->SetExpectDrag(!useGrab_);
    lantern->SetExpectGrab(useGrab_);
    lantern->EnableOverCursor();
    lantern->SetHideCursorOnGrab(true);
    // The lanterns' parent need not be the minigame, in which case GetOwner's look at the parent
    // finds nothing and gestures would go nowhere without this.
    lantern->SetOwner(DynamicCast<CLampsMinigame>(GetSelf()));
    return lantern;
}

// Both ways out clear loading_. An inactive minigame leaves the restoring to BuildBoard.
void CLampsMinigame::OnLoaded() {
    loading_ = true;
    CBaseMinigame::OnLoaded();
    if (!ReferencesResolve()) {
        loading_ = false;
        return;
    }
    if (IsInteractive())
        count_ = RestoreBoard();
    const std::shared_ptr<CLampsMinigame> self = DynamicCast<CLampsMinigame>(GetSelf());
    for (const std::shared_ptr<CLampsLantern>& lantern : lanterns_)
        lantern->SetOwner(self);
    loading_ = false;
}

// Works as a pair of calls. With true, a lantern in the player's hand is shown where a cancelled
// move would leave it; with false, it goes back to the hand as it was. The lantern stays in held_
// throughout, so the move can go on afterwards.
void CLampsMinigame::PoseForSave(bool atMoveEnd) {
    CBaseMinigame::PoseForSave(atMoveEnd);
    if (!atMoveEnd) {
        for (const SHeldPose& pose : heldPoses_)
            if (const std::shared_ptr<CLampsLantern> lantern = pose.lantern.lock()) {
                lantern->SetPosition(pose.position);
                // Just the alpha is put back; the other channels stay as they are now.
                color colour = lantern->GetColor();
                colour.a = pose.alpha;
                lantern->SetColor(colour);
                if (const std::shared_ptr<CWidget> compartment = pose.compartment.lock())
                    compartment->SetVisible(false);
            }
        heldPoses_.clear();
        return;
    }
    // A second call with true before the matching false does nothing. Otherwise the resting pose
    // would be recorded as the one to go back to.
    const std::shared_ptr<CLampsLantern> lantern = held_.lock();
    if (!lantern || !heldPoses_.empty())
        return;
    SHeldPose pose{lantern, lantern->GetPosition(), lantern->GetColor().a, {}};
    lantern->SetPosition(lantern->GetReturnPosition());
    if (!lantern->IsOnMap())
        if (const std::shared_ptr<CWidget> compartment = CompartmentWidget(FindLanternEntry(lantern))) {
            // In the compartment the widget shows the lantern; its own picture is hidden.
            color colour = lantern->GetColor();
            colour.a = 0.0f;
            lantern->SetColor(colour);
            compartment->SetVisible(true);
            pose.compartment = compartment;
        }
    heldPoses_.push_back(pose);
}

// Rebuilds the board from the existing lanterns and the two saved lists, and returns the number of
// enabled solution tiles. It can be called repeatedly, since the grid, the lists and the entries
// are each built afresh.
std::uint32_t CLampsMinigame::RestoreBoard() {
    GroupTilesIntoRows();
    FillLists();
    entries_.clear();
    // A save whose lists disagree keeps the entries both describe.
    const std::size_t entries = std::min(temp1_.size(), temp2_.size());
    for (std::size_t k = 0; k < entries; ++k)
        entries_[static_cast<std::uint32_t>(k)] = SLanternEntry{temp1_[k].GetGuid(), temp2_[k].GetGuid()};
    count_ = static_cast<std::uint32_t>(entries_.size());
    const std::uint32_t solutions = HideTiles(nullptr);
    // The lights and the occupied tiles follow from the lanterns standing on the board.
    for (const TileRow& row : grid_)
        for (const std::shared_ptr<CLampsTile>& tile : row) {
            // Counts start from zero because each lantern below adds its own light. Left as they
            // were, they would grow with each restore, and a tile would stay lit after its lantern
            // was lifted.
            tile->SetLightCount(0);
            tile->SetOccupied(false);
        }
    const std::shared_ptr<CLampsMinigame> self = DynamicCast<CLampsMinigame>(GetSelf());
    for (const std::shared_ptr<CLampsLantern>& lantern : lanterns_) {
        lantern->SetOwner(self);
        if (!lantern->IsOnMap())
            continue;
        if (const std::shared_ptr<CLampsTile> tile = TileAt(lantern->GetArrX(), lantern->GetArrY())) {
            tile->SetOccupied(true);
            // This can light the last dark tile and finish the game in the middle of the loop.
            // lanterns_ is complete by then, so Finish reaches all of them.
            SetLanternLight(lantern->GetArrX(), lantern->GetArrY(), true);
        }
    }
    return solutions;
}

// The count is the number of lanterns that reach the tile, and the tile shows while it is above 0.
// Where two beams cross it is 2; lifting one lantern leaves 1 and the tile stays lit, lifting the
// other hides it. Each step on therefore needs exactly one step off.
void CLampsMinigame::LightStep(CLampsTile& tile, bool on) {
    if (on) {
        tile.SetLightCount(tile.GetLightCount() + 1);
        tile.SetVisible(true);
        return;
    }
    tile.SetLightCount(tile.GetLightCount() - 1);
    if (tile.GetLightCount() == 0)
        tile.SetVisible(false);
}

// Turning off walks the same path as turning on, so the counts come out even as long as no tile on
// it is enabled or disabled in between. Other lanterns do not block light. In a row of five with
// column 3 disabled, a lantern at column 1 lights 1, 0 and 2, and column 4 stays dark.
void CLampsMinigame::SetLanternLight(std::int32_t column, std::int32_t row, bool on) {
    const std::shared_ptr<CLampsTile> centre = TileAt(column, row);
    if (!centre)
        return;
    LightStep(*centre, on);
    // Up and down the column, then left and right along the row, each up to a wall.
    const auto walk = [&](std::int32_t dc, std::int32_t dr) {
        // The walk starts one step away from the lantern, whose own tile has already been counted
        // above.
        for (std::int32_t c = column + dc, r = row + dr;; c += dc, r += dr) {
            const std::shared_ptr<CLampsTile> tile = TileAt(c, r);
            if (!tile || tile->IsDisabled())
                return;
            LightStep(*tile, on);
        }
    };
    walk(0, -1);
    walk(0, 1);
    walk(-1, 0);
    walk(1, 0);
    // The win is tested when light is added, as removing it cannot complete the board. During a
    // solve, Update decides when to finish.
    if (on && IsBoardLit() && !solving_)
        Finish();
}

// Disabled tiles are walls and need no light. An empty grid would count as lit, but the caller has
// found a tile before it asks.
bool CLampsMinigame::IsBoardLit() const {
    for (const TileRow& row : grid_)
        for (const std::shared_ptr<CLampsTile>& tile : row)
            if (!tile->IsDisabled() && tile->GetLightCount() == 0)
                return false;
    return true;
}

// A result equal to count_ means that the lantern has no entry.
std::uint32_t CLampsMinigame::FirstEntryOf(const std::shared_ptr<CLampsLantern>& lantern) const {
    for (std::uint32_t k = 0; k < count_; ++k) {
        const auto found = entries_.find(k);
        if (found != entries_.end() && GuidEquals(found->second.lantern, lantern->GetGuid()))
            return k;
    }
    return count_;
}

// Entries past the compartment list belong to lanterns that began on the board, so they give -1,
// as does a lantern without an entry. With 3 widgets, entry 2 gives 2 and entry 3 gives -1.
std::int32_t CLampsMinigame::FindLanternEntry(const std::shared_ptr<CLampsLantern>& lantern) const {
    if (!lantern)
        return -1;
    const std::uint32_t k = FirstEntryOf(lantern);
    return k < compartment_.size() ? static_cast<std::int32_t>(k) : -1;
}

void CLampsMinigame::BeginLanternMove(const std::shared_ptr<CLampsLantern>& lantern) {
    if (!lantern)
        return;
    // The widget stands in for a lantern in the compartment, so it is hidden once the lantern
    // itself is shown.
    if (!lantern->IsOnMap())
        if (const std::shared_ptr<CWidget> widget = CompartmentWidget(FindLanternEntry(lantern)))
            widget->SetVisible(false);
    // Repeated until MoveForward reports that it can go no further, so that the carried lantern is
    // drawn over the others.
    while (lantern->MoveForward()) {
    }
    LiftLantern(lantern);
}

// Takes a lantern off its place for a player's move or for Solve. onMap_ and the cell stay as they
// were: a refused drop needs them to find the way back, and a save made during the move can still
// light the board from them.
void CLampsMinigame::LiftLantern(const std::shared_ptr<CLampsLantern>& lantern) {
    if (!lantern)
        return;
    if (lantern->IsOnMap()) {
        lantern->SetLit(false);
        if (const std::shared_ptr<CLampsTile> tile = TileAt(lantern->GetArrX(), lantern->GetArrY())) {
            tile->SetOccupied(false);
            SetLanternLight(lantern->GetArrX(), lantern->GetArrY(), false);
        }
    } else if (const std::shared_ptr<CWidget> widget = CompartmentWidget(FindLanternEntry(lantern))) {
        // A lantern from the compartment is first put at its widget, so that both the move and the
        // return position below start from there.
        lantern->SetPositionAbsolute(widget->GetPositionAbsolute());
    }
    lantern->SetReturnPosition(lantern->GetPosition().x, lantern->GetPosition().y);
    // A lantern in the compartment has alpha 0 and would stay invisible in the hand.
    lantern->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    held_ = lantern;
}

// Has three outcomes: onto the free tile under the lantern, back onto its old cell, or back into
// the compartment. returnOnly rules out the first. A lantern dropped on the cell it came from
// counts as the first case, because lifting it freed that tile.
void CLampsMinigame::PlaceOrReturnLantern(const std::shared_ptr<CLampsLantern>& lantern, bool returnOnly) {
    if (!lantern)
        return;
    // Lighting a tile can finish the game, and what follows from that may release this object; the
    // local reference holds it until the method is done.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    std::int32_t column = 0;
    std::int32_t row = 0;
    CellOf(*lantern, column, row);
    const std::shared_ptr<CLampsTile> target = returnOnly ? nullptr : TileAt(column, row);
    if (target && !target->IsDisabled() && !target->IsOccupied()) {
        // The tile, the lantern, held_ and the widget are all brought up to date before
        // SetLanternLight, because that call may finish the game at once.
        target->SetOccupied(true);
        lantern->SetOnMap(true);
        lantern->SetCell(column, row);
        held_.reset();
        const std::int32_t entry = FindLanternEntry(lantern);
        // Entry 0 keeps its input: it is the compartment container itself when that is a widget.
        if (entry > 0)
            if (const std::shared_ptr<CWidget> widget = CompartmentWidget(entry)) {
                // A lantern that has reached the board goes back to its last cell from now on, not
                // to the compartment, so its widget is no longer needed.
                widget->SetNoInput(true);
                widget->SetVisible(false);
            }
        SetLanternLight(column, row, true);
        return;
    }
    if (lantern->IsOnMap()) {
        // Back onto the cell it came from, its light with it.
        lantern->SetPosition(lantern->GetReturnPosition());
        if (const std::shared_ptr<CLampsTile> tile = TileAt(lantern->GetArrX(), lantern->GetArrY())) {
            tile->SetOccupied(true);
            held_.reset();
            SetLanternLight(lantern->GetArrX(), lantern->GetArrY(), true);
            return;
        }
    } else {
        const std::int32_t entry = FindLanternEntry(lantern);
        // A lantern without a compartment entry stays where it is.
        if (entry >= 0) {
            lantern->ReturnToCompartment();
            if (const std::shared_ptr<CWidget> widget = CompartmentWidget(entry))
                widget->SetVisible(true);
        }
    }
    held_.reset();
}

void CLampsMinigame::PlaceLantern(const std::shared_ptr<CLampsLantern>& lantern) { PlaceOrReturnLantern(lantern, false); }

// moving_ lets one lantern move at a time, and a drag is ignored when the game is set to use grab.
void CLampsMinigame::OnLanternDragStart(const std::shared_ptr<CLampsLantern>& lantern) {
    if (moving_ || useGrab_ || !lantern)
        return;
    moving_ = true;
    BeginLanternMove(lantern);
}

// The counterpart for grab, with the test of useGrab_ turned round. It shares moving_ with the
// drag, so the two cannot overlap.
void CLampsMinigame::OnLanternGrabStart(const std::shared_ptr<CLampsLantern>& lantern) {
    if (moving_ || !useGrab_ || !lantern)
        return;
    moving_ = true;
    BeginLanternMove(lantern);
}

// held_ can be empty here, for instance when Solve has taken the lantern over during the move.
// moving_ is cleared all the same, or no later move could start.
void CLampsMinigame::OnLanternDragEnd() {
    moving_ = false;
    if (const std::shared_ptr<CLampsLantern> lantern = held_.lock())
        PlaceLantern(lantern);
}

// A cancel does not look at the tile under the lantern, even when it is free.
void CLampsMinigame::OnLanternDragCancel() {
    moving_ = false;
    if (const std::shared_ptr<CLampsLantern> lantern = held_.lock())
        PlaceOrReturnLantern(lantern, true);
}

void CLampsMinigame::OnLanternGrabEnd() { OnLanternDragEnd(); }

void CLampsMinigame::OnLanternGrabCancel() { OnLanternDragCancel(); }

// Lanterns already on a solution tile stay there; the rest are lifted, which takes their light and
// occupancy off the board, and sent to the free solution tiles row by row. Tiles are not marked as
// occupied here, as Update places the lanterns once the move time is over.
void CLampsMinigame::Solve() {
    for (const std::shared_ptr<CWidget>& widget : compartment_)
        widget->SetVisible(false);
    std::vector<std::shared_ptr<CLampsLantern>> moving;
    for (std::size_t i = 0; i < LanternLoopSize(); ++i) {
        const std::shared_ptr<CLampsLantern>& lantern = lanterns_[i];
        lantern->SetVisible(true);
        lantern->DisableOverCursor();
        lantern->SetExpectDrag(false);
        lantern->SetExpectGrab(false);
        lantern->SetNoInput(true);
        const std::shared_ptr<CLampsTile> tile =
            lantern->IsOnMap() ? TileAt(lantern->GetArrX(), lantern->GetArrY()) : nullptr;
        if (tile && tile->IsSolution())
            continue;
        LiftLantern(lantern);
        moving.push_back(lantern);
    }
    // The move targets are absolute while cells are measured from the lanterns' parent, so its
    // position is added: with the parent at x = 200 and width 64, column 2 is at 200 + 2 * 64 =
    // 328.
    vec2 origin;
    if (const std::shared_ptr<CHierarchyObject2D> parent = DynamicCast<CHierarchyObject2D>(lanternsParent_.Lock()))
        origin = parent->GetPositionAbsolute();
    // The move takes one third of the duration and the wait before the finish two thirds: a
    // duration of 3 gives 1 second and 2 seconds.
    solveTimer_ = solveDuration_ / 3.0f;
    std::size_t next = 0;
    // Both loops end as soon as the lifted lanterns run out, so there may be fewer lanterns than
    // free solution tiles.
    for (std::size_t r = 0; r < grid_.size() && next < moving.size(); ++r)
        for (std::size_t c = 0; c < grid_[r].size() && next < moving.size(); ++c) {
            const CLampsTile& tile = *grid_[r][c];
            if (!tile.IsSolution() || tile.IsOccupied())
                continue;
            const std::shared_ptr<CLampsLantern>& lantern = moving[next++];
            MoveObjectTo(lantern,
                         {origin.x + static_cast<float>(c) * static_cast<float>(tileWidth_),
                          origin.y + static_cast<float>(r) * static_cast<float>(tileHeight_)},
                         solveTimer_);
            lantern->DisableOverCursor();
        }
    // With held_ empty, the end of a drag that was under way no longer puts a lantern down.
    held_.reset();
    // From here on SetLanternLight leaves the finish to Update, so a board that becomes fully lit
    // does not end the wait early.
    solving_ = true;
}

void CLampsMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (solveTimer_ > 0.0f) {
        solveTimer_ -= seconds;
        if (solveTimer_ < 0.0f) {
            // Looping over a copy keeps the lanterns alive and the loop valid whatever placing
            // them does to lanterns_.
            const std::vector<std::shared_ptr<CLampsLantern>> lanterns(lanterns_.begin(),
                                                                       lanterns_.begin() +
                                                                           static_cast<std::ptrdiff_t>(LanternLoopSize()));
            for (const std::shared_ptr<CLampsLantern>& lantern : lanterns)
                PlaceLantern(lantern);
            // The wait starts once the lanterns have been placed, so the solved board can be seen
            // for a while.
            finishDelay_ = 2.0f * solveDuration_ / 3.0f;
        }
    }
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // When the hierarchy is finishing its animations the wait is dropped, but moves still under
    // way have to end first.
    const bool flushing = hierarchy != nullptr && hierarchy->IsFinishingAnimations();
    if (solving_ && AreForwardersIdle() && !IsFinished() && (finishDelay_ < 0.0f || flushing))
        Finish();
    else
        finishDelay_ -= seconds;
}

// Input is taken from the lanterns before the base class finishes, so none can be moved on a
// finished board. BuildBoard may call this a second time for lanterns that were not yet listed,
// and setting the same switches again changes nothing.
void CLampsMinigame::Finish() {
    for (const std::shared_ptr<CLampsLantern>& lantern : lanterns_) {
        lantern->DisableOverCursor();
        lantern->SetExpectDrag(false);
        lantern->SetExpectGrab(false);
        lantern->SetNoInput(true);
    }
    CBaseMinigame::Finish();
}

} // namespace Velto
