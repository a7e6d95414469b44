#pragma once
// CLampsMinigame: lanterns dragged from a compartment onto a board of tiles. A lantern lights
// its tile and its row and column outward, up to the board's edge or a wall ("Is disabled");
// the board is won when every tile that is no wall is lit. Tiles marked "Is initially
// occupied" get a lantern of their own when the board is built. The skip flies the lanterns
// onto the "Is solution" tiles; a reset is not offered.
#include "core/kyve_guid.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject2D;
class CLampsLantern;
class CLampsTile;
class CWidget;

class CLampsMinigame : public CBaseMinigame {
public:
    using TileRow = std::vector<std::shared_ptr<CLampsTile>>;
    // The compartment widget's GUID (zero for a lantern that started on the board) and the lantern's.
    struct SLanternEntry {
        KYVE_GUID compartment{};
        KYVE_GUID lantern{};
    };
    // Tiles whose y differs from a row's first tile by less than this belong to the row.
    static constexpr float kRowTolerance = 20.0f;

    CLampsMinigame();
    ~CLampsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    // Lets go of the board's pieces, so that none keeps the minigame alive after it.
    void Destroy() override;
    // A lantern saved in the middle of a drag is written where the drag took it from: back
    // in its compartment, or on its cell, as a load starts no drag.
    void PoseForSave(bool atMoveEnd) override;
    void Finish() override;
    // Creates the lanterns on the first activation; a later one (or one after a load) rebuilds
    // the board from the saved entries instead.
    void BuildBoard() override;
    void Solve() override;

    virtual void BeginLanternMove(const std::shared_ptr<CLampsLantern>& lantern);
    // Cells off the board are skipped.
    virtual void SetLanternLight(std::int32_t column, std::int32_t row, bool on);
    // Column and row -1 put the lantern into compartment slot index.
    virtual std::shared_ptr<CLampsLantern> CreateLantern(std::uint32_t index, std::int32_t column, std::int32_t row);
    virtual void LiftLantern(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void PlaceOrReturnLantern(const std::shared_ptr<CLampsLantern>& lantern, bool returnOnly);
    virtual void PlaceLantern(const std::shared_ptr<CLampsLantern>& lantern);
    // The lantern's entry when it is a compartment slot's, else -1.
    virtual std::int32_t FindLanternEntry(const std::shared_ptr<CLampsLantern>& lantern) const;
    virtual void OnLanternDragStart(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void OnLanternDragEnd();
    virtual void OnLanternDragCancel();
    virtual void OnLanternGrabStart(const std::shared_ptr<CLampsLantern>& lantern);
    virtual void OnLanternGrabEnd();
    virtual void OnLanternGrabCancel();
    virtual bool IsBoardLit() const;
    virtual bool IsLoading() const { return loading_; }

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    // The cell under a local position of "Lanterns Parent", cut toward zero.
    void CellOf(const CHierarchyObject2D& lantern, std::int32_t& column, std::int32_t& row) const;
    // Empty off the board.
    std::shared_ptr<CLampsTile> TileAt(std::int32_t column, std::int32_t row) const;

    const std::vector<TileRow>& GetGrid() const { return grid_; }
    const std::vector<std::shared_ptr<CLampsLantern>>& GetLanterns() const { return lanterns_; }
    const std::vector<std::shared_ptr<CWidget>>& GetCompartment() const { return compartment_; }
    const std::map<std::uint32_t, SLanternEntry>& GetEntries() const { return entries_; }
    const std::vector<reference_ptr<CHierarchyObject2D>>& GetSavedCompartments() const { return temp1_; }
    const std::vector<reference_ptr<CHierarchyObject2D>>& GetSavedLanterns() const { return temp2_; }
    std::uint32_t GetCount() const { return count_; }
    float GetSolveTimer() const { return solveTimer_; }
    bool IsSolving() const { return solving_; }
    bool IsMoving() const { return moving_; }
    std::shared_ptr<CLampsLantern> GetHeldLantern() const { return held_.lock(); }

    void SetParents(const std::shared_ptr<CHierarchyObject>& tiles, const std::shared_ptr<CHierarchyObject>& lanterns,
                    const std::shared_ptr<CHierarchyObject>& lanternTemplate,
                    const std::shared_ptr<CHierarchyObject>& compartment);
    void SetTileSize(std::uint32_t width, std::uint32_t height) {
        tileWidth_ = width;
        tileHeight_ = height;
    }
    void SetSolveDuration(float seconds) { solveDuration_ = seconds; }
    void SetUseGrab(bool on) { useGrab_ = on; }
    void SetSavedEntries(std::vector<reference_ptr<CHierarchyObject2D>> compartments,
                         std::vector<reference_ptr<CHierarchyObject2D>> lanterns) {
        temp1_ = std::move(compartments);
        temp2_ = std::move(lanterns);
    }

private:
    bool ReferencesResolve() const;
    void GroupTilesIntoRows();
    void FillLists();
    // Hides every enabled tile; returns the enabled "Is solution" tiles' number.
    std::uint32_t HideTiles(std::vector<std::pair<std::int32_t, std::int32_t>>* occupied);
    // The grid, the lists and the entry table from "temp1"/"temp2", the light of every lantern
    // standing on the board counted again from nothing; returns the "Is solution" tiles' number.
    std::uint32_t RestoreBoard();
    std::uint32_t FirstEntryOf(const std::shared_ptr<CLampsLantern>& lantern) const;
    std::shared_ptr<CWidget> CompartmentWidget(std::int32_t index) const;
    std::size_t LanternLoopSize() const;
    void LightStep(CLampsTile& tile, bool on);

    reference_ptr<CHierarchyObject> tilesParent_;
    reference_ptr<CHierarchyObject> lanternsParent_;
    reference_ptr<CHierarchyObject> lanternsTemplate_;
    reference_ptr<CHierarchyObject> compartmentParent_;
    std::uint32_t tileWidth_ = 64;
    std::uint32_t tileHeight_ = 64;
    float solveDuration_ = 1.0f;
    bool useGrab_ = false;
    std::vector<reference_ptr<CHierarchyObject2D>> temp1_;
    std::vector<reference_ptr<CHierarchyObject2D>> temp2_;

    std::vector<TileRow> grid_;
    std::vector<std::shared_ptr<CLampsLantern>> lanterns_;
    std::vector<std::shared_ptr<CWidget>> compartment_;
    std::map<std::uint32_t, SLanternEntry> entries_;
    std::uint32_t count_ = 0;
    float solveTimer_ = 0.0f;
    float finishDelay_ = 0.0f;
    bool solving_ = false;
    bool moving_ = false;
    bool loading_ = false;
    std::weak_ptr<CLampsLantern> held_;
    // The held lantern's pose while a save writes it at the drag's start.
    struct SHeldPose {
        std::weak_ptr<CLampsLantern> lantern;
        vec2 position;
        float alpha = 1.0f;
        std::weak_ptr<CWidget> compartment;
    };
    std::vector<SHeldPose> heldPoses_;
};

} // namespace Velto
