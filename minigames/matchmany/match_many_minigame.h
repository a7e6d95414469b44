#pragma once
// CMatchManyMinigame: the match-many puzzle, played inside a hidden-object instance. A board of
// tile widgets (CMMTile) under the minigame, each holding at most one gem or other object and
// at most one shield. The editor generates the tiles; the grid is read from the tiles'
// positions when the board is built at the start, and rebuilt, with the board's lists, when a
// saved game is restored.
#include "minigames/pack_a/grid_helpers.h"
#include "minigames/pack_a/ho_minigame.h"
#include "core/kyve_guid.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMMGem;
class CMMGhost;
class CMMHOItemGenerator;
class CMMObject;
class CMMTile;
class CPhysicsObject2D;

class CMatchManyMinigame : public CHOMinigame {
public:
    CMatchManyMinigame();
    ~CMatchManyMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void OnLoaded() override;
    // "Generate tiles" set to true in the editor makes the tiles and clears the field again.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    bool IsActive() const override { return IsBoardReady(); }
    void BuildBoard() override;
    void Solve() override {}

    // The tiles under "Tiles" (made when missing), one per row and column, "tile_<row>_<column>".
    void GenerateTiles();
    // Every object of the class under the root (the root included) into rows and columns read
    // from their positions: values closer than the tolerance share a column or a row, and a gap
    // of about one missing column gains an empty one. Tiles learn their cell.
    static void BuildTileGrid(ObjectGrid& grid, const std::shared_ptr<CHierarchyObject>& root,
                              const std::string& className, float tolerance);
    // Once: a board that is ready stays as it is.
    void InitBoard();
    bool IsBoardReady() const { return boardReady_; }

    const ObjectGrid& GetGrid() const { return grid_; }
    std::size_t GetRowCount() const { return grid_.size(); }
    std::size_t GetRowLength() const { return grid_.empty() ? 0 : grid_.front().size(); }
    // Empty off the grid or for an empty cell.
    std::shared_ptr<CMMTile> TileAt(std::int32_t column, std::int32_t row) const;
    // The tile's (column, row): what the last grid build stored on it while that cell still
    // holds it, the grid's scan otherwise; (-1, -1) when it is in no cell.
    vec2 FindTileCell(const std::shared_ptr<CMMTile>& tile) const;
    const std::vector<std::shared_ptr<CMMTile>>& GetHOGenerationTiles() const { return hoGenerationTiles_; }
    const std::vector<std::shared_ptr<CHierarchyObject>>& GetPowerExplosions() const { return powerExplosions_; }
    std::shared_ptr<CHierarchyObject> GetHOItemGenerator() const { return hoItemGenerator_; }
    const std::vector<std::weak_ptr<CMMGem>>& GetGemTemplates() const { return gemTemplates_; }

    // Complete here.
    std::shared_ptr<CHierarchyObject> GetGarbage() const;
    bool IsWinScenarioPlaying() const;

    // The turns.
    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    // The pause switch: without "Deactivate scenario" a pause hides the minigame's parent; an
    // unpause shows it before "Activate scenario" plays. The same value again does nothing.
    void SetPaused(bool paused) override;
    bool IsTimeFrozen() const override;
    bool IsHalted() const override;
    // The win hook: the win scenario (clearing the gems with it when asked), the end of play
    // and a cleared board.
    void BeginWin() override;
    void Finish() override;
    // Toggles "Hint screen".
    void ShowOwnHint() override;

    // The clicked gem's group goes when it holds three gems or more, each member after a
    // delay growing with its distance from the click.
    virtual void RemoveGroupAt(const std::shared_ptr<CMMObject>& gem);
    // The edge-connected objects of the kind from the cell, in discovery order, and every
    // obstacle, explosive or pick item touching them, each once; appended to the group.
    void CollectMatchGroup(std::vector<std::shared_ptr<CMMObject>>& group, const std::shared_ptr<CMMObject>& object,
                           std::int32_t column, std::int32_t row, const KYVE_GUID& kind) const;
    // The gem's group, nothing removed.
    void CollectGroupOf(const std::shared_ptr<CMMObject>& gem, std::vector<std::shared_ptr<CMMObject>>& group) const;
    // What now moves into the empty tile: a new gem over a top drop target, the gem above, or
    // one from above at a side; empty when nothing may move.
    virtual std::shared_ptr<CMMObject> RefillTile(const std::shared_ptr<CMMTile>& tile);
    virtual void OnObjectDestroyed(const std::shared_ptr<CMMObject>& object);
    // A hovered gem's group searched again after the board changed; asked for during the
    // board's update (every landing asks), it is searched once, at the update's end.
    virtual void RefreshGemHighlights();
    virtual void CreateGhostPool();
    virtual void CollectGhostPool();
    // Ghosts a save caught in flight, under their targets, back into the pool.
    void LandSavedGhosts();
    // Obstacles on the tile's neighbours that can hold a gem, the neighbours cleared first.
    void BuildBarricades(const std::shared_ptr<CMMTile>& tile);
    void PlayWinScenario();
    // Every gem and shield starts its destruction, the lowest first, within the duration.
    void DestroyAllObjects(float duration);
    void ClearBoard();
    bool IsWon() const { return won_; }
    bool IsWinFinished() const { return winFinished_; }
    float GetDestroySoundTimer() const { return destroySoundTimer_; }
    // The hidden-object item a pick item collected last; the win scenario waits for one.
    std::shared_ptr<CHierarchyObject> GetLastPickedItem() const { return lastPickedItem_; }
    void SetLastPickedItem(const std::shared_ptr<CHierarchyObject>& item) { lastPickedItem_ = item; }

    // Blasts. The objects of the cells the shape covers around the centre's cell start their
    // destruction, each 0.001 s per unit of distance from the centre. A blast that reaches an
    // explosive runs that explosive's blast first, on the board's own stack of blasts.
    void Explode(std::int32_t type, const std::shared_ptr<CMMObject>& centre, std::int32_t size, bool skipCentre);
    // Around the object nearest to the point, that object included.
    void ExplodeAtPoint(std::int32_t type, float x, float y, std::int32_t size);
    // The nearest object's own position, by its tile's; false with no object on the board.
    bool FindNearestObjectPosition(const vec2& point, vec2& outPosition) const;
    // Pushes the board's "CPhysicsObject2D" child in a random direction.
    void Shake(float strength);
    // The most blasts open at once since the board was made.
    std::size_t GetPeakBlastDepth() const { return peakBlastDepth_; }
    // Whether a power explosion counts the object; the others feed the item generator.
    bool IsChargedByPowerExplosion(const std::shared_ptr<CMMObject>& object) const;

    std::int32_t GetColumnsCount() const { return columnsCount_; }
    std::int32_t GetRowsCount() const { return rowsCount_; }
    float GetTileSize() const { return tileSize_; }
    const std::string& GetGenerationTexture() const { return generationTexture_; }
    std::shared_ptr<CHierarchyObject> GetGemTemplatesRoot() const { return gemTemplatesRoot_.Lock(); }
    std::shared_ptr<CMMObject> GetHOItemTemplate() const;
    bool AreBarricadesDisabled() const { return disableBarricades_; }
    float GetDestroySoundInterval() const { return destroySoundInterval_; }
    float GetMinigameDestroyTime() const { return minigameDestroyTime_; }
    bool DestroysGemsAtEnd() const { return destroyGemsAtEnd_; }
    std::int32_t GetMaxHOPickItems() const { return maxHOPickItems_; }

    // Pick items and the item generator (mm_ho_item_generator.cpp).
    std::shared_ptr<CMMHOItemGenerator> GetItemGenerator() const;
    // A tile for a new pick item, then its create scenario or the pick item at once.
    void SpawnHOItem();
    // The pick item on the chosen tile, whatever stood there destroyed first.
    void CreatePendingHOItem();
    // Generation tiles that are empty or hold a pick item.
    std::int32_t CountFreeGenerationPoints() const;
    // "Max HO pick items" below 1, or fewer pick items than that on the generation tiles.
    bool CanAddHOItem() const;
    // What the hidden-object instance still has to find; 0 without one.
    std::int32_t CountHOItemsToFind() const;
    void SetLastPickUpTile(const std::shared_ptr<CMMTile>& tile) { lastPickUpTile_ = tile; }
    std::shared_ptr<CMMTile> GetLastPickUpTile() const { return lastPickUpTile_.lock(); }
    std::shared_ptr<CMMTile> GetLastCreatedTile() const { return lastCreatedTile_.lock(); }
    std::shared_ptr<CMMTile> GetChosenTile() const { return chosenTile_.lock(); }
    bool IsPickItemPending() const { return pickItemPending_; }

    // A third of the resting gems, at random, turn into one random template's kind; the
    // item generator empties (mm_shuffle_button.cpp).
    void PerformTransformation();

    // Ghosts (mm_ghost.cpp): one flies from a destroyed object to its ghost target.
    void LaunchGhost(const std::shared_ptr<CMMObject>& object);
    void ReturnGhost(const std::shared_ptr<CMMGhost>& ghost);
    std::size_t GetGhostPoolSize() const { return ghostPool_.size(); }

private:
    // Each hovered gem's group searched again, now.
    void RefreshHoveredHighlights();
    // InitBoard's steps 1 to 4: the grid and the lists, each emptied first.
    void RebuildLists();
    void CollectGemTemplates();
    // The cells' objects of a blast's shape, onto the open blasts' list.
    void CollectBlast(std::int32_t type, std::int32_t column, std::int32_t row, std::int32_t size);
    std::shared_ptr<CMMTile> FindNearestObjectTile(const vec2& point) const;

    std::int32_t columnsCount_ = 30;
    std::int32_t rowsCount_ = 15;
    float tileSize_ = 25.0f;
    bool generateTiles_ = false;
    std::string generationTexture_ = "tile_template.png";
    reference_ptr<CHierarchyObject> gemTemplatesRoot_;
    reference_ptr<CHierarchyObject> garbage_;
    reference_ptr<CHierarchyObject> obstacles_;
    reference_ptr<CMMObject> hoItemTemplate_;
    reference_ptr<CScenario> hoItemCreateScenario_;
    reference_ptr<CScenario> winGameScenario_;
    bool disableBarricades_ = false;
    std::string ghostTexture_;
    float destroySoundInterval_ = 0.1f;
    float minigameDestroyTime_ = 3.0f;
    bool destroyGemsAtEnd_ = false;
    std::int32_t maxHOPickItems_ = 0;

    ObjectGrid grid_;
    // The same cells as tiles, cast once when the grid is built: every refill and group search
    // reads its neighbours through TileAt.
    std::vector<std::vector<std::shared_ptr<CMMTile>>> tiles_;
    // The group search's own: its mark, moved at each search, and its stack, kept between
    // searches so that a search (one a landing makes while a gem is hovered) allocates nothing.
    struct SGroupVisit {
        std::shared_ptr<CMMObject> object;
        std::int32_t column;
        std::int32_t row;
    };
    mutable std::uint32_t groupMark_ = 0;
    mutable std::vector<SGroupVisit> groupStack_;
    std::vector<std::shared_ptr<CMMTile>> hoGenerationTiles_;
    std::vector<std::shared_ptr<CHierarchyObject>> powerExplosions_;
    std::shared_ptr<CHierarchyObject> hoItemGenerator_;
    std::vector<std::weak_ptr<CMMGem>> gemTemplates_;
    bool boardReady_ = false;
    std::shared_ptr<CHierarchyObject> lastPickedItem_;
    float destroySoundTimer_ = 0.0f;
    std::weak_ptr<CMMTile> chosenTile_;
    std::weak_ptr<CMMTile> lastCreatedTile_;
    std::weak_ptr<CMMTile> lastPickUpTile_;
    bool pickItemPending_ = false;
    // Taken from the end, given back at the end; rebuilt from "Garbage" after a restore.
    std::vector<reference_ptr<CMMGhost>> ghostPool_;
    bool landSavedGhosts_ = false;
    // Inside the board's update, and whether a refresh of the highlights was asked for there.
    bool updating_ = false;
    bool highlightsStale_ = false;
    bool won_ = false;
    bool winFinished_ = false;

    // The open blasts: each one's objects lie in blastObjects_ from begin to end, the inner
    // blasts' after the outer ones'.
    struct SBlast {
        std::size_t begin = 0;
        std::size_t next = 0;
        std::size_t end = 0;
        vec2 origin{0.0f, 0.0f};
        KYVE_GUID skip{};
        bool skipCentre = false;
    };
    std::vector<SBlast> blasts_;
    std::vector<std::shared_ptr<CMMObject>> blastObjects_;
    std::size_t peakBlastDepth_ = 0;
    std::weak_ptr<CPhysicsObject2D> shakeBody_;
};

} // namespace Velto
